/*
 * Pins down the order in which a list of addresses is handed out to a connecting client. By
 * default the primary, which is the first entry, comes back between the backups; in-order mode
 * walks through the entries in turn. Handing out an address advances the list's state, so each
 * expected sequence depends on the calls made before it. Positions passed to the list count from
 * 1, while the sequences and the active index count from 0.
 */
#include "MSocketAddressList.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// Indexes handed out by successive GetNextAddress calls.
std::vector<size_t> Sequence(MSocketAddressList& list, size_t calls)
{
    std::vector<size_t> indexes;
    for (size_t i = 0; i < calls; ++i)
    {
        const MSocketAddress* address = list.GetNextAddress();
        // Starts at 1 because position 0 means the active address, which would match in addition
        // to the entry's own position. Subtracting 1 gives the index that the tests compare.
        for (size_t j = 1; j <= list.GetSize(); ++j)
            if (list.GetAddress(j, nullptr) == address)
                indexes.push_back(j - 1);
    }
    return indexes;
}

// Entry i is host 10.1.2.(3+i) with service 5000+i. Both are numeric, so building the list needs
// no name lookup.
MSocketAddressList ListOf(size_t count, MSocketAddressList::Attempts attempts)
{
    MSocketAddressList list;
    for (size_t i = 0; i < count; ++i)
        list.Add("10.1.2." + std::to_string(3 + i), MIpService(std::to_string(5000 + i)), attempts);
    return list;
}
} // namespace

TEST(MSocketAddressList, OneAddressIsAlwaysHandedOut)
{
    MSocketAddressList list("127.0.0.1", MIpService("5000"));
    EXPECT_EQ(Sequence(list, 4), (std::vector<size_t>{0, 0, 0, 0}));
    EXPECT_EQ(list.GetActiveIndex(), 0u);
    MSocketAddressList empty;
    EXPECT_EQ(empty.GetNextAddress(), nullptr);
    EXPECT_EQ(empty.GetAddress(0, nullptr), nullptr);
}

TEST(MSocketAddressList, PrimaryBetweenBackups)
{
    MSocketAddressList three = ListOf(3, 1);
    // A count of n gives n+1 calls in a row, except for the very first run of the primary, which
    // gives n. With a count of 1 that is one call for index 0, then pairs.
    EXPECT_EQ(Sequence(three, 12), (std::vector<size_t>{0, 1, 1, 0, 0, 2, 2, 0, 0, 1, 1, 0}));

    // A count of 0 asks for the defaults: 3 for the primary and 1 for the backup. The sequence
    // thus opens with three primaries, then two backups, then four primaries.
    MSocketAddressList two = ListOf(2, 0);
    MSocketAddressList::Attempts attempts = 0;
    two.GetAddress(1, &attempts);
    EXPECT_EQ(attempts, 3u);
    two.GetAddress(2, &attempts);
    EXPECT_EQ(attempts, 1u);
    EXPECT_EQ(Sequence(two, 11), (std::vector<size_t>{0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1}));
}

// In order (the client's fail-over): every address in turn for its count, then the primary
// again; the position of the next address and the start of each round are known beforehand.
TEST(MSocketAddressList, InOrderEveryAddressInTurn)
{
    MSocketAddressList three = ListOf(3, 1);
    three.SetInOrder(true);
    std::vector<size_t> next;
    std::vector<bool> rounds;
    for (int i = 0; i < 7; ++i)
    {
        // Both questions are asked before the address is taken and must not advance the list
        // themselves.
        next.push_back(three.GetNextPosition());
        rounds.push_back(three.NextStartsRound());
        three.GetNextAddress();
    }
    EXPECT_EQ(next, (std::vector<size_t>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(rounds, (std::vector<bool>{true, false, false, true, false, false, true}));
    // The seventh call had handed out the primary, so without the reset the sequence would go on
    // with index 1. The reset keeps the in-order mode.
    three.ResetAddressList();
    EXPECT_EQ(Sequence(three, 4), (std::vector<size_t>{0, 1, 2, 0}));

    MSocketAddressList counted = ListOf(2, 2);
    counted.SetInOrder(true);
    // In this mode a count of 2 means exactly two calls, with no extra one.
    EXPECT_EQ(Sequence(counted, 5), (std::vector<size_t>{0, 0, 1, 1, 0}));
    EXPECT_FALSE(counted.NextStartsRound()); // the primary's second attempt is no new round
    EXPECT_EQ(counted.GetNextPosition(), 1u);

    MSocketAddressList one("127.0.0.1", MIpService("5000"));
    one.SetInOrder(true);
    // With a single entry the next address is the primary, which starts a round.
    EXPECT_TRUE(one.NextStartsRound());
    EXPECT_EQ(one.GetNextPosition(), 1u);
    MSocketAddressList empty;
    // Position 0 reports that there is no next address.
    EXPECT_EQ(empty.GetNextPosition(), 0u);
}

TEST(MSocketAddressList, SuccessRestartsAtThePrimaryAndReportsAgain)
{
    MSocketAddressList list = ListOf(3, 1);
    // Six calls give 0, 1, 1, 0, 0, 2, so the next call is the second one for index 2 and silences
    // that backup.
    Sequence(list, 6);
    list.GetNextAddress()->SetReport(false);
    // Success restarts the order at the primary's short first run and switches reporting on again
    // for the whole list.
    list.SuccessfullConnection();
    EXPECT_EQ(Sequence(list, 3), (std::vector<size_t>{0, 1, 1}));
    for (size_t i = 1; i <= 3; ++i)
        EXPECT_TRUE(list.GetAddress(i, nullptr)->GetReport());
}

TEST(MSocketAddressList, AddMultiple)
{
    const std::vector<std::string> hosts = {"10.1.2.3", "10.1.2.4", "10.1.2.5"};
    const std::vector<MIpService> services = {MIpService("5000"), MIpService("5001")};
    const std::vector<MSocketAddressList::Attempts> counts = {5};
    MSocketAddressList list(hosts, services, &counts);
    // Three hosts and two services make two entries: pairing stops at the shorter list.
    ASSERT_EQ(list.GetSize(), 2u);
    MSocketAddressList::Attempts attempts = 0;
    list.GetAddress(2, &attempts);
    // The single count also serves the second entry.
    EXPECT_EQ(attempts, 5u);

    MSocketAddressList fromSecond;
    // The last argument is the index to start from in both lists, so the first entry pairs the
    // second host with the second service.
    fromSecond.AddMultiple(hosts, {MIpService("1"), MIpService("2"), MIpService("3")}, nullptr, 1);
    ASSERT_EQ(fromSecond.GetSize(), 2u);
    EXPECT_EQ(fromSecond.GetAddress(1, nullptr)->GetDescription(), "10.1.2.4/2/tcp");
}

TEST(MSocketAddressList, ActiveAddressAndDescriptions)
{
    MSocketAddressList list = ListOf(2, 0);
    list.SetActiveAddress(2);
    EXPECT_EQ(list.GetAddress(0, nullptr), list.GetAddress(2, nullptr));
    EXPECT_EQ(list.GetAddress(3, nullptr), nullptr);
    // A position beyond the end is ignored, and the active entry stays the second one, index 1.
    list.SetActiveAddress(7);
    EXPECT_EQ(list.GetActiveIndex(), 1u);
    // Here position 0 describes the whole list, not the active address as in GetAddress.
    EXPECT_EQ(list.GetDescription(0, ", "), "10.1.2.3/5000/tcp [Retries=3], 10.1.2.4/5001/tcp [Retries=1]");
    EXPECT_EQ(list.GetDescription(2, ", "), "10.1.2.4/5001/tcp [Retries=1]");
    EXPECT_EQ(list.GetDescription(3, ", "), "");

    std::vector<MIpHostService> pairs(2);
    pairs[0] = "127.0.0.1;6000";
    pairs[1] = "127.0.0.2;6001";
    MSocketAddressList fromPairs(pairs);
    EXPECT_EQ(fromPairs.GetDescription(0, "|"),
              "127.0.0.1/6000/tcp [Retries=1]|127.0.0.2/6001/tcp [Retries=1]");
}

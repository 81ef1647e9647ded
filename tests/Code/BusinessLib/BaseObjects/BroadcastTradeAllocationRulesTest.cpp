/*
 * Pins down the rules of a trade allocation row, mostly with tables of cases: when it can be
 * allocated, deleted, given back or reported, how its clearing status is read, and how an order id
 * and a memo share one owner data text. The table tests build a new row per case and compare its
 * answers with the expected columns, so cases do not affect each other. The flag checks instead
 * step one row through a sequence, where the order matters. The last test joins and splits in turn
 * to show that the two fit together.
 */
#include "BroadcastTradeAllocation.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Several names share a number: Single, Allocation, Waiting and Active are all 0. The compiler
// cannot tell them apart, so a constant in the wrong column of a table still compiles and tests
// something else.
enum : unsigned char
{
    Single = 0,
    Multiple = 1,
    MultipleAllocation = 4,
    Allocation = 0,
    GiveUp = 1,
    TradeClearing = 2,
    Waiting = 0,
    Sent = 1,
    Accepted = 2,
    Rejected = 3,
    CancelSent = 4,
    CancelAccepted = 5,
    CancelRejected = 6,
    CancelInProgress = 7,
    SentInProgress = 8,
    Active = 0,
    Cancel = 1,
};

// The row's GiveUpFirm is "0789" and its FirmIdentification "0123".
const TypeFirmIdentification kGiveUpFirm("0789");
const TypeFirmIdentification kOwnFirm("0123");
const TypeFirmIdentification kOtherFirm("0555");

// The first four parameters have the same type, so their order is up to the caller. Fields not set
// here keep their defaults. The IsActive checks rely on that, since a cancel sequence other than
// 0:0 makes a row inactive.
BroadcastTradeAllocation RuleRow(unsigned char allocationType, unsigned char clearingType,
                                 unsigned char status, unsigned char tradeStatus, int32_t volume,
                                 int32_t original)
{
    BroadcastTradeAllocation row;
    row.AllocationType.Set(allocationType);
    row.ClearingType.Set(clearingType);
    row.ClearingStatus.Set(status);
    row.TradeStatus.Set(tradeStatus);
    row.AllocationVolume = volume;
    row.OriginalVolume = original;
    row.GiveUpFirm = kGiveUpFirm;
    row.FirmIdentification = kOwnFirm;
    return row;
}

std::pair<std::string, std::string> Split(const char* ownerData)
{
    BroadcastTradeAllocation row;
    row.ClientOwnerData = ownerData;
    std::pair<std::string, std::string> parts;
    row.GetOwnerData(parts.first, parts.second);
    // Both forms of the split agree.
    TypeClientOrderId orderId("junk");
    TypeClientMemo memo("junk");
    row.GetOwnerData(orderId, memo);
    EXPECT_EQ(parts.first, orderId.c_str());
    EXPECT_EQ(parts.second, memo.c_str());
    return parts;
}
} // namespace

TEST(BroadcastTradeAllocationRules, AllocateDeleteGiveBackReport)
{
    struct Case
    {
        const char* what;
        unsigned char allocationType, clearingType, status, tradeStatus;
        int32_t volume, original;
        // Null means that no firm is given. CanBeAllocated and the two give-back rules accept that
        // like the give-up firm, but it does not count as the row's own firm in the report.
        const TypeFirmIdentification* firm;
        bool allocated, deleted, givedBack, fullyGivedBack, reported;
    };
    const Case cases[] = {
        {"trade, volume 0", MultipleAllocation, TradeClearing, Waiting, Active, 0, 0, nullptr, true, false,
         false, false, false},
        {"trade, any firm", MultipleAllocation, TradeClearing, Accepted, Active, 5, 9, &kOtherFirm, true,
         false, false, false, false},
        {"trade, volume -1", MultipleAllocation, TradeClearing, Waiting, Active, -1, 0, nullptr, false, false,
         false, false, false},
        {"trade, not multiple allocation", Multiple, TradeClearing, Waiting, Active, 0, 0, nullptr, false,
         false, false, false, false},
        {"trade, single", Single, TradeClearing, Waiting, Active, 3, 3, nullptr, false, false, false, false,
         false},
        {"trade, sent", MultipleAllocation, TradeClearing, Sent, Active, 0, 0, nullptr, false, false, false,
         false, false},
        {"trade, sent in progress", MultipleAllocation, TradeClearing, SentInProgress, Active, 1, 1, nullptr,
         true, false, false, false, false},
        {"trade, cancelled", MultipleAllocation, TradeClearing, Waiting, Cancel, 1, 1, nullptr, false, false,
         false, false, false},
        {"give-up, null firm", MultipleAllocation, GiveUp, Waiting, Active, 4, 4, nullptr, true, false, true,
         true, false},
        {"give-up, its give-up firm", MultipleAllocation, GiveUp, Accepted, Active, 4, 4, &kGiveUpFirm, true,
         false, true, true, false},
        {"give-up, its own firm", MultipleAllocation, GiveUp, Accepted, Active, 4, 4, &kOwnFirm, false, false,
         false, false, true},
        {"give-up, other firm", MultipleAllocation, GiveUp, Accepted, Active, 4, 4, &kOtherFirm, false, false,
         false, false, false},
        {"give-up, part given", MultipleAllocation, GiveUp, Accepted, Active, 3, 4, nullptr, true, false,
         false, false, false},
        {"give-up, volumes 0", MultipleAllocation, GiveUp, Waiting, Active, 0, 0, nullptr, true, false, false,
         true, false},
        {"give-up, volumes -2", MultipleAllocation, GiveUp, Waiting, Active, -2, -2, nullptr, false, false,
         false, true, false},
        {"give-up, sent in progress", MultipleAllocation, GiveUp, SentInProgress, Active, 4, 4, nullptr, true,
         false, false, false, false},
        {"give-up, cancel sent, own firm", MultipleAllocation, GiveUp, CancelSent, Active, 4, 4, &kOwnFirm,
         false, false, false, false, true},
        {"allocation, accepted", MultipleAllocation, Allocation, Accepted, Active, 2, 2, nullptr, false, true,
         false, false, true},
        {"allocation, accepted, volume 0", MultipleAllocation, Allocation, Accepted, Active, 0, 0,
         &kOtherFirm, false, false, false, false, true},
        {"allocation, waiting", MultipleAllocation, Allocation, Waiting, Active, 2, 2, nullptr, false, false,
         false, false, false},
        {"allocation, cancel accepted", MultipleAllocation, Allocation, CancelAccepted, Active, 2, 2, nullptr,
         false, false, false, false, true},
        {"allocation, cancel rejected, cancelled", MultipleAllocation, Allocation, CancelRejected, Cancel, 2,
         2, nullptr, false, false, false, false, true},
        {"allocation, rejected", MultipleAllocation, Allocation, Rejected, Active, 2, 2, nullptr, false,
         false, false, false, false},
        {"allocation, cancel in progress", MultipleAllocation, Allocation, CancelInProgress, Active, 2, 2,
         nullptr, false, false, false, false, false},
        {"allocation, not multiple allocation", Multiple, Allocation, Accepted, Active, 2, 2, nullptr, false,
         false, false, false, false},
        {"trade, accepted, never reported", MultipleAllocation, TradeClearing, Accepted, Active, 2, 2,
         &kOwnFirm, true, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        // Names the failing row in the output, since the five checks below are shared by the whole
        // table.
        SCOPED_TRACE(c.what);
        const BroadcastTradeAllocation row =
            RuleRow(c.allocationType, c.clearingType, c.status, c.tradeStatus, c.volume, c.original);
        // In these cases a trade can be allocated by any firm, a give-up by its give-up firm or
        // with null. The volume may be 0 but not negative, the trade must be active, and the
        // status may be Waiting, Accepted or SentInProgress, but not Sent.
        EXPECT_EQ(row.CanBeAllocated(c.firm), c.allocated);
        // Deleting needs an accepted allocation with volume left: volume 2 passes, volume 0 does
        // not.
        EXPECT_EQ(row.CanBeDeleted(), c.deleted);
        // Giving back needs a positive volume that still equals the original: 4 of 4 passes, 3 of
        // 4 and 0 of 0 do not. SentInProgress blocks it, although the row can still be allocated.
        EXPECT_EQ(row.CanBeGivedBack(c.firm), c.givedBack);
        // This rule compares the two volumes without looking at their sign, so 0 of 0 and -2 of -2
        // pass here while CanBeGivedBack refuses them.
        EXPECT_EQ(row.CanBeFullyGivedBack(c.firm), c.fullyGivedBack);
        // An allocation is reported whatever firm asks, a give-up when its own firm asks, a trade
        // in none of the cases. A cancelled trade status does not keep a row out, as the cancel
        // rejected case shows.
        EXPECT_EQ(row.CanBeInQUARLOReport(c.firm), c.reported);
    }
}

TEST(BroadcastTradeAllocationRules, StatusQuestions)
{
    struct Case
    {
        unsigned char status;
        bool waiting, summarized, active;
    };
    // CancelAccepted is the status that separates the last two columns: such a row is still active
    // but no longer summarized. Rejected fails all three questions.
    const Case cases[] = {
        {Waiting, true, true, true},         {Sent, true, true, true},
        {Accepted, false, true, true},       {Rejected, false, false, false},
        {CancelSent, false, true, true},     {CancelAccepted, false, false, true},
        {CancelRejected, false, true, true}, {CancelInProgress, true, true, true},
        {SentInProgress, true, true, true},
    };
    for (const Case& c : cases)
    {
        // The cast makes the trace print a number; an unsigned char would be printed as a
        // character.
        SCOPED_TRACE(static_cast<int>(c.status));
        BroadcastTradeAllocation row = RuleRow(MultipleAllocation, Allocation, c.status, Active, 1, 1);
        EXPECT_EQ(row.IsWaitingForQLRH(), c.waiting);
        EXPECT_EQ(row.CanBeSummarized(), c.summarized);
        EXPECT_EQ(row.IsActive(), c.active);
        // Cancelling the trade takes the row out of the summary for every status in the table,
        // while the waiting answer depends on the clearing status and stays as it was.
        row.TradeStatus.Set(Cancel);
        EXPECT_FALSE(row.CanBeSummarized());
        EXPECT_EQ(row.IsWaitingForQLRH(), c.waiting);
    }
    // Either half of the cancel sequence is enough to make an accepted row inactive, so both 0:1
    // and 1:0 are tried.
    for (const BaseKey& cancel : {BaseKey(0, 1), BaseKey(1, 0)})
    {
        BroadcastTradeAllocation row = RuleRow(MultipleAllocation, Allocation, Accepted, Active, 1, 1);
        row.CancelSequence = cancel;
        EXPECT_FALSE(row.IsActive()) << cancel.GetString();
    }
}

TEST(BroadcastTradeAllocationRules, ComparisonsAndFlags)
{
    BroadcastTradeAllocation a = RuleRow(MultipleAllocation, Allocation, Accepted, Active, 1, 1);
    BroadcastTradeAllocation b = a;
    EXPECT_FALSE(a.NeedToConsolidateClearingStatus(b) || a.NeedToConsolidateVolume(b) ||
                 a.NeedToConsolidateTradeStatus(b));
    b.ClearingStatus.Set(CancelSent);
    b.TradeVolume = 7;
    b.TradeStatus.Set(Cancel);
    EXPECT_TRUE(a.NeedToConsolidateClearingStatus(b));
    EXPECT_TRUE(a.NeedToConsolidateVolume(b));
    EXPECT_TRUE(a.NeedToConsolidateTradeStatus(b));
    // The trade status check has a direction: going from active to cancelled needs consolidation,
    // going back from cancelled to active does not.
    EXPECT_FALSE(b.NeedToConsolidateTradeStatus(a));

    BroadcastTradeAllocation row;
    // Eligible is bit 1 and locked is bit 2. Locking a row that is not eligible has no effect, so
    // the flags stay 0 here and reach 3 only once eligibility is set first.
    row.SetApsLocked(true);
    EXPECT_EQ(row.TransactionFlags.Get(), 0u);
    row.SetApsEligible(true);
    row.SetApsLocked(true);
    EXPECT_EQ(row.TransactionFlags.Get(), 3u);
    row.SetApsEligible(true);
    EXPECT_EQ(row.TransactionFlags.Get(), 3u);
    row.SetApsLocked(false);
    EXPECT_EQ(row.TransactionFlags.Get(), 1u);
    row.SetApsLocked(true);
    // Taking eligibility away clears the lock as well, so 3 becomes 0 and not 2.
    row.SetApsEligible(false);
    EXPECT_EQ(row.TransactionFlags.Get(), 0u);
}

TEST(BroadcastTradeAllocationOwnerData, Join)
{
    struct Case
    {
        std::string orderId, memo, stored;
    };
    // The stored text holds 50 characters and is cut at the end. An order id of 50 leaves no room
    // for the '#', one of 49 leaves room for the '#' but not for the memo, and 30 + 1 leaves 19
    // characters of a 30 character memo.
    const Case cases[] = {
        {"A1", "M", "A1#M"},
        {"", "", "#"},
        {"", "M", "#M"},
        {"A1", "", "A1#"},
        {std::string(50, 'x'), "M", std::string(50, 'x')},
        {std::string(49, 'x'), "M", std::string(49, 'x') + "#"},
        {std::string(30, 'o'), std::string(30, 'm'), std::string(30, 'o') + "#" + std::string(19, 'm')},
    };
    for (const Case& c : cases)
    {
        BroadcastTradeAllocation row;
        row.SetOwnerData(c.orderId, c.memo);
        EXPECT_EQ(row.ClientOwnerData.c_str(), c.stored) << c.orderId << "/" << c.memo;
    }
}

TEST(BroadcastTradeAllocationOwnerData, Split)
{
    struct Case
    {
        std::string stored, orderId, memo;
    };
    // The first '#' separates the parts, so "#M#N" gives an empty order id and the memo "M#N".
    // Without a '#' the whole text is the order id and keeps its trailing blanks; with one they
    // are removed. The order id is cut to 20 characters and the memo to 16.
    const Case cases[] = {
        {"", "", ""},
        {"A1  #M", "A1", "M"},
        {"A1  ", "A1  ", ""},
        {"#M#N", "", "M#N"},
        {"A1#", "A1", ""},
        {"   #M", "", "M"},
        {"A1#" + std::string(20, 'm'), "A1", std::string(16, 'm')},
        {std::string(25, 'o') + "#M", std::string(20, 'o'), "M"},
        {std::string(25, 'o'), std::string(20, 'o'), ""},
        {std::string(19, 'o') + "   #M", std::string(19, 'o'), "M"},
    };
    for (const Case& c : cases)
    {
        const auto [orderId, memo] = Split(c.stored.c_str());
        EXPECT_EQ(orderId, c.orderId) << "[" << c.stored << "]";
        EXPECT_EQ(memo, c.memo) << "[" << c.stored << "]";
    }
}

// An order id is typed into a field that refuses '#', so every order id that can be
// entered (without trailing blanks, which the split removes) comes back as it was joined.
TEST(BroadcastTradeAllocationOwnerData, OrderIdWithHashIsRefusedSoSplitGivesBackTheJoin)
{
    // InterfaceValidate returns the error text for a refused input and null for an accepted one.
    for (const char* refused : {"A#1", "#", "ABC#"})
        EXPECT_STREQ(TypeClientOrderId::InterfaceValidate(refused), "Invalid character in string") << refused;
    EXPECT_STREQ(TypeClientOrderId::InterfaceValidate("A\x01"), "Invalid character in string");

    struct Case
    {
        std::string orderId, memo;
    };
    // The longest pair, 20 + 1 + 16 = 37 characters, fits the 50 of the stored text, so nothing is
    // cut. A '#' in the memo is harmless because the split stops at the first one, and the leading
    // blank of " lead" is kept.
    const Case cases[] = {{"A1", "memo#with#hash"},
                          {"", "M"},
                          {"ORDER-2026/12", ""},
                          {"", ""},
                          {std::string(20, 'o'), std::string(16, 'm')},
                          {" lead", "x"}};
    for (const Case& c : cases)
    {
        // The round trip is promised for order ids that the field accepts, so a refused one ends
        // the test here.
        ASSERT_EQ(TypeClientOrderId::InterfaceValidate(c.orderId.c_str()), nullptr) << c.orderId;
        BroadcastTradeAllocation row;
        row.SetOwnerData(c.orderId, c.memo);
        std::string orderId, memo;
        row.GetOwnerData(orderId, memo);
        EXPECT_EQ(orderId, c.orderId);
        EXPECT_EQ(memo, c.memo);
    }
}

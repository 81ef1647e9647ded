/*
 * Checks how a stored allocation row takes in the messages that change it, and how messages are
 * built back from a row. Each update message is given header, firm and trader values foreign to
 * the row, so a field copied by mistake makes the row differ from the expected one. Expected rows
 * are written out by hand on a copy of the original and compared as a whole, which catches missing
 * copies as well as extra ones. The price tests also depend on order: a price update sets the
 * value to which leaving a group later returns.
 */
#include "BroadcastTradeAllocationClearing.h"
#include "BroadcastTradeAllocationGroupPriceUpdate.h"
#include "BroadcastTradeAllocationKill.h"
#include "BroadcastTradeAllocationPriceUpdate.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "TradeAllocationSample.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace messagetest;

namespace
{
using UpdatedRow = BroadcastTradeAllocation;

// A message header, firm and trader that differ from the row's: none of them may reach it.
template <class M> M Foreign()
{
    M message;
    message.BaseKey = BaseKey(1, 2);
    message.CreationDate = At(1600000000000);
    message.UpdateSession = 99;
    message.FirmIdentification = TypeFirmIdentification("0999");
    message.TraderIdentification = "0ZZZZQQ";
    return message;
}

// The trade status is a parameter so that tests can send values other than Cancel. The cancel user
// "KILLER" is there to show that it stays out of the row, while the cancel sequence 3:4 and flag
// set 2 must arrive.
BroadcastTradeAllocationKill KillOfStatus(unsigned char tradeStatus)
{
    auto kill = Foreign<BroadcastTradeAllocationKill>();
    kill.GiveUpFirm = TypeFirmIdentification("0998");
    kill.TradeStatus.Set(tradeStatus);
    kill.CancellationDateTime.SetRaw(At(1700000500000).GetValue(), false);
    kill.CancelSequence = BaseKey(3, 4);
    kill.CancelUserId = "KILLER";
    kill.TransactionFlagSet.Set(2);
    return kill;
}
} // namespace

TEST(BroadcastTradeAllocationUpdates, EachMessageCopiesOnlyItsFields)
{
    // `apply` runs the real update on one row and `expect` writes the same outcome by hand on
    // another. A field that `expect` leaves out is thereby required to stay as it was.
    struct Case
    {
        const char* name;
        std::function<void(UpdatedRow&)> apply;
        std::function<void(UpdatedRow&)> expect;
    };
    const std::vector<Case> cases = {
        {"clearing",
         [](UpdatedRow& row)
         {
             auto m = Foreign<BroadcastTradeAllocationClearing>();
             m.GiveUpFirm = TypeFirmIdentification("0998");
             m.ClearingNo = 41;
             m.SubClearingNo = 42;
             m.ClearingStatus.Set(3);
             row.Update(m); // empty error text and flag set clear the row's
         },
         [](UpdatedRow& row)
         {
             row.ClearingNo = 41;
             row.SubClearingNo = 42;
             row.ClearingStatus.Set(3);
             row.ErrorDescription.Clear();
             row.TransactionFlags.Set(0);
         }},
        {"allocation update",
         [](UpdatedRow& row)
         {
             // Both user ids are filled although the expected row does not mention them: the row
             // has to keep its own.
             auto m = Foreign<BroadcastTradeAllocationUpdate>();
             m.GiveUpFirm = TypeFirmIdentification("0998");
             m.AllocationVolume = 500;
             m.ClearingStatus.Set(2);
             m.CancelSequence = BaseKey(0, 0);
             m.UserId = "MSGUSER";
             m.CancelUserId = "MSGCANCEL";
             m.TransactionFlagSet.Set(1);
             row.Update(m);
         },
         [](UpdatedRow& row)
         {
             row.AllocationVolume = 500;
             row.ClearingStatus.Set(2);
             row.CancelSequence = BaseKey(0, 0);
             row.TransactionFlags.Set(1);
         }},
        {"kill", [](UpdatedRow& row) { row.Update(KillOfStatus(1)); },
         [](UpdatedRow& row)
         {
             // The row takes the status, time, cancel sequence and flags of the kill. The clearing
             // status has no counterpart in the message; the row derives it from its own clearing
             // type together with the new trade status.
             row.TradeStatus.Set(1);
             row.CancellationDateTime.SetRaw(At(1700000500000).GetValue(), false);
             row.CancelSequence = BaseKey(3, 4);
             row.TransactionFlags.Set(2);
             row.ClearingStatus.Set(5); // the sample row is a give-up
         }},
        {"price update",
         [](UpdatedRow& row)
         {
             // One price lands in two row fields, the current price and the original price. The
             // second is what the row falls back to when it leaves a group. The parent trade key
             // does not reach the row.
             auto m = Foreign<BroadcastTradeAllocationPriceUpdate>();
             m.ParentTrade = BaseKey(8, 8);
             m.AllocationPriceType.Set(1);
             m.AllocationPrice = 100000000;
             row.Update(m);
         },
         [](UpdatedRow& row)
         {
             row.AllocationPriceType.Set(1);
             row.AllocationPrice = 100000000;
             row.OriginalPrice = 100000000;
         }},
        {"group price update",
         [](UpdatedRow& row)
         {
             // Only the price, group name and pricing algorithm reach the row. The original price
             // is not among the expected changes: overwriting it here would lose the value needed
             // to undo the group price.
             auto m = Foreign<BroadcastTradeAllocationGroupPriceUpdate>();
             m.Symbol = "SYM";
             m.Verb.Set(0);
             m.AllocationGroupPrice = 110000000;
             m.AllocationGroupPricingAlgo.Set(' ');
             m.AllocationGroupName = "G2";
             m.AllocationGroupAction.Set('D');
             m.EndOfMessageBlock.Set('Y');
             m.TradeList = {BaseKey(5, 77)};
             row.Update(m);
         },
         [](UpdatedRow& row)
         {
             row.AllocationPrice = 110000000;
             row.AllocationGroupName = "G2";
             row.AllocationGroupPricingAlgo.Set(' ');
         }},
        {"leaving the group", [](UpdatedRow& row) { row.UpdateOnDelete(); },
         [](UpdatedRow& row)
         {
             // The price goes back to the row's own original price, so no message is needed to
             // leave a group.
             row.AllocationPrice = row.OriginalPrice;
             row.AllocationGroupName.Clear();
             row.AllocationGroupPricingAlgo.Set(' ');
         }},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh row, so no case depends on what an earlier one changed.
        UpdatedRow row = FilledTradeAllocation();
        row.DataIndex = 7;
        const UpdatedRow before = row;
        UpdatedRow expected = row;
        c.expect(expected);
        c.apply(row);
        // Proves that the update had an effect. Without it, a case whose values happen to match
        // the sample would pass even if nothing were copied.
        EXPECT_NE(row, before) << c.name;
        EXPECT_EQ(row, expected) << c.name;
        // Validity of the time is compared on its own, besides the row comparison.
        EXPECT_EQ(row.CancellationDateTime.IsValid(), expected.CancellationDateTime.IsValid()) << c.name;
        // The index belongs to the stored row, so a message must leave it at 7.
        EXPECT_EQ(row.DataIndex, 7) << c.name;
    }
}

// The clearing status becomes 5 only when clearing type 1 meets trade status 1. Each other pair in
// the table changes one of the two conditions and must leave the status at 8.
TEST(BroadcastTradeAllocationUpdates, KillAcceptsTheCancelOfAGiveUpOnly)
{
    struct Case
    {
        unsigned char clearingType;
        unsigned char tradeStatus;
        // Expected status after the kill, not an input.
        unsigned char clearingStatus;
    };
    // Clearing types Allocation 0, Give-Up 1, Trade 2; trade status Active 0, Cancel 1, and
    // an out-of-range 2 that does not count as Cancel. The row starts SentInProgress (8).
    const std::vector<Case> cases = {
        {1, 1, 5}, {0, 1, 8}, {2, 1, 8}, {1, 0, 8}, {1, 2, 8},
    };
    for (const Case& c : cases)
    {
        UpdatedRow row = FilledTradeAllocation();
        row.ClearingType.Set(c.clearingType);
        row.ClearingStatus.Set(8);
        // Starts at 0:0 so that the inactive state checked at the end comes from the 3:4 the kill
        // brings.
        row.CancelSequence = BaseKey(0, 0);
        row.Update(KillOfStatus(c.tradeStatus));
        EXPECT_EQ(row.ClearingStatus.Get(), c.clearingStatus)
            << int(c.clearingType) << "/" << int(c.tradeStatus);
        // The status is stored as sent, even the out-of-range 2; only the clearing status depends
        // on its meaning.
        EXPECT_EQ(row.TradeStatus.Get(), c.tradeStatus);
        // The row keeps its own cancel user; the "KILLER" of the message is dropped.
        EXPECT_STREQ(row.CancelUserId.c_str(), "canceller");
        // The copied cancel sequence is not 0:0: the row is no longer active.
        EXPECT_FALSE(row.IsActive());
    }
}

// Follows the price through its whole life: 0 at first, 100000000 after the price update,
// 110000000 while in the group, and 100000000 again after leaving it.
TEST(BroadcastTradeAllocationUpdates, GroupPriceIsUndoneToThePriceUpdate)
{
    UpdatedRow row;
    // Leaving a group without any earlier price is harmless: the original price is still 0, so the
    // price stays 0.
    row.UpdateOnDelete();
    EXPECT_EQ(row.AllocationPrice.Get(), 0);

    BroadcastTradeAllocationPriceUpdate price;
    price.AllocationPrice = 100000000;
    row.Update(price);
    BroadcastTradeAllocationGroupPriceUpdate group;
    group.AllocationGroupPrice = 110000000;
    group.AllocationGroupName = "G1";
    group.AllocationGroupPricingAlgo.Set('W');
    row.Update(group);
    EXPECT_EQ(row.AllocationPrice.Get(), 110000000);
    // The group price must not touch this field, since the next step restores from it.
    EXPECT_EQ(row.OriginalPrice.Get(), 100000000);

    row.UpdateOnDelete();
    // Restoring reads the original price without using it up; it still holds 100000000 afterwards.
    EXPECT_EQ(row.AllocationPrice.Get(), 100000000);
    EXPECT_EQ(row.OriginalPrice.Get(), 100000000);
    EXPECT_STREQ(row.AllocationGroupName.c_str(), "");
    EXPECT_EQ(row.AllocationGroupPricingAlgo.Get(), ' ');
}

// The new row starts as a copy of the parent and then takes the identity, volumes, account and
// clearing fields of the sub-allocation. What the sub-allocation does not pass on, such as symbol,
// user and update session, remains the parent's.
TEST(BroadcastTradeAllocationUpdates, SubAllocationBecomesANewRowCopiedFromItsParent)
{
    UpdatedRow parent = FilledTradeAllocation();
    parent.DataIndex = 7;

    auto sub = Foreign<BroadcastSubAllocation>();
    sub.BaseKey = BaseKey(20, 21);
    sub.GiveUpFirm = TypeFirmIdentification("0998");
    sub.BroadcastAllocationBaseKey = BaseKey(5, 77);
    sub.AllocationVolume = 15;
    sub.OriginalVolume = 16;
    sub.AccountType.Set(1);
    sub.PostingAction.Set(0);
    sub.HedgeSpec.Set(1);
    sub.ClientAccountNumber = TypeClientAccountNumber(std::string("SUB ACC"));
    sub.ClearingStatus.Set(1);
    sub.ClearingFirm = "CF2";
    sub.ClearingType.Set(0);
    sub.SubAccount = "S2";
    sub.QuickId = "QK2";
    sub.PreviousAllocationIdentifier = 13;
    // This value and the user below differ from the parent's on purpose: neither may show up in
    // the new row. The same goes for update session 99 from the foreign header.
    sub.CMTA = "XXXXX";
    sub.UserId = "SUBUSER";

    // Beginning with the parent makes the untouched fields part of the expectation without naming
    // them.
    UpdatedRow expected = parent;
    expected.BaseKey = sub.BaseKey;
    expected.CreationDate = sub.CreationDate;
    expected.FirmIdentification = sub.FirmIdentification;
    expected.GiveUpFirm = sub.GiveUpFirm;
    expected.TraderIdentification = sub.TraderIdentification;
    expected.AllocationVolume = 15;
    expected.OriginalVolume = 16;
    expected.AccountType.Set(1);
    expected.PostingAction.Set(0);
    expected.HedgeSpec.Set(1);
    expected.ClientAccountNumber = sub.ClientAccountNumber;
    expected.ClearingStatus.Set(1);
    expected.ClearingFirm = "CF2";
    expected.ClearingType.Set(0);
    expected.SubAccount = "S2";
    expected.QuickId = "QK2";
    expected.PreviousAllocationIdentifier = 13;
    expected.TransactionFlags.Set(0); // the parent held both flags

    const UpdatedRow row(parent, sub);
    EXPECT_EQ(row, expected);
    EXPECT_EQ(row.BaseKey, BaseKey(20, 21));
    // The parent's session 6, not the 99 carried by the sub-allocation.
    EXPECT_EQ(row.UpdateSession.mValue, 6);
    EXPECT_EQ(row.DataIndex, 7);
    EXPECT_TRUE(row.CMTA == parent.CMTA);
    // Shows that the two values really differ; if they were equal, the check before it would prove
    // nothing.
    EXPECT_FALSE(row.CMTA == sub.CMTA);
    EXPECT_STREQ(row.UserId.c_str(), "user");
    EXPECT_EQ(row.TradeSymbol, parent.TradeSymbol);

    // Update with a sub-allocation on a stored row does the same.
    UpdatedRow stored = parent;
    // The stored row itself turns into the new one and now carries key 20:21. Code that still
    // needs the parent has to keep a copy before this call, as the test does.
    stored.Update(sub);
    EXPECT_EQ(stored, expected);
}

// Both constructors address the message with the row's key and take the remaining values from the
// row. The kill additionally needs the time of cancellation.
TEST(BroadcastTradeAllocationUpdates, MessagesBuiltFromAStoredRow)
{
    UpdatedRow row = FilledTradeAllocation();
    row.BaseKey = BaseKey(12, 345);

    const BroadcastTradeAllocationUpdate update(row);
    EXPECT_EQ(update.BaseKey, BaseKey(12, 345));
    // The session comes from the row's key 12:345, not from the update session stored in the row.
    EXPECT_EQ(update.UpdateSession.mValue, 12);
    EXPECT_EQ(update.DataIndex, -1);
    EXPECT_TRUE(update.CreationDate.IsValid());
    EXPECT_STREQ(update.UserId.c_str(), "user");
    EXPECT_STREQ(update.CancelUserId.c_str(), "canceller");
    EXPECT_EQ(update.TransactionFlagSet.Get(), 3u);
    // It restates the row: applying it changes nothing.
    UpdatedRow restated = row;
    // Volume, clearing status, cancel sequence and flags are the row's own values, so writing them
    // back must leave it equal.
    restated.Update(update);
    EXPECT_EQ(restated, row);

    const MDateTime at = At(1700000600000);
    const BroadcastTradeAllocationKill kill(row, at);
    EXPECT_EQ(kill.BaseKey, BaseKey(12, 345));
    EXPECT_EQ(kill.UpdateSession.mValue, 12);
    EXPECT_EQ(kill.DataIndex, -1);
    // Status 1 is Cancel, set by the constructor to mark the trade as killed.
    EXPECT_EQ(kill.TradeStatus.Get(), 1);
    // The given time serves twice, as creation time of the message and as cancellation time of the
    // trade.
    EXPECT_EQ(kill.CreationDate.GetValue(), at.GetValue());
    EXPECT_EQ(kill.CancellationDateTime.GetValue(), at.GetValue());
    // Taken from the row, so the cancel sequence has to be in the row before the kill is built
    // from it.
    EXPECT_EQ(kill.CancelSequence, BaseKey(9, 10));
    EXPECT_STREQ(kill.CancelUserId.c_str(), "canceller");
    EXPECT_EQ(kill.GiveUpFirm, row.GiveUpFirm);
    EXPECT_EQ(kill.TransactionFlagSet.Get(), 3u);
}

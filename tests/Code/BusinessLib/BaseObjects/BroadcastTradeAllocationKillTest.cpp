/*
 * Checks the kill broadcast of a trade allocation both as a value and as a message. One filled
 * sample feeds both tests: the first copies, rebuilds and changes it to pin down equality, the
 * second encodes it, compares the end of the body and decodes it again. The expected texts follow
 * from the sample's literals, so the two must change together.
 */
#include "BroadcastTradeAllocationKill.h"
#include "MessageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace messagetest;

namespace
{
using KillMessage = BroadcastTradeAllocationKill;

KillMessage SampleBroadcastTradeAllocationKill()
{
    return KillMessage(BaseKey(7, 8), At(1700000000789), 2, TypeFirmIdentification("0123"),
                       TypeFirmIdentification("0456"), TypeTraderIdentification("0ABCDXY"),
                       MEnum<unsigned char, EnumTradeStatus, 2>(1), At(1700000100250), BaseKey(12, 34),
                       MZString<10, MValAccept>("KILLER"), TypeTransactionFlagSet(2));
}
} // namespace

TEST(BroadcastTradeAllocationKill, DefaultsCopiesAndEquality)
{
    const KillMessage record;
    EXPECT_EQ(record.DataIndex, -1);
    EXPECT_EQ(record.TradeStatus.Get(), 0);
    EXPECT_TRUE(record.CancellationDateTime.IsValid());
    // The two default times need not be equal, because the clock may move on while the record is
    // being built.
    EXPECT_GE(record.CancellationDateTime.GetValue(), record.CreationDate.GetValue());
    EXPECT_EQ(record.CancelSequence, BaseKey(0, 0));
    EXPECT_STREQ(record.CancelUserId.c_str(), "");

    // The cancellation date-time too compares by value alone.
    KillMessage sample = SampleBroadcastTradeAllocationKill();
    KillMessage flagged = sample;
    flagged.CancellationDateTime.SetRaw(flagged.CancellationDateTime.GetValue(), false);
    EXPECT_EQ(flagged, sample);
    // The first lambda rebuilds the message from a header and its eight own fields in constructor
    // order. The others change one field each, for instance the status from 1 to 0.
    ExpectValueSemantics<KillMessage>(
        sample,
        [](const BaseBusiness& header, const KillMessage& s)
        {
            return KillMessage(header, s.FirmIdentification, s.GiveUpFirm, s.TraderIdentification,
                               s.TradeStatus, s.CancellationDateTime, s.CancelSequence, s.CancelUserId,
                               s.TransactionFlagSet);
        },
        {[](KillMessage& k) { k.CancellationDateTime.SetRaw(k.CancellationDateTime.GetValue() + 1, true); },
         [](KillMessage& k) { k.CancelUserId = "OTHER"; }, [](KillMessage& k) { k.TradeStatus.Set(0); }});
}

TEST(BroadcastTradeAllocationKill, WireLayoutAndDescription)
{
    KillMessage sample = SampleBroadcastTradeAllocationKill();
    const std::string body = Encode(sample);
    // The status is one character with no delimiter behind it, so the seconds follow it directly.
    // The time 1700000100250 is split into seconds 1700000100 and milliseconds 250, and the key
    // 12:34 takes two fields.
    ExpectTail(body, D + "1" + "1700000100" + D + "250" + D + "12" + D + "34" + D + "KILLER" + D + "2" + D);
    EXPECT_EQ(Decode<KillMessage>(body), sample);

    EXPECT_EQ(Labels(sample), (std::vector<std::string>{
                                  "BaseKey.Session", "BaseKey.Identifier", "CreationDate", "UpdateSession",
                                  "FirmIdentification", "GiveUpFirm", "TraderIdentification", "TradeStatus",
                                  "CancellationDateTime", "CancelSequence.Session",
                                  "CancelSequence.Identifier", "CancelUserId", "TransactionFlagSet"}));
    const std::string text = Describe(sample);
    EXPECT_NE(text.find("TradeStatus [Cancel]"), std::string::npos) << text;
    EXPECT_NE(text.find("CancelUserId [KILLER]"), std::string::npos) << text;
}

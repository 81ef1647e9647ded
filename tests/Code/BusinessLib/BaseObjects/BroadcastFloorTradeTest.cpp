/*
 * Pins down a broadcast record's defaults and attribute tables, its copying and equality, its wire
 * form and its readable description. The tests share one sample whose values differ from the
 * defaults, so a field lost on the way shows up. Wire checks encode the sample and decode the
 * body; the description is written to a string and read back from it.
 */
#include "BroadcastFloorTrade.h"
#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MessageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using messagetest::At;
using messagetest::Decode;
using messagetest::WriterEncode;

// The comment text fills its 200 places, and the 'A' of the status is the first capital A among
// the sample's texts. The round trip test relies on both.
BroadcastFloorTrade SampleBroadcastFloorTrade()
{
    return BroadcastFloorTrade(TypeBaseBusiness2Key(BaseKey(2, 3)), At(1700000000100), 4,
                               TypeText30("FLOOR SYM"), At(1700000000200), TypeTradeType(3),
                               TypeTradeMarker('B'), TypeText10("CO-7"), TypeVerb(1), 250,
                               TypePrice4(1234567), TypeFloorTradeStatus('A'), TypeText10("clerk"),
                               At(1700000000300), MZString<200, MValAccept>(std::string(200, 'c')));
}
} // namespace

TEST(BroadcastFloorTrade, DefaultsTagsAndLengths)
{
    const BroadcastFloorTrade record;
    EXPECT_EQ(record.Status.Get(), 'N');
    EXPECT_EQ(record.TradeMarker.Get(), '0');
    EXPECT_EQ(record.TradeType.Get(), 0);
    EXPECT_EQ(record.ClientOrderVerb.Get(), 0);
    EXPECT_EQ(record.TradeVolume.mValue, 0);
    EXPECT_EQ(record.OriginalPrice.Get(), 0);
    EXPECT_STREQ(record.StatusComment.c_str(), "");
    EXPECT_EQ(record.DataIndex, -1);
    // The default times are not fixed values, so only their sign and order are checked; equal
    // times pass.
    EXPECT_GT(record.ExecutionDateTime.GetValue(), 0);
    EXPECT_GE(record.StatusDateTime.GetValue(), record.ExecutionDateTime.GetValue());

    // Name lengths in table order, such as 11 for TradeSymbol at index 0. The array needs at least
    // msCount entries, as the loop takes its bound from the class.
    const uint64_t lengths[] = {11, 17, 9, 11, 17, 15, 11, 13, 6, 12, 14, 13};
    for (uint64_t i = 0; i < BroadcastFloorTrade::msCount; ++i)
    {
        EXPECT_EQ(BroadcastFloorTrade::GetAttributeLength(i), lengths[i]) << i;
        const char* tag = BroadcastFloorTrade::GetTag(i);
        // Index 1 alone has no tag, and its tag length must be 0.
        EXPECT_EQ(tag == nullptr, i == 1) << i;
        EXPECT_EQ(BroadcastFloorTrade::GetTagLength(i), tag ? std::strlen(tag) : 0u);
    }
    EXPECT_STREQ(BroadcastFloorTrade::GetTag(11), "1175");
    EXPECT_STREQ(BroadcastFloorTrade::GetAttribut(8), "Status");
}

TEST(BroadcastFloorTrade, CopyEqualityAndWireRoundTrip)
{
    BroadcastFloorTrade sample = SampleBroadcastFloorTrade();
    // Copying into the base type keeps just the header part, so its DataIndex can change without
    // touching the sample.
    BaseBusiness2 header = sample;
    header.DataIndex = 3;
    const BroadcastFloorTrade fromHeader(
        header, sample.TradeSymbol, sample.ExecutionDateTime, sample.TradeType, sample.TradeMarker,
        sample.ClientOrderNumber, sample.ClientOrderVerb, sample.TradeVolume, sample.OriginalPrice,
        sample.Status, sample.StatusUserId, sample.StatusDateTime, sample.StatusComment);
    EXPECT_EQ(fromHeader.DataIndex, 3);
    EXPECT_EQ(fromHeader, sample);
    BroadcastFloorTrade copy(fromHeader);
    EXPECT_EQ(copy.DataIndex, 3);
    EXPECT_EQ(std::strlen(copy.StatusComment.c_str()), 200u);

    // The same time value with its validity flag off still compares equal.
    copy.StatusDateTime.SetRaw(sample.StatusDateTime.GetValue(), false);
    EXPECT_EQ(copy, sample);
    // Index 199 is the last character of the full text, so equality has to look at the whole of
    // it.
    copy.StatusComment.GetBuffer()[199] = 'd';
    EXPECT_NE(copy, sample);

    const std::string body = WriterEncode(sample);
    const BroadcastFloorTrade read = Decode<BroadcastFloorTrade>(body);
    EXPECT_EQ(read, sample);
    EXPECT_EQ(std::strlen(read.StatusComment.c_str()), 200u);

    // A body that ends before the status fields gives them their defaults.
    const std::size_t cut = body.find("A");
    // Without a match, substr(0, npos) would keep the whole body and nothing would be cut.
    ASSERT_NE(cut, std::string::npos);
    const BroadcastFloorTrade shortRead = Decode<BroadcastFloorTrade>(body.substr(0, cut));
    EXPECT_EQ(shortRead.TradeMarker.Get(), 'B');
    EXPECT_EQ(shortRead.Status.Get(), 'N');
    EXPECT_STREQ(shortRead.StatusUserId.c_str(), "");
}

TEST(BroadcastFloorTrade, Description)
{
    BroadcastFloorTrade sample = SampleBroadcastFloorTrade();
    std::string out;
    MDescFormat desc("\n", 0, false);
    desc.set_Stream(out);
    sample.GetDescFormat(desc, "BroadcastFloorTrade");
    for (const char* entry :
         {"BroadcastFloorTrade.TradeSymbol [FLOOR SYM]", "BroadcastFloorTrade.TradeVolume [250]",
          "BroadcastFloorTrade.StatusUserId [clerk]"})
        EXPECT_NE(out.find(entry), std::string::npos) << entry << " in " << out;
    BroadcastFloorTrade read;
    read.SetDescFormat(desc, "BroadcastFloorTrade");
    EXPECT_EQ(read.TradeVolume.mValue, 250);
    EXPECT_EQ(read.Status.Get(), 'A');
}

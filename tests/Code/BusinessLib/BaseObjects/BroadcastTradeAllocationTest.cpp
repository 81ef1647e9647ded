/*
 * Checks the full trade allocation row: defaults, constructors, equality, the wire round trip, and
 * the walks that give tags, descriptions and titles. Most tests start from one filled sample row
 * and compare what comes back with it, so a field lost or swapped on the way shows up as a
 * difference. Several checks depend on field positions and counts, which have to be adjusted when
 * a field is added to the row. The walks use a tag list shared through BaseKey, and the tests make
 * sure that it is put back afterwards.
 */
#include "BroadcastTradeAllocation.h"
#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MTitleFormat.h"
#include "TradeAllocationSample.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Nanoseconds in a second. The 64-bit type matters, because a day of 86400 times this value does
// not fit into 32 bits.
constexpr int64_t kNanoBroadcastTradeAllocation = 1000000000;

using messagetest::AttributeRecorder;
using messagetest::Decode;
using messagetest::WriterEncode;

BroadcastTradeAllocation SampleBroadcastTradeAllocation()
{
    return FilledTradeAllocation();
}
} // namespace

TEST(BroadcastTradeAllocation, Defaults)
{
    const BroadcastTradeAllocation r;
    EXPECT_EQ(r.BaseKey.GetString(), "0:0");
    EXPECT_EQ(r.DataIndex, -1);
    // The padded fields are compared over their full width, by explicit length and not up to a
    // terminator. Most are filled with blanks, but the strategy trade number and the unique trade
    // id are filled with '0'.
    EXPECT_EQ(std::string(r.TradingNo.GetBuffer(), 20), std::string(20, ' '));
    EXPECT_EQ(std::string(r.SubAccount.GetBuffer(), 3), "   ");
    EXPECT_EQ(r.StrikePriceCode.Get(), ' ');
    EXPECT_EQ(std::string(r.Sico.GetBuffer(), 6), "      ");
    EXPECT_EQ(std::string(r.AllocationSico.GetBuffer(), 6), "      ");
    EXPECT_EQ(std::string(r.CMTA.GetBuffer(), 5), "     ");
    EXPECT_EQ(std::string(r.MatchNumber.GetBuffer(), 8), "        ");
    EXPECT_EQ(std::string(r.StrategyTradeNumber.GetBuffer(), 8), "00000000");
    EXPECT_EQ(std::string(r.UniqueTradeId.GetBuffer(), 15), std::string(15, '0'));
    EXPECT_EQ(r.CancelSequence.GetString(), "0:0");
    EXPECT_EQ(r.TransactionFlags.Get(), 0u);
    EXPECT_EQ(r.TradeMarker.Get(), '0');
    EXPECT_EQ(r.Exposed.Get(), ' ');
    EXPECT_EQ(r.TradeMatchType.Get(), 'R');
    EXPECT_EQ(r.StrategyOrderType.Get(), '?');
    EXPECT_EQ(r.StrategyTradeType.Get(), ' ');
    EXPECT_EQ(r.AllocationGroupPricingAlgo.Get(), ' ');
    // A braced list in a range-for needs one common element type, so a field can join it only if
    // its Get returns the same type as the others.
    for (int value : {r.CallPutCode.Get(), r.ClassModel.Get(), r.TradeStatus.Get(), r.TradeType.Get(),
                      r.AllocationType.Get(), r.AccountType.Get(), r.PostingAction.Get(), r.HedgeSpec.Get(),
                      r.ClearingStatus.Get(), r.Verb.Get(), r.ClearingType.Get(), r.OrderType.Get(),
                      r.SummaryIndicator.Get(), r.StrategyVerb.Get(), r.AllocationPriceType.Get()})
        EXPECT_EQ(value, 0);
    EXPECT_EQ(r.StrikePrice.Get() + r.TradePrice.Get() + r.AllocationPrice.Get() + r.OriginalPrice.Get() +
                  r.NBBOBidPrice.Get() + r.NBBOAskPrice.Get() + r.DeltaClose.Get(),
              0);
    EXPECT_FALSE(r.ExchangeForPhysicals);
    for (const char* text : {r.TradeSymbol.c_str(), r.ClientAccountNumber.c_str(), r.ClearingFirm.c_str(),
                             r.TraderIdentification.c_str(), r.GiveUpFirm.c_str(), r.ClientOwnerData.c_str(),
                             r.AllocationGroupName.c_str(), r.UserId.c_str()})
        EXPECT_STREQ(text, "");
    // The delivery date is today's date, the date-times now.
    const MDate today;
    EXPECT_EQ(r.DeliveryDate.GetValue(), today.GetValue());
    // A value at midnight is a multiple of 86400 seconds only when the local day starts at UTC
    // midnight, hence the time zone noted here.
    EXPECT_EQ(r.DeliveryDate.GetValue() % (86400 * kNanoBroadcastTradeAllocation), 0); // TZ=UTC
    EXPECT_GT(r.OrderDateTime.GetValue(), 0);
    EXPECT_TRUE(r.ExecutionDateTime.IsValid());

    // The key constructor sets the key and leaves the other fields at their defaults, as the blank
    // Sico shows.
    const BroadcastTradeAllocation keyed(BaseKey(4, 2));
    EXPECT_EQ(keyed.BaseKey.GetString(), "4:2");
    EXPECT_EQ(std::string(keyed.Sico.GetBuffer(), 6), "      ");
}

TEST(BroadcastTradeAllocation, ConstructorsCopyAndEquality)
{
    const BroadcastTradeAllocation s = SampleBroadcastTradeAllocation();
    // The arguments are matched by position and many neighbours have the same type, so a swap in
    // the constructor would compile. The comparison with the sample reveals it wherever the two
    // values differ.
    const BroadcastTradeAllocation all(
        s.BaseKey, s.CreationDate, s.UpdateSession, s.StrikePrice, s.CallPutCode, s.ClassModel,
        s.DeliveryDate, s.TradeSymbol, s.AllocationSymbol, s.TradeVolume, s.TradePrice, s.ExecutionDateTime,
        s.TradeStatus, s.CancellationDateTime, s.TradeType, s.TradingNo, s.PartOfNbLegs, s.DeltaOrdersSeconds,
        s.AllocationPrice, s.ClearingNo, s.AllocationType, s.ExchangeForPhysicals, s.ClassSymbol,
        s.UnderlyingSymbol, s.AllocationVolume, s.AccountType, s.PostingAction, s.HedgeSpec,
        s.ClientAccountNumber, s.SubClearingNo, s.ClearingStatus, s.ErrorDescription, s.TradeIdentifier,
        s.PreviousAllocationIdentifier, s.QuickId, s.ClearingFirm, s.TraderIdentification,
        s.FirmIdentification, s.OppositeTraderIdentification, s.OppositeFirmIdentification, s.OrderDateTime,
        s.Verb, s.ClearingType, s.OriginalVolume, s.CancelSequence, s.OrderNumber, s.OrderType, s.GiveUpFirm,
        s.SubAccount, s.StrikePriceCode, s.SummaryIndicator, s.Sico, s.NBBOBidPrice, s.NBBOAskPrice,
        s.TradeMarker, s.UserId, s.CancelUserId, s.DeltaClose, s.CMTA, s.ClientOwnerData, s.StrategyVerb,
        s.StrategyTradeNumber, s.MatchNumber, s.NumberInMatch, s.AllocationSico, s.UniqueTradeId, s.Exposed,
        s.TradeMatchType, s.StrategyOrderType, s.StrategyTradeType, s.AllocationPriceType,
        s.AllocationGroupName, s.AllocationGroupPricingAlgo, s.OriginalPrice, s.TransactionFlags);
    EXPECT_EQ(all, s);
    // This constructor takes the header fields one by one and has no parameter for the index, so
    // the index keeps its default of -1.
    EXPECT_EQ(all.DataIndex, -1);

    // Assigning the row to the base type copies just its header part. The index is set on that
    // copy to show that the second constructor takes it over.
    BaseBusiness2 header = s;
    header.DataIndex = 17;
    const BroadcastTradeAllocation fromHeader(
        header, s.StrikePrice, s.CallPutCode, s.ClassModel, s.DeliveryDate, s.TradeSymbol, s.AllocationSymbol,
        s.TradeVolume, s.TradePrice, s.ExecutionDateTime, s.TradeStatus, s.CancellationDateTime, s.TradeType,
        s.TradingNo, s.PartOfNbLegs, s.DeltaOrdersSeconds, s.AllocationPrice, s.ClearingNo, s.AllocationType,
        s.ExchangeForPhysicals, s.ClassSymbol, s.UnderlyingSymbol, s.AllocationVolume, s.AccountType,
        s.PostingAction, s.HedgeSpec, s.ClientAccountNumber, s.SubClearingNo, s.ClearingStatus,
        s.ErrorDescription, s.TradeIdentifier, s.PreviousAllocationIdentifier, s.QuickId, s.ClearingFirm,
        s.TraderIdentification, s.FirmIdentification, s.OppositeTraderIdentification,
        s.OppositeFirmIdentification, s.OrderDateTime, s.Verb, s.ClearingType, s.OriginalVolume,
        s.CancelSequence, s.OrderNumber, s.OrderType, s.GiveUpFirm, s.SubAccount, s.StrikePriceCode,
        s.SummaryIndicator, s.Sico, s.NBBOBidPrice, s.NBBOAskPrice, s.TradeMarker, s.UserId, s.CancelUserId,
        s.DeltaClose, s.CMTA, s.ClientOwnerData, s.StrategyVerb, s.StrategyTradeNumber, s.MatchNumber,
        s.NumberInMatch, s.AllocationSico, s.UniqueTradeId, s.Exposed, s.TradeMatchType, s.StrategyOrderType,
        s.StrategyTradeType, s.AllocationPriceType, s.AllocationGroupName, s.AllocationGroupPricingAlgo,
        s.OriginalPrice, s.TransactionFlags);
    EXPECT_EQ(fromHeader.DataIndex, 17);
    // One row with index -1 and one with index 17 both equal the sample, so the index takes no
    // part in equality.
    EXPECT_EQ(fromHeader, s);
    BroadcastTradeAllocation copy(fromHeader);
    EXPECT_EQ(copy.DataIndex, 17);
    BroadcastTradeAllocation assigned;
    assigned = fromHeader;
    EXPECT_EQ(assigned.DataIndex, 17);

    // Validity flags and text after a terminator take no part; every padded character does.
    assigned.OrderDateTime.SetRaw(s.OrderDateTime.GetValue(), false);
    assigned.DeliveryDate.SetRaw(s.DeliveryDate.GetValue(), false);
    assigned.TradeSymbol.GetBuffer()[20] = 'x';
    EXPECT_EQ(assigned, s);
    // The first and the last of the 20 characters are tried, so a comparison that stops early or
    // skips the start would be noticed.
    for (int position : {0, 19})
    {
        BroadcastTradeAllocation other = s;
        TypeTradingNo tradingNo = s.TradingNo;
        // Room for the 20 characters and a terminator, which the assignment from plain text below
        // needs.
        char text[21];
        std::memcpy(text, tradingNo.GetBuffer(), 20);
        text[position] = 'Z';
        text[20] = '\0';
        other.TradingNo = text;
        EXPECT_NE(other, s) << position;
    }
    BroadcastTradeAllocation other = s;
    // The sample's cancel sequence is 9:10, so just the second half of the key differs here.
    other.CancelSequence = BaseKey(9, 11);
    EXPECT_NE(other, s);
    other = s;
    other.TransactionFlags.Set(1);
    EXPECT_NE(other, s);
}

TEST(BroadcastTradeAllocation, WireRoundTripAndStore)
{
    BroadcastTradeAllocation s = SampleBroadcastTradeAllocation();
    const std::string body = WriterEncode(s);
    BroadcastTradeAllocation read = Decode<BroadcastTradeAllocation>(body);
    EXPECT_EQ(read, s);
    // The index is not part of the body, so a decoded row has the default again.
    EXPECT_EQ(read.DataIndex, -1);
    // Encoding the decoded row again must give the same bytes, which also covers differences that
    // equality ignores.
    EXPECT_EQ(WriterEncode(read), body);

    // Rows are kept by key; a later broadcast of a key replaces the row.
    std::map<BaseKey, BroadcastTradeAllocation> store;
    store[read.BaseKey] = read;
    read.AllocationVolume = 1;
    store[read.BaseKey] = read;
    // The second store found the existing key, so the map still holds one row. The check has to
    // stop the test on failure because the next line reads the first entry.
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store.begin()->second.AllocationVolume.mValue, 1);
}

TEST(BroadcastTradeAllocation, WalkTagsDescriptionAndTitles)
{
    BroadcastTradeAllocation s = SampleBroadcastTradeAllocation();
    // The tag list is static state shared by all keys. A walk switches it so that the row's key
    // gets tags 630 and 631 and the cancel sequence 632 and 633. If it were not restored, later
    // walks would start with the wrong tags.
    const char* const* before = BaseKey::msCurrentTagList;
    AttributeRecorder recorder;
    s.ObjectIterator(recorder);
    EXPECT_EQ(BaseKey::msCurrentTagList, before);
    const std::vector<std::string>& seen = recorder.mSeen;
    // The header gives 5 entries: the key, its two parts, the creation date and the update
    // session. Then come the row's 72 own fields, plus 2 for the parts of the cancel sequence.
    // That sequence is field 42, so it stands at 5 + 41 with its parts right behind it.
    ASSERT_EQ(seen.size(), 5u + 72u + 2u);
    EXPECT_EQ(seen[1], "Session/630");
    EXPECT_EQ(seen[2], "Identifier/631");
    EXPECT_EQ(seen[5], "StrikePrice/202");
    EXPECT_EQ(seen[5 + 41], "CancelSequence/");
    EXPECT_EQ(seen[5 + 42], "Session/632");
    EXPECT_EQ(seen[5 + 43], "Identifier/633");
    EXPECT_EQ(seen.back(), "TransactionFlags/9333");
    // An entry that ends in '/' has no tag. The count starts behind the header, and the cancel
    // sequence itself is one of the six, as its tags belong to its two parts.
    int untagged = 0;
    for (std::size_t i = 5; i < seen.size(); ++i)
        untagged += seen[i].back() == '/';
    EXPECT_EQ(untagged, 6);

    std::string out;
    MDescFormat desc("\n", 0, false);
    desc.set_Stream(out);
    s.GetDescFormat(desc, "");
    for (const char* entry :
         {"CancelSequence.Identifier [10]", "ClientOwnerData [ORDER#MEMO]", "AllocationVolume [60]"})
        EXPECT_NE(out.find(entry), std::string::npos) << entry << " in " << out;
    // The description is read back through the same format object, so it has to be written first.
    // The blank in "error text" shows that a value with a space in it survives.
    BroadcastTradeAllocation read;
    read.SetDescFormat(desc, "");
    EXPECT_EQ(read.CancelSequence.GetString(), "9:10");
    EXPECT_STREQ(read.ErrorDescription.c_str(), "error text");

    MTitleFormat titles;
    BroadcastTradeAllocation::StaticIterator(titles);
    // Titles list the parts of a key but not the key itself. That leaves 4 for the header, and 73
    // for the 72 own fields because the cancel sequence counts twice.
    ASSERT_EQ(titles.GetSize(), 4u + 73u);
    EXPECT_EQ(titles.get_Titles()[4], "StrikePrice");
    EXPECT_EQ(titles.get_Titles().back(), "TransactionFlags");
    // The static walk works without a row but uses the same shared tag list, so it has to restore
    // it too.
    EXPECT_EQ(BaseKey::msCurrentTagList, before);
}

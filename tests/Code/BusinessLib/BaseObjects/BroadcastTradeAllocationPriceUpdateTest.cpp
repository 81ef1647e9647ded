/*
 * Checks the price update of a trade allocation: its defaults and equality, its wire form, and the
 * names and texts it publishes. The tests start from one sample, whose literals reappear in the
 * expected bodies and descriptions. The wire test also compares the const and non-const walks and
 * decodes a body that ends early.
 */
#include "BroadcastTradeAllocationPriceUpdate.h"
#include "MessageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace messagetest;

namespace
{
using PriceUpdate = BroadcastTradeAllocationPriceUpdate;

PriceUpdate SampleBroadcastTradeAllocationPriceUpdate()
{
    // 12.5 is held as 12.5 times 10^7.
    return PriceUpdate(BaseKey(7, 8), At(1700000000789), 2, BaseKey(5, 6), TypeFirmIdentification("0123"),
                       TypeFirmIdentification("0456"), TypeTraderIdentification("0ABCDXY"),
                       MEnum<unsigned char, EnumAllocationPriceType, 3>(2), MFloat<7, 0>(125000000));
}
} // namespace

TEST(BroadcastTradeAllocationPriceUpdate, DefaultsCopiesAndEquality)
{
    const PriceUpdate record;
    EXPECT_EQ(record.DataIndex, -1);
    EXPECT_EQ(record.ParentTrade, BaseKey(0, 0));
    EXPECT_EQ(record.AllocationPriceType.Get(), 0);
    EXPECT_EQ(record.AllocationPrice.Get(), 0);

    // The changed price 125000001 differs from the sample by one unit in the seventh decimal, so
    // equality has to compare the raw number and not a rounded price.
    ExpectValueSemantics<PriceUpdate>(SampleBroadcastTradeAllocationPriceUpdate(),
                                      [](const BaseBusiness& header, const PriceUpdate& s)
                                      {
                                          return PriceUpdate(header, s.ParentTrade, s.FirmIdentification,
                                                             s.GiveUpFirm, s.TraderIdentification,
                                                             s.AllocationPriceType, s.AllocationPrice);
                                      },
                                      {[](PriceUpdate& p) { p.ParentTrade.Session = 9; },
                                       [](PriceUpdate& p) { p.AllocationPrice = 125000001; },
                                       [](PriceUpdate& p) { p.AllocationPriceType.Set(1); }});
}

TEST(BroadcastTradeAllocationPriceUpdate, WireLayoutAndShortBody)
{
    PriceUpdate sample = SampleBroadcastTradeAllocationPriceUpdate();
    const std::string body = Encode(sample);
    // Header, then the parent key right after the update session.
    EXPECT_NE(body.find(D + "2" + D + "5" + D + "6" + D), std::string::npos);
    // The price type is a single character without a delimiter, so type 2 and price 125000000
    // appear as one run of digits, 2125000000.
    ExpectTail(body, D + "2" + "125000000" + D);
    EXPECT_EQ(Decode<PriceUpdate>(body), sample);

    // The const walk has its own entry point and must produce the same bytes. The text is copied
    // by length while the writer that holds the buffer still exists.
    std::string constBody;
    {
        MMsgWriter writer;
        static_cast<const PriceUpdate&>(sample).ConstObjectIterator(writer);
        constBody.assign(writer.GetBuffer(), writer.GetBufferLen());
    }
    EXPECT_EQ(constBody, body);

    // A body that stops after the price type gives the price 0.
    const PriceUpdate cut = Decode<PriceUpdate>(body.substr(0, body.size() - 10), sample);
    // Ten characters were cut: the nine digits of 125000000 and the closing delimiter. The type
    // before them survives. The sample passed to Decode has a non-zero price, so the 0 below
    // cannot have come from there.
    EXPECT_EQ(cut.AllocationPriceType.Get(), 2);
    EXPECT_EQ(cut.AllocationPrice.Get(), 0);
}

TEST(BroadcastTradeAllocationPriceUpdate, DescriptorPublishesLengthsAndDescriptionShowsPrice)
{
    PriceUpdate sample = SampleBroadcastTradeAllocationPriceUpdate();
    // The descriptors leave out the header fields and give the parent key as one entry, whereas
    // the labels below include the header and split that key into session and identifier.
    EXPECT_EQ(Descriptors(sample),
              (std::vector<std::string>{"ParentTrade/#11#0", "FirmIdentification/#18#0", "GiveUpFirm/#10#0",
                                        "TraderIdentification/#20#0", "AllocationPriceType/#19#0",
                                        "AllocationPrice/#15#0"}));
    EXPECT_EQ(Labels(sample),
              (std::vector<std::string>{"BaseKey.Session", "BaseKey.Identifier", "CreationDate",
                                        "UpdateSession", "ParentTrade.Session", "ParentTrade.Identifier",
                                        "FirmIdentification", "GiveUpFirm", "TraderIdentification",
                                        "AllocationPriceType", "AllocationPrice"}));
    const std::string text = Describe(sample);
    // The raw 125000000 is shown with its seven decimals, trailing zeros included.
    EXPECT_NE(text.find("AllocationPrice [12.5000000]"), std::string::npos) << text;
    EXPECT_NE(text.find("AllocationPriceType [Final]"), std::string::npos) << text;
}

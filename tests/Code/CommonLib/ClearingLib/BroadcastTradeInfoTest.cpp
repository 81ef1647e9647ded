/*
 * Checks how trade infos compare, survive a round trip through their text description and are
 * ordered in a memory table. Fields that only serve the holder of a record, the row index and the
 * extra data pointer, must not affect equality. Identifier 0 can be stored, but a search over any
 * key passes it by.
 */
#include "BroadcastTradeInfo.h"
#include "CommandWire.h"
#include "MemTblKeyVector.h"

#include <gtest/gtest.h>

TEST(BroadcastTradeInfo, EqualityIgnoresRowIndexAndExtraData)
{
    BroadcastTradeInfo a(TypeTradeIdentifier(12));
    a.TradeList.push_back(TradeBaseKey());
    a.TradeList[0].BuyBaseKey = ::BaseKey(1, 2);
    BroadcastTradeInfo b = a;
    int data = 0;
    b.DataIndex = 4;
    b.TradeList[0].ExtraDataPtr = MPointer<const void>(&data);
    EXPECT_TRUE(a == b);
    b.TradeList[0].SellBaseKey = ::BaseKey(1, 3);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(BroadcastTradeInfo().DataIndex, -1);
}

TEST(BroadcastTradeInfo, DescriptionRoundTripsTheTradeList)
{
    BroadcastTradeInfo info(TypeTradeIdentifier(9));
    info.TradeList.resize(600);
    // Only the last of 600 entries is filled, so a list cut short or shifted on reading would show
    // here.
    info.TradeList[599].SellBaseKey = ::BaseKey(3, 4);
    std::string text = Description(info, "I");
    EXPECT_NE(text.find("I.TradeList.Size [600]"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("ExtraDataPtr [Ptr:0:0]"), std::string::npos)
        << text.substr(text.find("TradeList.1."), 300);
    BroadcastTradeInfo back;
    MDescFormat reader(",", 0, false);
    reader.set_Stream(text);
    // The prefix has to be the one used for writing, since the field names in the text begin with
    // it.
    back.SetDescFormat(reader, "I");
    ASSERT_EQ(back.TradeList.size(), 600u);
    EXPECT_EQ(back.TradeList[599].SellBaseKey, ::BaseKey(3, 4));
    EXPECT_EQ(back.TradeIdentifier.Get(), 9);
    EXPECT_TRUE(back.TradeList == info.TradeList);
}

TEST(BroadcastTradeInfo, InfosOrderByTradeIdentifierAndZeroIsNotSearched)
{
    MemTbl<BroadcastTradeInfo> table(1, 0);
    table.mRoot.addKeyVector(new MemTblKeyVector<BroadcastTradeInfo, BroadcastTradeInfoKey1>(true));
    for (int32_t id : {30, 0, 10})
    {
        BroadcastTradeInfo info{TypeTradeIdentifier(id)};
        ASSERT_TRUE(table.mRoot.insert(&info));
    }
    BroadcastTradeInfo zero{TypeTradeIdentifier(0)};
    // With kAnyKey an identifier of 0 counts as not set and finds nothing, while naming key 0
    // explicitly finds the row.
    EXPECT_EQ(table.mRoot.findDataPtr(&zero, MemTblRoot::kAnyKey), nullptr);
    EXPECT_NE(table.mRoot.findDataPtr(&zero, 0), nullptr);
    MemTblResultBase* cursor = table.mRoot.lower_bound(&zero, 0);
    std::vector<int32_t> order;
    for (void* row = cursor->First(); row != nullptr; row = cursor->Next())
        order.push_back(static_cast<BroadcastTradeInfo*>(row)->TradeIdentifier.Get());
    EXPECT_EQ(order, (std::vector<int32_t>{0, 10, 30}));
}

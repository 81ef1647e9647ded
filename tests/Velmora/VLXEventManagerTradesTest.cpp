#include "StoreTestSupport.h"

#include "SBroadcastTradeAllocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr unsigned char kAllocation = 0;
constexpr unsigned char kGiveUp = 1;
constexpr unsigned char kRejected = 3;
constexpr unsigned char kCancelAccepted = 5;

struct TradeSpec
{
    int32_t id;
    int32_t tradeId;
    unsigned char clearingType = kAllocation;
    int32_t previous = 0;
    int32_t volume = 1;
    unsigned char status = 0;
    unsigned char verb = 0;
    bool cancelled = false;
};

BroadcastTradeAllocation Trade(const TradeSpec& spec)
{
    BroadcastTradeAllocation row(BaseKey(5, spec.id));
    row.TradeIdentifier = spec.tradeId;
    row.ClearingType.Set(spec.clearingType);
    row.PreviousAllocationIdentifier = spec.previous;
    row.AllocationVolume = spec.volume;
    row.ClearingStatus.Set(spec.status);
    row.Verb.Set(spec.verb);
    if (spec.cancelled)
        row.CancelSequence = BaseKey(1, 1);
    return row;
}

std::vector<std::string> Keys(const std::vector<SBroadcastTradeAllocation>& rows)
{
    std::vector<std::string> keys;
    for (const auto& row : rows)
        keys.push_back(row.BaseKey.GetString());
    return keys;
}

class SessionTrades : public StoreFixture
{
protected:
    void Add(const BroadcastTradeAllocation& row)
    {
        Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage, WireBody(row));
    }
    void AddAll(std::initializer_list<TradeSpec> specs)
    {
        for (const TradeSpec& spec : specs)
            Add(Trade(spec));
    }
    std::vector<std::string> Related(const BaseKey& key, bool deleting)
    {
        std::vector<SBroadcastTradeAllocation> rows;
        session->FindRelatedRecordsForGroupPriceMsg(key, deleting, rows);
        return Keys(rows);
    }
};
} // namespace

// A new row carries the client order id and memo of its owner data; the opposite trader is
// kept for super users only; a row under a stored key replaces it and is queued again.
TEST_F(SessionTrades, NewRowsSplitOwnerDataAndHideTheOppositeTraderFromOrdinaryUsers)
{
    BroadcastTradeAllocation row = Trade({.id = 1, .tradeId = 10});
    row.SetOwnerData("ORDER-7", "memo text");
    row.OppositeTraderIdentification = "0042001";
    Add(row);
    row.AllocationVolume = 5;
    Add(row);

    const auto& queued = session->GetTradesToUpdate();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_STREQ(queued[0].ClientOrderId.GetString(), "ORDER-7");
    EXPECT_STREQ(queued[0].ClientMemo.GetString(), "memo text");
    EXPECT_TRUE(queued[0].OppositeTraderIdentification.IsEmpty());
    EXPECT_EQ(queued[1].AllocationVolume.Get(), 5);

    VLXEventManager superUser;
    LogIn(superUser, "3");
    Deliver(superUser, &VLXEventManager::ProcessCreateBTAMessage, WireBody(row));
    ASSERT_EQ(superUser.GetTradesToUpdate().size(), 1u);
    EXPECT_FALSE(superUser.GetTradesToUpdate()[0].OppositeTraderIdentification.IsEmpty());
}

TEST_F(SessionTrades, AllocationHistoryAndReceivedGiveUps)
{
    AddAll({
        {.id = 1, .tradeId = 10},
        {.id = 2, .tradeId = 10, .previous = 1, .volume = 3},
        {.id = 3, .tradeId = 10, .previous = 1, .volume = 0},                     // no volume
        {.id = 4, .tradeId = 10, .clearingType = kGiveUp, .previous = 1, .volume = 0}, // give-up
        {.id = 5, .tradeId = 10, .previous = 1, .status = kRejected},
        {.id = 6, .tradeId = 10, .previous = 1, .status = kCancelAccepted},
        {.id = 7, .tradeId = 10, .previous = 2},
    });
    std::vector<SBroadcastTradeAllocation> history{SBroadcastTradeAllocation(Trade({.id = 99, .tradeId = 0}))};
    session->FindAllocationHistory(Trade({.id = 1, .tradeId = 10}), history);
    EXPECT_EQ(Keys(history), (std::vector<std::string>{"5:99", "5:2", "5:4"})); // appended

    // An allocation whose previous identifier names a stored give-up.
    BroadcastTradeAllocation giveUp;
    EXPECT_TRUE(session->IsGiveUpReceived(Trade({.id = 8, .tradeId = 10, .previous = 4}), giveUp));
    EXPECT_EQ(giveUp.BaseKey.GetString(), "5:4");
    EXPECT_FALSE(session->IsGiveUpReceived(Trade({.id = 8, .tradeId = 10, .previous = 2}), giveUp));
    EXPECT_FALSE(
        session->IsGiveUpReceived(Trade({.id = 8, .tradeId = 10, .clearingType = kGiveUp, .previous = 4}), giveUp));
}

TEST_F(SessionTrades, RelatedRowsOfAGroupPriceUpdate)
{
    AddAll({
        {.id = 1, .tradeId = 10},
        {.id = 2, .tradeId = 10, .cancelled = true},                 // inactive
        {.id = 3, .tradeId = 10, .verb = 1},                         // other side
        {.id = 4, .tradeId = 11, .clearingType = kGiveUp, .previous = 1}, // give-up of row 1
        {.id = 5, .tradeId = 12},
    });
    EXPECT_EQ(Related(BaseKey(5, 1), false), (std::vector<std::string>{"5:1", "5:4"}));
    EXPECT_EQ(Related(BaseKey(5, 1), true), (std::vector<std::string>{"5:1", "5:2", "5:4"}));
    // An unknown key takes the first related row met as its reference: here the give-up of
    // identifier 1 under another session's key, then the rows of its trade.
    EXPECT_EQ(Related(BaseKey(6, 1), true), (std::vector<std::string>{"5:4"}));
    EXPECT_EQ(Related(BaseKey(6, 9), false), (std::vector<std::string>{}));
}

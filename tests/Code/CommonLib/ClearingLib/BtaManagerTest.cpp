/*
 * Feeds wire messages to a BtaManager and checks its tables and the operations it asks for. A
 * subclass overrides the sending methods and logs each call as text, so the tests can compare both
 * content and order. The first two letters of a message choose the handling: BA rows fill the
 * allocation table and pair the two sides of a trade in the info table, and later messages cancel,
 * split or reprice those rows. A counting queue stands in for the real one where outgoing ZX bytes
 * are checked.
 */
#include "BtaManager.h"
#include "MComVectorMessageBase.h"
#include "MMsgFormat.h"
#include "RecordCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A manager that logs the outgoing operations it is asked for.
class LoggingBta : public BtaManager
{
public:
    explicit LoggingBta(TypeBtaCounter& counter) : BtaManager(counter) {}
    void SendTrade(BroadcastTradeInfo&, BroadcastTradeAllocation& buy,
                   BroadcastTradeAllocation& sell) override
    {
        mLog.push_back("trade " + buy.BaseKey.GetString() + " " + sell.BaseKey.GetString());
    }
    void SendCancelTrade(const BroadcastTradeInfo&, BroadcastTradeAllocation& buy,
                         BroadcastTradeAllocation& sell) override
    {
        mLog.push_back("cancel " + buy.BaseKey.GetString() + " " + sell.BaseKey.GetString());
    }
    void SendAllocationStatus(const BroadcastTradeAllocation& row,
                              const TypeBtaClearingStatus& status) override
    {
        mLog.push_back("status " + row.BaseKey.GetString() + " " + std::to_string(status.Get()));
    }
    // Only calls with false are logged; those with true leave no trace in mLog.
    void SendWaitingTrade(bool flag) override
    {
        if (!flag)
            mLog.push_back("waiting");
    }
    void ProcessGroupPriceEnd() override { mLog.push_back("group end"); }
    std::vector<std::string> mLog;
};

// A trading-protocol message: the type, 22 blanks, then the record's wire form.
template <class R> std::string Message(const char* type, R record)
{
    std::string message(type);
    message.append(22, ' ');
    char body[8192];
    MMsgFormat writer(body, sizeof(body), true);
    record.ObjectIterator(writer);
    message.append(body, static_cast<size_t>(writer.GetPos()));
    return message;
}

// Builds a row with key 1:identifier and volume 10. Verb 0 is the buy side and 1 the sell side;
// clearingType 2 is a trade row, 0 an allocation and 1 a give-up.
BroadcastTradeAllocation Row(int32_t identifier, int32_t trade, int verb, int clearingType)
{
    BroadcastTradeAllocation row(::BaseKey(1, identifier));
    row.TradeIdentifier = trade;
    row.Verb = TypeVerb(static_cast<unsigned char>(verb));
    row.ClearingType = TypeClearingType(static_cast<unsigned char>(clearingType));
    row.AllocationVolume = 10;
    return row;
}

struct BtaManagerTest : testing::Test
{
    void Feed(const std::string& message)
    {
        bta.Execute(message.data(), static_cast<uint32_t>(message.size()));
    }
    // Must stay above bta: members are constructed in declaration order, and bta receives a
    // reference to the counter.
    TypeBtaCounter counter;
    LoggingBta bta{counter};
};
} // namespace

// The first row only creates the trade info, as its other side is missing. The second completes
// the pair: the trade is sent with the buy row first, then a status 8 goes out for the row that
// just arrived, followed by one for its partner.
TEST_F(BtaManagerTest, TwoSidesOfATradeArePaired)
{
    EXPECT_EQ(bta.GetName(), "No name");
    Feed(Message("BA", Row(5, 77, 0, 2)));
    ASSERT_NE(bta.GetBTI(TypeNumber(77)), nullptr);
    EXPECT_EQ(bta.GetBTI(TypeNumber(77))->NbBuyAllocation.Get(), 1);
    EXPECT_TRUE(bta.mLog.empty());
    Feed(Message("BA", Row(6, 77, 1, 2)));
    EXPECT_EQ(bta.mLog, (std::vector<std::string>{"trade 1:5 1:6", "status 1:6 8", "status 1:5 8"}));
    const BroadcastTradeInfo* info = bta.GetBTI(TypeNumber(77));
    // The two counts do not run alike: the first buy row gave 1, the first sell row gives 500.
    EXPECT_EQ(info->NbSellAllocation.Get(), 500);
    EXPECT_EQ(info->BaseKeySellTradeAllocation, ::BaseKey(1, 6));
    EXPECT_EQ(bta.LastBtaKey(), ::BaseKey(1, 6));
    EXPECT_EQ(bta.BtaTable().mRoot.GetEntryCount(), 2u);
    // The two sides fall in two trade-side lists.
    MemTblResultBase* sells = bta.GetAllBtaForTradeSide(TypeNumber(77), TypeVerb(1));
    ASSERT_NE(sells->First(), nullptr);
    EXPECT_EQ(sells->Next(), nullptr);

    // A row whose key is not above the last one updates the stored row.
    BroadcastTradeAllocation again = Row(5, 77, 0, 2);
    again.AllocationVolume = 3;
    Feed(Message("BA", again));
    EXPECT_EQ(bta.BtaTable().mRoot.GetEntryCount(), 2u);
    EXPECT_EQ(bta.GetBTA(::BaseKey(1, 5))->AllocationVolume.Get(), 3);
}

// The first row stores an info with identifier 0. The second can't find it, because a search skips
// identifier 0, and tries to insert another, which the table refuses as a duplicate. The two
// opposite sides are therefore not joined into a trade.
TEST_F(BtaManagerTest, TradeIdentifierZeroIsNeverPaired)
{
    RecordCapture records;
    Feed(Message("BA", Row(1, 0, 0, 2)));
    Feed(Message("BA", Row(2, 0, 1, 2)));
    EXPECT_TRUE(bta.mLog.empty());
    EXPECT_EQ(bta.BtiTable().mRoot.GetEntryCount(), 1u);
    EXPECT_TRUE(records.Contains("Duplicate key on insert (BroadcastTradeInfo:BroadcastTradeInfoKey1)"));
}

// Nine heartbeats, which consist of the header alone, send nothing. The tenth asks for the waiting
// trades and sets the count back to 0.
TEST_F(BtaManagerTest, TenthHeartbeatSendsWaitingTrades)
{
    const std::string heartbeat = "IH" + std::string(22, ' ');
    for (int i = 0; i < 9; ++i)
        Feed(heartbeat);
    EXPECT_TRUE(bta.mLog.empty());
    Feed(heartbeat);
    EXPECT_EQ(bta.mLog, std::vector<std::string>{"waiting"});
    EXPECT_EQ(bta.HeartBeatCount(), 0);
}

TEST_F(BtaManagerTest, CancelsAndKills)
{
    Feed(Message("BA", Row(5, 77, 0, 2)));
    Feed(Message("BA", Row(6, 77, 1, 2)));
    bta.mLog.clear();

    // The sell side's cancel stores nothing.
    BroadcastTradeAllocationUpdate sellCancel;
    sellCancel.BaseKey = ::BaseKey(1, 6);
    sellCancel.CancelSequence = ::BaseKey(1, 90);
    sellCancel.AllocationVolume = 10;
    Feed(Message("BU", sellCancel));
    EXPECT_EQ(bta.GetBTA(::BaseKey(1, 6))->CancelSequence.Identifier.mValue, 0);

    // A kill applies the kill, then cancels with volume 0: the buy side covers both sides.
    BroadcastTradeAllocationKill kill;
    kill.BaseKey = ::BaseKey(1, 5);
    kill.CancelSequence = ::BaseKey(1, 91);
    Feed(Message("BK", kill));
    // The log covers both messages since the clear. Although the kill names only buy row 1:5, the
    // cancel carries both sides and each gets a status 7.
    EXPECT_EQ(bta.mLog, (std::vector<std::string>{"waiting", "waiting", "cancel 1:5 1:6", "status 1:5 7",
                                                  "status 1:6 7"}));
    EXPECT_EQ(bta.GetBTA(::BaseKey(1, 5))->CancelSequence.Identifier.mValue, 91);
    // The last key follows cancel sequences as well as row keys: it moves from 1:6 to the kill's
    // 1:91.
    EXPECT_EQ(bta.LastBtaKey(), ::BaseKey(1, 91));
}

// Each unknown key is recorded and skipped by itself. As none is left, the end of the group is not
// processed, even though the message carries the end mark Y.
TEST_F(BtaManagerTest, GroupPriceUpdateWithUnknownKeys)
{
    RecordCapture records;
    BroadcastTradeAllocationGroupPriceUpdate group;
    group.TradeList.push_back(::BaseKey(3, 4));
    group.TradeList.push_back(::BaseKey(3, 5));
    group.EndOfMessageBlock = decltype(group.EndOfMessageBlock)('Y');
    Feed(Message("BG", group));
    EXPECT_TRUE(records.Contains("Unknown Bta Trade base key [3:4] received in BG message. Will skip."));
    EXPECT_TRUE(records.Contains("Unknown Bta Trade base key [3:5] received in BG message. Will skip."));
    EXPECT_TRUE(records.Contains("Price Group Update requested without any valid trades. Will skip."));
    EXPECT_EQ(std::count(bta.mLog.begin(), bta.mLog.end(), "group end"), 0);
}

TEST_F(BtaManagerTest, BadMessagesAreDroppedWithARecord)
{
    RecordCapture records;
    // Four bytes are less than the header of 24, two for the type and 22 blanks.
    Feed("BA12");
    // Keeps the 24 header bytes and 16 of the record, so the type is recognised but the fields
    // can't all be read.
    const std::string truncated = Message("BA", Row(5, 77, 0, 2)).substr(0, 40);
    Feed(truncated);
    EXPECT_TRUE(records.Contains("shorter than its header"));
    EXPECT_TRUE(records.Contains("Trading message BA dropped"));
    EXPECT_EQ(bta.BtaTable().mRoot.GetEntryCount(), 0u);
    EXPECT_TRUE(bta.mLog.empty());
    // A new day must leave the manager usable after bad messages; the second call below shows that
    // it also empties the allocation table.
    bta.StartOfDay();
    Feed(Message("BA", Row(7, 78, 0, 2)));
    EXPECT_NE(bta.GetBTA(::BaseKey(1, 7)), nullptr);
    bta.StartOfDay();
    EXPECT_EQ(bta.GetBTA(::BaseKey(1, 7)), nullptr);
}

namespace
{
// A queue that only counts and keeps the last message.
class CountingQueue : public MComVectorMessageBase
{
public:
    size_t GetNbElement() override { return mCount; }
    void push_back(const std::string&) override {}
    void push_back(const void*, size_t) override {}
    void* Reserve(size_t) override { return nullptr; }
    void Emplace(const void*, size_t) override {}
    // Joins the two parts into one message in mLast. The method returns nothing, so a caller can
    // notice a refused message only by the count that did not rise.
    void push_back2(const void* first, size_t firstLength, const void* second, size_t secondLength) override
    {
        if (mRefuse)
            return;
        mLast.assign(static_cast<const char*>(first), firstLength);
        mLast.append(static_cast<const char*>(second), secondLength);
        ++mCount;
    }
    void Remove(size_t) override {}
    void clear() override {}
    bool StillMessageToSend() override { return false; }
    const char* GetMsg(size_t& length, size_t) override
    {
        length = mLast.size();
        return mLast.data();
    }
    size_t GetPos() const override { return 0; }
    void SetPos(size_t) override {}
    bool SetNextPos() override { return false; }
    bool SetPrevPos() override { return false; }
    size_t mCount = 0;
    bool mRefuse = false;
    std::string mLast;
};
} // namespace

// Pins the fixed offsets of the 94-byte header: the counter at 46, the tech level at 54, the
// length at 66 and the type at 70. The body follows directly behind the header.
TEST_F(BtaManagerTest, ZxMessageBytes)
{
    CountingQueue queue;
    char body[9000] = {};
    MMsgFormat empty(body, sizeof(body), true);
    ASSERT_TRUE(bta.SendZxCommand(&queue, empty, TypeBtaCounter(-5)));
    ASSERT_EQ(queue.mLast.size(), 94u);
    EXPECT_EQ(queue.mLast.substr(0, 15), "D00000000000000");
    EXPECT_EQ(queue.mLast.substr(46, 4), "-005");
    EXPECT_EQ(queue.mLast.substr(50, 8), "01740001");
    // The length counts from the type at offset 70 onwards: 94 - 70 = 24 for an empty body, and 29
    // with the five bytes of hello.
    EXPECT_EQ(queue.mLast.substr(66, 4), "0024");
    EXPECT_EQ(queue.mLast.substr(70, 2), "ZX");
    EXPECT_EQ(queue.mLast.substr(86, 8), "00000000");
    EXPECT_EQ(bta.ZxMessage()[94], '\0');

    struct Case
    {
        int32_t value;
        const char* text;
    };
    // The counter field is four characters wide and the minus sign takes one of them, so values
    // are held between -999 and 9999: 12345 becomes 9999 and -1000 becomes -999.
    for (const Case& c : {Case{12345, "9999"}, Case{-1000, "-999"}, Case{174, "0174"}})
    {
        ASSERT_TRUE(bta.SendZxCommand(&queue, empty, TypeBtaCounter(c.value)));
        EXPECT_EQ(queue.mLast.substr(46, 4), c.text);
    }
    bta.SetZxCommandTechLevel(MIntX<int32_t, 2147483647, INT32_MIN, 0>(-5));
    // Nine digits fit the ten-wide field at offset 5 with a leading zero. The field at 86 has room
    // for eight and keeps the first eight, dropping the 9.
    queue.mCount = 123456789;
    MMsgFormat text(body, sizeof(body), true);
    text.Append("hello", 5);
    ASSERT_TRUE(bta.SendZxCommand(&queue, text, TypeBtaCounter(0)));
    EXPECT_EQ(queue.mLast.substr(5, 10), "0123456789");
    EXPECT_EQ(queue.mLast.substr(86, 8), "12345678");
    EXPECT_EQ(queue.mLast.substr(54, 4), "-005");
    EXPECT_EQ(queue.mLast.substr(66, 4), "0029");
    EXPECT_EQ(queue.mLast.substr(94), "hello");

    RecordCapture records;
    // All three writers share body, so filling this one overwrites hello; the checks on that text
    // have to come before. The buffer is larger than the limit, so that a body of 8097, one byte
    // too many, can be built at all.
    MMsgFormat big(body, sizeof(body), true);
    big.Append(std::string(8097, 'x').data(), 8097);
    const size_t before = queue.mCount;
    EXPECT_FALSE(bta.SendZxCommand(&queue, big, TypeBtaCounter(0)));
    EXPECT_EQ(queue.mCount, before);
    // The body is short enough this time, and the failure comes from the queue not taking the
    // message.
    queue.mRefuse = true;
    EXPECT_FALSE(bta.SendZxCommand(&queue, text, TypeBtaCounter(0)));
    EXPECT_TRUE(records.Contains("over 8096"));
    EXPECT_TRUE(records.Contains("not queued"));
}

TEST_F(BtaManagerTest, AllocationsGiveUpsAndSubAllocations)
{
    RecordCapture records;
    Feed(Message("BA", Row(3, 55, 0, 0))); // allocation of a trade not seen
    EXPECT_TRUE(records.Contains("Mother trade not found"));
    Feed(Message("BA", Row(5, 77, 0, 2)));
    Feed(Message("BA", Row(6, 77, 1, 2)));
    bta.mLog.clear();

    // A new allocation of the buy side is sent with the buy trade row in the other place.
    Feed(Message("BA", Row(7, 77, 0, 0)));
    EXPECT_EQ(bta.mLog, (std::vector<std::string>{"trade 1:7 1:5", "status 1:7 8"}));
    bta.mLog.clear();

    // A give-up takes the clearing number of the row it came from.
    BroadcastTradeAllocation parent = *bta.GetBTA(::BaseKey(1, 7));
    parent.ClearingNo = 42;
    bta.UpdateBtaTable(parent);
    BroadcastTradeAllocation giveUp = Row(8, 77, 0, 1);
    // The parent is given by its identifier alone; 7 leads to row 1:7 and its clearing number 42.
    giveUp.PreviousAllocationIdentifier = 7;
    Feed(Message("BA", giveUp));
    EXPECT_EQ(bta.GetBTA(::BaseKey(1, 8))->ClearingNo.Get(), 42);
    EXPECT_EQ(bta.mLog, std::vector<std::string>{"status 1:8 2"});

    // A sub-allocation becomes a new row copied from its parent, once.
    BroadcastSubAllocation sub;
    sub.BaseKey = ::BaseKey(1, 9);
    sub.BroadcastAllocationBaseKey = ::BaseKey(1, 7);
    sub.AllocationVolume = 4;
    Feed(Message("BS", sub));
    ASSERT_NE(bta.GetBTA(::BaseKey(1, 9)), nullptr);
    EXPECT_EQ(bta.GetBTA(::BaseKey(1, 9))->TradeIdentifier.Get(), 77);
    const uint64_t rows = bta.BtaTable().mRoot.GetEntryCount();
    // The same key again and a key without a parent both store nothing, so the row count taken
    // after the first sub-allocation must still hold.
    Feed(Message("BS", sub));
    sub.BaseKey = ::BaseKey(1, 10);
    sub.BroadcastAllocationBaseKey = ::BaseKey(4, 4); // no parent
    Feed(Message("BS", sub));
    EXPECT_EQ(bta.BtaTable().mRoot.GetEntryCount(), rows);

    // Every row of the buy side in one list, oldest first.
    std::vector<std::string> keys;
    MemTblResultBase* cursor =
        bta.GetAllBtaForTradeSide(TypeNumber(77), TypeVerb(static_cast<unsigned char>(0)));
    for (void* row = cursor->First(); row != nullptr; row = cursor->Next())
        keys.push_back(static_cast<BroadcastTradeAllocation*>(row)->BaseKey.GetString());
    // Row 1:9 is listed because it took trade and side from its parent 1:7. Row 1:6 is missing as
    // the sell side, and 1:3 belongs to trade 55.
    EXPECT_EQ(keys, (std::vector<std::string>{"1:5", "1:7", "1:8", "1:9"}));
}

// A second buy row makes the manager look for a sell row that never came, whose key is still 0:0.
// The info keeps the first buy row 1:5, and nothing is sent.
TEST_F(BtaManagerTest, SecondRowForTheSameSideFindsNoOtherSide)
{
    Feed(Message("BA", Row(5, 77, 0, 2)));
    RecordCapture records;
    Feed(Message("BA", Row(6, 77, 0, 2)));
    EXPECT_TRUE(records.Contains("Unable to find BTA - BaseKey [0:0]"));
    EXPECT_EQ(bta.GetBTI(TypeNumber(77))->BaseKeyBuyTradeAllocation, ::BaseKey(1, 5));
    EXPECT_TRUE(bta.mLog.empty());
}

TEST_F(BtaManagerTest, FloorTradesAndPriceUpdates)
{
    BroadcastFloorTrade floor;
    Feed(Message("BT", floor));
    Feed(Message("BV", floor));
    // Two equal floor trades give two entries, so the table does not reject a record that repeats
    // another.
    EXPECT_EQ(bta.FloorTradeTable().mRoot.GetEntryCount(), 2u);

    Feed(Message("BA", Row(5, 77, 0, 2)));
    BroadcastTradeAllocationPriceUpdate price;
    // The price update finds its row by ParentTrade and changes the price type and price of stored
    // row 1:5.
    price.ParentTrade = ::BaseKey(1, 5);
    price.AllocationPriceType = decltype(price.AllocationPriceType)(static_cast<unsigned char>(2));
    price.AllocationPrice = decltype(price.AllocationPrice)(12.5);
    Feed(Message("BR", price));
    EXPECT_EQ(bta.GetBTA(::BaseKey(1, 5))->AllocationPriceType.Get(), 2);
    EXPECT_EQ(bta.GetBTA(::BaseKey(1, 5))->AllocationPrice, price.AllocationPrice);
}

TEST_F(BtaManagerTest, MultipleAllocationRowsAreNeitherPairedNorStored)
{
    for (unsigned char type : {1, 3})
    {
        // The keys are 1:6 and 1:8. Since such rows are passed over completely, the last key stays
        // at its default too.
        BroadcastTradeAllocation row = Row(5 + type, 77, 0, 2);
        row.AllocationType = TypeAllocationType(type);
        Feed(Message("BA", row));
    }
    EXPECT_EQ(bta.BtaTable().mRoot.GetEntryCount(), 0u);
    EXPECT_EQ(bta.BtiTable().mRoot.GetEntryCount(), 0u);
    EXPECT_EQ(bta.LastBtaKey(), ::BaseKey());

    // A heartbeat after another message counts from 1 again.
    const std::string heartbeat = "IH" + std::string(22, ' ');
    for (int i = 0; i < 5; ++i)
        Feed(heartbeat);
    Feed(Message("BT", BroadcastFloorTrade()));
    Feed(heartbeat);
    // The floor trade in between has cleared the five heartbeats counted before; otherwise the
    // count would be 6.
    EXPECT_EQ(bta.HeartBeatCount(), 1);
}

/*
 * Tests how VLXEventManager stores, changes and queues trade allocation rows when broadcast
 * messages arrive. A test fills a message or row, turns it into a body with WireBody and passes it
 * to a Process method through Deliver, so reading the body is exercised together with the store.
 * Results are read back from two sides: GetTradesToUpdate gives the copies queued for the windows,
 * while FindRelatedRecordsForGroupPriceMsg and FindTradeAllocation give the stored rows. Queued
 * rows stay until UpdateClientData empties the list, which is why several tests call it just
 * before the delivery they check.
 */
#include "StoreTestSupport.h"

#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocationClearing.h"
#include "BroadcastTradeAllocationGroupPriceUpdate.h"
#include "BroadcastTradeAllocationKill.h"
#include "BroadcastTradeAllocationPriceUpdate.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "SBroadcastTradeAllocation.h"
#include "WaitCursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The first two are values for ClearingType and the last two for ClearingStatus, so they must not
// be mixed even though all share one C++ type.
constexpr unsigned char kAllocation = 0;
constexpr unsigned char kGiveUp = 1;
constexpr unsigned char kRejected = 3;
constexpr unsigned char kStatusCancelAccepted = 5;

// Names only what a test cares about in a row. Designated initializers must follow the order of
// these fields, so a new field has to be placed where the existing lists still compile.
struct TradeSpec
{
    int32_t id;
    int32_t tradeId;
    unsigned char clearingType = kAllocation;
    // Identifier of the row this one was allocated from; 0 is used for a row that has no
    // predecessor.
    int32_t previous = 0;
    int32_t volume = 1;
    unsigned char status = 0;
    unsigned char verb = 0;
    bool cancelled = false;
};

// Builds the row in memory only; nothing reaches the store until it is passed to Add.
BroadcastTradeAllocation TradeRow(const TradeSpec& spec)
{
    // The first key part is fixed at 5, so {.id = 2} is stored as "5:2", and tests use other first
    // parts for keys that must not match.
    BroadcastTradeAllocation row(BaseKey(5, spec.id));
    row.TradeIdentifier = spec.tradeId;
    row.ClearingType.Set(spec.clearingType);
    row.PreviousAllocationIdentifier = spec.previous;
    row.AllocationVolume = spec.volume;
    row.ClearingStatus.Set(spec.status);
    row.Verb.Set(spec.verb);
    // A cancel sequence other than the default one is what marks the row as inactive for the
    // related-row search.
    if (spec.cancelled)
        row.CancelSequence = BaseKey(1, 1);
    return row;
}

// Reduces rows to their key strings, keeping order and duplicates, so that one comparison checks
// which rows are present, how many and in what sequence.
template <class Rows> std::vector<std::string> Keys(const Rows& rows)
{
    std::vector<std::string> keys;
    for (const auto& row : rows)
        keys.push_back(row.BaseKey.GetString());
    return keys;
}

class SessionTrades : public StoreFixture
{
protected:
    // Goes through the message handler instead of writing to the store directly, so an added row
    // is also queued for the windows.
    void Add(const BroadcastTradeAllocation& row)
    {
        Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage, WireBody(row));
    }
    // Delivers in list order, which matters where a test expects keys in a given sequence.
    void AddAll(std::initializer_list<TradeSpec> specs)
    {
        for (const TradeSpec& spec : specs)
            Add(TradeRow(spec));
    }
    // With deleting set, the search also returns inactive rows; otherwise it leaves them out.
    std::vector<std::string> Related(const BaseKey& key, bool deleting)
    {
        std::vector<SBroadcastTradeAllocation> rows;
        session->FindRelatedRecordsForGroupPriceMsg(key, deleting, rows);
        return Keys(rows);
    }
};
} // namespace

// A new row carries the client order id and memo of its owner data; the opposite trader is
// kept for super users only; a row under a stored key replaces it and stays queued once, as
// the store holds it.
TEST_F(SessionTrades, NewRowsSplitOwnerDataAndHideTheOppositeTraderFromOrdinaryUsers)
{
    BroadcastTradeAllocation row = TradeRow({.id = 1, .tradeId = 10});
    row.SetOwnerData("ORDER-7", "memo text");
    row.OppositeTraderIdentification = "0042001";
    Add(row);
    // The key is unchanged, so the second delivery must replace the first: one queued row with
    // volume 5, not two with volumes 1 and 5.
    row.AllocationVolume = 5;
    Add(row);

    const auto& queued = session->GetTradesToUpdate();
    // An assertion that ends the test here, since the lines below index the first element.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_STREQ(queued[0].ClientOrderId.GetString(), "ORDER-7");
    EXPECT_STREQ(queued[0].ClientMemo.GetString(), "memo text");
    EXPECT_TRUE(queued[0].OppositeTraderIdentification.IsEmpty());
    EXPECT_EQ(queued[0].AllocationVolume.Get(), 5);

    // A second manager with its own store and queue, so the row delivered to the ordinary session
    // cannot influence the result. The same body is sent to both, leaving the login as the
    // difference.
    VLXEventManager superUser;
    LogIn(superUser, "3");
    Deliver(superUser, &VLXEventManager::ProcessCreateBTAMessage, WireBody(row));
    ASSERT_EQ(superUser.GetTradesToUpdate().size(), 1u);
    EXPECT_FALSE(superUser.GetTradesToUpdate()[0].OppositeTraderIdentification.IsEmpty());
}

TEST_F(SessionTrades, AllocationHistoryAndReceivedGiveUps)
{
    // All but rows 1 and 7 name row 1 as their predecessor. Of those, row 3 falls out for its zero
    // volume and rows 5 and 6 for their status, while row 4 stays in because a give-up counts even
    // with volume 0. Row 7 descends from row 2, and the history goes one level deep only.
    AddAll({
        {.id = 1, .tradeId = 10},
        {.id = 2, .tradeId = 10, .previous = 1, .volume = 3},
        {.id = 3, .tradeId = 10, .previous = 1, .volume = 0},                          // no volume
        {.id = 4, .tradeId = 10, .clearingType = kGiveUp, .previous = 1, .volume = 0}, // give-up
        {.id = 5, .tradeId = 10, .previous = 1, .status = kRejected},
        {.id = 6, .tradeId = 10, .previous = 1, .status = kStatusCancelAccepted},
        {.id = 7, .tradeId = 10, .previous = 2},
    });
    // Starts with an unrelated entry to show that the search adds to the caller's vector and does
    // not clear it.
    std::vector<SBroadcastTradeAllocation> history{
        SBroadcastTradeAllocation(TradeRow({.id = 99, .tradeId = 0}))};
    session->FindAllocationHistory(TradeRow({.id = 1, .tradeId = 10}), history);
    EXPECT_EQ(Keys(history), (std::vector<std::string>{"5:99", "5:2", "5:4"})); // appended

    // An allocation whose previous identifier names a stored give-up.
    BroadcastTradeAllocation giveUp;
    // The row asked about is not stored itself; only its predecessor, row 4, has to be. On success
    // the found give-up is copied to the second argument.
    EXPECT_TRUE(session->IsGiveUpReceived(TradeRow({.id = 8, .tradeId = 10, .previous = 4}), giveUp));
    EXPECT_EQ(giveUp.BaseKey.GetString(), "5:4");
    // Row 2 is stored but is a plain allocation, so there is no give-up to report.
    EXPECT_FALSE(session->IsGiveUpReceived(TradeRow({.id = 8, .tradeId = 10, .previous = 2}), giveUp));
    // Here the predecessor is a give-up, yet the answer is no because the row asked about is a
    // give-up too.
    EXPECT_FALSE(session->IsGiveUpReceived(
        TradeRow({.id = 8, .tradeId = 10, .clearingType = kGiveUp, .previous = 4}), giveUp));
}

TEST_F(SessionTrades, RelatedRowsOfAGroupPriceUpdate)
{
    // Rows 1 to 3 share trade 10 and differ in one property each. Row 4 belongs to another trade
    // and is related only through its previous identifier 1; row 5 has no link at all.
    AddAll({
        {.id = 1, .tradeId = 10},
        {.id = 2, .tradeId = 10, .cancelled = true},                      // inactive
        {.id = 3, .tradeId = 10, .verb = 1},                              // other side
        {.id = 4, .tradeId = 11, .clearingType = kGiveUp, .previous = 1}, // give-up of row 1
        {.id = 5, .tradeId = 12},
    });
    EXPECT_EQ(Related(BaseKey(5, 1), false), (std::vector<std::string>{"5:1", "5:4"}));
    // Only the cancelled row 2 joins when deleting. Row 3 stays out in both modes because its verb
    // differs from that of the reference row.
    EXPECT_EQ(Related(BaseKey(5, 1), true), (std::vector<std::string>{"5:1", "5:2", "5:4"}));
    // An unknown key takes the first related row met as its reference: here the give-up of
    // identifier 1 under another session's key, then the rows of its trade.
    EXPECT_EQ(Related(BaseKey(6, 1), true), (std::vector<std::string>{"5:4"}));
    // No row is stored under identifier 9 and no give-up names it as predecessor, so there is no
    // reference row and the result is empty.
    EXPECT_EQ(Related(BaseKey(6, 9), false), (std::vector<std::string>{}));
}

// A sub-allocation becomes a row of its own made from a copy of its parent, which stays as it
// was; one whose parent is not stored is dropped.
TEST_F(SessionTrades, SubAllocationsBecomeRowsOfTheirOwn)
{
    // Volume 5 differs from the 3 of the sub-allocation below, so the final check can tell whether
    // the parent was overwritten.
    BroadcastTradeAllocation parent = TradeRow({.id = 1, .tradeId = 10, .volume = 5});
    parent.SetOwnerData("ORD", "memo");
    parent.OppositeTraderIdentification = "0042001";
    Add(parent);
    BroadcastSubAllocation orphan;
    orphan.BaseKey = BaseKey(6, 1);
    // No row is stored under 5:99, so this delivery must leave no trace; a stored orphan would
    // show up as "6:1" in the key lists below.
    orphan.BroadcastAllocationBaseKey = BaseKey(5, 99);
    Deliver(*session, &VLXEventManager::ProcessCreateBTASubMessage, WireBody(orphan));
    // Copied from the orphan and given a stored parent and its own key, so the two messages differ
    // in just the fields set here.
    BroadcastSubAllocation sub = orphan;
    sub.BaseKey = BaseKey(6, 2);
    sub.BroadcastAllocationBaseKey = BaseKey(5, 1);
    sub.AllocationVolume = 3;
    sub.PreviousAllocationIdentifier = 1;
    Deliver(*session, &VLXEventManager::ProcessCreateBTASubMessage, WireBody(sub));

    const auto& queued = session->GetTradesToUpdate();
    ASSERT_EQ(Keys(queued), (std::vector<std::string>{"5:1", "6:2"}));
    const SBroadcastTradeAllocation& row = queued[1];
    // Trade identifier, order id and memo come from the parent; volume and previous identifier
    // come from the sub-allocation.
    EXPECT_EQ(row.TradeIdentifier.Get(), 10);
    EXPECT_EQ(row.AllocationVolume.Get(), 3);
    EXPECT_EQ(row.PreviousAllocationIdentifier.Get(), 1);
    EXPECT_STREQ(row.ClientOrderId.GetString(), "ORD");
    EXPECT_STREQ(row.ClientMemo.GetString(), "memo");
    EXPECT_TRUE(row.OppositeTraderIdentification.IsEmpty());
    // The new row carries the parent's trade 10, so asking for rows related to the parent returns
    // both and shows that they are stored, not merely queued.
    std::vector<SBroadcastTradeAllocation> stored;
    session->FindRelatedRecordsForGroupPriceMsg(BaseKey(5, 1), true, stored);
    ASSERT_EQ(Keys(stored), (std::vector<std::string>{"5:1", "6:2"}));
    EXPECT_EQ(stored[0].AllocationVolume.Get(), 5);
}

// Each update message changes the row stored under its key (the price update: under its parent
// trade) and queues one copy; a message for a row that is not stored changes nothing.
TEST_F(SessionTrades, UpdateMessagesChangeStoredRowsOnly)
{
    // A give-up is needed for the kill case, which expects the status to become cancel-accepted.
    // The other cases work on the same row, each checking a field of its own.
    Add(TradeRow({.id = 1, .tradeId = 10, .clearingType = kGiveUp}));
    struct Case
    {
        const char* name;
        // Takes the target key as a parameter so that the same message can be sent first for a
        // missing row and then for the stored one.
        std::function<void(const BaseKey&)> deliver;
        std::function<bool(const SBroadcastTradeAllocation&)> changed;
    };
    const Case cases[] = {
        {"update",
         [&](const BaseKey& key)
         {
             BroadcastTradeAllocationUpdate message;
             message.BaseKey = key;
             message.AllocationVolume = 9;
             Deliver(*session, &VLXEventManager::ProcessUpdateBTAMessage, WireBody(message));
         },
         [](const SBroadcastTradeAllocation& row) { return row.AllocationVolume.Get() == 9; }},
        {"clearing",
         [&](const BaseKey& key)
         {
             BroadcastTradeAllocationClearing message;
             message.BaseKey = key;
             message.ClearingNo = 77;
             Deliver(*session, &VLXEventManager::ProcessUpdateBTAClearingMessage, WireBody(message));
         },
         [](const SBroadcastTradeAllocation& row) { return row.ClearingNo.Get() == 77; }},
        {"kill",
         [&](const BaseKey& key)
         {
             BroadcastTradeAllocationKill message;
             message.BaseKey = key;
             message.TradeStatus.Set(1); // cancelled: a give-up is then cancel-accepted
             Deliver(*session, &VLXEventManager::ProcessUpdateBTAKillMessage, WireBody(message));
         },
         [](const SBroadcastTradeAllocation& row)
         { return row.ClearingStatus.Get() == kStatusCancelAccepted; }},
        {"price update",
         [&](const BaseKey& key)
         {
             BroadcastTradeAllocationPriceUpdate message;
             // If the handler looked up this key instead of ParentTrade, it would find nothing and
             // the case would fail.
             message.BaseKey = BaseKey(8, 8); // not the row's key
             message.ParentTrade = key;
             message.AllocationPrice = 12345;
             Deliver(*session, &VLXEventManager::ProcessBTAPriceUpdateMessage, WireBody(message));
         },
         [](const SBroadcastTradeAllocation& row) { return row.AllocationPrice.Get() == 12345; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the copy queued by the case before would still be there, and the check for
        // an empty list after the unknown key would fail.
        session->UpdateClientData(); // empties the pending list
        c.deliver(BaseKey(5, 9));
        EXPECT_TRUE(session->GetTradesToUpdate().empty());
        c.deliver(BaseKey(5, 1));
        ASSERT_EQ(session->GetTradesToUpdate().size(), 1u);
        EXPECT_TRUE(c.changed(session->GetTradesToUpdate()[0]));
    }
}

// A group price update walks its trade list from the last key to the first; a deletion
// restores every related row, inactive ones included, any other action prices the active ones.
TEST_F(SessionTrades, GroupPriceUpdatesTheRelatedRows)
{
    // Rows 1 and 2 share trade 10, with row 2 inactive; row 5 stands alone in trade 20. Two list
    // entries can therefore touch two or three rows, depending on the action.
    for (const TradeSpec& spec : std::initializer_list<TradeSpec>{
             {.id = 1, .tradeId = 10}, {.id = 2, .tradeId = 10, .cancelled = true}, {.id = 5, .tradeId = 20}})
    {
        BroadcastTradeAllocation row = TradeRow(spec);
        // The price a deletion goes back to. It equals the starting allocation price, so a
        // restored row reads 100 again after having been set to 500.
        row.OriginalPrice = 100;
        row.AllocationPrice = 100;
        Add(row);
    }
    int busy = 0, restored = 0;
    // The conditional yields one of the two counters itself, so the increment lands in busy when
    // the cursor is switched on and in restored when it is switched off.
    WaitCursor::SetHook([&](bool on) { ++(on ? busy : restored); });
    BroadcastTradeAllocationGroupPriceUpdate message;
    message.TradeList.push_back(BaseKey(5, 1));
    message.TradeList.push_back(BaseKey(5, 5));
    message.AllocationGroupPrice = 500;
    message.AllocationGroupName = "G1";
    message.AllocationGroupAction.Set('A');
    session->UpdateClientData();
    Deliver(*session, &VLXEventManager::ProcessBTAGroupPriceMessage, WireBody(message));
    // The list was filled as 5:1, 5:5 and comes out reversed. Row 5:2 is related to 5:1 but
    // inactive, so this action skips it.
    EXPECT_EQ(Keys(session->GetTradesToUpdate()), (std::vector<std::string>{"5:5", "5:1"}));
    EXPECT_EQ(session->GetTradesToUpdate()[1].AllocationPrice.Get(), 500);
    EXPECT_STREQ(session->GetTradesToUpdate()[1].AllocationGroupName.GetString(), "G1");

    // The message keeps its price of 500 and its name G1, so the checks below also show that a
    // deletion ignores both.
    message.AllocationGroupAction.Set('D');
    session->UpdateClientData();
    Deliver(*session, &VLXEventManager::ProcessBTAGroupPriceMessage, WireBody(message));
    const auto& queued = session->GetTradesToUpdate();
    // Key 5:5 is handled first; key 5:1 then brings in its whole trade, this time with the
    // inactive 5:2.
    EXPECT_EQ(Keys(queued), (std::vector<std::string>{"5:5", "5:1", "5:2"}));
    for (const auto& row : queued)
    {
        EXPECT_EQ(row.AllocationPrice.Get(), 100);
        EXPECT_TRUE(row.AllocationGroupName.IsEmpty());
    }
    // The hook refers to local counters of this test, so it has to be removed before they go out
    // of scope.
    WaitCursor::SetHook(nullptr);
    // Two messages were delivered, each switching the cursor on once and off once, however many
    // rows it touched.
    EXPECT_EQ(busy, 2);
    EXPECT_EQ(restored, 2);
}

// A body whose last field lacks its closing delimiter cannot be read: the message is dropped
// with one record naming the record's class, and the stored rows stay as they were.
TEST_F(SessionTrades, UnreadableMessagesAreRecordedUnderTheirClassName)
{
    Add(TradeRow({.id = 1, .tradeId = 10}));
    // Takes the body by value and drops its last character, which is the closing delimiter of the
    // last field.
    const auto cut = [](std::string body)
    {
        body.pop_back();
        return body;
    };
    // The values 9, 77 and 500 differ from the stored 1, 0 and 0, so a message applied in part
    // before the failure was noticed would be seen in the final checks.
    BroadcastTradeAllocationUpdate update;
    update.BaseKey = BaseKey(5, 1);
    update.AllocationVolume = 9;
    BroadcastTradeAllocationClearing clearing;
    clearing.BaseKey = BaseKey(5, 1);
    clearing.ClearingNo = 77;
    BroadcastTradeAllocationGroupPriceUpdate group;
    group.TradeList.push_back(BaseKey(5, 1));
    group.AllocationGroupPrice = 500;
    struct Case
    {
        const char* text;
        std::function<void()> deliver;
    };
    // Each case concerns a different record class. That matters because they share one session,
    // and a repeated record of the same kind within a second is held back.
    const Case cases[] = {
        {"BroadcastTradeAllocationUpdate message decryption failed",
         [&] { Deliver(*session, &VLXEventManager::ProcessUpdateBTAMessage, cut(WireBody(update))); }},
        {"BroadcastTradeAllocationClearing message decryption failed", [&]
         { Deliver(*session, &VLXEventManager::ProcessUpdateBTAClearingMessage, cut(WireBody(clearing))); }},
        {"BroadcastTradeAllocationGroupPriceUpdate message decryption failed",
         [&] { Deliver(*session, &VLXEventManager::ProcessBTAGroupPriceMessage, cut(WireBody(group))); }},
        {"BroadcastTradeAllocation message decryption failed",
         [&]
         {
             Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage,
                     cut(WireBody(TradeRow({.id = 2, .tradeId = 10}))));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        session->UpdateClientData(); // empties the pending list
        // Counted just before the delivery, so that records left by earlier cases do not disturb
        // the check for exactly one more.
        const std::size_t before = records.Records().size();
        c.deliver();
        ASSERT_EQ(records.Records().size(), before + 1);
        EXPECT_EQ(records.Records().back(), std::make_pair(ERROR_LEVEL_ERROR, std::string(c.text)));
        EXPECT_TRUE(session->GetTradesToUpdate().empty());
    }
    // The cut row 5:2 was also for trade 10, so it would be listed beside 5:1 had it been stored.
    std::vector<SBroadcastTradeAllocation> stored;
    session->FindRelatedRecordsForGroupPriceMsg(BaseKey(5, 1), true, stored);
    ASSERT_EQ(Keys(stored), (std::vector<std::string>{"5:1"}));
    EXPECT_EQ(stored[0].AllocationVolume.Get(), 1);
    EXPECT_EQ(stored[0].ClearingNo.Get(), 0);
    EXPECT_EQ(stored[0].AllocationPrice.Get(), 0);
}

// A record that names no row, of any broadcast kind, is refused with an error record naming its
// class: nothing is stored, changed or queued for the windows. An empty body reads as such a
// record.
TEST_F(SessionTrades, RecordsUnderTheNullKeyAreRefusedForEveryKind)
{
    BroadcastTradeAllocation nullKeyed = TradeRow({.id = 1, .tradeId = 10});
    nullKeyed.BaseKey = BaseKey();
    // Differs from the 0 of the stored row, so any refused message that still got through would
    // show in its price.
    nullKeyed.AllocationPrice = 700;
    BroadcastTradeAllocationPriceUpdate price; // its own key set, its ParentTrade null
    // Names the row that is stored, which makes sure the handler does not fall back on the
    // message's own key when ParentTrade is null.
    price.BaseKey = BaseKey(5, 1);
    price.AllocationPrice = 700;
    // One valid and one null entry: the whole message has to be refused, so 5:1 must not be priced
    // either.
    BroadcastTradeAllocationGroupPriceUpdate nullInList;
    nullInList.TradeList.push_back(BaseKey(5, 1));
    nullInList.TradeList.push_back(BaseKey());
    nullInList.AllocationGroupPrice = 700;
    struct Case
    {
        const char* text;
        std::function<void()> deliver;
    };
    using S = VLXEventManager;
    const Case cases[] = {
        {"BroadcastTradeAllocation message refused: its key is the null key 0:0",
         [&] { Deliver(*session, &S::ProcessCreateBTAMessage, ""); }},
        {"BroadcastTradeAllocation message refused: its key is the null key 0:0",
         [&] { Deliver(*session, &S::ProcessCreateBTAMessage, WireBody(nullKeyed)); }},
        {"BroadcastSubAllocation message refused: its key is the null key 0:0",
         [&] { Deliver(*session, &S::ProcessCreateBTASubMessage, ""); }},
        {"BroadcastTradeAllocationUpdate message refused: its key is the null key 0:0",
         [&] { Deliver(*session, &S::ProcessUpdateBTAMessage, ""); }},
        {"BroadcastTradeAllocationClearing message refused: its key is the null key 0:0",
         [&] { Deliver(*session, &S::ProcessUpdateBTAClearingMessage, ""); }},
        {"BroadcastTradeAllocationKill message refused: its key is the null key 0:0",
         [&] { Deliver(*session, &S::ProcessUpdateBTAKillMessage, ""); }},
        {"BroadcastTradeAllocationPriceUpdate message refused: its ParentTrade is the null key 0:0",
         [&] { Deliver(*session, &S::ProcessBTAPriceUpdateMessage, WireBody(price)); }},
        {"BroadcastTradeAllocationGroupPriceUpdate message refused: its TradeList names no trade",
         [&] { Deliver(*session, &S::ProcessBTAGroupPriceMessage, ""); }},
        {"BroadcastTradeAllocationGroupPriceUpdate message refused: its TradeList holds the null key 0:0",
         [&] { Deliver(*session, &S::ProcessBTAGroupPriceMessage, WireBody(nullInList)); }},
        {"Agreement message refused: its key is the null key 0:0",
         [&] { Deliver(*session, &S::ProcessAgreementMessage, "", 5); }},
        {"Agreement message refused: its key is the null key 0:0",
         [&] { Deliver(*session, &S::ProcessDeleteAgreement, "", 42); }},
        {"AllocationKey message refused: its key is the null key 0:0",
         [&] { Deliver(*session, &S::ProcessAllocationKey, "", 6); }},
        {"AllocationKey message refused: its key is the null key 0:0",
         [&] { Deliver(*session, &S::ProcessDeleteAllocationKey, "", 43); }},
        {"Firm message refused: its key is the null key 0:0",
         [&] { Deliver(*session, &S::ProcessFirmMessage, "", 18); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A session of its own: a second record of a kind within a second would be held back.
        session.reset();
        MakeSession();
        // The session was just replaced, so the login and the stored row have to be set up again
        // for every case.
        LogIn(*session, "2");
        Add(TradeRow({.id = 1, .tradeId = 10}));
        session->UpdateClientData(); // empties the pending lists
        // Taken after the setup, so the difference counts only what the delivery itself recorded.
        const std::size_t before = records.Records().size();
        c.deliver();
        ASSERT_EQ(records.Records().size(), before + 1);
        EXPECT_EQ(records.Records().back(), std::make_pair(ERROR_LEVEL_ERROR, std::string(c.text)));
        EXPECT_TRUE(session->GetTradesToUpdate().empty());
        EXPECT_TRUE(session->GetAgreementsToUpdate().empty());
        EXPECT_TRUE(session->GetAllocationKeysToUpdate().empty());
        std::vector<SBroadcastTradeAllocation> stored;
        // Asks for the null key directly, to show that no row ended up under it.
        session->FindRelatedRecordsForGroupPriceMsg(BaseKey(), true, stored);
        EXPECT_TRUE(stored.empty());
        session->FindRelatedRecordsForGroupPriceMsg(BaseKey(5, 1), true, stored);
        // The null-keyed row carries trade 10, so it would appear here next to 5:1 if it had been
        // accepted.
        ASSERT_EQ(Keys(stored), (std::vector<std::string>{"5:1"}));
        EXPECT_EQ(stored[0].AllocationPrice.Get(), 0);
        std::vector<TypeFirmIdentification> firms;
        session->GetFirmList(firms);
        EXPECT_TRUE(firms.empty());
        EXPECT_FALSE(session->HasAllocationKeys());
    }
}

namespace
{
// Every cell text of a snapshot's rows, row by row.
std::vector<std::vector<std::string>> Texts(InterfaceViewSnapshot& rows, uint64_t fields)
{
    // One inner vector per row, created up front so that the loop can append the cells of a row by
    // index.
    std::vector<std::vector<std::string>> texts(rows.Rows());
    for (uint64_t row = 0; row < rows.Rows(); ++row)
        for (uint64_t field = 0; field < fields; ++field)
        {
            uint64_t length = 0;
            const char* text = rows.get_Value(field, row, length);
            // Copies the characters using the reported length, so the collected texts stay valid
            // and comparable after the snapshot is read again.
            texts[row].emplace_back(text, length);
        }
    return texts;
}
} // namespace

// The trade window's data source references the stored rows: rows taken by reference before a
// message changes their stored row in place (an export's) read as they were when taken, while the
// data source shows the change.
TEST_F(SessionTrades, RowReferencesKeepTheRowsAsTakenWhateverChangesThemInPlace)
{
    struct Case
    {
        const char* name;
        std::function<void(int32_t)> deliver; // over the rows from base + 1
    };
    const Case cases[] = {
        {"update",
         [&](int32_t base)
         {
             BroadcastTradeAllocationUpdate message;
             // The second row of the case, at index 1 in the view, which the export below has not
             // read yet.
             message.BaseKey = BaseKey(5, base + 2);
             message.AllocationVolume = 9;
             Deliver(*session, &VLXEventManager::ProcessUpdateBTAMessage, WireBody(message));
         }},
        {"clearing",
         [&](int32_t base)
         {
             BroadcastTradeAllocationClearing message;
             message.BaseKey = BaseKey(5, base + 2);
             message.ClearingNo = 77;
             Deliver(*session, &VLXEventManager::ProcessUpdateBTAClearingMessage, WireBody(message));
         }},
        {"kill",
         [&](int32_t base)
         {
             BroadcastTradeAllocationKill message;
             message.BaseKey = BaseKey(5, base + 2);
             // Changes the status to cancel-accepted because the row is a give-up, the reason why
             // the first two rows are added with that type.
             message.TradeStatus.Set(1);
             Deliver(*session, &VLXEventManager::ProcessUpdateBTAKillMessage, WireBody(message));
         }},
        {"price update",
         [&](int32_t base)
         {
             BroadcastTradeAllocationPriceUpdate message;
             message.BaseKey = BaseKey(8, 8);
             message.ParentTrade = BaseKey(5, base + 2);
             message.AllocationPrice = 12345;
             Deliver(*session, &VLXEventManager::ProcessBTAPriceUpdateMessage, WireBody(message));
         }},
        {"group price update",
         [&](int32_t base)
         {
             BroadcastTradeAllocationGroupPriceUpdate message;
             // Lists the first and third rows; the second is reached through the trade it shares
             // with the first, so all three are priced.
             message.TradeList.push_back(BaseKey(5, base + 1));
             message.TradeList.push_back(BaseKey(5, base + 3));
             message.AllocationGroupPrice = 500;
             message.AllocationGroupName = "G1";
             message.AllocationGroupAction.Set('A');
             Deliver(*session, &VLXEventManager::ProcessBTAGroupPriceMessage, WireBody(message));
         }},
        {"the same key again",
         [&](int32_t base) { Add(TradeRow({.id = base + 2, .tradeId = base + 10, .volume = 40})); }},
    };
    int32_t base = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All cases run in one session, so each gets keys and trades of its own: 101 to 103 with
        // trades 110 and 120, then 201 to 203 with 210 and 220, and so on. Reused numbers would
        // link rows of different cases.
        base += 100;
        AddAll({{.id = base + 1, .tradeId = base + 10, .clearingType = kGiveUp},
                {.id = base + 2, .tradeId = base + 10, .clearingType = kGiveUp},
                {.id = base + 3, .tradeId = base + 20}});
        TInterfaceView<SBroadcastTradeAllocation> view("SBroadcastTradeAllocation");
        // Dereferences the lookup result directly, which relies on all three rows having been
        // stored just above. The order of the ids fixes the row indexes 0 to 2 used below.
        for (const int32_t id : {base + 1, base + 2, base + 3})
            view.AddData(*session->FindTradeAllocation(BaseKey(5, id)));
        const uint64_t fields = view.GetTitleFormat().get_Titles().size();
        const std::unique_ptr<InterfaceViewSnapshot> rows = view.TakeRowReferences();
        // Read before the delivery, since these texts are the standard for both later comparisons.
        const auto taken = Texts(*rows, fields);
        rows->Done(1); // an export that has read the first row
        c.deliver(base);
        // Index 1 is the row that every case changes. The first row is not compared, as it has
        // been declared read and need not be kept.
        EXPECT_EQ(Texts(*rows, fields)[1], taken[1]);
        EXPECT_EQ(Texts(*rows, fields)[2], taken[2]);
        // References taken anew must differ from the first texts; otherwise the two checks above
        // would also pass for a message that changed nothing.
        EXPECT_NE(Texts(*view.TakeRowReferences(), fields), taken) << "the change is in place";
    }
}

// The window feed on its own: a store, a history, fake windows; no session, no socket.

#include "WindowFeed.h"

#include "ClientStore.h"
#include "ClientWindowMessages.h"
#include "FakeView.h"
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::size_t NewDataCount(const RecordingWindow& window)
{
    std::size_t count = 0;
    for (const auto& message : window.Received())
        count += message == RecordingWindow::Message{WM_VLX_NEW_DATA, 0, 0};
    return count;
}

CommandHistory FeedHistoryLine(int32_t sequence)
{
    CommandHistory line;
    line.SequenceNumber = sequence;
    return line;
}

SAgreement AgreementRow(int32_t id)
{
    SAgreement row(Agreement(BaseKey(1, id), BaseKey(1, id + 100), TypeClassModel()));
    row.BaseKey = BaseKey(2, id);
    return row;
}

class WindowFeedTest : public ::testing::Test
{
protected:
    ClientStore store;
    CommandHistoryStore history;
    WindowFeed feed;
    RecordingWindow tradeWindow, agreementWindow, keyWindow, historyWindow;
    FakeView<SBroadcastTradeAllocation> trades;
    FakeView<SAgreement> agreements;
    FakeView<SAllocationKey> keys;
    FakeView<CommandHistory> rows;

    void SetUp() override
    {
        store.StoreAgreement(AgreementRow(1));
        store.StoreAgreement(AgreementRow(2));
        store.StoreTradeAllocation(SBroadcastTradeAllocation(BroadcastTradeAllocation(BaseKey(5, 1))));
        history.Set(FeedHistoryLine(4));
        Register(tradeWindow, &trades, ChildTradeAllocation);
        Register(agreementWindow, &agreements, ChildAgreement);
        Register(keyWindow, &keys, ChildAllocationKey);
        Register(historyWindow, &rows, ChildCommandHistory);
    }
    void Register(RecordingWindow& window, InterfaceView* view, ChildType type)
    {
        feed.AddWindow(window.Id());
        feed.RegisterClientData(window.Id(), view, type);
    }
    std::vector<std::size_t> Counts() const
    {
        return {NewDataCount(tradeWindow), NewDataCount(agreementWindow), NewDataCount(keyWindow),
                NewDataCount(historyWindow)};
    }
};
} // namespace

TEST_F(WindowFeedTest, FullLoadFirstThenOnlyThePendingKinds)
{
    feed.Feed(store, history);
    EXPECT_EQ(trades.mRows.size(), 1u);
    EXPECT_EQ(agreements.mRows.size(), 2u);
    EXPECT_TRUE(keys.mRows.empty());
    EXPECT_EQ(rows.mRows.size(), 1u);
    EXPECT_EQ(Counts(), (std::vector<std::size_t>{1, 1, 1, 1})); // even with nothing stored

    // A deletion alone is news to the agreement windows, which read it while handling WM_APP+1;
    // the lists are empty after the pass.
    std::size_t seen = 0;
    agreementWindow.SetHandler(
        [&](const RecordingWindow::Message&)
        {
            seen = feed.GetAgreementsToDelete().size();
            return LRESULT(0);
        });
    feed.QueueAgreementDeleted(AgreementRow(2));
    feed.Feed(store, history);
    EXPECT_EQ(seen, 1u);
    EXPECT_EQ(Counts(), (std::vector<std::size_t>{1, 2, 1, 2}));
    EXPECT_TRUE(feed.GetAgreementsToDelete().empty());
    EXPECT_EQ(agreements.mRows.size(), 2u); // no second full load

    feed.QueueTrade(store.TradeAllocations().begin()->second);
    feed.QueueAllocationKeyDeleted(SAllocationKey());
    EXPECT_TRUE(feed.NeedToUpdateClient(ChildTradeAllocation));
    EXPECT_FALSE(feed.NeedToUpdateClient(ChildAgreement));
    EXPECT_TRUE(feed.NeedToUpdateClient(ChildAllocationKey));
    EXPECT_FALSE(feed.NeedToUpdateClient(static_cast<ChildType>(7)));
    feed.Feed(store, history);
    EXPECT_EQ(Counts(), (std::vector<std::size_t>{2, 2, 2, 3}));
}

// A trade window whose marks the request took off hears of it with no trade pending; one that
// had none hears nothing.
TEST_F(WindowFeedTest, SelectionRequestReachesTradeWindowsOnce)
{
    feed.Feed(store, history); // the full loads
    const std::size_t loaded = NewDataCount(tradeWindow);
    feed.RemoveSelection();
    feed.Feed(store, history);
    EXPECT_EQ(NewDataCount(tradeWindow), loaded);
    trades.mSelected = true;
    feed.RemoveSelection();
    feed.Feed(store, history);
    feed.Feed(store, history);
    EXPECT_EQ(trades.mSelectionsRemoved, 2);
    EXPECT_EQ(agreements.mSelectionsRemoved, 0);
    EXPECT_EQ(NewDataCount(tradeWindow), loaded + 1);
}

// The command-history windows are handed the lines stored or changed since the last pass, each
// once and in ascending number, never the whole history again.
TEST_F(WindowFeedTest, HistoryWindowsGetOnlyTheChangedLinesOncePerPass)
{
    feed.Feed(store, history); // the full loads
    history.Set(FeedHistoryLine(5));
    for (int32_t sequence : {5, 4, 5, 9}) // 9 has no line
        feed.QueueHistoryLine(sequence);
    std::vector<int32_t> seen;
    historyWindow.SetHandler(
        [&](const RecordingWindow::Message&)
        {
            for (const CommandHistory* line : feed.GetCommandHistoryToUpdate())
                seen.push_back(line->SequenceNumber.Get());
            return LRESULT(0);
        });
    feed.Feed(store, history);
    EXPECT_EQ(seen, (std::vector<int32_t>{4, 5}));
    EXPECT_TRUE(feed.GetCommandHistoryToUpdate().empty());
    seen.clear();
    feed.Feed(store, history);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(NewDataCount(historyWindow), 3u); // still told on every pass
}

// A window's handler may close windows during the pass: the pass goes on with those left.
TEST_F(WindowFeedTest, WindowsClosedDuringThePassAreSkipped)
{
    RecordingWindow other;
    Register(other, nullptr, ChildCommandHistory);
    // Of the trade window and the other one, the first in handle order closes the second.
    RecordingWindow& first = tradeWindow.Id() < other.Id() ? tradeWindow : other;
    RecordingWindow& second = &first == &tradeWindow ? other : tradeWindow;
    first.SetHandler(
        [&](const RecordingWindow::Message&)
        {
            feed.RemoveWindow(second.Id());
            return LRESULT(0);
        });
    feed.Feed(store, history);
    EXPECT_EQ(NewDataCount(first), 1u);
    EXPECT_EQ(NewDataCount(second), 0u);
    EXPECT_FALSE(feed.HasWindow(second.Id()));
    EXPECT_EQ(NewDataCount(historyWindow), 1u);
}

TEST_F(WindowFeedTest, ClearingTheWindowsEmptiesThemAndLoadsThemAgain)
{
    feed.Feed(store, history);
    feed.ClearWindows();
    EXPECT_EQ(agreements.mCleared, 1);
    EXPECT_TRUE(agreements.mRows.empty());
    EXPECT_EQ(Counts(), (std::vector<std::size_t>{2, 2, 2, 2}));
    feed.Feed(store, history);
    EXPECT_EQ(agreements.mRows.size(), 2u);

    RecordingWindow stranger;
    FakeView<SAgreement> view;
    feed.RegisterClientData(stranger.Id(), &view, ChildAgreement); // never added: ignored
    feed.Feed(store, history);
    EXPECT_TRUE(stranger.Received().empty());
    EXPECT_TRUE(view.mRows.empty());
}

// The pending lists refer to the store's rows, each once per feed; a deletion is queued as
// given, and the row taken out of the store lives on, at the address the windows know, until
// the feed that delivers the deletion has run.
TEST_F(WindowFeedTest, PendingRowsAreTheStoresOwnRowsOncePerFeed)
{
    feed.Feed(store, history);
    const SBroadcastTradeAllocation& trade = store.TradeAllocations().begin()->second;
    feed.QueueTrade(trade);
    feed.QueueTrade(trade);
    const SAgreement& kept = store.Agreements().at(BaseKey(2, 1));
    feed.QueueAgreement(kept);
    ASSERT_EQ(feed.GetTradesToUpdate().size(), 1u);
    EXPECT_EQ(&feed.GetTradesToUpdate()[0], &trade);

    feed.QueueAgreementDeleted(store.ExtractAgreement(BaseKey(2, 1)), AgreementRow(1));
    feed.QueueAgreementDeleted(store.ExtractAgreement(BaseKey(2, 9)),
                               AgreementRow(9)); // none: nothing queued
    EXPECT_EQ(store.Agreements().size(), 1u);
    ASSERT_EQ(feed.GetAgreementsToDelete().size(), 1u);
    EXPECT_NE(&feed.GetAgreementsToDelete()[0], &kept);
    EXPECT_EQ(feed.GetAgreementsToDelete()[0].BaseKey, BaseKey(2, 1));
    EXPECT_EQ(&feed.GetAgreementsToUpdate()[0], &kept);
    EXPECT_EQ(kept.BaseKey, BaseKey(2, 1)); // still alive
    std::size_t seen = 0;
    agreementWindow.SetHandler(
        [&](const RecordingWindow::Message&)
        {
            seen = feed.GetAgreementsToDelete().size();
            return LRESULT(0);
        });
    feed.Feed(store, history);
    EXPECT_EQ(seen, 1u);
    EXPECT_TRUE(feed.GetAgreementsToDelete().empty());
    EXPECT_TRUE(feed.GetTradesToUpdate().empty());
    feed.QueueTrade(trade); // a new feed: queued again
    EXPECT_EQ(feed.GetTradesToUpdate().size(), 1u);
}

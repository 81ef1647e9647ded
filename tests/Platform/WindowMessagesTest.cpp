#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace
{
struct FakeWindow : MessageWindow
{
    std::string caption;
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> received;
    std::function<void(UINT)> onMessage;
    HWND id = WindowRegistry::Register(this);

    explicit FakeWindow(std::string text = std::string()) : caption(std::move(text)) {}
    ~FakeWindow() override { WindowRegistry::Unregister(id); }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        received.emplace_back(message, wParam, lParam);
        if (onMessage)
            onMessage(message);
        return static_cast<LRESULT>(message - WM_APP);
    }
    std::string GetWindowText() const override { return caption; }
};

class WindowMessages : public ::testing::Test
{
protected:
    void TearDown() override
    {
        WindowRegistry::DiscardPostedMessages();
        WindowRegistry::SetPostHook(nullptr);
        WindowRegistry::SetProcessMessagesHook(nullptr);
    }
};
} // namespace

TEST_F(WindowMessages, IdsAreSmallDistinctAndNeverReused)
{
    HWND first;
    {
        FakeWindow a;
        first = a.id;
        EXPECT_NE(first, 0u);
        EXPECT_TRUE(IsWindow(first));
    }
    EXPECT_FALSE(IsWindow(first));
    FakeWindow b;
    EXPECT_GT(b.id, first);
}

TEST_F(WindowMessages, SendCallsTheHandlerAtOnce)
{
    FakeWindow w;
    EXPECT_EQ(SendMessage(w.id, WM_APP + 1, 7, -3), 1);
    ASSERT_EQ(w.received.size(), 1u);
    EXPECT_EQ(w.received[0], std::make_tuple(UINT{0x8001}, WPARAM{7}, LPARAM{-3}));
    EXPECT_EQ(SendMessage(0, WM_APP + 1, 0, 0), 0);
    EXPECT_EQ(SendMessage(w.id + 1000, WM_APP + 1, 0, 0), 0);
}

TEST_F(WindowMessages, PostQueuesUntilProcessMessagesInPostingOrder)
{
    FakeWindow main;
    FakeWindow other;
    EXPECT_TRUE(PostMessage(main.id, WM_APP + 13, 0, 0));
    EXPECT_TRUE(PostMessage(other.id, WM_APP + 1, 0, 0));
    EXPECT_TRUE(PostMessage(main.id, WM_APP + 11, 1, 0));
    EXPECT_FALSE(PostMessage(0, WM_APP + 11, 1, 0));
    EXPECT_TRUE(main.received.empty());
    EXPECT_EQ(WindowRegistry::PendingPostedMessages(), 3u);

    ProcessMessages();
    ASSERT_EQ(main.received.size(), 2u);
    EXPECT_EQ(std::get<0>(main.received[0]), WM_APP + 13);
    EXPECT_EQ(std::get<0>(main.received[1]), WM_APP + 11);
    EXPECT_EQ(std::get<1>(main.received[1]), 1u);
    EXPECT_EQ(other.received.size(), 1u);
    EXPECT_EQ(WindowRegistry::PendingPostedMessages(), 0u);
}

TEST_F(WindowMessages, MessagesForAWindowGoneMeanwhileAreDropped)
{
    FakeWindow stays;
    auto gone = std::make_unique<FakeWindow>();
    PostMessage(gone->id, WM_APP + 12, 0, 0);
    PostMessage(stays.id, WM_APP + 12, 0, 0);
    gone.reset();
    FakeWindow newcomer; // must not receive what was meant for the window that went
    EXPECT_EQ(WindowRegistry::DispatchPostedMessages(), 1u);
    EXPECT_EQ(stays.received.size(), 1u);
    EXPECT_TRUE(newcomer.received.empty());
}

TEST_F(WindowMessages, HandlersMayPostAndSendWhileTheQueueIsDelivered)
{
    FakeWindow a;
    FakeWindow b;
    a.onMessage = [&](UINT message)
    {
        if (message == WM_APP + 12)
        {
            PostMessage(b.id, WM_APP + 13, 0, 0);
            SendMessage(b.id, WM_APP + 1, 0, 0);
        }
    };
    PostMessage(a.id, WM_APP + 12, 0, 0);
    ProcessMessages();
    ASSERT_EQ(b.received.size(), 2u);
    EXPECT_EQ(std::get<0>(b.received[0]), WM_APP + 1);
    EXPECT_EQ(std::get<0>(b.received[1]), WM_APP + 13);
}

TEST_F(WindowMessages, ToolkitHooksTakeOverPostingAndProcessing)
{
    FakeWindow w;
    int wakeUps = 0;
    int processed = 0;
    WindowRegistry::SetPostHook([&] { ++wakeUps; });
    WindowRegistry::SetProcessMessagesHook(
        [&]
        {
            ++processed;
            WindowRegistry::DispatchPostedMessages();
        });
    PostMessage(w.id, WM_APP + 12, 0, 0);
    PostMessage(w.id, WM_APP + 13, 1, 0);
    EXPECT_EQ(wakeUps, 2);
    ProcessMessages();
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(w.received.size(), 2u);
}

TEST_F(WindowMessages, WindowTextIsCutToTheBuffer)
{
    FakeWindow w("Trade Allocations - Firm 123");
    char buffer[256];
    EXPECT_EQ(GetWindowText(w.id, buffer, sizeof buffer), 28);
    EXPECT_STREQ(buffer, "Trade Allocations - Firm 123");
    char small[6];
    EXPECT_EQ(GetWindowText(w.id, small, sizeof small), 5);
    EXPECT_STREQ(small, "Trade");
    EXPECT_EQ(GetWindowText(0, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

/*
 * Checks window messaging through RecordingWindow objects, which keep what they receive and can
 * answer through a handler. A sent message reaches its window inside the call and brings back the
 * handler's result, while a posted one waits in WindowRegistry's queue until ProcessMessages or
 * DispatchPostedMessages delivers it. The queue and the two hooks are shared by the whole process,
 * so the fixture clears them after each of its tests. The last test instead runs in a child
 * process and judges the registry by the exit code.
 */
#include "WindowMessages.h"
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
using Message = RecordingWindow::Message;

std::vector<UINT> Numbers(const RecordingWindow& window)
{
    std::vector<UINT> numbers;
    for (const Message& m : window.Received())
        numbers.push_back(m.message);
    return numbers;
}

class WindowMessages : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Hooks set by a test capture its locals by reference and would dangle once its body has
        // returned; messages left queued would count in a later test's pending total.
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
        RecordingWindow a;
        first = a.Id();
        EXPECT_NE(first, 0u);
        EXPECT_TRUE(IsWindow(first));
    }
    EXPECT_FALSE(IsWindow(first));
    RecordingWindow b;
    // Ids must keep growing after a window has gone, so that an old id still held somewhere does
    // not name a newer window.
    EXPECT_GT(b.Id(), first);
}

TEST_F(WindowMessages, SendCallsTheHandlerAtOnce)
{
    RecordingWindow w;
    // Answers with the offset from WM_APP, so WM_APP + 1 gives 1; WM_APP is 0x8000, hence the
    // 0x8001 recorded.
    w.SetHandler([](const Message& m) { return static_cast<LRESULT>(m.message - WM_APP); });
    EXPECT_EQ(SendMessage(w.Id(), WM_APP + 1, 7, -3), 1);
    EXPECT_EQ(w.Received(), (std::vector<Message>{{0x8001, 7, -3}}));
    EXPECT_EQ(SendMessage(0, WM_APP + 1, 0, 0), 0);
    EXPECT_EQ(SendMessage(w.Id() + 1000, WM_APP + 1, 0, 0), 0);
}

TEST_F(WindowMessages, PostQueuesUntilProcessMessagesInPostingOrder)
{
    RecordingWindow main;
    RecordingWindow other;
    EXPECT_TRUE(PostMessage(main.Id(), WM_APP + 13, 0, 0));
    EXPECT_TRUE(PostMessage(other.Id(), WM_APP + 1, 0, 0));
    EXPECT_TRUE(PostMessage(main.Id(), WM_APP + 11, 1, 0));
    EXPECT_FALSE(PostMessage(0, WM_APP + 11, 1, 0));
    EXPECT_TRUE(main.Received().empty());
    // The refused post to id 0 is not counted.
    EXPECT_EQ(WindowRegistry::PendingPostedMessages(), 3u);

    ProcessMessages();
    EXPECT_EQ(main.Received(), (std::vector<Message>{{WM_APP + 13, 0, 0}, {WM_APP + 11, 1, 0}}));
    EXPECT_EQ(other.Received().size(), 1u);
    EXPECT_EQ(WindowRegistry::PendingPostedMessages(), 0u);
}

TEST_F(WindowMessages, MessagesForAWindowGoneMeanwhileAreDropped)
{
    RecordingWindow stays;
    auto gone = std::make_unique<RecordingWindow>();
    PostMessage(gone->Id(), WM_APP + 12, 0, 0);
    PostMessage(stays.Id(), WM_APP + 12, 0, 0);
    gone.reset();
    RecordingWindow newcomer; // must not receive what was meant for the window that went
    EXPECT_EQ(WindowRegistry::DispatchPostedMessages(), 1u);
    EXPECT_EQ(stays.Received().size(), 1u);
    EXPECT_TRUE(newcomer.Received().empty());
}

TEST_F(WindowMessages, HandlersMayPostAndSendWhileTheQueueIsDelivered)
{
    RecordingWindow a;
    RecordingWindow b;
    a.SetHandler(
        [&](const Message& m)
        {
            if (m.message == WM_APP + 12)
            {
                // This post comes first, yet b records WM_APP + 1 before WM_APP + 13, because the
                // send runs b's handler at once. The one ProcessMessages call must also deliver
                // what is posted during delivery.
                PostMessage(b.Id(), WM_APP + 13, 0, 0);
                SendMessage(b.Id(), WM_APP + 1, 0, 0);
            }
            return LRESULT{0};
        });
    PostMessage(a.Id(), WM_APP + 12, 0, 0);
    ProcessMessages();
    EXPECT_EQ(Numbers(b), (std::vector<UINT>{WM_APP + 1, WM_APP + 13}));
}

TEST_F(WindowMessages, ToolkitHooksTakeOverPostingAndProcessing)
{
    RecordingWindow w;
    int wakeUps = 0;
    int processed = 0;
    WindowRegistry::SetPostHook([&] { ++wakeUps; });
    // One call of this hook drains the whole queue, so two posts mean two wake-ups but a single
    // processing call.
    WindowRegistry::SetProcessMessagesHook(
        [&]
        {
            ++processed;
            WindowRegistry::DispatchPostedMessages();
        });
    PostMessage(w.Id(), WM_APP + 12, 0, 0);
    PostMessage(w.Id(), WM_APP + 13, 1, 0);
    EXPECT_EQ(wakeUps, 2);
    ProcessMessages();
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(w.Received().size(), 2u);
}

TEST_F(WindowMessages, WindowTextIsCutToTheBuffer)
{
    RecordingWindow w("Trade Allocations - Firm 123");
    char buffer[256];
    EXPECT_EQ(GetWindowText(w.Id(), buffer, sizeof buffer), 28);
    EXPECT_STREQ(buffer, "Trade Allocations - Firm 123");
    char small[6];
    // Six bytes hold five characters and the terminator, which the result leaves out.
    EXPECT_EQ(GetWindowText(w.Id(), small, sizeof small), 5);
    EXPECT_STREQ(small, "Trade");
    EXPECT_EQ(GetWindowText(0, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

namespace
{
// A window built before main that registers late and unregisters at exit, after
// every static built later is gone.
struct LateWindow
{
    struct Window : MessageWindow
    {
        LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }
    };

    ~LateWindow()
    {
        // The id is set only in the death test's child; elsewhere it stays 0 and nothing is
        // unregistered.
        if (mId != 0)
        {
            WindowRegistry::Unregister(mId);
            // Searches the registry once more during static destruction. Code 3 fails the expected
            // exit code 0, and _exit is used because exit is already running.
            if (WindowRegistry::Find(mId) != nullptr)
                _exit(3);
        }
    }
    Window mWindow;
    HWND mId = 0;
} gLateWindow;
} // namespace

TEST(WindowRegistryAtExit, RegistryOutlivesStaticWindows)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Freed memory is overwritten, so a destroyed registry is noticed.
            mallopt(M_PERTURB, 0x5A);
            gLateWindow.mId = WindowRegistry::Register(&gLateWindow.mWindow);
            // Fill the allocator's per-thread cache for the registry's node size, so the
            // nodes freed at exit are overwritten too.
            void* blocks[16];
            for (void*& block : blocks)
                block = std::malloc(48);
            for (void* block : blocks)
                std::free(block);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

/*
 * Checks how window messages, the session's tick and closing forms work with Qt's event queue.
 * PostMessage only queues, and the form's handler runs when the main loop processes events;
 * SendMessage calls it at once. While a SessionTickScope lives, posted messages and RunAfterTick
 * functions are held back and a modal run is refused; what was held arrives with the first
 * processEvents after the scope ends. The fixture installs the layer before each test and
 * uninstalls it afterwards.
 */
#include "WindowLayer.h"
#include "Form.h"
#include "QtTestApplication.h"

#include "RecordingWindow.h"
#include "ScriptedPromptResponder.h"
#include "WaitCursor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace
{
class WindowLayerTest : public ::testing::Test
{
protected:
    void SetUp() override { WindowLayer::Install(); }
    void TearDown() override { WindowLayer::Uninstall(); }
};

// A form that records the messages it handles.
class RecordingForm : public TForm
{
public:
    RecordingForm() : TForm(nullptr, "TRecordingForm") {}
    // The zero returned here is what SendMessage hands back to its caller.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        received.push_back({message, wParam});
        return 0;
    }
    std::vector<std::pair<UINT, WPARAM>> received;
};
} // namespace

TEST_F(WindowLayerTest, PostedMessagesArriveInOrderFromTheEventQueue)
{
    RecordingForm form;
    for (WPARAM i = 0; i < 3; ++i)
        ASSERT_TRUE(PostMessage(form.Handle(), WM_APP + 1, i, 0));
    EXPECT_TRUE(form.received.empty()); // not before the event loop runs
    QCoreApplication::processEvents();
    const std::vector<std::pair<UINT, WPARAM>> expected{{WM_APP + 1, 0}, {WM_APP + 1, 1}, {WM_APP + 1, 2}};
    EXPECT_EQ(form.received, expected);
    // No processEvents comes before the next check: the handler has run by the time SendMessage
    // returns.
    EXPECT_EQ(SendMessage(form.Handle(), WM_APP + 3, 7, 0), 0);
    EXPECT_EQ(form.received.back(), std::make_pair(WM_APP + 3, WPARAM{7}));
}

TEST_F(WindowLayerTest, TheSessionsTickLeavesPostedMessagesToTheMainLoop)
{
    RecordingForm form;
    {
        SessionTickScope tick;
        PostMessage(form.Handle(), WM_APP + 1, 1, 0);
        ProcessMessages(); // the pump's hook
        QCoreApplication::processEvents();
        EXPECT_TRUE(form.received.empty());
        // Posted behind the held message and still inside the tick, so the checks below also show
        // that holding keeps the order.
        PostMessage(form.Handle(), WM_APP + 1, 2, 0);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(form.received.size(), 2u);
    EXPECT_EQ(form.received[0].second, 1u);
    EXPECT_EQ(form.received[1].second, 2u);

    // The pump's hook alone also leaves them to the main loop.
    PostMessage(form.Handle(), WM_APP + 1, 3, 0);
    ProcessMessages();
    EXPECT_EQ(form.received.size(), 2u);
    QCoreApplication::processEvents();
    ASSERT_EQ(form.received.size(), 3u);
    EXPECT_EQ(form.received[2].second, 3u);
}

TEST_F(WindowLayerTest, AFreedFormGetsNoMessagePostedBeforeItsClose)
{
    auto* form = new RecordingForm;
    form->OnClose = [](TCloseAction& action) { action = caFree; };
    form->show();
    RecordingWindow witness;
    PostMessage(form->Handle(), WM_APP + 1, 0, 0);
    // Queued behind the form's message, this one shows that dropping the first does not stop the
    // queue.
    PostMessage(witness.Id(), WM_APP + 2, 0, 0);
    const HWND handle = form->Handle();
    QPointer<RecordingForm> watch(form);
    ASSERT_TRUE(form->Close());
    EXPECT_FALSE(IsWindow(handle));
    // The form can still be read here, as caFree leaves its deletion to a later DeferredDelete
    // event.
    EXPECT_TRUE(form->received.empty());
    QCoreApplication::processEvents();
    // The processEvents call above does not deliver DeferredDelete events outside a running loop,
    // so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    ASSERT_EQ(witness.Received().size(), 1u); // the queue went on past the freed form
}

TEST_F(WindowLayerTest, NoModalRunInsideTheTickAndAnInformingBoxWaitsForItsEnd)
{
    TForm dialog(nullptr, "TDialogForm");
    std::vector<int> shown;
    {
        SessionTickScope tick;
        // The call returns at once without showing the dialog; a modal loop here would keep the
        // tick from ending.
        EXPECT_EQ(dialog.RunModal(), mrNone);
        EXPECT_FALSE(dialog.isVisible());
        WindowLayer::RunAfterTick([&shown]() { shown.push_back(1); });
        EXPECT_TRUE(shown.empty());
    }
    // The end of the scope does not call the function itself; the event loop does.
    EXPECT_TRUE(shown.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, std::vector<int>{1});
}

TEST_F(WindowLayerTest, TheWaitCursorShowsTheHourglassWhileItLives)
{
    {
        WaitCursor busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

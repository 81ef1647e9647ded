/*
 * Exercises the progress bar counter, the start-up window, the list of communication errors and
 * the About box by building each directly and reading its widgets. The windows work on data their
 * caller owns: the error list edits the vector it was given, and the start-up window is driven
 * through its progress interface. For modal runs a zero timer is set beforehand, since RunModal
 * blocks and the timer fires inside its event loop. Copy tests share the clipboard.
 */
#include "../../Platform/Gui/QtTestApplication.h"

#include "BaseIniFile.h"
#include "EventManager.h"
#include "ExecutablePath.h"
#include "MError.h"
#include "Printers.h"
#include "TAboutBox.h"
#include "TCommStatusForm.h"
#include "TStartupForm.h"
#include "VersionInfo.h"

#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

// From 100 messages on, the bar moves one step for each whole hundredth of the total: with 250
// messages that is every 2, so 199 updates give 99, and 200 already give 100, where it stays. With
// 1000 it is every 10, so 15 updates give 1. Below 100 each message is worth several steps: 1 of 3
// gives 33.
TEST(ProgressBarManagerTest, BarFollowsTheCount)
{
    struct Case
    {
        int32_t total;
        int updates;
        int position;
    };
    const Case cases[] = {
        {250, 1, 0},
        {250, 2, 1},
        {250, 199, 99},
        {250, 200, 100},
        {250, 250, 100},
        {1000, 15, 1},
        {1000, 999, 99},
        // Fewer than 100 messages: the bar moves by each message's share.
        {50, 0, 0},
        {50, 1, 2},
        {50, 25, 50},
        {50, 50, 100},
        {3, 1, 33},
        {1, 1, 100},
    };
    for (const Case& c : cases)
    {
        // A new bar and manager for each case, so no position carries over.
        TProgressBar bar(nullptr, "ProgressBar");
        ProgressBarManager manager(&bar, c.total);
        for (int i = 0; i < c.updates; ++i)
            manager.Update();
        EXPECT_EQ(bar.value(), c.position) << c.total << " after " << c.updates;
        EXPECT_EQ(bar.maximum(), 100);
    }
}

TEST(ProgressBarManagerTest, FinishAndReset)
{
    TProgressBar bar(nullptr, "ProgressBar");
    ProgressBarManager many(&bar, 250);
    for (int i = 0; i < 250; ++i)
        many.Update();
    many.Finish();
    EXPECT_EQ(many.Count(), 250); // not below 100: left alone
    EXPECT_EQ(bar.value(), 100);
    many.Reset();
    EXPECT_EQ(many.Count(), 0);
    EXPECT_EQ(bar.value(), 0);

    // A second manager on the same bar, which Reset has put back to 0. Each of 50 messages is
    // worth 2 steps, so 10 updates give 20.
    ProgressBarManager few(&bar, 50);
    for (int i = 0; i < 10; ++i)
        few.Update();
    EXPECT_EQ(bar.value(), 20);
    few.Finish();
    // For a total below 100, Finish raises the count to 100 and fills the bar, although only 10
    // messages came.
    EXPECT_EQ(few.Count(), 100);
    EXPECT_EQ(bar.value(), 100); // never beyond the maximum
}

TEST(StartupFormTest, ShowsTheCountAndClosesOnlyAfterTheDownload)
{
    QWidget owner;
    StartupProgressFactory factory = MakeStartupFormFactory(&owner);
    std::unique_ptr<StartupProgress> progress = factory(250);
    // The factory returns the interface; the cast reaches the window behind it so that its widgets
    // can be read. The object still belongs to progress.
    auto* form = dynamic_cast<TStartupForm*>(progress.get());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->objectName(), "StartupForm");
    EXPECT_EQ(form->Caption(), "");
    EXPECT_EQ(form->MsgStaticText->Caption(), "Please wait!  Application is processing 250 messages ...");
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
    // No title-bar buttons at all: the window manager is told which to show.
    EXPECT_TRUE(form->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowTitleHint));

    // Two updates are the least that move the bar for 250 messages.
    for (int i = 0; i < 2; ++i)
        progress->Update();
    EXPECT_EQ(form->ProgressBar->value(), 1);
    // Neither a close request nor the window system's close ends it during the download.
    EXPECT_FALSE(form->Close());
    form->close();
    EXPECT_TRUE(form->isVisible());

    progress->SetStateText("Connection lost, reconnecting ...");
    EXPECT_EQ(form->MsgStaticText->Caption(), "Connection lost, reconnecting ...");

    progress->CloseAfterStartup();
    // The window is hidden but not destroyed, which is what makes the late update below possible.
    EXPECT_FALSE(form->isVisible());
    progress->Update(); // a late message after the end changes nothing and does not crash
    // Destroys the window while its owner still exists; the form pointer must not be used after
    // this.
    progress.reset();
}

TEST(CommStatusFormTest, ListsCopiesAndClearsTheErrors)
{
    // The third text has a byte above 127 that is not valid UTF-8 by itself. It has to reach the
    // memo and the clipboard and come back unchanged.
    std::vector<GUIErrorDetails> errors{{ERROR_LEVEL_ERROR, "first error"},
                                        {ERROR_LEVEL_WARNING, "second"},
                                        {ERROR_LEVEL_CRITICAL, "third \xE9"}};
    TCommStatusForm form(nullptr, errors);
    EXPECT_EQ(form.Caption(), "Communication Status Details");
    form.show();
    EXPECT_EQ(form.StatusMemo->Lines(), (std::vector<std::string>{"first error", "second", "third \xE9"}));
    // The window opens at its smallest size, so it can be enlarged but not shrunk.
    EXPECT_EQ(form.minimumSize(), form.size());

    // Puts a known text on the clipboard, so the next check cannot pass on what an earlier test
    // left there.
    ClipboardSetText("old");
    QTest::mouseClick(form.CopyToClipboardButton, Qt::LeftButton);
    EXPECT_EQ(ClipboardText(), "first error\nsecond\nthird \xE9");
    EXPECT_EQ(errors.size(), 3u);

    QTest::mouseClick(form.ClearExitButton, Qt::LeftButton);
    // The form works on the caller's vector, so clearing in the window empties the list here.
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form.ModalResult(), mrOk);

    // An empty list copies an empty text.
    QTest::mouseClick(form.CopyToClipboardButton, Qt::LeftButton);
    EXPECT_EQ(ClipboardText(), "");
}

TEST(CommStatusFormTest, SaysHowManyOlderErrorsTheSessionDropped)
{
    std::vector<GUIErrorDetails> errors{{ERROR_LEVEL_ERROR, "newest"}};
    TCommStatusForm form(nullptr, errors);
    const uint64_t dropped = 12;
    // Set before the window is shown. The count appears as a line above the errors and is not
    // itself an entry of the vector.
    form.SetDroppedCount(dropped);
    form.show();
    EXPECT_EQ(form.StatusMemo->Lines(), (std::vector<std::string>{"(12 older messages dropped)", "newest"}));
    // The copy holds the errors themselves.
    QTest::mouseClick(form.CopyToClipboardButton, Qt::LeftButton);
    EXPECT_EQ(ClipboardText(), "newest");
}

// The lines are readable in the window: a blank after the severity, and a long line wraps at
// the window's edge; the copy keeps the texts as they were recorded.
TEST(CommStatusFormTest, LinesAreReadableWithinTheWindow)
{
    const std::string longMessage =
        "Connection to the clearing server lost while the initial download was still running, "
        "retrying every 5 seconds";
    // The lines cover a missing blank after the bracket, a text wider than the window, an empty
    // severity, and a line that has its blank already and must not get a second one.
    std::vector<GUIErrorDetails> errors{
        {ERROR_LEVEL_INFO, "2026/12/17 04:00:00 - [INFO]Logged in"},
        {ERROR_LEVEL_WARNING, ("2026/12/17 04:00:01 - [WARNING]" + longMessage).c_str()},
        {ERROR_LEVEL_NOTICE, "2026/12/17 04:00:02 - []notice"},
        {ERROR_LEVEL_ERROR, "2026/12/17 04:00:03 - [ERROR] spaced"},
    };
    TCommStatusForm form(nullptr, errors);
    form.show();
    EXPECT_EQ(form.StatusMemo->Lines(),
              (std::vector<std::string>{
                  "2026/12/17 04:00:00 - [INFO] Logged in", "2026/12/17 04:00:01 - [WARNING] " + longMessage,
                  "2026/12/17 04:00:02 - [] notice", "2026/12/17 04:00:03 - [ERROR] spaced"}));
    // Lets pending layout events run before the scroll bar is read; a maximum of 0 then means that
    // nothing extends past the window's edge.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.StatusMemo->horizontalScrollBar()->maximum(), 0);
    QTest::mouseClick(form.CopyToClipboardButton, Qt::LeftButton);
    // The first line has 37 characters; with the line break and the first character of the next
    // line that makes 39. The text is the recorded one, without the blank the window adds.
    EXPECT_EQ(ClipboardText().substr(0, 39), "2026/12/17 04:00:00 - [INFO]Logged in\n2");
}

TEST(CommStatusFormTest, CancelKeepsTheErrors)
{
    std::vector<GUIErrorDetails> errors{{ERROR_LEVEL_ERROR, "kept"}};
    TCommStatusForm form(nullptr, errors);
    // Escape is sent from inside the modal loop that RunModal starts on the next line.
    QTimer::singleShot(0, &form, [&form]() { QTest::keyClick(&form, Qt::Key_Escape); });
    EXPECT_EQ(form.RunModal(), mrCancel);
    EXPECT_EQ(errors.size(), 1u);
}

namespace
{
// A session base that collects the published errors on demand, as the session's pump does.
class CommStatusTestSession : public EventManager
{
public:
    bool InitEvents() override { return true; }
    void InitClientEvents(HWND) override {}
    void RemoveAllEvents() override {}
    void RemoveClientEvents(HWND) override {}
    void Process() override {}
    // Moves the errors published so far into the session's list. The tests call it at chosen
    // moments, which decides what counts as shown and what as newly arrived.
    void PublishErrors() override { TakePublishedErrors(); }
};

// Returns the messages without the time and severity in front, which vary from run to run.
std::vector<std::string> CollectedErrorTexts(const std::vector<GUIErrorDetails>& errors)
{
    std::vector<std::string> texts;
    for (const GUIErrorDetails& error : errors)
    {
        const std::string text = error.GetError();
        // Cuts after the first closing bracket. Without one, find returns npos, adding 1 wraps to
        // 0, and the whole text is kept.
        texts.push_back(text.substr(text.find(']') + 1));
    }
    return texts;
}
} // namespace

// Errors that arrive while the window is open (a connection lost meanwhile) were never shown:
// Clear and Exit leaves them for the next look, also when the session's limit pushed shown ones
// out in the meantime.
TEST(CommStatusFormTest, ClearAndExitKeepsWhatArrivedWhileOpen)
{
    struct Case
    {
        const char* name;
        std::size_t before; // errors listed when the window opens
        std::size_t arriving;
    };
    // In the third case 5 arrivals push out 5 of the shown errors, and the rest of the shown ones
    // must still be cleared. In the last one the limit drops all 4 shown errors and the first 2
    // arrivals, so nothing is left to clear although the list is full.
    const Case cases[] = {
        {"one arrives", 2, 1},
        {"none arrives", 3, 0},
        {"the limit pushes out some shown ones", EventManager::kMaxKeptErrors, 5},
        {"the limit pushes out all shown ones", 4, EventManager::kMaxKeptErrors + 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CommStatusTestSession session;
        // Collects what was recorded before the case began and discards it, so the count checked
        // below is that of this case alone.
        session.PublishErrors();
        session.GetErrorMessages().clear(); // the start-up's own records
        for (std::size_t i = 0; i < c.before; ++i)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "shown %zu", i);
        session.PublishErrors();
        ASSERT_EQ(session.GetErrorMessages().size(), c.before);

        // The form gets the session's own list, which goes on changing while the window is open.
        TCommStatusForm form(nullptr, session.GetErrorMessages());
        form.SetDroppedCount(session.GetDroppedErrorCount());
        // Runs once the window is modal: the new errors are published into the list the window was
        // opened on, and only then is it cleared.
        QTimer::singleShot(0, &form,
                           [&]()
                           {
                               for (std::size_t i = 0; i < c.arriving; ++i)
                                   MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "arrived %zu", i);
                               session.PublishErrors();
                               QTest::mouseClick(form.ClearExitButton, Qt::LeftButton);
                           });
        EXPECT_EQ(form.RunModal(), mrOk);

        // The session keeps at most kMaxKeptErrors, the newest ones. With two arrivals over the
        // limit, the expected texts start at "arrived 2".
        const std::size_t kept = std::min(c.arriving, EventManager::kMaxKeptErrors);
        std::vector<std::string> expected;
        for (std::size_t i = c.arriving - kept; i < c.arriving; ++i)
            expected.push_back("arrived " + std::to_string(i));
        EXPECT_EQ(CollectedErrorTexts(session.GetErrorMessages()), expected);
    }
}

TEST(AboutBoxTest, ShowsTheVersionStringsAndTheLogo)
{
    TAboutBox box(nullptr);
    EXPECT_EQ(box.Caption(), "About");
    box.show();
    // The expected texts are read from the running test program, so the test holds for whatever
    // version it is built with.
    VersionInfo version(ExecutablePath::Get());
    EXPECT_EQ(box.FileDescriptionStaticText->Caption(), version.GetFileDescription());
    EXPECT_EQ(box.ProductNameLabel->Caption(), version.GetProductName());
    EXPECT_EQ(box.VersionLabel->Caption(), "Version " + version.GetFileVersion());
    EXPECT_EQ(box.CopyrightLabel->Caption(), "Copyright " + version.GetLegalCopyright());
    EXPECT_EQ(box.ClientNameStaticText->Caption(), TAboutBox::GetClientName(kExchangeTarget));
    EXPECT_EQ(box.LogoImage->pixmap().size(), QSize(556, 138));
    EXPECT_FALSE(box.LogoImage->pixmap().isNull());
}

TEST(AboutBoxTest, ClientLineFromTheApplicationTarget)
{
    // The process id keeps test runs at the same time from sharing the file.
    const std::string path = "/tmp/velmora-about-" + std::to_string(::getpid()) + ".ini";
    struct Case
    {
        const char* value; // nullptr: no key
        AppTargetType defaultTarget;
        AppTargetType shown;
        AppTargetType afterShow;
    };
    // Only the value 2 selects target 2. Other values, numeric or not, give 0 even when the
    // default is 2. A missing key differs: the default shows at first, and the next show replaces
    // it with the text of target 0.
    const Case cases[] = {
        {"2", 0, 2, 2},
        {"7", 2, 0, 0},
        {"-1", 2, 0, 0},
        {"abc", 2, 0, 0},
        {"0", 2, 0, 0},
        {"3", 2, 0, 0},
        // No value: the default target now, the default client text at the next show.
        {nullptr, 2, 2, 0},
    };
    // The cases compare texts, not targets, so they prove something only if different targets have
    // different texts.
    EXPECT_NE(TAboutBox::GetClientName(kClearingHouseTarget), TAboutBox::GetClientName(kExchangeTarget));
    for (const Case& c : cases)
    {
        {
            // The inner block closes the stream, which writes the file out before it is read.
            // Opening it again truncates it, so the key of the previous case is gone.
            std::ofstream ini(path);
            ini << "[Client]\n";
            if (c.value)
                ini << "ApplicationTarget=" << c.value << "\n";
        }
        BaseIniFile ini(path);
        TAboutBox box(nullptr);
        box.SetClientName(&ini, "Client", c.defaultTarget);
        EXPECT_EQ(box.ClientNameStaticText->Caption(), TAboutBox::GetClientName(c.shown))
            << (c.value ? c.value : "-");
        box.show();
        EXPECT_EQ(box.ClientNameStaticText->Caption(), TAboutBox::GetClientName(c.afterShow))
            << (c.value ? c.value : "-");
    }
    std::remove(path.c_str());
}

// Opens the box twice under one owner, so a logo holder left over from the first opening, or
// shared with it, would show.
TEST(AboutBoxTest, EachOpeningHasItsOwnLogoHolder)
{
    QWidget owner;
    for (int opening = 0; opening < 2; ++opening)
    {
        auto* box = new TAboutBox(&owner);
        // QPointer turns null when its object is destroyed, so the end of the holder can be
        // checked without touching freed memory.
        QPointer<TAboutLogoForm> holder = box->LogoForm();
        ASSERT_TRUE(holder);
        EXPECT_FALSE(holder->isVisible());
        QTimer::singleShot(0, box, [box]() { QTest::mouseClick(box->OKButton, Qt::LeftButton); });
        EXPECT_EQ(box->RunModal(), mrOk);
        EXPECT_TRUE(holder.isNull()); // the close destroyed it
        // RunModal does not delete the box, only its logo holder is gone by now; the test created
        // the box and deletes it.
        delete box;
    }
    EXPECT_TRUE(owner.findChildren<TAboutLogoForm*>().isEmpty());
}

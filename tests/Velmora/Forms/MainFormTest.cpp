// The main window: start-up state, login messages, data windows by kind, logout and exit, the
// menus for the session's state, the activity log, the daylight-saving test and the Tools
// commands that act on the active data window.

#include "../../Platform/Gui/QtTestApplication.h"
#include "../../Platform/Support/OtherPrograms.h"
#include "MainFormTestSupport.h"

#include "ClientWindowMessages.h"
#include "DemoDay.h"
#include "Dialogs.h"
#include "TAgreementGridForm.h"
#include "TAlocationKeyGridForm.h"
#include "TTradeAllocationGridForm.h"
#include "WindowDateTools.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace
{
class MainFormTest : public MainFormFixture
{
protected:
    // A server that accepts the login with the access mode and sends a day of the trades.
    void ServeLogin(const std::string& access = "2", uint32_t trades = 0)
    {
        day = std::make_unique<DemoDay>(trades);
        server.Accept().Expect("RS").Send(day->LoginAccepted(access)).SendAll(day->Payloads());
        server.Start();
    }
    std::set<std::string> EnabledActions()
    {
        std::set<std::string> names;
        for (TAction* action : form->ActionList->Actions())
        {
            action->Update();
            if (action->Enabled() && action->Visible())
                names.insert(action->Name());
        }
        return names;
    }
    std::unique_ptr<DemoDay> day;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
} // namespace

TEST_F(MainFormTest, BeforeALoginOnlyTheSessionFreeCommandsAreOn)
{
    Open();
    EXPECT_EQ(form->Caption(), "Velmora");
    EXPECT_EQ(EnabledActions(), (std::set<std::string>{"LoginAction", "HistoricalLoginAction", "ExitAction",
                                                       "LogClientActivityAction", "ClearingTypeAction",
                                                       "HelpAboutAction", "DSTSupportAction"}));
    for (const char* name :
         {"BroadcastTradeAllocationAction", "AgreementAction", "AllocationKeyAction", "NewAllocationAction",
          "SummaryAction", "UnallocatedTradesAction", "ReportSettingsAction", "GenerateReportAction"})
        EXPECT_FALSE(form->FindAction(name)->Visible()) << name;
    EXPECT_TRUE(form->CommandHistoryAction->Visible());
    EXPECT_FALSE(form->QUARLOReportsMenuItem->Visible());
    EXPECT_FALSE(form->NewAllocationDivider->isVisible());
    EXPECT_EQ(form->FindAction("LogClientActivityAction")->ShortCut(), 16490);
    EXPECT_EQ(form->FindAction("SortAction")->ShortCut(), 49235);
    EXPECT_EQ(form->FindAction("DSTSupportAction")->ShortCut(), 8240);

    form->UpdateTimerTimer();
    EXPECT_EQ(form->StatusBar->PanelText(1), "Comm Status: Not connected");
    form->resize(1000, 400);
    form->FormResize();
    const int width = form->frameGeometry().width();
    EXPECT_EQ(form->StatusBar->PanelWidth(0), width * 7 / 10);
    EXPECT_EQ(form->StatusBar->PanelWidth(1), width * 3 / 10);

    // The print button shows a printer, not a disk.
    const QImage print = form->FindAction("PrintAction")->QtAction()->icon().pixmap(16).toImage();
    EXPECT_FALSE(print.isNull());
    for (QStyle::StandardPixmap disk : {QStyle::SP_DriveFDIcon, QStyle::SP_DialogSaveButton})
        EXPECT_NE(print, form->style()->standardIcon(disk).pixmap(16).toImage()) << disk;

    // Errors collected by the session turn the communication-status button on.
    form->GetEventManager().GetErrorMessages().push_back(GUIErrorDetails(ERROR_LEVEL_ERROR, "lost"));
    form->CommStatusAction->Update();
    EXPECT_TRUE(form->CommStatusAction->Enabled());
}

// An application ini without the historical lists: the client cannot log in, and a box says so
// at start, naming the keys that are missing and the file; a complete ini gives no box.
TEST_F(MainFormTest, MissingHistoricalListsAreSaidInABoxAtStart)
{
    std::ofstream(programDir / "Velmora.ini")
        << "[VelmoraConfig]\nHostNameList=127.0.0.1\nPortList=" << server.Port() << "\n";
    form = std::make_unique<TMainForm>(nullptr);
    form->show();
    ASSERT_TRUE(WaitUntil([this]() { return !responder.MessageBoxes().empty(); }));
    QTest::qWait(50);
    ASSERT_EQ(responder.MessageBoxes().size(), 1u);
    const MessageBoxRequest& box = responder.MessageBoxes()[0];
    EXPECT_EQ(box.owner, form->Handle());
    EXPECT_EQ(box.caption, "Velmora - No VLX Server");
    EXPECT_EQ(box.flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(box.fileSystemText);
    EXPECT_NE(box.text.find("\n" + programDir / "Velmora.ini" + "\n"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("Missing or empty in section [VelmoraConfig]: HistoricalHostNameList and "
                            "HistoricalPortList."),
              std::string::npos)
        << box.text;
    EXPECT_NE(box.text.find("Login and Historical Login stay unavailable"), std::string::npos) << box.text;
    const std::set<std::string> enabled = EnabledActions();
    EXPECT_EQ(enabled.count("LoginAction"), 0u);
    EXPECT_EQ(enabled.count("HistoricalLoginAction"), 0u);
    form.reset();

    Open();
    QTest::qWait(100);
    EXPECT_EQ(responder.MessageBoxes().size(), 1u);
}

TEST_F(MainFormTest, DataWindowsAreNumberedAcrossKindsAndOnlyTwoKindsOpen)
{
    Open();
    EXPECT_TRUE(form->CreateMDIChild(ChildCommandHistory, "", "A", true));
    EXPECT_TRUE(form->CreateMDIChild(ChildTradeAllocation, "", "B", true));
    for (int32_t kind : {4, -1})
        EXPECT_FALSE(form->CreateMDIChild(kind, "", "C", true)) << kind;
    EXPECT_EQ(form->GetDataWindowCount(), 2);
    const std::vector<TVLXGridForm*> windows = form->GridWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->GetWindowTitle(), "CommandHistory Command History Window: 1");
    EXPECT_EQ(windows[1]->GetWindowTitle(), "BroadcastTradeAllocation Data Window: 2");
    EXPECT_NE(dynamic_cast<TTradeAllocationGridForm*>(windows[1]), nullptr);
    EXPECT_EQ(windows[1]->GetChildSection(), "B");
    // A clock-made section an open window of the same file has gets a suffix.
    EXPECT_EQ(form->NewWindowSection("", "B"), "B_1");
    EXPECT_EQ(form->NewWindowSection("other.wrk", "B"), "B");
    EXPECT_EQ(form->NewWindowSection("", "Z"), "Z");
    // Agreements and allocation keys open in their own windows.
    EXPECT_TRUE(form->CreateMDIChild(ChildAgreement, "", "D", true));
    EXPECT_TRUE(form->CreateMDIChild(ChildAllocationKey, "", "E", true));
    const std::vector<TVLXGridForm*> all = form->GridWindows();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_NE(dynamic_cast<TAgreementGridForm*>(all[2]), nullptr);
    EXPECT_NE(dynamic_cast<TAlocationKeyGridForm*>(all[3]), nullptr);
    EXPECT_EQ(all[3]->GetWindowTitle(), "AllocationKey Data Window: 4");
}

TEST_F(MainFormTest, DataWindowsOpenAtTheirClientSizeAndWithinReachInTheMainWindow)
{
    Open();
    form->resize(1200, 900);
    QTest::qWait(20);
    for (int32_t kind : {ChildTradeAllocation, ChildAgreement, ChildAllocationKey, ChildCommandHistory})
        ASSERT_TRUE(form->CreateMDIChild(kind, "", "W" + std::to_string(kind), true));
    // A window saved by a much larger main window, far to the right and below.
    const std::string file = programDir / "large.cfg";
    std::ofstream(file) << "[Application]\nName=Velmora.exe\n[DataWindow]\nFar=1\n"
                        << "[Far]\nLeft=2400\nTop=1700\nHeight=1500\nWidth=2100\n";
    ASSERT_TRUE(form->CreateMDIChild(ChildAgreement, file, "Far", false));
    QTest::qWait(20);
    const std::vector<TVLXGridForm*> windows = form->GridWindows();
    ASSERT_EQ(windows.size(), 5u);
    const QRect area = windows[0]->MdiParent()->viewport()->rect();
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(area.contains(windows[i]->parentWidget()->geometry())) << i;
        EXPECT_EQ(windows[i]->size(), QSize(592, 370)) << i;
    }
    // The large one keeps its size, its title bar where it can be reached; the area scrolls to the
    // rest.
    const QWidget* far = windows[4]->parentWidget();
    const int titleBar = far->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, far) +
                         far->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, far);
    // The area is measured with its scroll bars, which the window shows.
    EXPECT_EQ(far->geometry(), QRect(area.width() - 4 * titleBar, area.height() - titleBar, 2100, 1500));
}

// The status bar lies whole at the bottom of the main window's client area, at its design size
// and at sizes a user drags it to, its panels as high as their text needs.
TEST_F(MainFormTest, TheStatusBarLiesWholeAtTheBottomOfTheWindowAtEverySize)
{
    Open();
    for (const QSize size : {QSize(), QSize(640, 420), QSize(987, 590), QSize(1203, 901), QSize(400, 300)})
    {
        if (size.isValid())
            form->resize(size);
        QTest::qWait(20);
        const QRect bar = form->StatusBar->geometry();
        EXPECT_TRUE(form->rect().contains(bar)) << form->width() << "x" << form->height();
        EXPECT_EQ(bar.bottom(), form->rect().bottom()) << form->width() << "x" << form->height();
        for (const QLabel* panel : form->StatusBar->findChildren<QLabel*>())
        {
            EXPECT_TRUE(bar.contains(QRect(panel->mapTo(form.get(), QPoint(0, 0)), panel->size())));
            EXPECT_GE(panel->height(), panel->sizeHint().height());
        }
    }
}

TEST_F(MainFormTest, RefusedLoginShowsTheServerTextAndAsksAgainForTheSameKind)
{
    server.Accept().Expect("RS").Send(VlxTestServer::LoginRefused("00017", "Password expired"));
    server.Start();
    Open();
    bool reopened = false;
    bool reopenedLive = true;
    std::string panelWhenReopened;
    AnswerLogin("USER01", "secret");
    responder.AnswerModal(
        [&](ModalDialog& dialog)
        {
            reopened = true;
            reopenedLive = dynamic_cast<TVLXLoginForm&>(dialog).Caption() == "Login Information";
            panelWhenReopened = form->StatusBar->PanelText(0);
            return int(mrCancel);
        });
    form->HistoricalLoginAction->Execute();
    ASSERT_TRUE(WaitUntil([&]() { return reopened; }));
    EXPECT_FALSE(reopenedLive);
    EXPECT_EQ(panelWhenReopened, "Login failed: Password expired");
    ASSERT_FALSE(responder.MessageBoxes().empty());
    EXPECT_EQ(responder.MessageBoxes().back().caption, "Login Validation");
    EXPECT_EQ(responder.MessageBoxes().back().text, "Password expired");
    EXPECT_FALSE(form->GetEventManager().IsConnected(true));
    EXPECT_FALSE(form->GetEventManager().IsConnected(false));
    EXPECT_FALSE(form->GetEventManager().IsLoggedIn());
    server.Finish();
}

// Server messages that come faster than they are read, over many ticks, are shown one at a time
// in the order the server sent them.
TEST_F(MainFormTest, ServerMessagesAreShownInTheOrderTheServerSentThem)
{
    constexpr int kGroups = 4;
    constexpr int kPerGroup = 100;
    constexpr std::size_t kTotal = kGroups * kPerGroup;
    day = std::make_unique<DemoDay>(0);
    // Time for the login to end before the first message.
    server.Accept().Expect("RS").Send(day->LoginAccepted("2")).SendAll(day->Payloads()).Pause(4000);
    for (int group = 0; group < kGroups; ++group)
    {
        std::vector<std::string> messages;
        for (int i = 0; i < kPerGroup; ++i)
            messages.push_back(
                VlxTestServer::ServerText(0, "cycle " + std::to_string(group * kPerGroup + i) + " started"));
        server.SendAll(std::move(messages)).Pause(100);
    }
    server.Start();
    Open();
    ASSERT_TRUE(LogInThroughDialog());
    const std::size_t answeredBefore = responder.MessageBoxes().size();
    QtPromptResponder shown;
    // The user reads once the server has sent everything: each box on top, in turn.
    std::vector<std::string> read;
    int mostOnScreen = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout,
                     [&]()
                     {
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         if (!server.ScriptDone() || box == nullptr)
                             return;
                         int onScreen = 0;
                         for (QWidget* window : QApplication::topLevelWidgets())
                             onScreen += qobject_cast<QMessageBox*>(window) && window->isVisible() ? 1 : 0;
                         mostOnScreen = std::max(mostOnScreen, onScreen);
                         read.push_back(box->text().toStdString());
                         box->button(QMessageBox::Ok)->click();
                     });
    user.start(2);
    EXPECT_TRUE(WaitUntil([&]() { return read.size() >= kTotal; }, 120000)) << read.size();
    user.stop();
    ASSERT_EQ(responder.MessageBoxes().size(), answeredBefore) << "messages came before the login ended";
    ASSERT_EQ(read.size(), kTotal);
    for (std::size_t i = 0; i < kTotal; ++i)
        ASSERT_EQ(read[i], "cycle " + std::to_string(i) + " started") << i;
    EXPECT_EQ(mostOnScreen, 1);
    server.Finish();
}

TEST_F(MainFormTest, LoginStartedShowsProgressAndAcceptedOpensTheUsersReportSection)
{
    ServeLogin();
    // A report section of the user that exists already is kept.
    Open("DefaultWorkspace=\n[ReportConfig_USER02]\nReportType=2\n");
    form->HandleMessage(WM_LOGIN_STARTED, 0, 0);
    EXPECT_EQ(form->StatusBar->PanelText(0), "Login in process....");
    ASSERT_TRUE(LogInThroughDialog("USER02"));
    EXPECT_EQ(form->StatusBar->PanelText(0), "");
    IniLookup* lookup = form->GetEventManager().GetIniLookup();
    ASSERT_TRUE(lookup->HasUserIni());
    EXPECT_NE(lookup->GetUserIniPath().find("Velmora.USER02.qora.ini"), std::string::npos);
    BaseIniFile* reporting = lookup->ReturnIni("Reporting");
    ASSERT_EQ(form->GetEventManager().GetUserReportSection(), "ReportConfig_USER02");
    EXPECT_EQ(reporting->GetKeyValue("ReportConfig_USER02", "ReportType", "?"), "2");
    EXPECT_EQ(reporting->GetKeyValue("ReportConfig_USER02", "ReportGeneration", "?"), "?");
    EXPECT_EQ(form->GetUserNameA(), " - User: USER02");
    server.Finish();
}

TEST_F(MainFormTest, NewUserGetsDefaultReportSettings)
{
    ServeLogin();
    Open();
    ASSERT_TRUE(LogInThroughDialog("USER03"));
    BaseIniFile* reporting = form->GetEventManager().GetIniLookup()->ReturnIni("Reporting");
    EXPECT_EQ(reporting->GetKeyValue("ReportConfig_USER03", "ReportType", "?"), "1");
    EXPECT_EQ(reporting->GetKeyValue("ReportConfig_USER03", "ReportGeneration", "?"), "0");
    for (const char* key : {"ReportPath", "NumberOfDecimals", "Schedule"})
        EXPECT_EQ(reporting->GetKeyValue("ReportConfig_USER03", key, "?"), "") << key;
    // No report yet: the bookkeeping, taken from the file by the feed, holds no key (0:0).
    EXPECT_EQ(reporting->GetKeyValue("ReportConfig_USER03", "LastTradeBaseKey", ""), "");
    // The session's report bookkeeping fills these once the feed runs.
    for (const char* key : {"LastSequence", "LastReportDate"})
        EXPECT_NE(reporting->GetKeyValue("ReportConfig_USER03", key, "?"), "?") << key;
    server.Finish();
}

// A new user's first session reports in the layout its file names from the first report on: the
// defaults given at the first login (Trex) are what the session reads, and the next session, with
// nothing changed, makes the same report.
TEST_F(MainFormTest, ANewUsersFirstAndSecondSessionsReportInTheSameLayout)
{
    day = std::make_unique<DemoDay>(100);
    for (int login = 0; login < 2; ++login)
        server.Accept().Expect("RS").Send(day->LoginAccepted("2")).SendAll(day->Payloads());
    server.Start();
    Open();
    const auto reportFiles = [this]()
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(programDir.Path()))
            if (entry.path().filename().string().rfind("D002s", 0) == 0)
                names.insert(entry.path().string());
        return names;
    };
    std::vector<std::string> reports;
    for (int session = 0; session < 2; ++session)
    {
        ASSERT_TRUE(LogInThroughDialog("USER05")) << session;
        VLXEventManager& manager = form->GetEventManager();
        BaseIniFile* ini = manager.GetIniLookup()->ReturnIni("Reporting");
        EXPECT_EQ(ini->GetKeyValue("ReportConfig_USER05", "ReportType", "?"), "1") << session;
        EXPECT_EQ(manager.GetSchedule().ReportType, 1) << session;
        const std::set<std::string> before = reportFiles();
        ASSERT_TRUE(manager.GenerateReport(1, true, false)) << session;
        std::set<std::string> made = reportFiles();
        for (const std::string& name : before)
            made.erase(name);
        ASSERT_EQ(made.size(), 1u) << session;
        std::ifstream in(*made.begin(), std::ios::binary);
        reports.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_TRUE(form->LogoutAction->Execute()) << session;
    }
    // Trex: the records of the day's settled trades, no BSI header line.
    EXPECT_FALSE(reports[0].empty());
    EXPECT_EQ(reports[0].rfind("000000H", 0), std::string::npos);
    EXPECT_EQ(reports[0], reports[1]);
    server.Finish();
}

TEST_F(MainFormTest, SuperUserSeesSettingsButNotGenerateReport)
{
    ServeLogin("3");
    Open();
    ASSERT_TRUE(LogInThroughDialog());
    EXPECT_TRUE(form->QUARLOReportsMenuItem->Visible());
    EXPECT_TRUE(form->ReportSettingsAction->Visible());
    EXPECT_EQ(form->ReportSettingsAction->Caption(), "&Settings...");
    EXPECT_FALSE(form->GenerateReportAction->Visible());
    server.Finish();
}

TEST_F(MainFormTest, LogoutWithoutAWorkspaceFreesTheWindows)
{
    ServeLogin();
    Open();
    ASSERT_TRUE(LogInThroughDialog());
    ASSERT_TRUE(form->BroadcastTradeAllocationAction->Execute());
    ASSERT_TRUE(form->CommandHistoryAction->Execute());
    EXPECT_EQ(form->GridWindows().size(), 2u);
    ASSERT_TRUE(form->LogoutAction->Execute());
    EXPECT_TRUE(form->GridWindows().empty());
    EXPECT_EQ(form->ClientArea()->MDIChildCount(), 0);
    EXPECT_FALSE(form->GetEventManager().IsLoggedIn());
    EXPECT_FALSE(form->BroadcastTradeAllocationAction->Visible());
    EXPECT_TRUE(form->ReloadUserSettingsPending());
    server.Finish();
}

// The user's ini is written back at logout only when the session changed it: the first session
// copies it and writes the report settings; the next one changes nothing, and the file stays as
// the user left it (a note of the user's own kept, a frozen file not touched), with no record.
TEST_F(MainFormTest, LogoutLeavesAnUnchangedUserIniAsItIs)
{
    day = std::make_unique<DemoDay>(0);
    for (int login = 0; login < 2; ++login)
        server.Accept().Expect("RS").Send(day->LoginAccepted("2")).SendAll(day->Payloads());
    server.Start();
    Open();
    const std::string userIni = programDir / "Velmora.USER01.qora.ini";
    ASSERT_TRUE(LogInThroughDialog());
    ASSERT_TRUE(form->LogoutAction->Execute());
    std::ofstream(userIni, std::ios::app) << "; the user's own note\n";
    std::ifstream in(userIni, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_NE(text.find("[ReportConfig_USER01]"), std::string::npos);
    struct stat before
    {
    };
    ASSERT_EQ(::stat(userIni.c_str(), &before), 0);

    ASSERT_TRUE(LogInThroughDialog());
    ASSERT_TRUE(form->LogoutAction->Execute());
    std::ifstream again(userIni, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()), text);
    struct stat after
    {
    };
    ASSERT_EQ(::stat(userIni.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    for (const auto& record : records.Records())
        EXPECT_EQ(record.second.find(userIni), std::string::npos) << record.second;
    server.Finish();
}

namespace
{
// Another program holding a lock on a file: a process of its own, so that its POSIX record lock
// is not the test process's (which any close of the file here would drop).
class LockHolder
{
public:
    enum Kind
    {
        Flock,
        Lockf,
        Fcntl
    };
    LockHolder(const std::string& path, Kind kind)
    {
        int ready[2];
        int done[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(done, O_CLOEXEC) != 0)
            return;
        mPid = ::fork();
        if (mPid == 0)
        {
            // Its end of the pipe closed, the test's close of the other end is the signal to end.
            ::close(done[1]);
            ::close(ready[0]);
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            bool held = fd >= 0;
            if (held && kind == Flock)
                held = ::flock(fd, LOCK_EX) == 0;
            else if (held)
                held = TakePosixLock(fd, kind == Lockf ? PosixLock::Lockf : PosixLock::Fcntl);
            const char answer = held ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) != 1)
                _exit(1);
            char end = 0;
            while (::read(done[0], &end, 1) < 0 && errno == EINTR)
            {
            }
            _exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        mDone = done[1];
        char answer = 'n';
        mHeld = mPid > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Held() const { return mHeld; }
    // The program ends, and its lock with it.
    void Release()
    {
        if (mDone >= 0)
            ::close(mDone);
        mDone = -1;
        if (mPid > 0)
            ::waitpid(mPid, nullptr, 0);
        mPid = -1;
    }

private:
    pid_t mPid = -1;
    int mDone = -1;
    bool mHeld = false;
};

// Runs what a user's time at a box lets happen meanwhile, then hands every request to the
// responder it was given.
class BoxTimeResponder : public PromptResponder
{
public:
    explicit BoxTimeResponder(PromptResponder& inner) : mInner(inner), mPrevious(Prompt::SetResponder(this))
    {
    }
    ~BoxTimeResponder() override { Prompt::SetResponder(mPrevious); }
    BoxTimeResponder(const BoxTimeResponder&) = delete;
    BoxTimeResponder& operator=(const BoxTimeResponder&) = delete;
    int MessageBox(const MessageBoxRequest& request) override
    {
        boxes.push_back(request);
        if (onBox)
            onBox(request);
        return mInner.MessageBox(request);
    }
    std::optional<std::string> ChooseFile(const FileChooserRequest& request) override
    {
        return mInner.ChooseFile(request);
    }
    int ShowModal(ModalDialog& dialog) override { return mInner.ShowModal(dialog); }

    std::vector<MessageBoxRequest> boxes;
    std::function<void(const MessageBoxRequest&)> onBox;

private:
    PromptResponder& mInner;
    PromptResponder* mPrevious;
};
} // namespace

// The user's ini held locked by another program (flock, lockf, fcntl) past the wait when the
// session ends, by each way a user or a desktop ends it: the box says the settings could not be
// written, and that is what happens, though the other program lets the file go while the box is
// open: no second attempt writes them behind it. The exit status and its reasons tell it.
TEST_F(MainFormTest, SettingsThatCouldNotBeWrittenAtTheEndAreNotWrittenLater)
{
    struct Way
    {
        const char* name;
        LockHolder::Kind lock;
        std::function<void(TMainForm&)> end;
    };
    const Way ways[] = {
        {"File > Exit", LockHolder::Flock, [](TMainForm& main) { main.ExitAction->Execute(); }},
        {"the window's close box", LockHolder::Lockf, [](TMainForm& main) { main.close(); }},
        {"Logout", LockHolder::Fcntl, [](TMainForm& main) { main.LogoutAction->Execute(); }},
        {"SIGTERM or SIGHUP", LockHolder::Flock, [](TMainForm& main) { main.CloseWithoutQuestions(); }},
    };
    day = std::make_unique<DemoDay>(0);
    for (std::size_t i = 0; i < std::size(ways); ++i)
        server.Accept().Expect("RS").Send(day->LoginAccepted("2")).SendAll(day->Payloads());
    server.Start();
    int user = 10;
    for (const Way& way : ways)
    {
        BoxTimeResponder boxes(responder);
        Open();
        const std::string id = "USER" + std::to_string(++user);
        ASSERT_TRUE(LogInThroughDialog(id)) << way.name;
        // Report Settings confirmed: a change of the user's ini, written back at the end.
        form->GetEventManager().GetSchedule().ClassModel = 2;
        form->GetEventManager().SaveSchedule();
        const std::string userIni = programDir / ("Velmora." + id + ".qora.ini");
        LockHolder holder(userIni, way.lock);
        ASSERT_TRUE(holder.Held()) << way.name;
        boxes.onBox = [&](const MessageBoxRequest&) { holder.Release(); };
        const unsigned unwrittenBefore = BaseIniFile::UnwrittenAtEnd();
        const std::size_t reasonsBefore = BaseIniFile::UnwrittenReasons().size();
        way.end(*form);
        if (!form->isVisible())
        {
            // Closed: the window frees itself.
            QPointer<TMainForm> closed = form.release();
            ASSERT_TRUE(WaitUntil([&] { return closed.isNull(); })) << way.name;
        }
        else
            form.reset();
        ASSERT_EQ(boxes.boxes.size(), 1u) << way.name;
        EXPECT_EQ(boxes.boxes[0].caption, "Error - Saving User Settings") << way.name;
        EXPECT_EQ(boxes.boxes[0].text, "The settings of this session could not be written to the file\n" +
                                           userIni + "\n\nLocked by another program.")
            << way.name;
        std::ifstream in(userIni, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_NE(text.find("[ReportConfig_" + id + "]"), std::string::npos) << way.name << "\n" << text;
        EXPECT_EQ(text.find("ClassModel=2"), std::string::npos) << way.name << "\n" << text;
        EXPECT_EQ(BaseIniFile::UnwrittenAtEnd(), unwrittenBefore + 1) << way.name;
        const std::vector<std::string> reasons = BaseIniFile::UnwrittenReasons();
        ASSERT_EQ(reasons.size(), reasonsBefore + 1) << way.name;
        EXPECT_EQ(reasons.back(), userIni + ": it stayed locked by another program for 2000 ms") << way.name;
    }
    server.Finish();
}

// A logout whose save question is cancelled keeps everything: the user stays logged in with
// the windows and the unsaved changes. Answered No, the workspace closes its windows.
TEST_F(MainFormTest, LogoutWithAChangedWorkspaceAsksFirst)
{
    ServeLogin();
    std::ofstream(programDir / "Default.wrk") << "[Application]\nName=Velmora.exe\n";
    Open("DefaultWorkspace=" + (programDir / "Default.wrk") + "\n");
    ASSERT_TRUE(LogInThroughDialog());
    VLXWorkspaceManager& workspace = form->GetWorkspaceManager();
    ASSERT_FALSE(workspace.IsEmpty());
    EXPECT_FALSE(workspace.IsChanged());
    ASSERT_TRUE(form->BroadcastTradeAllocationAction->Execute());
    EXPECT_TRUE(workspace.IsChanged());

    responder.AnswerMessageBox(IDCANCEL);
    form->Logout();
    EXPECT_TRUE(form->GetEventManager().IsLoggedIn());
    EXPECT_EQ(form->GridWindows().size(), 1u);
    EXPECT_TRUE(workspace.IsChanged());
    EXPECT_EQ(responder.MessageBoxes().back().caption, "Saving Workspace Data");

    responder.AnswerMessageBox(IDNO);
    form->Logout();
    EXPECT_FALSE(form->GetEventManager().IsLoggedIn());
    EXPECT_TRUE(form->GridWindows().empty());
    EXPECT_TRUE(workspace.IsEmpty());
    server.Finish();
}

// A data window of the workspace moved or resized by the user changes the workspace: Save
// Workspace is offered and the logout asks first. Scrolling the area moves no window in it.
TEST_F(MainFormTest, MovingOrResizingADataWindowChangesTheWorkspace)
{
    ServeLogin();
    std::ofstream(programDir / "Default.wrk") << "[Application]\nName=Velmora.exe\n[DataWindow]\n0=3\n[0]"
                                                 "\nLeft=10\nTop=10\nHeight=200\nWidth=300\n";
    Open("DefaultWorkspace=" + (programDir / "Default.wrk") + "\n");
    ASSERT_TRUE(LogInThroughDialog());
    VLXWorkspaceManager& workspace = form->GetWorkspaceManager();
    ASSERT_EQ(form->GridWindows().size(), 1u);
    QWidget* frame = form->GridWindows()[0]->parentWidget();
    EXPECT_EQ(frame->geometry(), QRect(10, 10, 300, 200));
    const auto saved = [&]()
    {
        workspace.SaveCurrentWorkspace();
        form->SaveWorkspaceAction->Update();
        return !workspace.IsChanged() && !form->SaveWorkspaceAction->Enabled();
    };
    const auto changed = [&]()
    {
        form->SaveWorkspaceAction->Update();
        return workspace.IsChanged() && form->SaveWorkspaceAction->Enabled();
    };
    // Out of the visible area, and saved there: scrolling to it changes nothing.
    frame->move(1400, 1100);
    EXPECT_TRUE(changed());
    ASSERT_TRUE(saved());
    QScrollBar* down = form->ClientArea()->verticalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    down->setValue(down->maximum());
    EXPECT_FALSE(workspace.IsChanged());
    down->setValue(0);
    EXPECT_FALSE(workspace.IsChanged());

    ASSERT_TRUE(saved());
    frame->move(frame->pos() - QPoint(1300, 1000));
    EXPECT_TRUE(changed());
    ASSERT_TRUE(saved());
    frame->resize(frame->size() + QSize(40, 10));
    EXPECT_TRUE(changed());
    const size_t asked = responder.MessageBoxes().size();
    responder.AnswerMessageBox(IDCANCEL);
    form->Logout();
    ASSERT_EQ(responder.MessageBoxes().size(), asked + 1);
    EXPECT_EQ(responder.MessageBoxes().back().caption, "Saving Workspace Data");
    EXPECT_TRUE(form->GetEventManager().IsLoggedIn());
    server.Finish();
}

// Bringing a data window above another changes the workspace, whose file keeps the stacking
// order, as a move does: Save Workspace is enabled and the logout asks.
TEST_F(MainFormTest, RaisingADataWindowChangesTheWorkspace)
{
    ServeLogin();
    std::ofstream(programDir / "Default.wrk")
        << "[Application]\nName=Velmora.exe\n[DataWindow]\n0=3\n1=3\n[0]\nLeft=10\nTop=10\nHeight=200\n"
           "Width=300\n[1]\nLeft=200\nTop=100\nHeight=200\nWidth=300\n";
    Open("DefaultWorkspace=" + (programDir / "Default.wrk") + "\n");
    ASSERT_TRUE(LogInThroughDialog());
    VLXWorkspaceManager& workspace = form->GetWorkspaceManager();
    ASSERT_EQ(form->GridWindows().size(), 2u);
    TMdiHost* area = form->ClientArea();
    const auto changed = [&]()
    {
        form->SaveWorkspaceAction->Update();
        return workspace.IsChanged() && form->SaveWorkspaceAction->Enabled();
    };
    workspace.SaveCurrentWorkspace();
    ASSERT_FALSE(changed());
    TForm* bottom = area->StackingOrder().front();
    area->BringToFront(area->StackingOrder().back()); // on top already
    EXPECT_FALSE(changed());
    area->BringToFront(bottom);
    EXPECT_EQ(area->StackingOrder().back(), bottom);
    EXPECT_TRUE(changed());
    const size_t asked = responder.MessageBoxes().size();
    responder.AnswerMessageBox(IDCANCEL);
    form->Logout();
    ASSERT_EQ(responder.MessageBoxes().size(), asked + 1);
    EXPECT_EQ(responder.MessageBoxes().back().caption, "Saving Workspace Data");
    server.Finish();
}

TEST_F(MainFormTest, CloseAsksAboutTheWorkspaceAndActsOnce)
{
    ServeLogin();
    std::ofstream(programDir / "Default.wrk") << "[Application]\nName=Velmora.exe\n";
    Open("DefaultWorkspace=" + (programDir / "Default.wrk") + "\n");
    ASSERT_TRUE(LogInThroughDialog());
    ASSERT_TRUE(form->BroadcastTradeAllocationAction->Execute());
    responder.AnswerMessageBox(IDCANCEL);
    bool canClose = true;
    form->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);

    TCloseAction action = caHide;
    form->FormClose(action);
    EXPECT_EQ(action, caFree);
    EXPECT_TRUE(form->IsClosing());
    EXPECT_FALSE(form->GetEventManager().IsLoggedIn());
    EXPECT_TRUE(form->GetEventManager().IsStopped());
    // A second close neither logs out again nor changes the close action.
    action = caHide;
    form->FormClose(action);
    EXPECT_EQ(action, caHide);
    server.Finish();
}

TEST_F(MainFormTest, ActivityLogNeedsAnExistingDirectory)
{
    SessionTempDir logs;
    Open("LoggingDir=" + (logs / "missing") + "\n");
    TAction* log = form->LogClientActivityAction;
    ASSERT_TRUE(log->Execute());
    EXPECT_FALSE(log->Checked());
    ASSERT_EQ(responder.MessageBoxes().size(), 1u);
    EXPECT_EQ(responder.MessageBoxes()[0].text,
              "VLR is unable to find logging directory '" + (logs / "missing") +
                  "'\n\nPlease specify its valid path in application's inifile.");
    EXPECT_EQ(responder.MessageBoxes()[0].caption, "Logging Directory Missing");
    EXPECT_EQ(responder.MessageBoxes()[0].flags, unsigned(MB_OK | MB_ICONERROR));
    form.reset();

    // With and without a trailing '/', the file lies directly in the directory.
    for (const std::string& dir : {logs.Path(), logs.Path() + "/"})
    {
        Open("LoggingDir=" + dir + "\n");
        ASSERT_TRUE(form->LogClientActivityAction->Execute());
        EXPECT_TRUE(form->LogClientActivityAction->Checked());
        ASSERT_TRUE(form->LogClientActivityAction->Execute());
        EXPECT_FALSE(form->LogClientActivityAction->Checked());
        form.reset();
    }
    std::vector<std::string> names;
    DIR* listing = ::opendir(logs.Path().c_str());
    ASSERT_NE(listing, nullptr);
    while (dirent* entry = ::readdir(listing))
        if (entry->d_name[0] != '.')
            names.push_back(entry->d_name);
    ::closedir(listing);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
    {
        ASSERT_EQ(name.size(), std::string("VLR_Log_20240315_093012").size()) << name;
        EXPECT_EQ(name.compare(0, 8, "VLR_Log_"), 0) << name;
        EXPECT_EQ(name[16], '_') << name;
    }
}

TEST(TestDSTTest, ThirtyOneLinesAndTheVerdict)
{
    std::string text;
    TestDST(text);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 33u);
    const std::string year = std::to_string(ToJDate(GetCurrentDate()).Get() / 10000);
    EXPECT_EQ(lines[0].compare(0, 14, year + "/03/01 is "), 0) << lines[0];
    EXPECT_NE(lines[0].find("\t" + year + "/11/01 is "), std::string::npos) << lines[0];
    EXPECT_EQ(lines[30].compare(0, 10, year + "/03/31"), 0) << lines[30];
    EXPECT_EQ(lines[29].substr(lines[29].find("\t" + year + "/11") + 1, 10), year + "/11/30");
    for (std::size_t i = 0; i < 31; ++i)
    {
        // Two tabs after every left weekday but Wednesday, one after it.
        const bool wednesday =
            lines[i].find(" is Wednesday") != std::string::npos && lines[i].find(" is Wednesday") < 20;
        EXPECT_NE(lines[i].find(wednesday ? "y\t" : "y\t\t"), std::string::npos) << lines[i];
    }
    EXPECT_EQ(lines[31], "");
    EXPECT_EQ(lines[32], "DST is configured properly");
}

TEST_F(MainFormTest, ToolsCommandsActOnTheActiveDataWindow)
{
    ServeLogin("2", 30);
    Open();
    ASSERT_TRUE(LogInThroughDialog());
    TAction* unallocated = form->UnallocatedTradesAction;
    TAction* title = form->FindAction("EditWindowTitleAction");
    TAction* options = form->FindAction("GridOptionsAction");
    for (TAction* action : {unallocated, title, options})
    {
        action->Update();
        EXPECT_FALSE(action->Enabled()) << action->Name(); // no window yet
    }
    ASSERT_TRUE(form->BroadcastTradeAllocationAction->Execute());
    ASSERT_TRUE(form->BroadcastTradeAllocationAction->Execute());
    const std::vector<TVLXGridForm*> windows = form->GridWindows();
    ASSERT_EQ(windows.size(), 2u);
    ASSERT_TRUE(WaitUntil([&]() { return DataRows(windows[0]) == 30 && DataRows(windows[1]) == 30; }));
    for (TAction* action : {title, options})
    {
        action->Update();
        EXPECT_TRUE(action->Enabled()) << action->Name();
    }
    form->ClientArea()->BringToFront(windows[0]);
    ASSERT_EQ(form->ActiveGridWindow(), windows[0]);
    ASSERT_TRUE(unallocated->Execute());
    EXPECT_EQ(windows[0]->GetDataSource()->GetFilter().Filters.size(), 5u);
    EXPECT_TRUE(windows[1]->GetDataSource()->GetFilter().Filters.empty());
    // The grid commands of the Tools menu reach the active window's own handlers.
    form->ClientArea()->BringToFront(windows[1]);
    ASSERT_EQ(form->ActiveGridWindow(), windows[1]);
    TAction* sortAscending = form->FindAction("SetQuickSortAscAction");
    sortAscending->Update();
    ASSERT_TRUE(sortAscending->Enabled());
    ASSERT_TRUE(sortAscending->Execute());
    EXPECT_TRUE(windows[1]->IsSortActive());
    EXPECT_FALSE(windows[0]->IsSortActive());
    for (const char* name :
         {"SortAction", "FilterAction", "ExportAction", "SearchAction", "HideColumnsAction"})
    {
        form->FindAction(name)->Update();
        EXPECT_TRUE(form->FindAction(name)->Enabled()) << name;
    }
    // Summary is on for a trade window, off for a command-history window.
    form->SummaryAction->Update();
    EXPECT_TRUE(form->SummaryAction->Enabled());
    ASSERT_TRUE(form->CommandHistoryAction->Execute());
    form->SummaryAction->Update();
    EXPECT_FALSE(form->SummaryAction->Enabled());
    server.Finish();
}

// The first ready tick loads the user's colours, default workspace and menu, once: a window the
// user closes afterwards does not come back at the next ticks.
TEST_F(MainFormTest, FirstReadyTickLoadsTheUsersSettingsOnce)
{
    ServeLogin("2", 5);
    std::ofstream(programDir / "Default.wrk") << "[Application]\nName=Velmora.exe\n[DataWindow]\n0=3\n";
    std::ofstream(programDir / "Velmora.USER01.qora.ini")
        << "[VelmoraConfig]\nClearingType=Give-Up(65280);\nDefaultWorkspace=" << (programDir / "Default.wrk")
        << "\n";
    Open("ClearingType=Trade(255);\n");
    ClearingTypeManager& colours = form->GetClearingTypeManager();
    EXPECT_EQ(colours.GetColor(static_cast<EnumClearingType>(2), 1), TColor(255)); // the application's
    ASSERT_TRUE(LogInThroughDialog());
    EXPECT_EQ(colours.GetColor(static_cast<EnumClearingType>(1), 1), TColor(65280)); // the user's
    EXPECT_EQ(colours.GetColor(static_cast<EnumClearingType>(2), 1), TColor(1));
    ASSERT_EQ(form->GridWindows().size(), 1u);
    EXPECT_EQ(form->GridWindows()[0]->GetChildId(), ChildCommandHistory);
    EXPECT_EQ(form->GridWindows()[0]->GetWindowTitle(), "CommandHistory Command History Window: 1");
    TVLXGridForm* window = form->GridWindows()[0];
    window->Close();
    // Freed within a few ticks; a busy machine stretches them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->GridWindows().empty(); }, 10000));
    EXPECT_EQ(form->GetDataWindowCount(), 1);
    server.Finish();
}

// The caption names the workspace's file as the file is named.
TEST_F(MainFormTest, TheCaptionNamesTheWorkspaceAsItIsNamed)
{
    Open();
    responder.AnswerFile(programDir / "caf\xC3\xA9 \xE2\x82\xAC.wrk");
    ASSERT_TRUE(form->GetWorkspaceManager().SaveCurrentWorkspaceAs());
    form->UpdateMainWindowCaption();
    EXPECT_EQ(form->windowTitle().toStdString(), "Velmora - Workspace: caf\u00E9 \u20AC");
}

// The windows saved into a workspace come back from it with their kinds, sections, titles and
// sort; the caption names the workspace.
TEST_F(MainFormTest, WorkspaceSavedAndOpenedAgain)
{
    ServeLogin("2", 10);
    Open();
    ASSERT_TRUE(LogInThroughDialog());
    ASSERT_TRUE(form->BroadcastTradeAllocationAction->Execute());
    ASSERT_TRUE(form->CommandHistoryAction->Execute());
    std::vector<TVLXGridForm*> windows = form->GridWindows();
    ASSERT_EQ(windows.size(), 2u);
    windows[0]->SetSortSelection({SortSelectionData("TradeSymbol", false)});
    windows[0]->SetWindowTitle("My trades");
    windows[0]->GetCSVExportSchedule() = {"093000", "170000"};
    const std::string file = programDir / "Mine.wrk";
    responder.AnswerFile(file);
    ASSERT_TRUE(form->FindAction("SaveWorkspaceAsAction")->Execute());
    EXPECT_EQ(form->GetWorkspaceManager().GetCurrentWorkspace(), file);
    EXPECT_NE(form->Caption().find(" - Workspace: Mine"), std::string::npos) << form->Caption();
    {
        BaseIniFile saved(file);
        EXPECT_EQ(saved.GetKeyValue("Application", "Name", ""), "Velmora.exe");
        EXPECT_EQ(saved.GetKeyValue("DataWindow", "0", ""), "0");
        EXPECT_EQ(saved.GetKeyValue("DataWindow", "1", ""), "3");
        EXPECT_EQ(saved.GetKeyValue("0", "WindowTitle", ""), "My trades");
        EXPECT_EQ(saved.GetKeyValue("0", "CSVExportSchedule", ""), "093000;170000;");
        EXPECT_TRUE(saved.SectionExists("1"));
    }
    // Closed with the workspace, then opened from it.
    form->GetWorkspaceManager().CloseWorkspace();
    EXPECT_TRUE(form->GridWindows().empty());
    responder.AnswerFile(file);
    ASSERT_TRUE(form->FindAction("OpenWorkspaceAction")->Execute());
    windows = form->GridWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->GetChildId(), ChildTradeAllocation);
    EXPECT_EQ(windows[0]->GetWindowTitle(), "My trades");
    EXPECT_EQ(windows[0]->GetCSVExportSchedule(), (std::set<std::string>{"093000", "170000"}));
    EXPECT_EQ(windows[1]->GetChildId(), ChildCommandHistory);
    EXPECT_EQ(windows[1]->GetWindowTitle(), "CommandHistory Command History Window: 2"); // saved with it
    EXPECT_EQ(form->GetDataWindowCount(), 4);
    ASSERT_TRUE(WaitUntil([&]() { return DataRows(windows[0]) == 10; }));

    // The active window alone, into a configuration file and as its kind's template.
    windows[0]->BringToFront();
    const std::string cfg = programDir / "Mine.cfg";
    EXPECT_TRUE(form->GetWorkspaceManager().SaveActiveWindow(cfg));
    form->GetWorkspaceManager().SaveWindowAsTemplate();
    {
        std::ifstream in(cfg);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("\nCSVExportSchedule=093000;170000;\n"), std::string::npos) << text.str();
        BaseIniFile workspace(file);
        EXPECT_EQ(workspace.GetKeyValue("TradeTemplate", "CSVExportSchedule", ""), "093000;170000;");
    }
    ASSERT_TRUE(form->GetWorkspaceManager().LoadConfiguration(cfg));
    windows = form->GridWindows();
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[2]->GetCSVExportSchedule(), (std::set<std::string>{"093000", "170000"}));
    server.Finish();
}

// A workspace of an agreement and a trade window, opened from its file: the lower window raised
// and the workspace saved (F12) renumbers the windows' sections. Each window's export, on demand
// (Ctrl+B) or scheduled, then carries its own title and rows; the workspace opened again opens no
// window twice, also after a window was closed and the workspace saved.
TEST_F(MainFormTest, EachWindowExportsUnderItsOwnTitleAfterTheWorkspaceIsSaved)
{
    ServeLogin("2", 10);
    const std::string csv = programDir / "csv";
    std::filesystem::create_directory(csv);
    Open("ExportToCSVDir=" + csv + "\n");
    ASSERT_TRUE(LogInThroughDialog());
    ASSERT_TRUE(form->AgreementAction->Execute());
    ASSERT_TRUE(form->BroadcastTradeAllocationAction->Execute());
    const std::string file = programDir / "Two.wrk";
    responder.AnswerFile(file);
    ASSERT_TRUE(form->FindAction("SaveWorkspaceAsAction")->Execute());
    form->GetWorkspaceManager().CloseWorkspace();
    responder.AnswerFile(file);
    ASSERT_TRUE(form->FindAction("OpenWorkspaceAction")->Execute());
    std::vector<TVLXGridForm*> windows = form->GridWindows();
    ASSERT_EQ(windows.size(), 2u);
    TVLXGridForm* agreements = windows[0];
    TVLXGridForm* trades = windows[1];
    ASSERT_TRUE(WaitUntil([&]() { return DataRows(agreements) == 5 && DataRows(trades) == 10; }));
    // The files an export wrote: name up to the stamp, and the number of lines.
    const auto exported = [&csv]()
    {
        TExportDataToCSV::WaitForAll();
        std::vector<std::pair<std::string, size_t>> files;
        for (const auto& entry : std::filesystem::directory_iterator(csv))
        {
            const std::string name = entry.path().filename().string();
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            files.emplace_back(name.substr(0, name.rfind('_')), Lines(text.str()).size());
            std::filesystem::remove(entry.path());
        }
        return files;
    };
    using Files = std::vector<std::pair<std::string, size_t>>;
    const Files agreementFile{{"Agreement Data Window_ 1", 6}};
    const Files tradeFile{{"BroadcastTradeAllocation Data Window_ 2", 11}};

    agreements->BringToFront();
    ASSERT_TRUE(form->SaveWorkspaceAction->Execute());
    EXPECT_EQ(BaseIniFile(file).GetKeyValue("0", "WindowTitle", ""), trades->GetWindowTitle());
    ASSERT_TRUE(agreements->ExportToCSVAction->Execute());
    EXPECT_EQ(exported(), agreementFile);
    ASSERT_TRUE(trades->ExportToCSVAction->Execute());
    EXPECT_EQ(exported(), tradeFile);
    // Scheduled: due at once.
    for (TVLXGridForm* window : {agreements, trades})
    {
        window->GetCSVExportSchedule() = {"000001"};
        window->GetCSVExportManager().Init(&window->GetCSVExportSchedule(),
                                           {LocalStamp::Now().Date, "000000"});
        SendMessage(window->Handle(), WM_APP + 44, 0, 0);
        EXPECT_EQ(exported(), window == agreements ? agreementFile : tradeFile);
    }
    // Opened again: the two windows come to the front, none is added.
    EXPECT_TRUE(form->GetWorkspaceManager().LoadConfiguration(file));
    EXPECT_EQ(form->GridWindows().size(), 2u);

    // The lower window closed, and the workspace saved: the other moves down to section 0.
    form->GetWorkspaceManager().CloseWorkspace();
    responder.AnswerFile(file);
    ASSERT_TRUE(form->FindAction("OpenWorkspaceAction")->Execute());
    windows = form->GridWindows();
    ASSERT_EQ(windows.size(), 2u);
    // Opened in the saved order: the trade window first, in section 0.
    trades = windows[0];
    agreements = windows[1];
    ASSERT_EQ(agreements->GetChildId(), ChildAgreement);
    trades->Close();
    ASSERT_TRUE(WaitUntil([&]() { return form->GridWindows().size() == 1u; }));
    ASSERT_TRUE(WaitUntil([&]() { return DataRows(agreements) == 5; }));
    ASSERT_TRUE(form->SaveWorkspaceAction->Execute());
    ASSERT_TRUE(agreements->ExportToCSVAction->Execute());
    EXPECT_EQ(exported(), agreementFile);
    EXPECT_TRUE(form->GetWorkspaceManager().LoadConfiguration(file));
    EXPECT_EQ(form->GridWindows().size(), 1u);
    server.Finish();
}

// The file dialogs and the printer's PDF file start in the open workspace's folder, else in the
// folder of the user's own ini, never in the process's working folder.
TEST_F(MainFormTest, FileDialogsStartInTheWorkspaceFolderElseBesideTheUsersIni)
{
    ServeLogin("2", 3);
    Open();
    ASSERT_TRUE(LogInThroughDialog());
    ASSERT_TRUE(form->BroadcastTradeAllocationAction->Execute());
    TVLXGridForm* window = form->GridWindows().at(0);
    ASSERT_TRUE(WaitUntil([&]() { return DataRows(window) == 3; }));
    const auto folders = [this](const std::vector<const char*>& actions)
    {
        std::vector<std::string> started;
        for (const char* action : actions)
        {
            form->FindAction(action)->Execute(); // cancelled
            started.push_back(responder.FileRequests().back().initialDirectory);
        }
        return started;
    };
    const auto proposedPdf = [this, window]()
    {
        std::string proposed;
        responder.AnswerModal(
            [&proposed](ModalDialog& dialog)
            {
                proposed = dynamic_cast<TPrintDialog&>(dialog).ProposedFile();
                return static_cast<int>(mrCancel);
            });
        window->PrintAction->Execute();
        return proposed;
    };
    const std::string user = programDir.Path();
    const std::vector<const char*> all = {"SaveWorkspaceAsAction", "OpenWorkspaceAction",
                                          "SaveWindowAsAction", "OpenWindowAction"};
    EXPECT_EQ(folders(all), std::vector<std::string>(all.size(), user));
    EXPECT_EQ(proposedPdf(), user + "/print.pdf");

    const std::string workspaces = programDir / "workspaces";
    std::filesystem::create_directory(workspaces);
    responder.AnswerFile(workspaces + "/Desk.wrk");
    ASSERT_TRUE(form->FindAction("SaveWorkspaceAsAction")->Execute());
    ASSERT_EQ(form->GetWorkspaceManager().GetCurrentWorkspace(), workspaces + "/Desk.wrk");
    EXPECT_EQ(folders(all), std::vector<std::string>(all.size(), workspaces));
    EXPECT_EQ(proposedPdf(), workspaces + "/print.pdf");
    server.Finish();
}

// The session's pump lets Qt handle its events from inside the process tick: the tick's timer
// is off meanwhile, so that no tick starts inside another; pump and feed take turns.
TEST_F(MainFormTest, ProcessTickRunsWithItsTimerOffAndAlternates)
{
    ServeLogin("2", 3);
    Open();
    ASSERT_TRUE(LogInThroughDialog());
    ASSERT_TRUE(form->CommandHistoryAction->Execute());
    TVLXGridForm* history = form->GridWindows().at(0);
    form->ProcessTimer->SetEnabled(false); // the test runs the ticks itself
    int inside = 0;
    bool timerOnInside = false;
    QTimer::singleShot(0, form.get(),
                       [&]()
                       {
                           ++inside;
                           timerOnInside = form->ProcessTimer->Enabled();
                       });
    // Two ticks: one pumps (and lets Qt run the call above), one feeds the new history line.
    CommandHistory line;
    line.SequenceNumber = 1;
    form->GetEventManager().SetVLXCommandHistory(line);
    form->ProcessTimerTimer();
    form->ProcessTimerTimer();
    EXPECT_EQ(inside, 1);
    EXPECT_FALSE(timerOnInside);
    EXPECT_TRUE(form->ProcessTimer->Enabled());
    EXPECT_EQ(DataRows(history), 1);
    // A tick after the window closed does nothing more.
    form->ProcessTimer->SetEnabled(false);
    TCloseAction action = caHide;
    form->FormClose(action);
    form->ProcessTimerTimer();
    EXPECT_FALSE(form->ProcessTimer->Enabled());
    server.Finish();
}

/*
 * Runs the application's main window: it owns the session, the workspace manager and the area in
 * which the data windows live. The constructor builds actions first, then the menus and tool bar
 * that look them up by name, and then connects session and ini files. One timer drives the session
 * and, after a login, loads the user's colours and workspace; a second refreshes caption and
 * status bar. Login progress arrives as window messages, whose flags the first timer waits for.
 * Tool actions are passed on to the active data window, and the workspace manager reaches the
 * windows through links kept here.
 */
#include "TMainForm.h"

#include "ApplicationLook.h"
#include "BaseGridConfig.h"
#include "BaseIniFile.h"
#include "CSVExport.h"
#include "ClientWindowMessages.h"
#include "DataWindowLink.h"
#include "IniLookup.h"
#include "MError.h"
#include "MSourcePath.h"
#include "MStringUtil.h"
#include "MdiHost.h"
#include "Prompt.h"
#include "ReportSettings.h"
#include "TAboutBox.h"
#include "TAgreementGridForm.h"
#include "TAlocationKeyGridForm.h"
#include "TBaseGridForm.h"
#include "TClearingTypeForm.h"
#include "TCommStatusForm.h"
#include "TGenerateReportForm.h"
#include "TReportSettingsForm.h"
#include "TStartupForm.h"
#include "TTradeAllocationGridForm.h"
#include "TVLXCommandHistoryGridForm.h"
#include "TVLXGridForm.h"
#include "TVLXLoginForm.h"
#include "VLXInterfaceViews.h"
#include "WindowDateTools.h"
#include "WindowLayer.h"

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/stat.h>
#include <utility>

namespace
{
bool IsDirectory(const std::string& path)
{
    // The struct keyword is needed because the function stat has the same name as the type.
    struct stat info
    {
    };
    // An empty path is refused before the system is asked; a path that does not exist or names a
    // plain file gives false as well.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Caption word and label of each window kind.
struct KindText
{
    const char* word;
    const char* label;
};
// Indexed by the ChildType value in CreateMDIChild, so the order of the rows must follow the enum:
// allocation keys are kind 2 and stand third. The labels bring their own blanks, as in
// "AllocationKey Data Window: 3".
constexpr KindText kKindTexts[] = {{"BroadcastTradeAllocation", " Data Window: "},
                                   {"Agreement", " Data Window: "},
                                   {"AllocationKey", " Data Window: "},
                                   {"CommandHistory", " Command History Window: "}};
// The data window's action a main-window action is carried out by: the one of the same name
// (the negation of a column filter is named after its pop-up item there).
TAction* ForwardTarget(TVLXGridForm& window, const std::string& name)
{
    if (TAction* action = window.ActionList->Find(name))
        return action;
    // A null result means the window has no such action; the callers then do nothing or disable
    // the main window's action.
    return name == "SetFilterNegationAction" ? window.ActionList->Find("NegateColumnFilterAction") : nullptr;
}
} // namespace

// ---- The daylight-saving test -------------------------------------------------------------

void TestDST(std::string& text)
{
    // The date number is year, month and day in one, so dividing by 10000 leaves the year:
    // 20000704 gives 2000. The tests below always use the current year.
    const uint32_t year = ToJDate(GetCurrentDate()).Get() / 10000;
    // One series of dates from the first day, each the day after the one before; it stops at
    // the first date whose weekday does not follow its predecessor's.
    auto series = [year](uint32_t monthDay, int further, bool tabs, bool& correct)
    {
        std::vector<std::string> lines;
        // The month and day are added to the year in the same form: year 2000 with 301 gives
        // 20000301, the first of March.
        MDate date = FromJDate(MJDate(year * 10000 + monthDay));
        std::string name;
        int previous = GetDayOfWeek(date, name);
        auto line = [tabs](const MDate& day, const std::string& weekday)
        {
            std::string result = GetDate(ToJDate(day)) + " is " + weekday;
            // Wednesday is the longest weekday name and gets one tab where the shorter ones get
            // two, so that the second column lines up.
            if (tabs)
                result += weekday == "Wednesday" ? "\t" : "\t\t";
            return result;
        };
        lines.push_back(line(date, name));
        correct = true;
        for (int i = 0; i < further; ++i)
        {
            // The step goes through MDate's own day arithmetic, which is what the test is about: a
            // clock change that repeated or skipped a day would show in the weekday.
            date.AddDays(1);
            const int day = GetDayOfWeek(date, name);
            lines.push_back(line(date, name));
            // Weekdays run from 0 to 6: after 3 the next must be 4, and after 6 it must be 0. The
            // line has already been added, so the day that breaks the series still appears in the
            // output.
            if (day != (previous == 6 ? 0 : previous + 1))
            {
                correct = false;
                break;
            }
            previous = day;
        }
        return lines;
    };
    bool leftCorrect = false;
    bool rightCorrect = false;
    // The first day plus 30 more covers March with 31 lines; the next call covers November with 1
    // plus 29, which is 30 lines. These are the months in which US clocks change.
    std::vector<std::string> left = series(301, 30, true, leftCorrect);
    std::vector<std::string> right = series(1101, 29, false, rightCorrect);
    // A series that stopped early is shorter than its month. Padding it with empty lines keeps the
    // fixed indexes below inside both vectors.
    left.resize(31);
    right.resize(30);
    for (int i = 0; i < 30; ++i)
        text += left[static_cast<std::size_t>(i)] + right[static_cast<std::size_t>(i)] + "\n";
    // March has a 31st day and November has none, so this line stands without a right half.
    text += left[30] + "\n";
    text += leftCorrect && rightCorrect ? "\nDST is configured properly\n"
                                        : "\nError: there is a problem with DST\n";
}

// ---- Construction ---------------------------------------------------------------------------

TMainForm::TMainForm(QWidget* owner)
    : TForm(owner, "TMainForm"), mEventManager(Handle()), mWorkspaceManager(*this),
      mApplicationName("Velmora")
{
    SetCaption("Velmora");
    SetClientSize(799, 477);
    SetPosition(poScreenCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    MainMenu = new TMainMenu(this, bar, "MainMenu");
    ToolBar = new TToolBar(this, "ToolBar");
    layout->addWidget(ToolBar);
    mClientArea = new TMdiHost(this);
    mClientArea->setBackground(QColor(0xAB, 0xAB, 0xAB)); // clAppWorkSpace
    layout->addWidget(mClientArea, 1);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->AddPanel(0);
    StatusBar->AddPanel(0);
    layout->addWidget(StatusBar);
    SetHintStatusBar(StatusBar);
    // The list must exist before BuildActions, since MakeAction puts its actions into it.
    ActionList = new TActionList(this, "ActionList");
    QuickFilterPopupMenu = new TPopupMenu(this, "QuickFilterPopupMenu");
    ProcessTimer = new TTimer(this, "ProcessTimer", 15);
    ProcessTimer->OnTimer = [this]() { ProcessTimerTimer(); };
    UpdateTimer = new TTimer(this, "UpdateTimer", 1000);
    UpdateTimer->OnTimer = [this]() { UpdateTimerTimer(); };
    // The order matters: menus and tool bar fetch the actions by name, and the tool bar attaches
    // the popup menu that BuildMenus has filled.
    BuildActions();
    BuildMenus();
    BuildToolBar();

    OnClose = [this](TCloseAction& action) { FormClose(action); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OnResize = [this]() { FormResize(); };
    SetMessageHandler(WM_CONFIGURATION_CHANGED,
                      [this](WPARAM w, LPARAM l) { return WMWorkspaceChanged(w, l); });
    SetMessageHandler(WM_NEW_TITLES, [this](WPARAM w, LPARAM l) { return WMNewTitles(w, l); });
    SetMessageHandler(WM_LOGIN_FAILED, [this](WPARAM w, LPARAM l) { return WMLoginFailed(w, l); });
    SetMessageHandler(WM_LOGIN_STARTED, [this](WPARAM w, LPARAM l) { return WMLoginStarted(w, l); });
    SetMessageHandler(WM_LOGIN_ENDED, [this](WPARAM w, LPARAM l) { return WMLoginEnded(w, l); });

    // Needed before a login can want to show its progress, as the session itself does not know the
    // form class to use.
    mEventManager.SetStartupProgressFactory(MakeStartupFormFactory(this));
    // The grid windows learn the main window through this static handle; the destructor takes it
    // back.
    TBaseGridForm::SetMainWindow(Handle());
    // The lookup belongs to the session and may be null, which is why most uses of mIniLookup test
    // it. It has to be fetched before the workspace manager and InitApplicationIniFile use it.
    mIniLookup = mEventManager.GetIniLookup();
    mWorkspaceManager.SetIniLookup(mIniLookup);
    InitApplicationIniFile();
    // Colours from the application's ini serve until a login has finished; ProcessTimerTimer then
    // reads the user's own into the same manager.
    if (mApplicationIni != nullptr)
        mClearingTypeManager.Set(mApplicationIni, "VelmoraConfig");
    // BuildActions gave this action no shortcut, and neither the menus nor the tool bar contain
    // it, so this key is the way to reach it.
    LogClientActivityAction->SetShortCut(16490);
    // Called once here so that the business items start hidden while no session is ready.
    InitApplicationMainMenu();
    // A session that could not make its connections says why where the user looks, in a box once
    // the window is up; the records stay behind the tool bar's warning button as well.
    if (std::string problem = mEventManager.GetStartupProblem(); !problem.empty())
        QTimer::singleShot(0, this,
                           [this, problem = std::move(problem)]()
                           {
                               // Runs from the event loop after the constructor has returned. With
                               // the form as the timer's context, Qt drops the call if the form is
                               // destroyed first, so Handle() is not used on a dead window.
                               MessageBoxRequest request;
                               request.owner = Handle();
                               request.text = problem;
                               request.caption = "Velmora - No VLX Server";
                               request.flags = MB_OK | MB_ICONERROR;
                               request.fileSystemText = true;
                               Prompt::MessageBox(request);
                           });
}

TMainForm::~TMainForm()
{
    // The timers stop first, so that no tick can reach the session or the windows while they are
    // being taken down.
    ProcessTimer->SetEnabled(false);
    UpdateTimer->SetEnabled(false);
    // The override cursor belongs to the whole application and would outlast this window if a
    // login were still in progress.
    SetHourglass(false);
    // The data windows go before the session they are registered with.
    for (TVLXGridForm* window : GridWindows())
    {
        // The session is told by handle, so this must come before the delete. GridWindows returned
        // a copy of the list, so deleting does not disturb the loop; the destroyed signal also
        // removes the window's entry from mLinks.
        mEventManager.RemoveClient(window->Handle());
        delete window;
    }
    // Windows still being freed must not reach the links once they are gone.
    for (const auto& [window, link] : mLinks)
        disconnect(window, nullptr, this, nullptr);
    mLinks.clear();
    // Cleared only while it is still this window's handle, so that one set meanwhile by another
    // main window is kept.
    if (TBaseGridForm::GetMainWindow() == Handle())
        TBaseGridForm::SetMainWindow(0);
}

void TMainForm::InitApplicationIniFile()
{
    mApplicationIni = mIniLookup != nullptr ? mIniLookup->ReturnIni("Velmora.ini") : nullptr;
    // A missing ini is logged and the program goes on; later code has to cope with mApplicationIni
    // being null, as NewWindowSection does.
    if (mApplicationIni == nullptr)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Unable to get the path of application IniFile %s",
               "Velmora.ini");
}

TAction* TMainForm::MakeAction(const char* name, const char* caption, const char* hint, TShortCut shortCut,
                               const char* category)
{
    // The name is the key by which BuildMenus, BuildToolBar and ForwardTarget find the action, so
    // it must be unique and spelled alike in those places.
    auto* action = new TAction(ActionList, name);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->SetShortCut(shortCut);
    action->SetCategory(category);
    return action;
}

bool TMainForm::HasWindows() const
{
    return mClientArea->MDIChildCount() > 0;
}

// Makes an action that the active data window carries out. Both handlers look up the window and
// its action at each call, because the active window changes. With updateForwarded the enabled
// state is copied from the window's action; without it, a ready session and an active grid window
// are enough.
TAction* TMainForm::MakeForwardedAction(const char* name, const char* caption, const char* hint,
                                        TShortCut shortCut, const char* category, bool updateForwarded)
{
    TAction* action = MakeAction(name, caption, hint, shortCut, category);
    // The handlers outlive this call, so they hold the name as a string of their own.
    const std::string actionName = name;
    action->OnExecute = [this, actionName](TAction*)
    {
        // Without an active grid window, or without a handler on the other side, the command does
        // nothing.
        if (TVLXGridForm* window = ActiveGridWindow())
            if (TAction* target = ForwardTarget(*window, actionName); target && target->OnExecute)
                target->OnExecute(target);
    };
    action->OnUpdate = [this, actionName, updateForwarded](TAction* self)
    {
        // Three conditions have to hold: an open child window, a ready session, and an active
        // child that is a data window not already closed.
        TVLXGridForm* window = HasWindows() && Ready() ? ActiveGridWindow() : nullptr;
        if (window == nullptr)
        {
            self->SetEnabled(false);
            return;
        }
        if (!updateForwarded)
        {
            self->SetEnabled(true);
            return;
        }
        TAction* target = ForwardTarget(*window, actionName);
        if (target == nullptr)
        {
            self->SetEnabled(false);
            return;
        }
        // The window's action works out its state first; otherwise Enabled() could still reflect
        // an earlier selection or row.
        target->Update();
        self->SetEnabled(target->Enabled());
    };
    return action;
}

void TMainForm::BuildActions()
{
    // File.
    LoginAction = MakeAction("LoginAction", "&Login...", "Login|Provide login information", 120, "File");
    LoginAction->OnExecute = [this](TAction*) { Login(true); };
    LoginAction->OnUpdate = [this](TAction* a) { a->SetEnabled(mEventManager.CanMakeLogin()); };
    HistoricalLoginAction = MakeAction("HistoricalLoginAction", "&Historical Login...",
                                       "Historical Login|Provide login information", 8312, "File");
    HistoricalLoginAction->OnExecute = [this](TAction*) { Login(false); };
    HistoricalLoginAction->OnUpdate = [this](TAction* a)
    { a->SetEnabled(mEventManager.CanMakeHistoricalLogin()); };
    LogoutAction = MakeAction("LogoutAction", "Logo&ut", "Logout|Logout and disconnect from the VLX server",
                              16504, "File");
    LogoutAction->OnExecute = [this](TAction*) { Logout(); };
    LogoutAction->OnUpdate = [this](TAction* a) { a->SetEnabled(Ready()); };
    // Actions held only in a local variable are not lost: the action list has them, and BuildMenus
    // finds them by name.
    TAction* openWindow = MakeAction("OpenWindowAction", "&Open Window...",
                                     "Open Window|Open new window from the configuration file", 122, "File");
    openWindow->OnExecute = [this](TAction*) { mWorkspaceManager.OpenWindow(); };
    openWindow->OnUpdate = [this](TAction* a) { a->SetEnabled(Ready()); };
    TAction* openWorkspace = MakeAction("OpenWorkspaceAction", "Open &Workspace...",
                                        "Open Workspace|Open the workspace file", 16506, "File");
    openWorkspace->OnExecute = [this](TAction*)
    {
        mWorkspaceManager.OpenWorkspace();
        // The caption ends with the workspace's name, so it is refreshed at once instead of
        // waiting for the next timer tick.
        UpdateMainWindowCaption();
    };
    openWorkspace->OnUpdate = [this](TAction* a) { a->SetEnabled(Ready()); };
    TAction* saveWindowAs = MakeAction("SaveWindowAsAction", "S&ave Window As...",
                                       "Save As|Save active window into configuration file", 16507, "File");
    saveWindowAs->OnExecute = [this](TAction*) { mWorkspaceManager.SaveWindow(); };
    saveWindowAs->OnUpdate = [this](TAction* a) { a->SetEnabled(HasWindows() && Ready()); };
    TAction* saveTemplate =
        MakeAction("SaveWindowAsTemplateAction", "S&ave Window As Template",
                   "Save As Template|Save an active window configuration as a template", 49236, "File");
    saveTemplate->OnExecute = [this](TAction*) { mWorkspaceManager.SaveWindowAsTemplate(); };
    saveTemplate->OnUpdate = [this](TAction* a)
    { a->SetEnabled(HasWindows() && !mWorkspaceManager.IsEmpty() && Ready()); };
    SaveWorkspaceAction =
        MakeAction("SaveWorkspaceAction", "Sav&e Workspace",
                   "Save Workspace|Save all currently open windows configurations in default workspace file",
                   123, "File");
    SaveWorkspaceAction->OnExecute = [this](TAction*) { mWorkspaceManager.SaveCurrentWorkspace(); };
    SaveWorkspaceAction->OnUpdate = [this](TAction* a)
    { a->SetEnabled(!mWorkspaceManager.IsEmpty() && mWorkspaceManager.IsChanged() && Ready()); };
    TAction* saveAs =
        MakeAction("SaveWorkspaceAsAction", "Save Wor&kspace As...",
                   "Save Workspace As|Save currently open workspace under different name", 8315, "File");
    saveAs->OnExecute = [this](TAction*)
    {
        // A cancelled or failed save returns false and leaves the caption with the old name.
        if (mWorkspaceManager.SaveCurrentWorkspaceAs())
            UpdateMainWindowCaption();
    };
    saveAs->OnUpdate = [this](TAction* a) { a->SetEnabled(Ready()); };
    TAction* saveDefault = MakeAction(
        "SaveWorkspaceAsDefaultAction", "Save Workspace As &Default",
        "Default Workspace|Save currently open workspace as an application default workspace", 117, "File");
    saveDefault->OnExecute = [this](TAction*) { mWorkspaceManager.SaveWorkspaceAsDefault(); };
    saveDefault->OnUpdate = [this](TAction* a) { a->SetEnabled(!mWorkspaceManager.IsEmpty() && Ready()); };
    ExitAction = MakeAction("ExitAction", "E&xit", "Exit|Exit application", 0, "File");
    // Close runs through FormCloseQuery and FormClose, so leaving by the menu asks about unsaved
    // changes just as closing the window does.
    ExitAction->OnExecute = [this](TAction*) { Close(); };
    LogClientActivityAction = MakeAction("LogClientActivityAction", "&Log Client Activity",
                                         "Log|Allow to log all client activities", 0, "File");
    LogClientActivityAction->OnExecute = [this](TAction* a) { LogClientActivityActionExecute(a); };

    // Business items.
    BroadcastTradeAllocationAction =
        MakeAction("BroadcastTradeAllocationAction", "&Trade Allocation",
                   "Open new window for business item: Trade Allocation", 0, "Business Item");
    BroadcastTradeAllocationAction->OnExecute = [this](TAction*) { NewDataWindow(ChildTradeAllocation); };
    AgreementAction = MakeAction("AgreementAction", "Agree&ment",
                                 "Open new window for business item: Agreement", 0, "Business Item");
    AgreementAction->OnExecute = [this](TAction*) { NewDataWindow(ChildAgreement); };
    AllocationKeyAction = MakeAction("AllocationKeyAction", "&Allocation Key",
                                     "Open new window for business item: Allocation Key", 0, "Business Item");
    AllocationKeyAction->OnExecute = [this](TAction*) { NewDataWindow(ChildAllocationKey); };
    for (TAction* action : {BroadcastTradeAllocationAction, AgreementAction, AllocationKeyAction})
        action->OnUpdate = [this](TAction* a) { a->SetEnabled(Ready()); };
    // Kept in a field, like the next two, because InitApplicationMainMenu shows and hides them
    // with the login.
    NewAllocationAction = MakeForwardedAction(
        "NewAllocationAction", "&New Allocation...",
        "New Allocation|Create new allocation for currently selected trade", 16449, "Business Item");
    SummaryAction = MakeForwardedAction("SummaryAction", "S&ummary", "Summary|Display the summary form", 118,
                                        "Business Item");
    UnallocatedTradesAction = MakeForwardedAction(
        "UnallocatedTradesAction", "Show Una&llocated",
        "Unallocated|Display only unallocated trades and/or give-ups", 16469, "Business Item");
    GenerateReportAction = MakeAction("GenerateReportAction", "&Generate Report",
                                      "Report|Generate the QUARLO report manually", 0, "Business Item");
    GenerateReportAction->OnExecute = [this](TAction*)
    {
        // The dialog lives on the stack for the length of ShowModal, so it cannot outlast the
        // session it refers to.
        TGenerateReportForm form(nullptr, mEventManager);
        form.ShowModal();
    };
    // The same condition hides the action in InitApplicationMainMenu; here it is tested again at
    // each update.
    GenerateReportAction->OnUpdate = [this](TAction* a)
    { a->SetEnabled(Ready() && !mEventManager.IsSuperUser()); };
    ReportSettingsAction =
        MakeAction("ReportSettingsAction", "&Settings...",
                   "Settings|Define the QUARLO reports settings (scheduling, reports path, format or type)",
                   0, "Business Item");
    ReportSettingsAction->OnExecute = [this](TAction*)
    {
        // The settings are written only after mrOk; any other way out skips SaveSchedule.
        TReportSettingsForm form(nullptr, mEventManager.GetSchedule());
        if (form.ShowModal() == mrOk)
            mEventManager.SaveSchedule();
    };
    ReportSettingsAction->OnUpdate = [this](TAction* a) { a->SetEnabled(Ready()); };
    ClearingTypeAction =
        MakeAction("ClearingTypeAction", "Clearing &Types...",
                   "Clearing Types|Change visual representation of clearing types", 16460, "Business Item");
    // No update handler is set, so the colours can be changed without a login; they then go into
    // whatever ini the lookup returns.
    ClearingTypeAction->OnExecute = [this](TAction* a) { ClearingTypeActionExecute(a); };

    // Tools: carried out by the active data window.
    MakeForwardedAction("SortAction", "Sor&t Criteria...",
                        "Define sorting criteria: by columns and sorting types (ascending or descending)",
                        49235, "Tools");
    MakeForwardedAction(
        "SetQuickSortAscAction", "Set Quick Sort &Ascending",
        "Ascending Quick Sort|Modify sort criteria with currently selected column in ascending mode", 8310,
        "Tools");
    MakeForwardedAction(
        "SetQuickSortDescAction", "Set Quick Sort &Descending",
        "Descending Quick Sort|Modify sort criteria with currently selected column in descending mode", 8311,
        "Tools");
    MakeForwardedAction("RemoveColumnSortAction", "&Remove Column Sort",
                        "Remove Column Sort|Remove sort criteria definition for currently selected column",
                        24694, "Tools");
    MakeForwardedAction("FilterAction", "&Filter Selection...", "Define data filter: by columns and values",
                        49222, "Tools");
    const char* const quickFilterHint =
        "Set Quick Filter|Modify filter definition with a value of currently selected cell";
    MakeForwardedAction("SetQuickFilterAction", "Set &Quick Filter", quickFilterHint, 16465, "Tools");
    MakeForwardedAction("SetLowerQuickFilterAction", "Set Lower Than Quick Filter", quickFilterHint, 16424,
                        "Tools");
    MakeForwardedAction("SetGreaterQuickFilterAction", "Set Greater Than Quick Filter", quickFilterHint,
                        16422, "Tools");
    // The data windows call their counterpart NegateColumnFilterAction; ForwardTarget makes the
    // translation.
    MakeForwardedAction("SetFilterNegationAction", "Negate Current Column Filter", "", 16421, "Tools");
    MakeForwardedAction("RemoveColumnFilterAction", "&Remove Column Filter",
                        "Remove Column Filter|Remove all filter definition for currently selected column",
                        49233, "Tools");
    MakeForwardedAction("HideColumnsAction", "&Hide Columns...",
                        "Hide Columns|Select specific columns to hide", 49224, "Tools");
    MakeForwardedAction("HideOneColumnAction", "Hide &One Column",
                        "Hide Column|Hide currently selected column", 16456, "Tools");
    MakeForwardedAction("EditColumnPropertiesAction", "Ed&it Column Properties...",
                        "Display the form to modify columns' properties", 49219, "Tools");
    // The last argument turns off the copying of the enabled state: editing the title needs just
    // an active data window. GridOptionsAction below does the same.
    MakeForwardedAction("EditWindowTitleAction", "Edit &Window Title...",
                        "Window Title|Edit currently open window's title", 49239, "Tools", false);
    MakeForwardedAction(
        "ExportAction", "Exp&ort to Clipboard",
        "Copy to clipboard all data (all columns and rows) - fields are separated by tab character", 16429,
        "Tools");
    MakeForwardedAction("PrintAction", "&Print...", "Print|Print all data of currently selected window", 0,
                        "Tools");
    MakeForwardedAction("SearchAction", "&Search...", "Search for a data in currently selected column", 16454,
                        "Tools");
    MakeForwardedAction("GridOptionsAction", "Grid Optio&ns...",
                        "Grid Options|Modify options of currently open data window's grid", 49230, "Tools",
                        false);

    // Window.
    // The command is held as a function of the area: a member-function pointer captured by the
    // nested lambda reached it through a garbage object pointer in the sanitizer build.
    auto window = [this](const char* name, const char* caption, const char* hint,
                         std::function<void(TMdiHost&)> command)
    {
        TAction* action = MakeAction(name, caption, hint, 0, "Window");
        // The command is moved into the handler and lives as long as the action does; the client
        // area is looked up when the command runs.
        action->OnExecute = [this, command = std::move(command)](TAction*) { command(*mClientArea); };
        // Arranging windows needs open children but no login.
        action->OnUpdate = [this](TAction* a) { a->SetEnabled(HasWindows()); };
        return action;
    };
    window("WindowCascadeAction", "&Cascade", "Cascade", &TMdiHost::Cascade);
    window("WindowTileHorizontalAction", "Tile &Horizontally", "Tile Horizontally",
           &TMdiHost::TileHorizontal);
    window("WindowTileVerticalAction", "Tile &Vertically", "Tile Vertically", &TMdiHost::TileVertical);
    window("WindowMinimizeAllAction", "&Minimize All", "Minimize All", &TMdiHost::MinimizeAll);
    window("WindowArrangeAllAction", "&Arrange All", "Arrange All", &TMdiHost::ArrangeIcons);

    // Help.
    HelpAboutAction =
        MakeAction("HelpAboutAction", "&About...",
                   "About|Displays program information, version number, and copyright", 0, "Help");
    HelpAboutAction->OnExecute = [this](TAction*)
    {
        TAboutBox box(nullptr);
        box.ShowModal();
    };
    // No menu or button built here contains this action, so it is reached by its shortcut.
    DSTSupportAction =
        MakeAction("DSTSupportAction", "DST &Support...", "Displays the results of DST tests", 8240, "Help");
    DSTSupportAction->OnExecute = [this](TAction* a) { DSTSupportActionExecute(a); };

    // Tool bar only.
    CommStatusAction = MakeAction("CommStatusAction", "CommStatusAction", "", 0, "");
    CommStatusAction->OnExecute = [this](TAction*)
    {
        TCommStatusForm form(nullptr, mEventManager.GetErrorMessages());
        // The form keeps the address of the session's counter, not its value, and reads it in
        // FormShow, so this must come before ShowModal.
        form.SetDroppedCount(mEventManager.GetDroppedErrorCount());
        form.ShowModal();
    };
    // Goes through a const reference so that the read-only GetErrorMessages is called for what is
    // a mere look at the list.
    CommStatusAction->OnUpdate = [this](TAction* a)
    { a->SetEnabled(!static_cast<const EventManager&>(mEventManager).GetErrorMessages().empty()); };
    CommandHistoryAction = MakeAction("CommandHistoryAction", "CommandHistoryAction",
                                      "Command History|Show the status of recently executed commands", 0, "");
    // History windows are created like the data windows, but NewDataWindow does not count them as
    // a change of the workspace.
    CommandHistoryAction->OnExecute = [this](TAction*) { NewDataWindow(ChildCommandHistory); };
    CommandHistoryAction->OnUpdate = [this](TAction* a) { a->SetEnabled(Ready()); };
}

void TMainForm::BuildMenus()
{
    // Each name must be one that BuildActions has made, since the result goes into the menu
    // unchecked.
    auto add = [this](TMenuItem* menu, const char* name) { menu->Add(FindAction(name)); };
    FileMenuItem = MainMenu->Add("FileMenuItem", "&File");
    FileMenuItem->SetHint("Application related commands");
    // A "-" stands for a separator. The cast to void gives both branches of the conditional the
    // same type, as AddSeparator returns a value that is not wanted; the other name lists below
    // work the same way.
    for (const char* name :
         {"LoginAction", "HistoricalLoginAction", "LogoutAction", "-", "OpenWindowAction",
          "OpenWorkspaceAction", "-", "SaveWindowAsAction", "SaveWindowAsTemplateAction", "-",
          "SaveWorkspaceAction", "SaveWorkspaceAsAction", "SaveWorkspaceAsDefaultAction", "-", "ExitAction"})
        name[0] == '-' ? (void)FileMenuItem->AddSeparator() : add(FileMenuItem, name);
    BusinessItemMenuItem = MainMenu->Add("BusinessItemMenuItem", "&Business Item");
    BusinessItemMenuItem->SetHint("Business item related commands");
    add(BusinessItemMenuItem, "BroadcastTradeAllocationAction");
    add(BusinessItemMenuItem, "AgreementAction");
    add(BusinessItemMenuItem, "AllocationKeyAction");
    BusinessItemMenuItem->AddSeparator();
    QUARLOReportsMenuItem = BusinessItemMenuItem->Add("QUARLOReportsMenuItem", "&QUARLO Reports");
    add(QUARLOReportsMenuItem, "GenerateReportAction");
    QUARLOReportsMenuItem->AddSeparator();
    add(QUARLOReportsMenuItem, "ReportSettingsAction");
    add(BusinessItemMenuItem, "ClearingTypeAction");

    ToolsMenuItem = MainMenu->Add("ToolsMenuItem", "&Tools");
    TMenuItem* sort = ToolsMenuItem->Add("SortMenuItem", "Sor&t");
    sort->SetHint("Sort criteria related commands");
    for (const char* name :
         {"SortAction", "-", "SetQuickSortAscAction", "SetQuickSortDescAction", "RemoveColumnSortAction"})
        name[0] == '-' ? (void)sort->AddSeparator() : add(sort, name);
    TMenuItem* filter = ToolsMenuItem->Add("FilterMenuItem", "&Filter");
    filter->SetHint("Filter related commands");
    for (const char* name :
         {"FilterAction", "-", "SetQuickFilterAction", "SetLowerQuickFilterAction",
          "SetGreaterQuickFilterAction", "SetFilterNegationAction", "RemoveColumnFilterAction"})
        name[0] == '-' ? (void)filter->AddSeparator() : add(filter, name);
    TMenuItem* hide = ToolsMenuItem->Add("HideMenuItem", "&Hide");
    hide->SetHint("Hiding column related commands");
    add(hide, "HideColumnsAction");
    hide->AddSeparator();
    add(hide, "HideOneColumnAction");
    for (const char* name : {"EditColumnPropertiesAction", "EditWindowTitleAction", "-", "ExportAction", "-",
                             "PrintAction", "SearchAction", "-", "GridOptionsAction"})
        name[0] == '-' ? (void)ToolsMenuItem->AddSeparator() : add(ToolsMenuItem, name);

    WindowMenuItem = MainMenu->Add("WindowMenuItem", "&Window");
    WindowMenuItem->SetHint("Window related commands");
    for (const char* name : {"WindowCascadeAction", "WindowTileHorizontalAction", "WindowTileVerticalAction",
                             "WindowMinimizeAllAction", "WindowArrangeAllAction"})
        add(WindowMenuItem, name);
    mClientArea->SetWindowMenu(WindowMenuItem->SubMenu());
    HelpMenuItem = MainMenu->Add("HelpMenuItem", "&Help");
    HelpMenuItem->SetHint("Help topics");
    add(HelpMenuItem, "HelpAboutAction");

    // The same action objects also stand in the Filter submenu, so an update of the enabled state
    // reaches both places.
    for (const char* name : {"SetQuickFilterAction", "SetLowerQuickFilterAction",
                             "SetGreaterQuickFilterAction", "SetFilterNegationAction"})
        add(QuickFilterPopupMenu, name);
}

void TMainForm::BuildToolBar()
{
    // The buttons' pictures: the style's standard icons.
    const std::pair<const char*, QStyle::StandardPixmap> icons[] = {
        {"LoginAction", QStyle::SP_DialogOkButton},
        {"HistoricalLoginAction", QStyle::SP_BrowserReload},
        {"NewAllocationAction", QStyle::SP_FileDialogNewFolder},
        {"UnallocatedTradesAction", QStyle::SP_FileDialogContentsView},
        {"SummaryAction", QStyle::SP_FileDialogInfoView},
        {"SetQuickSortAscAction", QStyle::SP_ArrowUp},
        {"SetQuickSortDescAction", QStyle::SP_ArrowDown},
        {"RemoveColumnSortAction", QStyle::SP_DialogResetButton},
        {"SetQuickFilterAction", QStyle::SP_FileDialogListView},
        {"RemoveColumnFilterAction", QStyle::SP_DialogDiscardButton},
        {"HideColumnsAction", QStyle::SP_TitleBarShadeButton},
        {"HideOneColumnAction", QStyle::SP_TitleBarMinButton},
        {"SearchAction", QStyle::SP_FileDialogDetailedView},
        {"WindowCascadeAction", QStyle::SP_TitleBarNormalButton},
        {"WindowTileHorizontalAction", QStyle::SP_ToolBarVerticalExtensionButton},
        {"WindowTileVerticalAction", QStyle::SP_ToolBarHorizontalExtensionButton},
        {"CommStatusAction", QStyle::SP_MessageBoxWarning},
        {"CommandHistoryAction", QStyle::SP_FileDialogStart},
    };
    // A name in the table without an action behind it would fail here at start-up, as the result
    // of FindAction is used unchecked.
    for (const auto& [name, icon] : icons)
        FindAction(name)->QtAction()->setIcon(style()->standardIcon(icon));
    FindAction("PrintAction")->QtAction()->setIcon(ApplicationLook::PrinterIcon());
    ToolBar->AddButton(LoginAction);
    ToolBar->AddButton(HistoricalLoginAction);
    ToolBar->AddDivider("ToolButton1");
    ToolBar->AddButton(NewAllocationAction);
    // This divider and SummaryDivider are kept because they are hidden together with the buttons
    // beside them.
    NewAllocationDivider = ToolBar->AddDivider("NewAllocationDivider");
    ToolBar->AddButton(UnallocatedTradesAction);
    ToolBar->AddButton(SummaryAction);
    SummaryDivider = ToolBar->AddDivider("SummaryDivider");
    for (const char* name : {"SetQuickSortAscAction", "SetQuickSortDescAction", "RemoveColumnSortAction"})
        ToolBar->AddButton(FindAction(name));
    ToolBar->AddDivider("ToolButton2");
    // A plain click sets the quick filter; the attached popup offers its lower, greater and
    // negated variants.
    ToolBar->AddDropDownButton(FindAction("SetQuickFilterAction"), QuickFilterPopupMenu);
    ToolBar->AddButton(FindAction("RemoveColumnFilterAction"));
    ToolBar->AddDivider("ToolButton3");
    ToolBar->AddButton(FindAction("HideColumnsAction"));
    ToolBar->AddButton(FindAction("HideOneColumnAction"));
    ToolBar->AddDivider("ToolButton4");
    ToolBar->AddButton(FindAction("PrintAction"));
    ToolBar->AddButton(FindAction("SearchAction"));
    ToolBar->AddDivider("ToolButton5");
    for (const char* name : {"WindowCascadeAction", "WindowTileHorizontalAction", "WindowTileVerticalAction"})
        ToolBar->AddButton(FindAction(name));
    ToolBar->AddDivider("ToolButton6");
    ToolBar->AddButton(CommStatusAction);
    ToolBar->AddButton(CommandHistoryAction);
}

void TMainForm::InitApplicationMainMenu()
{
    // Called at construction, after a user's settings are loaded and after logout; the visibility
    // is worked out afresh from the session's state each time.
    const bool ready = Ready();
    for (TAction* action :
         {AllocationKeyAction, AgreementAction, BroadcastTradeAllocationAction, NewAllocationAction,
          SummaryAction, UnallocatedTradesAction, ReportSettingsAction})
        action->SetVisible(ready);
    // The dividers follow their actions; otherwise hiding the buttons would leave separators
    // standing side by side.
    NewAllocationDivider->setVisible(NewAllocationAction->Visible());
    SummaryDivider->setVisible(SummaryAction->Visible());
    QUARLOReportsMenuItem->SetEnabled(ready);
    QUARLOReportsMenuItem->SetVisible(ready);
    // This comes after the loop because the action has a condition of its own: it stays hidden for
    // a super user even when the session is ready.
    GenerateReportAction->SetVisible(ready && !mEventManager.IsSuperUser());
}

// ---- Timers and window events ---------------------------------------------------------------

void TMainForm::ProcessTimerTimer()
{
    if (mClosing)
        return;
    // The timer stays off during the tick. A message box opened by the work below runs its own
    // event loop, in which another tick could otherwise enter here.
    ProcessTimer->SetEnabled(false);
    {
        // The block ends the scope before the user's settings are loaded, so windows opened by the
        // workspace are not created inside the tick.
        SessionTickScope tick;
        // The ticks take turns: one lets the session process its input, the next passes the
        // results on to the windows. That splits the work into shorter pieces between which the
        // window can react.
        if (mPumpTurn)
        {
            mEventManager.Process();
            mPumpTurn = false;
        }
        else
        {
            // Until the session is ready only the command history is brought up to date; the other
            // client data wait for the download.
            if (mEventManager.IsReady())
                mEventManager.UpdateClientData();
            else
                mEventManager.UpdateCommandHistory();
            mPumpTurn = true;
        }
    }
    // The login's answer opens the user's ini from the main loop, after the tick that may
    // already have finished the download: the user's settings wait for it.
    if (mReloadUserSettings && mLoginEnded && mEventManager.IsReady() && !mClosing)
    {
        // The colours come first, because LoadDefaultWorkspace creates windows that draw with this
        // manager.
        mClearingTypeManager.Set(mIniLookup->ReturnIni("ClearingType"), "VelmoraConfig");
        mWorkspaceManager.InitWorkspace();
        if (!mWorkspaceManager.IsEmpty())
            mWorkspaceManager.LoadDefaultWorkspace();
        // The session is ready at this point, so the business items hidden since start or logout
        // appear.
        InitApplicationMainMenu();
        // Makes the load happen once per login; Logout sets the flag again.
        mReloadUserSettings = false;
    }
    // The work above may have closed the window; the timer that FormClose stopped must then stay
    // stopped.
    if (!mClosing)
        ProcessTimer->SetEnabled(true);
}

void TMainForm::UpdateTimerTimer()
{
    UpdateTimer->SetEnabled(false);
    UpdateMainWindowCaption();
    // Tested from the outside in: without a connection the login state is not asked, and
    // "Connected" needs both.
    const char* status = !mEventManager.IsConnected()  ? "Comm Status: Not connected"
                         : !mEventManager.IsLoggedIn() ? "Comm Status: Not logged in"
                                                       : "Comm Status: Connected";
    StatusBar->SetPanelText(1, status);
    UpdateTimer->SetEnabled(true);
}

void TMainForm::UpdateMainWindowCaption()
{
    // The workspace's file name shows as it is named.
    setWindowTitle(ToQ(mApplicationName + mEventManager.GetDataType() + GetUserNameA()) +
                   ToQPath(mWorkspaceManager.GetCurrentWorkspaceName()));
}

std::string TMainForm::GetUserNameA() const
{
    // Without a login the caption simply has no user part. Otherwise trailing blanks are cut,
    // since the workspace name follows directly: user "AB  " gives " - User: AB".
    if (!mEventManager.IsLoggedIn())
        return std::string();
    return " - User: " + TrimRightBlanks(mEventManager.GetUserId());
}

void TMainForm::FormResize()
{
    const int outer = frameGeometry().width();
    // Multiplying before dividing keeps the whole-number result close to the share: a width of 801
    // gives 560 and 240, where dividing first would turn the 7 tenths into 0.
    StatusBar->SetPanelWidth(0, outer * 7 / 10);
    StatusBar->SetPanelWidth(1, outer * 3 / 10);
}

void TMainForm::FormCloseQuery(bool& canClose)
{
    // The order decides whether the user is asked: the workspace question comes last and is
    // skipped when the window is already closing or is to close without questions. A false answer
    // keeps the window open.
    canClose = mClosing || mWithoutQuestions || mWorkspaceManager.GetUserActionWhenWorkspaceChanged();
}

void TMainForm::CloseWithoutQuestions()
{
    if (mClosing)
        return;
    // Must be set before Close, which consults it in FormCloseQuery.
    mWithoutQuestions = true;
    Close();
}

void TMainForm::EndProgram(QPointer<TMainForm> mainForm, bool closeWithoutQuestions)
{
    // The QPointer turns null by itself if the form has been destroyed, so neither this test nor
    // the delete below can touch a freed window.
    if (closeWithoutQuestions && mainForm)
        mainForm->CloseWithoutQuestions();
    delete mainForm.data();
    // The exports are settled only after the main window and its data windows are gone, when no
    // window can start a further one.
    TBaseGridForm::DropClipboardExports();
    TBaseGridForm::FinishCSVExports();
    TExportDataToCSV::WaitForAll();
}

void TMainForm::FormClose(TCloseAction& action)
{
    if (mClosing)
        return;
    // Set before the session is shut down, so that a timer tick or a failed-login message arriving
    // meanwhile stops at its own test, and a second close does not log out again.
    mClosing = true;
    ProcessTimer->SetEnabled(false);
    UpdateTimer->SetEnabled(false);
    // A logout is sent only where there is a login to end; closing the session follows in either
    // case.
    if (mEventManager.IsConnected() && mEventManager.IsLoggedIn())
        mEventManager.Logout();
    mEventManager.Close();
    // Hands the form over to be freed after closing; this is why EndProgram holds it by QPointer.
    action = caFree;
}

// ---- Login and logout -----------------------------------------------------------------------

void TMainForm::SetHourglass(bool on)
{
    // Qt stacks override cursors, and each set needs exactly one restore. Ignoring repeated calls
    // keeps them paired: two starts followed by one end leave the normal cursor, and an end
    // without a start restores nothing.
    if (on == mHourglass)
        return;
    mHourglass = on;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

// The flag chooses between the live login (true) and the historical one (false); the outcome
// arrives later through the login messages.
void TMainForm::Login(bool live)
{
    // The dialog leaves both connections inactive unless it ends with OK.
    TVLXLoginForm::Execute(nullptr, mEventManager, live);
}

void TMainForm::Logout()
{
    // Asked before anything is undone, since the answer may stop the whole logout.
    const bool keep = mWorkspaceManager.GetUserActionWhenWorkspaceChanged();
    if (!keep)
        return; // the unsaved changes stay: nothing is logged out or closed
    mEventManager.Logout();
    // An open workspace closes its windows itself. Without one, the data windows are closed and
    // deleted here, over the copied list from GridWindows.
    if (!mWorkspaceManager.IsEmpty())
        mWorkspaceManager.CloseWorkspace();
    else
        for (TVLXGridForm* window : GridWindows())
        {
            window->Close();
            delete window;
        }
    InitApplicationMainMenu();
    // The next login may be another user's, so colours and workspace have to be loaded again;
    // mLoginEnded is cleared so that the timer waits for that login's answer.
    mReloadUserSettings = true;
    mLoginEnded = false;
}

LRESULT TMainForm::WMWorkspaceChanged(WPARAM, LPARAM)
{
    // A window being built and shown reports its first size: no change of the user's.
    if (mCreatingWindow)
        return 0;
    mWorkspaceManager.SetChanges();
    return 0;
}

LRESULT TMainForm::WMNewTitles(WPARAM, LPARAM)
{
    // Column titles are part of what a workspace keeps, so new ones count as an unsaved change,
    // and the open windows are redrawn to show them.
    mWorkspaceManager.SetChanges();
    for (TVLXGridForm* window : GridWindows())
        window->RefreshScreen();
    return 0;
}

LRESULT TMainForm::WMLoginFailed(WPARAM wParam, LPARAM)
{
    SetHourglass(false);
    // The message carries which kind of login failed: non-zero opens the live dialog again, zero
    // the historical one. While the program is closing no new dialog appears.
    if (!mClosing)
        Login(wParam != 0);
    return 0;
}

LRESULT TMainForm::WMLoginStarted(WPARAM, LPARAM)
{
    SetHourglass(true);
    StatusBar->SetPanelText(0, "Login in process....");
    return 0;
}

LRESULT TMainForm::WMLoginEnded(WPARAM wParam, LPARAM)
{
    SetHourglass(false);
    // Zero means failure. The reason stays in the status bar and mLoginEnded is left alone, so the
    // timer does not load settings for this attempt.
    if (wParam == 0)
    {
        StatusBar->SetPanelText(0, "Login failed: " + mEventManager.GetLoginErrorMsg());
        return 0;
    }
    // The session opens the user's ini when it accepts the login; it is opened here only when
    // that did not happen for this user.
    const std::string user = TrimRightBlanks(mEventManager.GetUserId());
    // Opened when no user ini is there or when it belongs to another user, as after a change of
    // user; opening it for the same user again is avoided.
    if (mIniLookup != nullptr && !(mIniLookup->HasUserIni() && mIniLookup->GetUserId() == user))
        mIniLookup->SetUserIni(user);
    InitUserReportConfiguration();
    // Set last, after the user's ini and report settings are in place: it allows ProcessTimerTimer
    // to load colours and workspace from them.
    mLoginEnded = true;
    StatusBar->SetPanelText(0, "");
    return 0;
}

void TMainForm::InitUserReportConfiguration()
{
    // The session has given a new user the defaults before it read its settings (one decision,
    // so that its first report is in the layout the file names); here only when it has not.
    if (mIniLookup != nullptr)
        ReportSettings::InitUserReportConfiguration(*mIniLookup, mEventManager.GetUserReportSection());
}

// ---- Data windows ---------------------------------------------------------------------------

std::vector<TVLXGridForm*> TMainForm::GridWindows() const
{
    // Returned as a separate list, which lets callers delete windows while walking it. Windows
    // that are closed but not yet freed are left out, as are children of other types.
    std::vector<TVLXGridForm*> windows;
    for (TForm* form : mClientArea->Children())
        if (auto* window = qobject_cast<TVLXGridForm*>(form); window && !window->IsChildClosed())
            windows.push_back(window);
    return windows;
}

TVLXGridForm* TMainForm::ActiveGridWindow() const
{
    auto* window = qobject_cast<TVLXGridForm*>(mClientArea->ActiveMDIChild());
    return window && !window->IsChildClosed() ? window : nullptr;
}

DataWindowLink* TMainForm::LinkOf(TVLXGridForm* window)
{
    if (window == nullptr)
        return nullptr;
    // The lookup adds an empty entry for a window not met before, and the next test fills it;
    // later calls return the same link.
    auto& link = mLinks[window];
    if (!link)
    {
        link = std::make_unique<DataWindowLink>(window);
        // The pointer serves merely as a key, as the window is already being destroyed when this
        // runs. Without the removal a new window at the same address would be given the old one's
        // link.
        connect(window, &QObject::destroyed, this, [this, window]() { mLinks.erase(window); });
    }
    return link.get();
}

std::vector<WorkspaceWindow*> TMainForm::DataWindows()
{
    // Taken in stacking order, unlike GridWindows, so the workspace manager can see which window
    // lies above which.
    std::vector<WorkspaceWindow*> windows;
    for (TForm* form : mClientArea->StackingOrder())
        if (auto* window = qobject_cast<TVLXGridForm*>(form); window && !window->IsChildClosed())
            windows.push_back(LinkOf(window));
    return windows;
}

WorkspaceWindow* TMainForm::ActiveDataWindow()
{
    return LinkOf(ActiveGridWindow());
}

void TMainForm::CloseDataWindow(WorkspaceWindow* window)
{
    if (auto* link = dynamic_cast<DataWindowLink*>(window); link && link->Window())
    {
        // The form is taken out of the link first, because deleting it erases the link; after that
        // neither the link nor the window argument may be used.
        TVLXGridForm* form = link->Window();
        form->Close();
        delete form;
    }
}

std::string TMainForm::NewWindowSection(const std::string& fileName) const
{
    // Without an application ini a temporary ini object supplies the new name, so a section name
    // can be had in either case.
    return NewWindowSection(fileName, mApplicationIni != nullptr ? mApplicationIni->GetNewSectionName()
                                                                 : BaseIniFile("").GetNewSectionName());
}

std::string TMainForm::NewWindowSection(const std::string& fileName, const std::string& base) const
{
    std::string section = base;
    // Two windows opened within one millisecond would share the section.
    for (int suffix = 1;; ++suffix)
    {
        // A section is taken only if an open window uses it in the same file; the same name in
        // another file is no clash. With base "S" in use the next tries are "S_1" and "S_2".
        bool taken = false;
        for (TVLXGridForm* window : GridWindows())
            if (window->GetChildSection() == section && window->GetConfigFileName() == fileName)
                taken = true;
        if (!taken)
            return section;
        section = base + "_" + std::to_string(suffix);
    }
}

void TMainForm::NewDataWindow(ChildType kind)
{
    const std::string file = mWorkspaceManager.GetCurrentWorkspace();
    const std::string section = NewWindowSection(file);
    // A change is noted only if the window was really created, and a command history window does
    // not count as part of the workspace.
    if (CreateMDIChild(kind, file, section, true) && kind != ChildCommandHistory)
        mWorkspaceManager.SetChanges();
}

bool TMainForm::CreateMDIChild(int32_t kind, const std::string& fileName, const std::string& section,
                               bool useTemplate)
{
    // The kind arrives as a plain number, so it is checked before it is cast and used as an index
    // into kKindTexts. An unknown kind creates nothing and returns false.
    if (kind != ChildTradeAllocation && kind != ChildCommandHistory && kind != ChildAgreement &&
        kind != ChildAllocationKey)
        return false;
    const auto type = static_cast<ChildType>(kind);
    // This object ends with the method and the windows receive just its address, so it may be used
    // during their construction but not kept.
    BaseGridConfig config;
    config.ConfigFile = fileName;
    config.Section = section;
    config.UseTemplate = useTemplate;
    config.FileFolder = mWorkspaceManager.DefaultFolder();
    if (mIniLookup != nullptr)
        if (BaseIniFile* ini = mIniLookup->ReturnIni("ExportToCSVDir"))
            config.CSVExportDir = ini->GetKeyValue("VelmoraConfig", "ExportToCSVDir", "");
    config.TitlesSection = VLXWorkspaceManager::TitleSection(type);
    config.TemplateSection = VLXWorkspaceManager::TemplateSection(type);
    // Counts windows of all kinds together and is not reduced when one closes, so titles do not
    // reuse a number: an agreement window opened third is "Agreement Data Window: 3" even if the
    // first two are gone.
    ++mDataWindowCount;
    config.WindowTitle =
        std::string(kKindTexts[kind].word) + kKindTexts[kind].label + std::to_string(mDataWindowCount);
    // Releasing gives up the smart pointer's ownership; from here the window receives the bare
    // pointer and nothing in this method deletes it.
    InterfaceView* view = NewInterfaceView(type).release();
    TitleManager* titles = mWorkspaceManager.GetTitleMgr(type);
    TVLXGridForm* window = nullptr;
    // Covers both construction and AddChild, during which the window reports its first size;
    // WMWorkspaceChanged ignores the report while this is set.
    mCreatingWindow = true;
    if (type == ChildTradeAllocation)
        window = new TTradeAllocationGridForm(nullptr, view, mEventManager, titles, mClearingTypeManager,
                                              &config, type);
    else if (type == ChildAgreement)
        window =
            new TAgreementGridForm(nullptr, view, mEventManager, titles, mClearingTypeManager, &config, type);
    else if (type == ChildAllocationKey)
        window = new TAlocationKeyGridForm(nullptr, view, mEventManager, titles, mClearingTypeManager,
                                           &config, type);
    else
        window = new TVLXCommandHistoryGridForm(nullptr, view, mEventManager, titles, mClearingTypeManager,
                                                &config, type);
    mClientArea->AddChild(window);
    mCreatingWindow = false;
    return true;
}

// ---- Actions --------------------------------------------------------------------------------

void TMainForm::LogClientActivityActionExecute(TAction* action)
{
    // The check mark is switched first and then says what to do: off stops the logging, on starts
    // it.
    action->SetChecked(!action->Checked());
    if (!action->Checked())
    {
        mEventManager.StopLogging();
        return;
    }
    BaseIniFile* ini = mIniLookup != nullptr ? mIniLookup->ReturnIni("LoggingDir") : nullptr;
    // A missing ini or key gives an empty path, which the directory test refuses like a wrong one,
    // so both end in the same message.
    std::string dir = ini != nullptr ? ini->GetKeyValue("VelmoraConfig", "LoggingDir", "") : std::string();
    if (!IsDirectory(dir))
    {
        MessageBoxRequest request;
        request.owner = Handle();
        request.text = "VLR is unable to find logging directory '" + dir +
                       "'\n\nPlease specify its valid path in application's inifile.";
        request.caption = "Logging Directory Missing";
        request.flags = MB_OK | MB_ICONERROR;
        request.fileSystemText = true;
        Prompt::MessageBox(request);
        // Takes back the mark set above, since no logging has started.
        action->SetChecked(false);
        return;
    }
    // The directory test has refused an empty path, so there is a last character to look at.
    // Either kind of slash is accepted as an ending.
    if (dir.back() != '\\' && dir.back() != '/')
        dir += '/';
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 print as 2000 and 01. The
    // zero-padded fields make the file names sort by time.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    mEventManager.StartLogging(dir + "VLR_Log_" + stamp);
}

void TMainForm::ClearingTypeActionExecute(TAction*)
{
    TClearingTypeForm form(nullptr, mClearingTypeManager);
    // On mrOk the dialog has already copied its colours into mClearingTypeManager, so what remains
    // is to save and redraw.
    if (form.ShowModal() != mrOk)
        return;
    if (mIniLookup != nullptr)
        mClearingTypeManager.Save(mIniLookup->ReturnIni("ClearingType"), "VelmoraConfig");
    // Only the trade allocation windows are redrawn after a colour change; the other kinds are
    // passed over.
    for (TVLXGridForm* window : GridWindows())
        if (window->GetChildId() == ChildTradeAllocation)
            window->RefreshScreen();
}

void TMainForm::DSTSupportActionExecute(TAction*)
{
    std::string text;
    // TestDST appends to the string it is given, so the text starts out empty here.
    TestDST(text);
    Prompt::MessageBox(text, "Velmora", MB_OK, Handle());
}

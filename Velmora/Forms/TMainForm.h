#pragma once

#include "Actions.h"
#include "ClearingTypeManager.h"
#include "ComCtrls.h"
#include "Form.h"
#include "Menus.h"
#include "VLXClientData.h"
#include "VLXEventManager.h"
#include "VLXWorkspaceManager.h"
#include "WorkspaceManager.h"

#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BaseIniFile;
class IniLookup;
class TMdiHost;
class TVLXGridForm;
class DataWindowLink;

// Appends the text of the daylight-saving test: the dates from March 1 and from November 1 of
// the current year with their weekdays, side by side, and the verdict.
void TestDST(std::string& text);

// The main window: an MDI parent that owns the session, the workspace manager and the
// clearing-type colours, drives the client's main loop with its two timers, reacts to the
// session's login messages, creates the data windows and carries out logout and exit. Its
// menus, tool bar and actions are the client's command surface.
class TMainForm : public TForm, public WorkspaceHost
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget* owner);
    ~TMainForm() override;

    void InitApplicationIniFile();
    void InitUserReportConfiguration();
    void InitApplicationMainMenu();
    void UpdateMainWindowCaption();
    std::string GetUserNameA() const;
    void Login(bool live);
    void Logout();
    // Closes the window as File > Exit does, without questions: a changed workspace is left
    // unsaved (as the answer No would), the session logs out and its settings are written back.
    // Nothing when the window is closing already.
    void CloseWithoutQuestions();
    // The program's end, once its event loop has returned: a main window still open (a signal
    // ended the loop) is closed without questions, whatever is left of it is freed (a print still
    // running with it, leaving no file), the exports to the clipboard still being made are dropped
    // with a word on standard error and in the error log (their text could only go with the
    // program), and then the CSV exports still making their lines finish their files, from the rows
    // the session handed over to them.
    static void EndProgram(QPointer<TMainForm> mainForm, bool closeWithoutQuestions);

    // The workspace manager's host.
    bool CreateMDIChild(int32_t kind, const std::string& fileName, const std::string& section,
                        bool useTemplate) override;
    std::vector<WorkspaceWindow*> DataWindows() override;
    WorkspaceWindow* ActiveDataWindow() override;
    void CloseDataWindow(WorkspaceWindow* window) override;

    // The data windows in creation order, and the active one.
    std::vector<TVLXGridForm*> GridWindows() const;
    TVLXGridForm* ActiveGridWindow() const;
    // A fresh section name for a new window of the file, unique among the open windows.
    std::string NewWindowSection(const std::string& fileName) const;
    // The section base, with a suffix while an open window of the file has it.
    std::string NewWindowSection(const std::string& fileName, const std::string& base) const;

    VLXEventManager& GetEventManager() { return mEventManager; }
    VLXWorkspaceManager& GetWorkspaceManager() { return mWorkspaceManager; }
    ClearingTypeManager& GetClearingTypeManager() { return mClearingTypeManager; }
    TMdiHost* ClientArea() const { return mClientArea; }
    int32_t GetDataWindowCount() const { return mDataWindowCount; }
    bool IsClosing() const { return mClosing; }
    bool ReloadUserSettingsPending() const { return mReloadUserSettings; }

    // Event handlers.
    void ProcessTimerTimer();
    void UpdateTimerTimer();
    void FormResize();
    void FormCloseQuery(bool& canClose);
    void FormClose(TCloseAction& action);

    // Message handlers.
    LRESULT WMWorkspaceChanged(WPARAM, LPARAM);
    LRESULT WMNewTitles(WPARAM, LPARAM);
    LRESULT WMLoginFailed(WPARAM wParam, LPARAM);
    LRESULT WMLoginStarted(WPARAM, LPARAM);
    LRESULT WMLoginEnded(WPARAM wParam, LPARAM);

    // Action handlers the main window carries out itself.
    void LogClientActivityActionExecute(TAction* action);
    void ClearingTypeActionExecute(TAction*);
    void NewDataWindow(ChildType kind);
    void DSTSupportActionExecute(TAction*);

    TStatusBar* StatusBar;
    TToolBar* ToolBar;
    TMainMenu* MainMenu;
    TActionList* ActionList;
    TPopupMenu* QuickFilterPopupMenu;
    TTimer* ProcessTimer;
    TTimer* UpdateTimer;
    TMenuItem* FileMenuItem;
    TMenuItem* BusinessItemMenuItem;
    TMenuItem* QUARLOReportsMenuItem;
    TMenuItem* ToolsMenuItem;
    TMenuItem* WindowMenuItem;
    TMenuItem* HelpMenuItem;
    QAction* NewAllocationDivider;
    QAction* SummaryDivider;

    // The actions by name.
    TAction* FindAction(const std::string& name) const { return ActionList->Find(name); }
    TAction* LoginAction;
    TAction* HistoricalLoginAction;
    TAction* LogoutAction;
    TAction* ExitAction;
    TAction* LogClientActivityAction;
    TAction* BroadcastTradeAllocationAction;
    TAction* AgreementAction;
    TAction* AllocationKeyAction;
    TAction* NewAllocationAction;
    TAction* SummaryAction;
    TAction* UnallocatedTradesAction;
    TAction* GenerateReportAction;
    TAction* ReportSettingsAction;
    TAction* ClearingTypeAction;
    TAction* SaveWorkspaceAction;
    TAction* CommStatusAction;
    TAction* CommandHistoryAction;
    TAction* HelpAboutAction;
    TAction* DSTSupportAction;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    TAction* MakeAction(const char* name, const char* caption, const char* hint, TShortCut shortCut,
                        const char* category);
    // An action carried out by the active data window's action of the same name; with
    // updateForwarded false it is enabled whenever there is a window and the session is ready.
    TAction* MakeForwardedAction(const char* name, const char* caption, const char* hint, TShortCut shortCut,
                                 const char* category, bool updateForwarded = true);
    bool HasWindows() const;
    bool Ready() const { return mEventManager.IsReady(); }
    void SetHourglass(bool on);
    DataWindowLink* LinkOf(TVLXGridForm* window);

    // Members in the order the window builds them; the session first, destroyed last.
    VLXEventManager mEventManager;
    IniLookup* mIniLookup = nullptr;
    BaseIniFile* mApplicationIni = nullptr;
    VLXWorkspaceManager mWorkspaceManager;
    ClearingTypeManager mClearingTypeManager;
    std::string mApplicationName;
    bool mHourglass = false;
    int32_t mDataWindowCount = 0;
    bool mClosing = false;
    bool mWithoutQuestions = false;
    bool mReloadUserSettings = true;
    bool mPumpTurn = true;
    bool mCreatingWindow = false;
    // The accepted login's answer was handled: the user's ini is open.
    bool mLoginEnded = false;
    TMdiHost* mClientArea = nullptr;
    std::map<const TVLXGridForm*, std::unique_ptr<DataWindowLink>> mLinks;
};

#pragma once
// The open workspace of the main window: its file, whether it changed, the file dialogs and the
// save question. The file contents are left to a derived class.

#include "WindowMessages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class BaseIniFile;

// Where a data window's configuration lies: its file and section, and the "WindowTitle" that
// section holds as the window last read or wrote it (none when the section holds none).
struct WindowConfigPlace
{
    std::string File;
    std::string Section;
    std::optional<std::string> SavedTitle;
};

// A data window as the workspace manager sees it.
class WorkspaceWindow
{
public:
    virtual ~WorkspaceWindow() = default;
    virtual std::string GetSectionName() const = 0;
    virtual std::string GetConfigFileName() const = 0;
    virtual std::string GetWindowTitle() const = 0;
    virtual int32_t GetChildId() const = 0;
    virtual HWND GetHandle() const = 0;
    virtual bool IsClosing() const = 0;
    virtual void BringToFront() = 0;
    // The whole configuration into section index of ini; from then on the window's
    // configuration is that section of fileName.
    virtual void SaveWindowConfigData(BaseIniFile& ini, int index, const std::string& fileName) = 0;
    // Where the configuration lies; a workspace whose write failed gives each window back the
    // place it had, which the file it kept still describes.
    virtual WindowConfigPlace GetConfigPlace() const { return {GetConfigFileName(), GetSectionName(), {}}; }
    virtual void SetConfigPlace(const WindowConfigPlace& /*place*/) {}
    // A window configuration into a new section named by the clock; returns the name.
    virtual std::string SaveWindowConfigData(BaseIniFile& ini) = 0;
    virtual void SaveWindowAsTemplate(BaseIniFile& ini) = 0;
    // Repaints what the window shows: titles and colours it shares with others have changed.
    virtual void RefreshScreen() {}
};

// What the workspace manager needs of the main window.
class WorkspaceHost
{
public:
    virtual ~WorkspaceHost() = default;
    // Creates a data window of a kind from a file and section; false when it could not.
    virtual bool CreateMDIChild(int32_t kind, const std::string& fileName, const std::string& section,
                                bool useTemplate) = 0;
    // The data windows from the bottom of the stack to the top: a workspace keeps them in this
    // order, and opening them in it stacks them again as they were.
    virtual std::vector<WorkspaceWindow*> DataWindows() = 0;
    // The active data window, null when there is none.
    virtual WorkspaceWindow* ActiveDataWindow() = 0;
    // Asks a data window to close.
    virtual void CloseDataWindow(WorkspaceWindow* window) = 0;
};

class WorkspaceManager
{
public:
    explicit WorkspaceManager(WorkspaceHost& host) : mHost(host) {}
    virtual ~WorkspaceManager() = default;

    virtual bool LoadConfiguration(const std::string& fileName) = 0;
    // Writes every window, title and template section into ini; each window takes its section
    // of fileName as its configuration. False when there is no data window.
    virtual bool SaveWorkspace(BaseIniFile& ini, const std::string& fileName) = 0;
    virtual void SaveCurrentWorkspaceAsDefault() = 0;
    virtual void CreateTitleManager() {}
    virtual void DestroyTitleManager() {}
    virtual void ResetTitleManagerData() {}
    virtual void SetTitleManagerData(const std::string& /*fileName*/) {}
    virtual void ResetCustomData() {}
    virtual void SetCustomData(const std::string& /*fileName*/) {}
    virtual void InitWorkspace() = 0;
    // Writes the active data window into a file written anew; false (recorded, its error in
    // mSaveError) when the file could not be written, which then stays as it was.
    virtual bool SaveActiveWindow(const std::string& fileName) = 0;
    virtual void SaveWindowAsTemplate() {}

    const std::string& GetCurrentWorkspace() const { return mCurrentWorkspace; }
    std::string GetCurrentWorkspaceName() const;
    void SetChanges()
    {
        if (!IsEmpty())
            mChanged = true;
    }
    bool IsChanged() const { return mChanged; }
    bool IsEmpty() const { return mCurrentWorkspace.empty(); }

    void OpenWorkspace();
    // The save question; false tells the caller not to go on.
    bool GetUserActionWhenWorkspaceChanged();
    void CloseWorkspace();
    void LoadWorkspace(const std::string& fileName);
    void LoadDefaultWorkspace();
    bool SaveCurrentWorkspace() { return SaveCurrentWorkspace(mCurrentWorkspace); }
    // Written anew through the ini's write-back: a failed write keeps the old file, gives the
    // windows back their places in it, shows the box and returns false.
    bool SaveCurrentWorkspace(const std::string& fileName);
    bool SaveCurrentWorkspaceAs();
    void SaveWorkspaceAsDefault();
    // Save Window As: false, with the box, when the chosen file could not be written; it then
    // stays as it was.
    bool SaveWindow();
    void OpenWindow();

    // The folder the file dialogs start in: the open workspace's, else DefaultFolder().
    std::string DialogFolder() const;
    // Where the file dialogs start while no workspace is open; empty: the process's own
    // working folder.
    virtual std::string DefaultFolder() const { return {}; }
    // The folder part of a path ("/" for a file at the root); empty for a bare file name.
    static std::string FolderOf(const std::string& path);

protected:
    // Says in an error box that a file the user saves could not be written: the line that says
    // whether it was to be replaced or made, its name, and the reason (an error of the ini's
    // write-back).
    static void ShowSaveFailure(const std::string& line, const std::string& fileName, int error,
                                const std::string& caption);
    static std::string WorkspaceFailureLine(bool existed)
    {
        return existed ? "Unable to overwrite the workspace file!" : "Unable to create the workspace file!";
    }
    // Whether a file (or what a link leads to) has the name.
    static bool FileExists(const std::string& fileName);
    // The error of the last failed SaveActiveWindow.
    int mSaveError = 0;
    WorkspaceHost& mHost;
    std::string mCurrentWorkspace;
    bool mChanged = false;
};

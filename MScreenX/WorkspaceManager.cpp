#include "WorkspaceManager.h"

#include "BaseIniFile.h"
#include "ExecutablePath.h"
#include "MemIniFile.h"
#include "Prompt.h"
#include "WaitCursor.h"

#include <cctype>
#include <sys/stat.h>
#include <utility>

namespace
{
const char* const WorkspaceFilter = "Workspace files (*.wrk)|*.WRK";
const char* const ConfigurationFilter = "Configuration files (*.cfg)|*.CFG";

std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

std::string WorkspaceManager::FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string WorkspaceManager::DialogFolder() const
{
    return IsEmpty() ? DefaultFolder() : FolderOf(mCurrentWorkspace);
}

std::string WorkspaceManager::GetCurrentWorkspaceName() const
{
    if (IsEmpty())
        return " - Workspace: Not defined";
    const std::string name = BaseName(mCurrentWorkspace);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return " - Workspace: " + name;
    // Cut at the first occurrence of the file's own extension.
    return " - Workspace: " + name.substr(0, name.find(name.substr(dot)));
}

bool WorkspaceManager::GetUserActionWhenWorkspaceChanged()
{
    if (!mChanged)
        return true;
    const int answer =
        Prompt::MessageBox("The configuration of currently open workspace has been changed.\nDo you "
                           "want to save it?",
                           "Saving Workspace Data", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL || answer == IDNONE)
        return false;
    if (answer == IDYES)
    {
        const bool saved = mCurrentWorkspace.empty() ? SaveCurrentWorkspaceAs() : SaveCurrentWorkspace();
        if (!saved)
            return false;
    }
    mChanged = false;
    return true;
}

void WorkspaceManager::OpenWorkspace()
{
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Open;
    request.title = "Open Workspace";
    request.initialDirectory = DialogFolder();
    request.filter = WorkspaceFilter;
    request.defaultExtension = "wrk";
    request.mustExist = true;
    const auto chosen = Prompt::ChooseFile(request);
    if (!chosen)
        return;
    // Linux file names are case-sensitive: the path is compared exactly.
    if (*chosen == mCurrentWorkspace && !mChanged)
        return;
    if (!GetUserActionWhenWorkspaceChanged())
        return;
    CloseWorkspace();
    LoadWorkspace(*chosen);
}

void WorkspaceManager::CloseWorkspace()
{
    if (IsEmpty())
        return;
    const auto windows = mHost.DataWindows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        mHost.CloseDataWindow(*window);
    ResetTitleManagerData();
    ResetCustomData();
    mChanged = false;
    mCurrentWorkspace.clear();
}

void WorkspaceManager::LoadWorkspace(const std::string& fileName)
{
    WaitCursor busy;
    if (LoadConfiguration(fileName))
    {
        mCurrentWorkspace = fileName;
        SetTitleManagerData(fileName);
        SetCustomData(fileName);
        // The workspace's titles and colours reach the windows open before it too.
        for (WorkspaceWindow* window : mHost.DataWindows())
            window->RefreshScreen();
    }
    else
        mCurrentWorkspace.clear();
}

void WorkspaceManager::LoadDefaultWorkspace()
{
    LoadWorkspace(mCurrentWorkspace);
    mChanged = false;
}

bool WorkspaceManager::SaveCurrentWorkspace(const std::string& fileName)
{
    if (fileName.empty())
        return false;
    bool written = false;
    int error = 0;
    const bool existed = FileExists(fileName);
    std::vector<std::pair<WorkspaceWindow*, WindowConfigPlace>> places;
    for (WorkspaceWindow* window : mHost.DataWindows())
        places.emplace_back(window, window->GetConfigPlace());
    {
        WaitCursor busy;
        // The workspace is written whole, anew, through the ini's own write-back, which replaces
        // the file's content at once or not at all, keeps a link leading to its file, and leaves
        // alone what is not a regular file or what the user may not write.
        BaseIniFile ini(fileName, BaseIniFile::Content::New);
        if (!SaveWorkspace(ini, fileName))
            // Saved without windows: the application name alone, so that it loads again.
            ini.SetKeyValue("Application", "Name", "Velmora.exe");
        written = ini.Flush();
        error = ini.GetWriteError();
        // What failed stays pending in the workspace, not in this ini.
        ini.DiscardChanges();
    }
    // A failed write is recorded by the ini itself: one failure, one record.
    if (!written)
    {
        for (const auto& [window, place] : places)
            window->SetConfigPlace(place);
        ShowSaveFailure(WorkspaceFailureLine(existed), fileName, error, "Error - Saving Workspace");
        return false;
    }
    mChanged = false;
    return true;
}

bool WorkspaceManager::SaveCurrentWorkspaceAs()
{
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Save;
    request.title = "Save Workspace As";
    request.initialDirectory = DialogFolder();
    request.filter = WorkspaceFilter;
    request.defaultExtension = "wrk";
    request.confirmOverwrite = true;
    const auto chosen = Prompt::ChooseFile(request);
    if (!chosen)
        return true;
    if (!SaveCurrentWorkspace(*chosen))
        return false;
    mCurrentWorkspace = *chosen;
    return true;
}

void WorkspaceManager::SaveWorkspaceAsDefault()
{
    SaveCurrentWorkspace();
    SaveCurrentWorkspaceAsDefault();
}

bool WorkspaceManager::SaveWindow()
{
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Save;
    request.title = "Save Configuration As";
    request.initialDirectory = DialogFolder();
    request.filter = ConfigurationFilter;
    request.defaultExtension = "cfg";
    request.confirmOverwrite = true;
    const auto chosen = Prompt::ChooseFile(request);
    if (!chosen)
        return true;
    // The file is replaced through the ini's write-back, as a workspace is: it keeps its content
    // until the new one is in place.
    const bool existed = FileExists(*chosen);
    if (!SaveActiveWindow(*chosen))
    {
        ShowSaveFailure(existed ? "Unable to overwrite the existing configuration file!"
                                : "Unable to create the configuration file!",
                        *chosen, mSaveError, "Error - Saving Window As");
        return false;
    }
    return true;
}

void WorkspaceManager::ShowSaveFailure(const std::string& line, const std::string& fileName, int error,
                                       const std::string& caption)
{
    MessageBoxRequest request;
    std::string reason = MemIniFile::ErrorText(error);
    if (!reason.empty())
        reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    request.text = line + "\n" + fileName + "\n\n" + reason + ".";
    request.caption = caption;
    request.flags = MB_OK | MB_ICONERROR;
    // The file as it is named.
    request.fileSystemText = true;
    Prompt::MessageBox(request);
}

bool WorkspaceManager::FileExists(const std::string& fileName)
{
    struct stat info;
    return ::stat(fileName.c_str(), &info) == 0;
}

void WorkspaceManager::OpenWindow()
{
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Open;
    request.title = "Load Configuration";
    request.initialDirectory = DialogFolder();
    request.filter = ConfigurationFilter;
    request.defaultExtension = "cfg";
    request.mustExist = true;
    const auto chosen = Prompt::ChooseFile(request);
    if (!chosen)
        return;
    if (LoadConfiguration(*chosen) && !IsEmpty())
        mChanged = true;
}

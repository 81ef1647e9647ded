/*
 * Keeps one title manager and one template manager per window kind, and moves their data, the
 * windows' settings and the default workspace path between memory and ini files. The constructor
 * builds both sets of managers, and the set, reset and save functions then walk the two maps.
 * Loading first checks the file, then raises or creates a window for the entries of its DataWindow
 * section. Saving writes titles and templates before the windows, an order on which the test for a
 * cut-short file relies. The default workspace and folder are found through the ini lookup, so
 * SetIniLookup has to come before the functions that use them.
 */
#include "VLXWorkspaceManager.h"

#include "BaseIniFile.h"
#include "IniLookup.h"
#include "MError.h"
#include "MSourcePath.h"
#include "MemIniFile.h"
#include "Prompt.h"
#include "VLXInterfaceViews.h"

#include <algorithm>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The kinds that get managers. For a kind left out here GetTitleMgr and GetTemplateMgr return
// null, and its titles and templates are neither loaded nor saved.
constexpr ChildType Kinds[] = {ChildTradeAllocation, ChildAgreement, ChildAllocationKey, ChildCommandHistory};

// A workspace is written whole with every line ended, its window list after its other
// sections: one that stops inside a line, or holds sections but no window list, was cut short.
bool IsCutShort(const std::string& fileName, const BaseIniFile& ini)
{
    // A file that cannot be opened gives no proof of a cut, so it does not count as cut short.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    // Preset to a line end, so that an empty file or a failed fstat passes the test below. Only a
    // byte really read can mark the file as cut: one that stops after "Name=Vel" yields 'l' and is
    // refused.
    char last = '\n';
    if (::fstat(fd, &info) == 0 && info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) != 1)
        last = '\n';
    ::close(fd);
    if (last != '\n')
        return true;
    std::vector<std::string> sections;
    ini.GetAllSections(sections);
    std::vector<std::string> windows;
    ini.GetSection("DataWindow", windows);
    // Application and DataWindow do not count as other sections. A file with Application alone
    // passes, while one with Application and TradeTitles but no window entries is taken as cut
    // before its end.
    return windows.empty() && std::any_of(sections.begin(), sections.end(),
                                          [](const std::string& name) {
                                              return ::strcasecmp(name.c_str(), "Application") != 0 &&
                                                     ::strcasecmp(name.c_str(), "DataWindow") != 0;
                                          });
}
} // namespace

VLXWorkspaceManager::VLXWorkspaceManager(WorkspaceHost& host) : WorkspaceManager(host)
{
    // Inside a constructor a virtual call reaches this class's own version, so an override in a
    // derived class would not run here.
    CreateTitleManager();
    CreateTemplateManager();
}

VLXWorkspaceManager::~VLXWorkspaceManager()
{
    DestroyTitleManager();
    DestroyTemplateManager();
}

const char* VLXWorkspaceManager::TitleSection(ChildType type)
{
    // There is no default label, so a compiler that checks switches over enums can point out a new
    // kind not handled here. A value outside the four cases reaches the last return.
    switch (type)
    {
    case ChildTradeAllocation:
        return "TradeTitles";
    case ChildAgreement:
        return "AgreementTitles";
    case ChildAllocationKey:
        return "AllocationKeyTitles";
    case ChildCommandHistory:
        return "CommandHistoryTitles";
    }
    return "";
}

const char* VLXWorkspaceManager::TemplateSection(ChildType type)
{
    switch (type)
    {
    case ChildTradeAllocation:
        return "TradeTemplate";
    case ChildAgreement:
        return "AgreementTemplate";
    case ChildAllocationKey:
        return "AllocationKeyTemplate";
    case ChildCommandHistory:
        return "CommandHistoryTemplate";
    }
    return "";
}

void VLXWorkspaceManager::CreateTitleManager()
{
    // Assigning to the map entry destroys a manager already there. A second call therefore starts
    // the kind again from its default titles, and pointers handed out by GetTitleMgr before it are
    // no longer valid.
    for (const ChildType kind : Kinds)
        mTitleManagers[kind] = std::make_unique<TitleManager>(GetDefaultTitles(kind), TitleSection(kind));
}

void VLXWorkspaceManager::DestroyTitleManager()
{
    mTitleManagers.clear();
}

void VLXWorkspaceManager::CreateTemplateManager()
{
    // Unlike the titles, the templates have no defaults to start from: the manager is given its
    // section name only.
    for (const ChildType kind : Kinds)
        mTemplateManagers[kind] = std::make_unique<TemplateManager>(TemplateSection(kind));
}

void VLXWorkspaceManager::DestroyTemplateManager()
{
    mTemplateManagers.clear();
}

TitleManager* VLXWorkspaceManager::GetTitleMgr(ChildType type) const
{
    // The map keeps ownership, so the pointer holds only until the managers are created again or
    // destroyed. Looking up with find adds nothing for an unknown kind; an empty entry would be
    // dereferenced by the loops over the map.
    const auto found = mTitleManagers.find(type);
    return found == mTitleManagers.end() ? nullptr : found->second.get();
}

TemplateManager* VLXWorkspaceManager::GetTemplateMgr(ChildType type) const
{
    const auto found = mTemplateManagers.find(type);
    return found == mTemplateManagers.end() ? nullptr : found->second.get();
}

void VLXWorkspaceManager::ResetTitleManagerData()
{
    for (auto& [kind, manager] : mTitleManagers)
        manager->Reset();
}

void VLXWorkspaceManager::SetTitleManagerData(const std::string& fileName)
{
    // One ini object serves all the managers, since each was given its own section name when it
    // was built.
    BaseIniFile ini(fileName);
    for (auto& [kind, manager] : mTitleManagers)
        manager->Set(&ini);
}

void VLXWorkspaceManager::ResetCustomData()
{
    for (auto& [kind, manager] : mTemplateManagers)
        manager->Reset();
}

void VLXWorkspaceManager::SetCustomData(const std::string& fileName)
{
    BaseIniFile ini(fileName);
    for (auto& [kind, manager] : mTemplateManagers)
        manager->Set(&ini);
}

bool VLXWorkspaceManager::LoadConfiguration(const std::string& fileName)
{
    BaseIniFile ini(fileName);
    std::string message;
    // The application name is compared without regard to case, and it is tested first: IsCutShort
    // opens the file again only when the name fits.
    if (::strcasecmp(ini.GetKeyValue("Application", "Name", "").c_str(), "Velmora.exe") != 0 ||
        IsCutShort(fileName, ini))
        message = "The file: " + fileName + "\nis not a valid configuration file of Velmora application.";
    else
    {
        std::vector<std::string> names;
        ini.GetSection("DataWindow", names);
        int opened = 0;
        for (const auto& name : names)
        {
            bool found = false;
            for (WorkspaceWindow* window : mHost.DataWindows())
            {
                // A window already open for this section of this file is raised instead of being
                // created twice. One that is closing does not count, so its section gets a new
                // window.
                if (window->GetSectionName() != name || window->GetConfigFileName() != fileName ||
                    window->IsClosing())
                    continue;
                window->BringToFront();
                found = true;
                break;
            }
            if (found)
            {
                ++opened;
                continue;
            }
            int kind = 0;
            const std::string value = ini.GetKeyValue("DataWindow", name, "");
            // An entry whose value is not a number is reported and skipped, so that the remaining
            // windows still open.
            if (!MemIniFile::ToInteger(value, kind))
            {
                MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                       "File %s, section DataWindow, key %s: not a kind: %s", fileName.c_str(), name.c_str(),
                       value.c_str());
                continue;
            }
            if (mHost.CreateMDIChild(kind, fileName, name, false))
                ++opened;
        }
        // A partial success is a success: with three names, one raised, one not a number and one
        // not created, opened is 1 and no box appears. An empty window list is no error either.
        if (opened == 0 && !names.empty())
            message = "The file: " + fileName +
                      "\ndoes not contain any valid window configuration for Velmora "
                      "application.";
    }
    if (message.empty())
        return true;
    // The message names the file, as it is named.
    MessageBoxRequest request;
    request.text = message;
    request.caption = "Loading Velmora configuration file";
    request.flags = MB_OK | MB_ICONWARNING;
    request.fileSystemText = true;
    Prompt::MessageBox(request);
    return false;
}

bool VLXWorkspaceManager::SaveWorkspace(BaseIniFile& ini, const std::string& fileName)
{
    // Without a data window nothing is put into the ini, not even titles or templates. Otherwise
    // the ini is only filled here; flushing it is left to the caller.
    const auto windows = mHost.DataWindows();
    if (windows.empty())
        return false;
    for (auto& [kind, manager] : mTitleManagers)
        manager->Save(&ini);
    for (auto& [kind, manager] : mTemplateManagers)
        manager->Save(&ini);
    // The windows come last because IsCutShort reads sections without a window list as a sign of
    // an unfinished file. The number passed is the window's position in the host's list, counted
    // from 0.
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i]->SaveWindowConfigData(ini, static_cast<int>(i), fileName);
    return true;
}

void VLXWorkspaceManager::SaveCurrentWorkspaceAsDefault()
{
    if (!mIniLookup)
        return;
    BaseIniFile* ini = mIniLookup->ReturnIni("DefaultWorkspace");
    if (!ini)
        return;
    ini->SetKeyValue("VelmoraConfig", "DefaultWorkspace", mCurrentWorkspace);
    // Written at once, so that a failure is told while the user is there; the key then stays
    // pending and is written again when the ini closes.
    if (!ini->Flush())
        Prompt::MessageBox("Unable to save the default workspace into the settings file!\n",
                           "Error - Saving Workspace As Default", MB_OK | MB_ICONERROR);
}

std::string VLXWorkspaceManager::DefaultFolder() const
{
    if (!mIniLookup)
        return {};
    const std::string& ini = mIniLookup->GetUserIniPath().empty() ? mIniLookup->GetApplicationIniPath()
                                                                  : mIniLookup->GetUserIniPath();
    return FolderOf(ini);
}

void VLXWorkspaceManager::InitWorkspace()
{
    // Cleared first, so that the early returns below leave no current workspace instead of an
    // earlier one.
    mCurrentWorkspace.clear();
    if (!mIniLookup)
        return;
    BaseIniFile* ini = mIniLookup->ReturnIni("DefaultWorkspace");
    if (!ini)
        return;
    const std::string path = ini->GetKeyValue("VelmoraConfig", "DefaultWorkspace", "");
    // A default that can no longer be reached is taken out of the settings as well. F_OK asks only
    // whether the file exists, so one that exists but cannot be read is still accepted.
    if (!path.empty() && ::access(path.c_str(), F_OK) != 0)
    {
        ini->SetKeyValue("VelmoraConfig", "DefaultWorkspace", "");
        return;
    }
    mCurrentWorkspace = path;
}

bool VLXWorkspaceManager::SaveActiveWindow(const std::string& fileName)
{
    // Having no active window counts as success: no file is touched and mSaveError keeps its
    // value.
    WorkspaceWindow* window = mHost.ActiveDataWindow();
    if (!window)
        return true;
    BaseIniFile ini(fileName, BaseIniFile::Content::New);
    window->SaveWindowConfigData(ini);
    const bool written = ini.Flush();
    // Taken before the changes are discarded, and on success too, so that mSaveError belongs to
    // this save.
    mSaveError = ini.GetWriteError();
    // Recorded once by the ini; the caller shows the box.
    ini.DiscardChanges();
    return written;
}

void VLXWorkspaceManager::SaveWindowAsTemplate()
{
    WorkspaceWindow* window = mHost.ActiveDataWindow();
    if (!window)
        return;
    // Without a workspace the ini has no file name: only the template manager changes.
    BaseIniFile ini(mCurrentWorkspace);
    // The window puts its settings into the ini, and the manager of its kind reads them back from
    // the same object. This comes before the flush, so the template is in use even when the file
    // cannot be written.
    window->SaveWindowAsTemplate(ini);
    if (TemplateManager* manager = GetTemplateMgr(static_cast<ChildType>(window->GetChildId())))
        manager->Set(&ini);
    // Asked before the flush, which may itself create the file; the failure text depends on
    // whether the workspace was there beforehand.
    const bool existed = FileExists(mCurrentWorkspace);
    if (ini.Flush())
        return;
    const int error = ini.GetWriteError();
    ini.DiscardChanges();
    // The template lives on in its manager: the next Save Workspace writes it, and the save
    // question asks for it.
    SetChanges();
    ShowSaveFailure(WorkspaceFailureLine(existed), mCurrentWorkspace, error,
                    "Error - Saving Window As Template");
}

HWND VLXWorkspaceManager::FindGrid(const std::string& title) const
{
    for (WorkspaceWindow* window : mHost.DataWindows())
        if (window->GetWindowTitle() == title)
            return window->GetHandle();
    return 0;
}

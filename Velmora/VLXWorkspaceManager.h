#pragma once
// The client's workspaces and window configurations: the four window kinds with their title
// and template managers, the workspace and configuration files.

#include "TemplateManager.h"
#include "TitleManager.h"
#include "VLXClientData.h"
#include "WorkspaceManager.h"

#include <map>
#include <memory>

class IniLookup;

class VLXWorkspaceManager : public WorkspaceManager
{
public:
    explicit VLXWorkspaceManager(WorkspaceHost& host);
    ~VLXWorkspaceManager() override;

    void SetIniLookup(IniLookup* lookup) { mIniLookup = lookup; }

    bool LoadConfiguration(const std::string& fileName) override;
    bool SaveWorkspace(BaseIniFile& ini, const std::string& fileName) override;
    // Writes the current workspace as the user's default into the user's ini at once; a failure
    // shows a box and leaves the key pending in the ini.
    void SaveCurrentWorkspaceAsDefault() override;
    void CreateTitleManager() override;
    void DestroyTitleManager() override;
    void ResetTitleManagerData() override;
    void SetTitleManagerData(const std::string& fileName) override;
    void ResetCustomData() override;
    void SetCustomData(const std::string& fileName) override;
    void InitWorkspace() override;
    bool SaveActiveWindow(const std::string& fileName) override;
    // Writes the template into the workspace file at once; a failure shows a box and leaves
    // the template pending in the workspace.
    void SaveWindowAsTemplate() override;
    // The folder of the user's own ini, else of the application ini.
    std::string DefaultFolder() const override;

    void CreateTemplateManager();
    void DestroyTemplateManager();
    TitleManager* GetTitleMgr(ChildType type) const;
    TemplateManager* GetTemplateMgr(ChildType type) const;
    // The handle of the first data window titled exactly so; 0 when none.
    HWND FindGrid(const std::string& title) const;

    static const char* TitleSection(ChildType type);
    static const char* TemplateSection(ChildType type);

private:
    std::map<ChildType, std::unique_ptr<TitleManager>> mTitleManagers;
    std::map<ChildType, std::unique_ptr<TemplateManager>> mTemplateManagers;
    IniLookup* mIniLookup = nullptr;
};

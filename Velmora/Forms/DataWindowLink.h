#pragma once

#include "WindowConfig.h"
#include "WorkspaceManager.h"

#include <QPointer>

class TVLXGridForm;

// A data window as the workspace manager sees it: its identity, and its configuration read
// from the window into the ini sections of a workspace, configuration or template.
class DataWindowLink : public WorkspaceWindow
{
public:
    explicit DataWindowLink(TVLXGridForm* window) : mWindow(window) {}

    // The window's configuration as its section keeps it.
    static WindowConfiguration ReadConfiguration(TVLXGridForm& window);

    std::string GetSectionName() const override;
    std::string GetConfigFileName() const override;
    std::string GetWindowTitle() const override;
    int32_t GetChildId() const override;
    HWND GetHandle() const override;
    bool IsClosing() const override;
    void BringToFront() override;
    void SaveWindowConfigData(BaseIniFile& ini, int index, const std::string& fileName) override;
    WindowConfigPlace GetConfigPlace() const override;
    void SetConfigPlace(const WindowConfigPlace& place) override;
    std::string SaveWindowConfigData(BaseIniFile& ini) override;
    void SaveWindowAsTemplate(BaseIniFile& ini) override;
    void RefreshScreen() override;

    TVLXGridForm* Window() const { return mWindow.data(); }

private:
    QPointer<TVLXGridForm> mWindow;
};

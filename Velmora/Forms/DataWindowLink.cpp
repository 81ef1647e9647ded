/*
 * Passes the workspace manager's calls on to a grid window it does not own. The QPointer turns
 * null once the window is destroyed, so each method checks it first and then answers with an empty
 * value or does nothing. The saving methods read the configuration afresh and hand it to the
 * shared functions that write the ini.
 */
#include "DataWindowLink.h"

#include "BaseIniFile.h"
#include "MdiHost.h"
#include "TVLXGridForm.h"

#include <QMdiSubWindow>

namespace
{
const char* const kApplicationName = "Velmora.exe";
}

WindowConfiguration DataWindowLink::ReadConfiguration(TVLXGridForm& window)
{
    // One reading of the window for every file it is saved into.
    return window.GetConfiguration();
}

std::string DataWindowLink::GetSectionName() const
{
    return mWindow ? mWindow->GetChildSection() : std::string();
}

std::string DataWindowLink::GetConfigFileName() const
{
    return mWindow ? mWindow->GetConfigFileName() : std::string();
}

std::string DataWindowLink::GetWindowTitle() const
{
    return mWindow ? mWindow->GetWindowTitle() : std::string();
}

int32_t DataWindowLink::GetChildId() const
{
    // -1 stands for a window that is gone.
    return mWindow ? static_cast<int32_t>(mWindow->GetChildId()) : -1;
}

HWND DataWindowLink::GetHandle() const
{
    return mWindow ? mWindow->Handle() : 0;
}

bool DataWindowLink::IsClosing() const
{
    // A destroyed window counts as closing, so callers need no separate test for it.
    return !mWindow || mWindow->IsChildClosed();
}

void DataWindowLink::BringToFront()
{
    if (mWindow && mWindow->MdiParent())
        mWindow->MdiParent()->BringToFront(mWindow);
}

void DataWindowLink::RefreshScreen()
{
    if (mWindow)
        mWindow->RefreshScreen();
}

void DataWindowLink::SaveWindowConfigData(BaseIniFile& ini, int index, const std::string& fileName)
{
    if (!mWindow)
        return;
    const std::string section = std::to_string(index);
    SaveAllConfigData(ini, section, {kApplicationName, GetChildId()}, ReadConfiguration(*mWindow));
    // Tells the window, after the writing, which file and section now hold its configuration.
    mWindow->TakeConfigSection(fileName, section);
}

WindowConfigPlace DataWindowLink::GetConfigPlace() const
{
    return mWindow ? mWindow->GetConfigPlace() : WindowConfigPlace{};
}

void DataWindowLink::SetConfigPlace(const WindowConfigPlace& place)
{
    if (mWindow)
        mWindow->SetConfigPlace(place);
}

std::string DataWindowLink::SaveWindowConfigData(BaseIniFile& ini)
{
    if (!mWindow)
        return std::string();
    // The leading :: is needed, since the member of the same name hides the free function.
    return ::SaveWindowConfigData(ini, {kApplicationName, GetChildId()}, ReadConfiguration(*mWindow));
}

void DataWindowLink::SaveWindowAsTemplate(BaseIniFile& ini)
{
    if (mWindow)
        ::SaveWindowAsTemplate(ini, mWindow->GetTemplateSection(), ReadConfiguration(*mWindow));
}

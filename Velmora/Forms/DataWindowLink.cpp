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
    WindowConfiguration config;
    InterfaceView* view = window.GetDataSource();
    config.HasDataSource = view != nullptr;
    config.Sort = window.GetSortSelection();
    config.SortActive = window.IsSortActive();
    if (view != nullptr)
    {
        config.Filter = view->GetFilter();
        config.FilterNegation = view->GetFilterNegation();
        config.DynamicFilters = view->GetDynamicFilter().Filters;
        TDrawGrid* grid = window.BusinessObjectGrid;
        ColumnLayout layout(view->GetTitleFormat().get_Titles(), grid->DefaultColWidth());
        const uint64_t columns = view->get_ColumnCount();
        const uint64_t shown = columns - view->get_NbHiddenColumn();
        layout.Order.assign(columns, 0);
        layout.Widths.assign(columns, grid->DefaultColWidth());
        for (uint64_t c = 0; c < columns; ++c)
        {
            layout.Order[c] = view->get_ColumnOrder(c);
            if (c < static_cast<uint64_t>(grid->ColCount()))
                layout.Widths[c] = grid->ColWidth(static_cast<int>(c));
            if (c >= shown && c > 0)
                layout.Visible[view->get_TitleAtIndex(c)] = false;
        }
        layout.GridColumnCount = shown;
        config.Layout = std::move(layout);
    }
    config.WindowTitle = window.GetWindowTitle();
    const QWidget* frame = window.MdiParent() ? window.parentWidget() : &window;
    if (frame != nullptr)
    {
        const QRect geometry = frame->geometry();
        config.Position =
            WindowPosition{geometry.left(), geometry.top(), geometry.height(), geometry.width()};
    }
    config.Options = window.GetGridOption();
    return config;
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
    return mWindow ? static_cast<int32_t>(mWindow->GetChildId()) : -1;
}

HWND DataWindowLink::GetHandle() const
{
    return mWindow ? mWindow->Handle() : 0;
}

bool DataWindowLink::IsClosing() const
{
    return !mWindow || mWindow->IsChildClosed();
}

void DataWindowLink::BringToFront()
{
    if (mWindow && mWindow->MdiParent())
        mWindow->MdiParent()->BringToFront(mWindow);
}

void DataWindowLink::SaveWindowConfigData(BaseIniFile& ini, int index, const std::string& fileName)
{
    if (!mWindow)
        return;
    SaveAllConfigData(ini, std::to_string(index), {kApplicationName, GetChildId()},
                      ReadConfiguration(*mWindow));
    mWindow->SetConfigFile(fileName);
}

std::string DataWindowLink::SaveWindowConfigData(BaseIniFile& ini)
{
    if (!mWindow)
        return std::string();
    return ::SaveWindowConfigData(ini, {kApplicationName, GetChildId()}, ReadConfiguration(*mWindow));
}

void DataWindowLink::SaveWindowAsTemplate(BaseIniFile& ini)
{
    if (mWindow)
        ::SaveWindowAsTemplate(ini, mWindow->GetTemplateSection(), ReadConfiguration(*mWindow));
}

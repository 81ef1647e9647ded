// Linked filters between data windows and the automation entry points of a data window.
#include "TBaseGridForm.h"
#include "TDynamicFilterForm.h"

#include "AutomationSocket.h"
#include "EventManager.h"
#include "MdiHost.h"
#include "Prompt.h"

#include <algorithm>

// Ties columns of a data window to columns of other data windows, so that a value published by the
// source window filters the rows here, and answers automation requests for titles, cells and rows.
// The links are kept in the data source's dynamic filter list, while the EventManager registry,
// which may be absent, is told of each new link and passes the values between windows.
// PublishDynamicFilterValues hands a row's values to the registry, and ApplyDynamicFilterOnGrid
// pulls them into the links, filters, and publishes in turn for windows that depend on this one.
// InitLinks sets both message handlers before it registers the window handle with the automation
// socket.
void TBaseGridForm::InitLinks()
{
    DynamicFilterAction->OnExecute = [this](TAction* sender) { DynamicFilterActionExecute(sender); };
    SetMessageHandler(WM_GRID_GET_COLUMNS_NAME,
                      [this](WPARAM w, LPARAM l) { return WMGetColumnsName(w, l); });
    SetMessageHandler(WM_GRID_GET_CELL_VALUE,
                      [this](WPARAM w, LPARAM l) { return WMGetCelPythonValue(w, l); });
    if (AutomationSocket* socket = AutomationSocket::Instance())
        socket->RegisterWindow(Handle());
}

// ---- Linked filters -------------------------------------------------------------------------

void TBaseGridForm::CreateDynFilter(std::string filteredColumn, std::string sourceCaption,
                                    std::string sourceColumn)
{
    if (!mDataSource)
        return;
    ColumnFilter link;
    link.WindowHandle = Handle();
    link.SourceWindow = sourceCaption;
    link.SourceColumn = sourceColumn;
    link.ColumnDefaultTitle = filteredColumn;
    link.ColumnIndex = mDataSource->get_TitleIndex(filteredColumn);
    link.Operator = OperatorEqual;
    // No value until the source publishes one: the link hides no row meanwhile.
    std::vector<ColumnFilter>& links = mDataSource->GetDynamicFilter().Filters;
    // A column carries one link at most through this method: a second link for the same filtered
    // column takes the place of the first, and its value list starts empty.
    for (ColumnFilter& existing : links)
        if (existing.ColumnDefaultTitle == filteredColumn)
        {
            existing = std::move(link);
            return;
        }
    // Stays 0 unless the registry fills in a source window, and then no message is sent.
    HWND source = 0;
    if (EventManager* events = GetEventManager())
        events->CreateDynamicFilter(Handle(), filteredColumn, sourceCaption, sourceColumn, source);
    // The link must be in the list before the source is asked to publish, because handling that
    // message can come back to this window and look for it.
    links.push_back(std::move(link));
    if (source != 0)
        SendMessage(source, WM_GRID_UPDATE_DYNAMIC_FILTER, 0, 0);
    ApplyDynamicFilterOnGrid();
}

// Registers the links already in the list again and asks their sources to publish. Needs a data
// source, as the list is taken from it unchecked.
void TBaseGridForm::CompleteDynamicFilters()
{
    EventManager* events = GetEventManager();
    // By index: the messages below reach this window again and may drop its links.
    std::vector<ColumnFilter>& links = mDataSource->GetDynamicFilter().Filters;
    for (size_t i = 0; i < links.size(); ++i)
    {
        // RemoveDynamicFilter and the value query both go by this handle, so a link that has none
        // yet is claimed for this window.
        if (links[i].WindowHandle == 0)
            links[i].WindowHandle = Handle();
        if (events != nullptr)
        {
            HWND source = 0;
            // A copy, so that the strings handed to the registry stay valid even if the list
            // changes during the call.
            const ColumnFilter link = links[i];
            events->CreateDynamicFilter(Handle(), link.ColumnDefaultTitle, link.SourceWindow,
                                        link.SourceColumn, source);
            if (source != 0)
                SendMessage(source, WM_GRID_UPDATE_DYNAMIC_FILTER, 0, 0);
        }
        UpdateDataForDynamicFilter();
    }
}

void TBaseGridForm::ApplyDynamicFilterOnGrid()
{
    if (!mDataSource)
        return;
    EventManager* events = GetEventManager();
    // Without a registry a link keeps the value it holds.
    if (events != nullptr)
        for (ColumnFilter& link : mDataSource->GetDynamicFilter().Filters)
        {
            // Cleared before the query, so a link whose source has published nothing ends up with
            // no value and hides no row. A published empty text is different: it leaves one empty
            // entry in the list.
            link.ValueList.clear();
            std::string value;
            if (events->QueryDynamicFilter(link.WindowHandle, link.SourceColumn, value))
                link.ValueList.push_back(std::move(value));
        }
    ApplyFilter();
    RefreshScreen();
    ConfigIsChanged();
    // Filtering may have put another row under the cursor, so windows linked to this one get its
    // values next. The chain ends at a window where no published value changes.
    if (events != nullptr && events->HasDynamicFilterDependent(Handle()))
        UpdateDataForDynamicFilter();
}

void TBaseGridForm::PublishDynamicFilterValues(int row)
{
    EventManager* events = GetEventManager();
    if (events == nullptr || !mDataSource)
        return;
    std::vector<std::string> columns;
    events->GetDynamicFilterColumns(Handle(), columns);
    if (columns.empty())
        return;
    bool changed = false;
    // The registry names the columns that others depend on, so only those are read and published.
    for (const std::string& name : columns)
    {
        // A published name that is not a column of this data source is skipped.
        const int64_t column = mDataSource->get_ColumnIndex(name);
        if (column < 0)
            continue;
        uint64_t length = 0;
        // A negative row, as with no selection, is read as row 0 because the index is unsigned.
        // The text is taken by its length, not up to a terminator.
        const char* text = mDataSource->get_Value(static_cast<uint64_t>(column),
                                                  static_cast<uint64_t>(std::max(row, 0)), length);
        if (events->UpdateDynamicFilter(Handle(), name, std::string(text, length)))
            changed = true;
    }
    // One refresh after the whole loop, so dependent windows filter once, with all the new values
    // together.
    if (changed)
        events->RefreshDynamicFilter(Handle());
}

void TBaseGridForm::UpdateDataForDynamicFilter()
{
    if (!mDataSource)
        return;
    RefreshScreen();
    PublishDynamicFilterValues(BusinessObjectGrid->Row());
}

void TBaseGridForm::UpdateAndRefreshDynamicFilter(int row)
{
    PublishDynamicFilterValues(row);
}

// Withdraws the values this window has published and refreshes its dependents if the registry
// reports a change. A window whose filter raises a sound or popup alert keeps its values.
void TBaseGridForm::EmptyDynamicFilterValues()
{
    const FilterData& filter = mDataSource->GetFilter();
    if (filter.SoundAlertEnabled || filter.PopupAlertEnabled)
        return;
    if (EventManager* events = GetEventManager();
        events != nullptr && events->SetEmptyDynamicFilter(Handle()))
        events->RefreshDynamicFilter(Handle());
}

void TBaseGridForm::RemoveDynamicFilter()
{
    if (!mDataSource)
        return;
    std::vector<ColumnFilter>& links = mDataSource->GetDynamicFilter().Filters;
    const HWND self = Handle();
    const size_t before = links.size();
    // Only links that carry this window's handle go; one still at 0 stays in the list.
    links.erase(std::remove_if(links.begin(), links.end(),
                               [self](const ColumnFilter& link) { return link.WindowHandle == self; }),
                links.end());
    const bool removed = links.size() != before;
    // The registry is told even when no link was dropped here; the flag lets it know which case it
    // is.
    if (EventManager* events = GetEventManager())
        events->RemoveDynamicFilter(self, removed);
    if (removed)
    {
        ApplyFilter();
        ConfigIsChanged();
    }
}

void TBaseGridForm::DynamicFilterActionExecute(TAction*)
{
    if (!mDataSource)
        return;
    TDynamicFilterForm form(this,
                            mDataSource->get_TitleAtIndex(static_cast<uint64_t>(BusinessObjectGrid->Col())),
                            mDataSource.get(), mTitleManager);
    TMdiHost* host = MdiParent();
    if (host != nullptr)
        for (TForm* child : host->Children())
        {
            auto* grid = dynamic_cast<TBaseGridForm*>(child);
            // Links name their source by caption, so this window is left out, and so is another
            // one with the same caption.
            if (grid == nullptr || grid->Caption() == Caption())
                continue;
            InterfaceView* view = grid->GetDataSource();
            // Of several windows sharing a caption the first one listed supplies the columns.
            if (view == nullptr || view->get_NbAllRow() <= 1 || form.SourceMap().count(grid->Caption()) != 0)
                continue;
            std::vector<GridColumns> columns;
            const std::vector<std::string>& titles = view->GetTitleFormat().get_Titles();
            for (size_t field = 0; field < titles.size(); ++field)
            {
                const std::string user = grid->GetTitleManager()
                                             ? grid->GetTitleManager()->GetTitle(titles[field])
                                             : titles[field];
                // A field whose displayed title is empty is not offered as a source.
                if (!user.empty())
                    columns.push_back({user, titles[field], view->GetInterfaceType(field)});
            }
            form.SourceMap().emplace(grid->Caption(), std::move(columns));
        }
    if (EventManager* events = GetEventManager())
        events->GetDynamicFilter(Handle(), form.Rows());
    if (form.ShowModal() == mrOk)
    {
        // The old links go first, so that a row deleted in the dialog does not live on as a link.
        RemoveDynamicFilter();
        const std::vector<FilterEntry> rows = form.Rows();
        for (const FilterEntry& row : rows)
            CreateDynFilter(row.FilteredColumnName, row.SourceWindow, row.SourceColumnName);
        ConfigIsChanged();
        ApplyFilter();
        RefreshScreen();
    }
    // Every window reloads and completes its links again, whatever the answer.
    if (host != nullptr)
    {
        // Handles are gathered before sending, since a window reloading its data could change the
        // host's list of children during the loop.
        std::vector<HWND> children;
        for (TForm* child : host->Children())
            children.push_back(child->Handle());
        for (HWND child : children)
            SendMessage(child, WM_GRID_NEW_DATA, 0, 0);
    }
}

void TBaseGridForm::ForceGridRefreshActionExecute(TAction*)
{
    if (EventManager* events = GetEventManager())
        events->RefreshAllGrids();
}

// ---- Automation -----------------------------------------------------------------------------

void TBaseGridForm::GotoRow(const std::string& field, const std::string& value)
{
    if (!mDataSource)
        return;
    const int64_t column = mDataSource->get_ColumnIndex(field);
    if (column < 0)
        return;
    const int rows = BusinessObjectGrid->RowCount();
    for (int row = 0; row < rows; ++row)
    {
        uint64_t length = 0;
        const char* text =
            mDataSource->get_Value(static_cast<uint64_t>(column), static_cast<uint64_t>(row), length);
        // Comparing the lengths first makes this a whole match: "12" does not find "123". The
        // first matching row wins.
        if (length == value.size() && value.compare(0, value.size(), text, length) == 0)
        {
            BusinessObjectGrid->SetRow(row);
            return;
        }
    }
    Prompt::MessageBox("Selected item is not visible in grid. Remove filters and try again.", "Goto error",
                       MB_OK | MB_ICONINFORMATION, Handle());
}

void TBaseGridForm::DynamicLink(const std::string& filteredColumn, const std::string& sourceCaption,
                                const std::string& sourceColumn)
{
    // When this replaces an existing link it returns without filtering, so the steps below are
    // needed to bring the change onto the grid.
    CreateDynFilter(filteredColumn, sourceCaption, sourceColumn);
    ConfigIsChanged();
    ApplyFilter();
    RefreshScreen();
}

LRESULT TBaseGridForm::WMGetColumnsName(WPARAM, LPARAM)
{
    if (!mDataSource)
        return 0;
    // Every field in field order with the data source's own title, hidden ones too.
    std::string names;
    // Each title is followed by a separator, the last one too: titles A and B give "A;B;".
    for (const std::string& title : mDataSource->GetTitleFormat().get_Titles())
        names += title + ";";
    AutomationSocket::Reply(names);
    return 0;
}

LRESULT TBaseGridForm::WMGetCelPythonValue(WPARAM, LPARAM lParam)
{
    // The value comes from outside: 32 unsigned bits, the row in bits 0 to 21, the column above.
    const auto cell = static_cast<uint32_t>(static_cast<uint64_t>(lParam));
    if (cell == 0)
        return 0;
    // For example 0x00C00005 gives column 3 and row 5. Ten bits are left for the column, so 1023
    // is the highest that can be asked for.
    const uint32_t col = cell >> 22;
    const uint32_t row = cell & 0x3FFFFFu;
    const uint64_t columns = mDataSource ? mDataSource->get_ColumnCount() : 0;
    // Without a data source the column count is 0, so every request ends here. The row count is
    // raised to at least 0 before the cast, as a negative one would turn into a huge limit.
    if (col >= columns || row >= static_cast<uint32_t>(std::max(BusinessObjectGrid->RowCount(), 0)))
    {
        AutomationSocket::ReplyError("cell outside the grid");
        return 0;
    }
    AutomationSocket::Reply(GetCelValue(static_cast<int>(col), static_cast<int>(row)));
    return 0;
}

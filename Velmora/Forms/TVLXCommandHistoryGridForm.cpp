#include "TVLXCommandHistoryGridForm.h"

#include "BusinessItemCommands.h"
#include "CommandHistory.h"
#include "DetailsView.h"
#include "MDescFormat.h"
#include "TInterfaceView.h"
#include "VLXEventManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
void HideAndDisable(TAction* action)
{
    action->SetVisible(false);
    action->SetEnabled(false);
}

// The widest descriptions the agreement and allocation-key commands write in the canvas's font:
// firm codes and quick ids at their full length in the widest character they may hold, an
// allocation key for each class model.
std::vector<std::string> WidestDescriptions(const TCanvas& canvas)
{
    char widest = 'W';
    int widestWidth = 0;
    for (int c = 0x20; c < 0xFE; ++c)
    {
        const int width = canvas.TextWidth(std::string(TypeQuickId::GetMaxSize(), static_cast<char>(c)));
        if (width > widestWidth)
        {
            widest = static_cast<char>(c);
            widestWidth = width;
        }
    }
    const TypeFirmIdentification firm(std::string(TypeFirmIdentification::GetMaxSize(), widest).c_str());
    SAgreement agreement;
    agreement.FirmSymbol = firm;
    agreement.SourceFirmSymbol = firm;
    std::vector<std::string> texts{BusinessItemCommands::Description(agreement)};
    for (unsigned char code = 0; code < TypeClassModel::Count; ++code)
    {
        SAllocationKey key;
        key.FirmSymbol = firm;
        key.QuickId = TypeQuickId(std::string(TypeQuickId::GetMaxSize(), widest).c_str());
        key.ClassModelCode = TypeClassModel(code);
        texts.push_back(BusinessItemCommands::Description(key));
    }
    return texts;
}
} // namespace

TVLXCommandHistoryGridForm::TVLXCommandHistoryGridForm(QWidget* owner, InterfaceView* dataSource,
                                                       VLXEventManager& session, TitleManager* titleManager,
                                                       ClearingTypeManager& clearingTypes,
                                                       BaseGridConfig* config, ChildType kind)
    : TVLXGridForm(owner, dataSource, session, titleManager, clearingTypes, config, kind,
                   "TVLXCommandHistoryGridForm")
{
    setObjectName("VLXCommandHistoryGridForm");
    if (TAction* editRow = ActionList->Find("EditRowAction"))
        editRow->SetCaption("&View Details...");
    CopyAction->OnUpdate = [this](TAction* a) { CopyActionUpdate(a); };
    NewRowAction->OnUpdate = [this](TAction* a) { NewRowActionUpdate(a); };
    DeleteAction->OnUpdate = [this](TAction* a) { DeleteActionUpdate(a); };
    for (TAction* action : {NewRowAction, CopyAction, DeleteAction})
        HideAndDisable(action);
    SetMessageHandler(WM_GRID_NEW_DATA, [this](WPARAM w, LPARAM l) { return WMNewData(w, l); });
    if (GetDataSource())
        mLoadedRows = GetDataSource()->get_NbAllRow();
    // Columns without a saved width take this window's opening widths.
    SetBusinessObjectColumnOptions();
}

int TVLXCommandHistoryGridForm::OpeningColumnWidth(uint64_t field)
{
    int width = TBaseGridForm::OpeningColumnWidth(field);
    InterfaceView* view = GetDataSource();
    if (view == nullptr)
        return width;
    // The descriptions at their widest; a server's text of the usual length.
    const std::vector<std::string>& titles = view->GetTitleFormat().get_Titles();
    std::vector<std::string> texts;
    if (field < titles.size() && titles[field] == "Description")
        texts = WidestDescriptions(BusinessObjectGrid->Canvas());
    else if (field < titles.size() && titles[field] == "ErrorMessage")
        texts = {"Refused by the server: unknown firm"};
    for (const std::string& text : texts)
        width = std::max(width, CellFitWidth(text));
    if (view->GetInterfaceType(field) == EditInterfaceChoice)
        for (const std::string& name : view->GetValueList(field))
            width = std::max(width, CellFitWidth(name));
    return width;
}

void TVLXCommandHistoryGridForm::CopyActionUpdate(TAction* action)
{
    HideAndDisable(action);
}
void TVLXCommandHistoryGridForm::NewRowActionUpdate(TAction* action)
{
    HideAndDisable(action);
}
void TVLXCommandHistoryGridForm::DeleteActionUpdate(TAction* action)
{
    HideAndDisable(action);
}

LRESULT TVLXCommandHistoryGridForm::WMNewData(WPARAM wParam, LPARAM lParam)
{
    // The session signals this window on every feed; a full load or a cleared source shows in
    // the row count, changed lines in the session's list.
    InterfaceView* view = GetDataSource();
    if (wParam == 0 && view != nullptr && view->get_NbAllRow() == mLoadedRows &&
        mSession.GetCommandHistoryToUpdate().empty())
        return 0;
    // A user who watches the newest line keeps seeing the newest line.
    const int rowsBefore = BusinessObjectGrid->RowCount();
    const bool lastInView =
        BusinessObjectGrid->TopRow() + BusinessObjectGrid->VisibleRowCount() >= rowsBefore;
    const LRESULT result = TBaseGridForm::WMNewData(wParam, lParam);
    if (view != nullptr)
        mLoadedRows = view->get_NbAllRow();
    const int rows = BusinessObjectGrid->RowCount();
    if (lastInView && rows > rowsBefore)
        BusinessObjectGrid->SetTopRow(std::max(1, rows - BusinessObjectGrid->VisibleRowCount()));
    return result;
}

void TVLXCommandHistoryGridForm::UpdateClientData()
{
    auto* lines = dynamic_cast<TInterfaceViewBase<CommandHistory>*>(GetDataSource());
    if (lines == nullptr)
        return;
    // The lines live in the session's history as long as the data source shows them.
    for (const CommandHistory* line : mSession.GetCommandHistoryToUpdate())
        lines->AddData(*line);
}

std::string TVLXCommandHistoryGridForm::GetDetailsText(int row)
{
    auto* lines = dynamic_cast<TInterfaceViewBase<CommandHistory>*>(GetDataSource());
    const CommandHistory* line = lines && row >= 0 ? lines->GetRecord(static_cast<uint64_t>(row)) : nullptr;
    if (line == nullptr)
        return std::string();
    CommandHistory copy = *line;
    std::string text;
    MDescFormat format("\n", 50, false);
    format.set_Stream(text);
    format.Initialise("", true);
    copy.ObjectIterator(format);
    return text;
}

bool TVLXCommandHistoryGridForm::EditBusinessObjectRecord(int row)
{
    ShowRecordDetails(GetDetailsText(row), "Record Details");
    return false;
}

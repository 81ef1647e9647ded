#include "TVLXCommandHistoryGridForm.h"

#include "CommandHistory.h"
#include "DetailsView.h"
#include "MDescFormat.h"
#include "TInterfaceView.h"
#include "VLXEventManager.h"

namespace
{
void HideAndDisable(TAction* action)
{
    action->SetVisible(false);
    action->SetEnabled(false);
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
    const LRESULT result = TBaseGridForm::WMNewData(wParam, lParam);
    if (view != nullptr)
        mLoadedRows = view->get_NbAllRow();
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

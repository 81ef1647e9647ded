/*
 * Ties a grid window to the session's feed and gives it the generic New, Copy and Delete actions.
 * Construction creates the actions, registers the window with the session and then binds the data
 * source; from then on UpdateClientData moves pending rows of the window's kind into that source,
 * until CanCloseChildForm takes the window off the session's client list. The actions turn the
 * grid's current row into a record index and call virtual methods, whose versions here refuse the
 * work with a message. A derived window supplies the real editing and its own rules for when an
 * action is allowed.
 */
#include "TVLXGridForm.h"

#include "MGlobalTime.h"
#include "MStringUtil.h"
#include "Prompt.h"
#include "VLXEventManager.h"
#include "VLXInterfaceViews.h"

// While this constructor runs, virtual calls made from Init reach the versions of this class or
// its base, not those of a derived window. What a derived window needs at opening it must do in
// its own constructor, as the command history window does with its column widths.
TVLXGridForm::TVLXGridForm(QWidget* owner, InterfaceView* dataSource, VLXEventManager& session,
                           TitleManager* titleManager, ClearingTypeManager& clearingTypes,
                           BaseGridConfig* config, ChildType kind, const std::string& className)
    : TBaseGridForm(owner, dataSource, titleManager, config, nullptr, className), mSession(session),
      mClearingTypes(clearingTypes), mKind(kind)
{
    NewRowAction = new TAction(ActionList, "NewRowAction");
    NewRowAction->SetCaption("&New...");
    NewRowAction->SetHint("Open the form to provide data for a new record");
    NewRowAction->SetShortCut(45);
    NewRowAction->OnExecute = [this](TAction* a) { NewRowActionExecute(a); };
    // A window that wants another rule assigns its own OnUpdate after this constructor has run,
    // which replaces the handler set here.
    NewRowAction->OnUpdate = [this](TAction* a) { NewRowActionUpdate(a); };
    CopyAction = new TAction(ActionList, "CopyAction");
    CopyAction->SetCaption("&Copy...");
    CopyAction->SetHint("Create a new record as a copy of currently selected");
    CopyAction->SetShortCut(16451);
    CopyAction->OnExecute = [this](TAction* a) { CopyActionExecute(a); };
    CopyAction->OnUpdate = [this](TAction* a) { CopyActionUpdate(a); };
    DeleteAction = new TAction(ActionList, "DeleteAction");
    DeleteAction->SetCaption("&Delete...");
    DeleteAction->SetHint("Delete currently selected record");
    DeleteAction->SetShortCut(16430);
    DeleteAction->OnExecute = [this](TAction* a) { DeleteActionExecute(a); };
    DeleteAction->OnUpdate = [this](TAction* a) { DeleteActionUpdate(a); };
    PopupMenu->Add(NewRowAction, "NewActionMenuItem");
    PopupMenu->Add(CopyAction, "CopyMenuItem");
    PopupMenu->Add(DeleteAction, "DeleteMenuItem");
    Init();
}

void TVLXGridForm::Init()
{
    // Registered first: binding the data source needs the window's feed entry.
    mSession.RegisterClient(Handle());
    mSession.RegisterClientData(Handle(), GetDataSource(), mKind);
    SetUserName(TrimRightBlanks(mSession.GetUserId()));
    InitInterface();
}

// The question has an effect: the window leaves the session's clients as soon as it is asked. Call
// it only when the window is really about to close.
bool TVLXGridForm::CanCloseChildForm()
{
    mSession.RemoveClient(Handle());
    return true;
}

void TVLXGridForm::SaveChildId(BaseIniFile* ini)
{
    // The kind is written as its number, so changing the numbers in ChildType would make saved
    // configurations name another kind of window.
    if (ini != nullptr)
        ini->SetKeyValue("DataWindow", GetChildSection(), std::to_string(static_cast<int>(mKind)));
}

void TVLXGridForm::SaveApplicationName(BaseIniFile* ini)
{
    if (ini != nullptr)
        ini->SetKeyValue("Application", "Name", "Velmora.exe");
}

void TVLXGridForm::SetCustomGridColors(int col, int)
{
    ApplyColumnColors(col, BusinessObjectGrid->Color, BusinessObjectGrid->Canvas().Font.Color);
}

void TVLXGridForm::SetFixedColumnWidth()
{
    // Multiplying before dividing keeps the half: a default width of 65 gives 195 / 2 = 97, while
    // 3 / 2 taken first would be 1 and leave 65.
    BusinessObjectGrid->SetColWidth(0, BusinessObjectGrid->DefaultColWidth() * 3 / 2);
}

std::string TVLXGridForm::GetRecordStatusText(int index)
{
    if (!GetDataSource() || index < 0)
        return std::string();
    const RecordEditState state = GetDataSource()->GetRecordEditState(static_cast<uint64_t>(index), false);
    // The dash in front lets the text be appended to another one; a fetched record in its plain
    // state adds nothing.
    return state == RecordFetched ? std::string()
                                  : std::string(" - ") + InterfaceView::get_RecordEditState(state);
}

void TVLXGridForm::UpdateClientData()
{
    if (GetDataSource())
        PullPendingRows(mSession, *GetDataSource(), mKind);
}

// The row is the record to copy from, or -1 for an empty new record. This version only reports
// that the kind of window doesn't support it and returns false.
bool TVLXGridForm::NewBusinessObject(int)
{
    Prompt::MessageBox("You are about to execute not supported action for current business item",
                       "Unknown Business Item Behavior", MB_OK | MB_ICONERROR, Handle());
    return false;
}

bool TVLXGridForm::DeleteBusinessObjectRecord(int)
{
    Prompt::MessageBox("You are about to execute not supported action for current business item",
                       "Unknown Business Item Behavior", MB_OK | MB_ICONERROR, Handle());
    return false;
}

// No rule for single records at this level: the three Can methods say yes, and the action updates
// add the session's conditions. A derived window overrides them to restrict its records.
bool TVLXGridForm::CanDelete(int)
{
    return true;
}
bool TVLXGridForm::CanCopyRecord(int)
{
    return true;
}
bool TVLXGridForm::CanCreate()
{
    return true;
}

void TVLXGridForm::LogCommandHistoryLine(EditBOMode mode, EnumBusinessItemType item, int32_t sequence,
                                         const std::string& description)
{
    CommandHistory row;
    row.SequenceNumber = sequence;
    MGlobalTime::msSet = false; // the clock is read anew for the line
    row.ExecutionTime.SetNow();
    row.CommandAction = TypeActionType(VLXEventManager::GetActionType(mode));
    row.BusinessItem = TypeBusinessItemType(item);
    // A trade allocation starts its line as waiting, and any other item as sent.
    row.CommandStatus =
        TypeActionStatusType(item == BusinessItemTradeAllocation ? ActionStatusWaiting : ActionStatusSent);
    row.Description = description.c_str();
    mSession.SetVLXCommandHistory(row);
}

bool TVLXGridForm::SessionAllowsChanges() const
{
    return mSession.IsConnected() && mSession.AreLiveData() && mSession.CanModify();
}

void TVLXGridForm::NewRowActionExecute(TAction*)
{
    // -1 says that there is no record to copy from.
    NewBusinessObject(-1);
}

void TVLXGridForm::CopyActionExecute(TAction*)
{
    // Grid row 0 holds the titles, so records start one row lower: grid row 3 is record 2.
    NewBusinessObject(BusinessObjectGrid->Row() - 1);
}

void TVLXGridForm::DeleteActionExecute(TAction*)
{
    DeleteBusinessObjectRecord(BusinessObjectGrid->Row() - 1);
}

void TVLXGridForm::NewRowActionUpdate(TAction* action)
{
    // Only a data source is asked for, not a current row, because a new record isn't made from an
    // existing one.
    action->SetEnabled(GetDataSource() != nullptr && SessionAllowsChanges() && CanCreate());
}

void TVLXGridForm::CopyActionUpdate(TAction* action)
{
    // The row test comes before CanCopyRecord, so on the title row the chain stops and
    // CanCopyRecord never gets 0 - 1 = -1.
    action->SetEnabled(IsValidData() && BusinessObjectGrid->Row() > 0 && SessionAllowsChanges() &&
                       CanCopyRecord(BusinessObjectGrid->Row() - 1));
}

void TVLXGridForm::DeleteActionUpdate(TAction* action)
{
    action->SetEnabled(IsValidData() && SessionAllowsChanges() && CanDelete(BusinessObjectGrid->Row() - 1));
}

/*
 * Lets the user create, copy, modify and delete allocation keys from a grid. Each operation works
 * on a copy of the grid's record; new and changed keys pass through the modal dialog, deletions
 * through a confirmation box, and what is accepted goes out through SendCommand. The grid's own
 * records are not altered here.
 */
#include "TAlocationKeyGridForm.h"

#include "Prompt.h"
#include "TAllocationKeyForm.h"
#include "TInterfaceView.h"
#include "VLXEventManager.h"

#include <memory>

using namespace BusinessItemCommands;

TAlocationKeyGridForm::TAlocationKeyGridForm(QWidget* owner, InterfaceView* dataSource,
                                             VLXEventManager& session, TitleManager* titleManager,
                                             ClearingTypeManager& clearingTypes, BaseGridConfig* config,
                                             ChildType kind)
    : TVLXGridForm(owner, dataSource, session, titleManager, clearingTypes, config, kind,
                   "TAlocationKeyGridForm")
{
}

// Takes a row counted from 0. On failure, with a data source of another record type, a negative
// row or no record, key is left untouched.
bool TAlocationKeyGridForm::CopyRow(int row, SAllocationKey& key) const
{
    const auto* view = dynamic_cast<const TInterfaceViewBase<SAllocationKey>*>(
        const_cast<TAlocationKeyGridForm*>(this)->GetDataSource());
    if (view == nullptr || row < 0)
        return false;
    const SAllocationKey* record = view->GetRecord(static_cast<uint64_t>(row));
    if (record == nullptr)
        return false;
    key = *record;
    return true;
}

// The grid's Row() is one ahead of the record index, hence the - 1. For access '3' no row is read,
// so this works without a selection; otherwise an unreadable row yields default ItemRights.
ItemRights TAlocationKeyGridForm::SelectedRowRights() const
{
    const char access = mSession.GetUserAccess();
    SAllocationKey row;
    // Only a read-write user's rights depend on the row: keys of the own firm only.
    if (access != '3' && !CopyRow(BusinessObjectGrid->Row() - 1, row))
        return ItemRights();
    const bool own = access != '3' && IsOwnFirm(mSession, row.FirmBaseKey);
    return GetRights(BusinessItem::AllocationKey, access, mSession.AreLiveData(), own, row.ExchangeRecord);
}

bool TAlocationKeyGridForm::CanDeleteAllocationKey()
{
    return SelectedRowRights().Delete;
}

bool TAlocationKeyGridForm::CanModifyAllocationKey()
{
    return SelectedRowRights().Modify;
}

// The argument is ignored: the answer is for the grid's current row.
bool TAlocationKeyGridForm::CanEditBusinessObjectRecord(int)
{
    return CanModifyAllocationKey();
}

bool TAlocationKeyGridForm::CanDelete(int)
{
    return CanDeleteAllocationKey();
}

// The dialog has no parent, so the unique_ptr alone owns it. GetData refers into the dialog, so
// the key is copied out before it is destroyed; unless the result is mrOk, key stays as it was.
bool TAlocationKeyGridForm::RunDialog(SAllocationKey& key, EditBOMode mode)
{
    auto dialog = std::make_unique<TAllocationKeyForm>(nullptr, mSession);
    dialog->SetData(&key, mode);
    if (dialog->ShowModal() != mrOk)
        return false;
    key = dialog->GetData();
    return true;
}

bool TAlocationKeyGridForm::EditBusinessObjectRecord(int index)
{
    // Drawn before the dialog: a cancelled dialog uses its number up.
    const int32_t sequence = mSession.GetNextClientSequenceNumber();
    SAllocationKey key;
    if (!CopyRow(index, key) || !RunDialog(key, EditBOModify))
        return false;
    return SendCommand(key, sequence, EditBOModify);
}

// Row -1 asks for a blank key; any other value is the record to copy.
bool TAlocationKeyGridForm::NewBusinessObject(int row)
{
    const EditBOMode mode = row != -1 ? EditBOCopy : EditBOCreate;
    const int32_t sequence = mSession.GetNextClientSequenceNumber();
    SAllocationKey key = NewAllocationKey(mSession);
    if (mode == EditBOCopy)
    {
        SAllocationKey source;
        if (!CopyRow(row, source))
            return false;
        key = CopyOf(mSession, source);
    }
    if (!RunDialog(key, mode))
        return false;
    return SendCommand(key, sequence, mode);
}

// Returns true even if the row cannot be read or the user declines. The sequence number is drawn
// only after Yes, so declining uses none up.
bool TAlocationKeyGridForm::DeleteBusinessObjectRecord(int row)
{
    SAllocationKey key;
    if (!CopyRow(row, key))
        return true;
    const std::string text =
        std::string("You are about to delete currently selected record") + "\nAllocation key on: Firm(" +
        key.FirmSymbol.c_str() + ") - QuickId(" + key.QuickId.c_str() + ") - Class Model(" +
        ClassModelText(key.ClassModelCode.Get()) + ")\n\nAre you sure you want to continue ?";
    if (Prompt::MessageBox(text, "Allocation Key Deletion", MB_YESNO | MB_ICONQUESTION, Handle()) == IDYES)
        SendCommand(key, mSession.GetNextClientSequenceNumber(), EditBODelete);
    return true;
}

// True means that the command was passed to Send, not that it was accepted.
bool TAlocationKeyGridForm::SendCommand(SAllocationKey key, int32_t sequence, EditBOMode mode)
{
    Send(mSession, Handle(), key, mode, sequence);
    return true;
}

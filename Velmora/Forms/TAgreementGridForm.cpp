/*
 * Lists agreements in a grid and turns the user's edit, copy, create and delete requests into
 * commands. The first three pass a copy of the row or a new record through TAgreementForm, and
 * deletion asks a plain question instead. What is confirmed goes to SendCommand; the grid's own
 * records are not changed here. Which requests are allowed comes from SelectedRowRights.
 */
#include "TAgreementGridForm.h"

#include "Prompt.h"
#include "TAgreementForm.h"
#include "TInterfaceView.h"
#include "VLXEventManager.h"

#include <memory>

using namespace BusinessItemCommands;

TAgreementGridForm::TAgreementGridForm(QWidget* owner, InterfaceView* dataSource, VLXEventManager& session,
                                       TitleManager* titleManager, ClearingTypeManager& clearingTypes,
                                       BaseGridConfig* config, ChildType kind)
    : TVLXGridForm(owner, dataSource, session, titleManager, clearingTypes, config, kind,
                   "TAgreementGridForm")
{
}

// Row is the zero-based record index, without the title row. It returns false for a data source of
// another record type and for a missing record. The negative test comes before the cast, because
// -1 would turn into a huge unsigned index.
bool TAgreementGridForm::CopyRow(int row, SAgreement& agreement) const
{
    const auto* view = dynamic_cast<const TInterfaceViewBase<SAgreement>*>(
        const_cast<TAgreementGridForm*>(this)->GetDataSource());
    if (view == nullptr || row < 0)
        return false;
    const SAgreement* record = view->GetRecord(static_cast<uint64_t>(row));
    if (record == nullptr)
        return false;
    agreement = *record;
    return true;
}

ItemRights TAgreementGridForm::SelectedRowRights() const
{
    const char access = mSession.GetUserAccess();
    // Grid row 0 holds the titles, so grid row 1 is record 0. With no record under the cursor, the
    // default rights are returned.
    SAgreement row;
    // Only a read-write user's rights depend on the row.
    if (access != '3' && !CopyRow(BusinessObjectGrid->Row() - 1, row))
        return ItemRights();
    const bool own = access != '3' && IsOwnFirm(mSession, row.FirmBaseKey);
    return GetRights(BusinessItem::Agreement, access, mSession.AreLiveData(), own, row.ExchangeRecord);
}

bool TAgreementGridForm::CanDeleteAgreement()
{
    return SelectedRowRights().Delete;
}

bool TAgreementGridForm::CanModifyAgreement()
{
    return SelectedRowRights().Modify;
}

// The index is ignored: the rights are those of the selected row.
bool TAgreementGridForm::CanEditBusinessObjectRecord(int)
{
    return CanModifyAgreement();
}

bool TAgreementGridForm::CanDelete(int)
{
    return CanDeleteAgreement();
}

// Copying needs the right to modify the selected row, although creating from nothing is open to
// all.
bool TAgreementGridForm::CanCopyRecord(int)
{
    return CanModifyAgreement();
}

bool TAgreementGridForm::CanCreate()
{
    return true;
}

// The agreement is overwritten only after OK, so callers can drop it on false.
bool TAgreementGridForm::RunDialog(SAgreement& agreement, EditBOMode mode)
{
    auto dialog = std::make_unique<TAgreementForm>(nullptr, mSession);
    dialog->SetData(agreement, mode);
    if (dialog->ShowModal() != mrOk)
        return false;
    agreement = dialog->GetData();
    return true;
}

bool TAgreementGridForm::EditBusinessObjectRecord(int index)
{
    // Drawn before the dialog: a cancelled dialog uses its number up.
    const int32_t sequence = mSession.GetNextClientSequenceNumber();
    SAgreement agreement;
    if (!CopyRow(index, agreement) || !RunDialog(agreement, EditBOModify))
        return false;
    return SendCommand(agreement, sequence, EditBOModify);
}

bool TAgreementGridForm::NewBusinessObject(int row)
{
    // Row -1 asks for an empty new agreement; another value names the record to copy.
    const EditBOMode mode = row != -1 ? EditBOCopy : EditBOCreate;
    const int32_t sequence = mSession.GetNextClientSequenceNumber();
    SAgreement agreement = NewAgreement(mSession);
    if (mode == EditBOCopy)
    {
        SAgreement source;
        if (!CopyRow(row, source))
            return false;
        agreement = CopyOf(mSession, source);
    }
    if (!RunDialog(agreement, mode))
        return false;
    return SendCommand(agreement, sequence, mode);
}

// Returns true even when the row is gone or the user declines. The sequence number is drawn only
// after Yes, so a declined deletion uses none up.
bool TAgreementGridForm::DeleteBusinessObjectRecord(int row)
{
    SAgreement agreement;
    if (!CopyRow(row, agreement))
        return true;
    const std::string text = std::string("You are about to delete currently selected record") +
                             "\nAgreement between: " + agreement.SourceFirmSymbol.c_str() + " and " +
                             agreement.FirmSymbol.c_str() + "\n\nAre you sure you want to continue ?";
    if (Prompt::MessageBox(text, "Agreement Deletion", MB_YESNO | MB_ICONQUESTION, Handle()) == IDYES)
        SendCommand(agreement, mSession.GetNextClientSequenceNumber(), EditBODelete);
    return true;
}

// True means that the command was handed to Send, not that it was accepted.
bool TAgreementGridForm::SendCommand(SAgreement agreement, int32_t sequence, EditBOMode mode)
{
    Send(mSession, Handle(), agreement, mode, sequence);
    return true;
}

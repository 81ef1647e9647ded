#pragma once

#include "BusinessItemCommands.h"
#include "TVLXGridForm.h"

// The data window of the firm's allocation keys (window kind 2): an entitled user creates,
// copies, modifies and deletes keys, each a command to the server; the changed rows come back
// through the session's feed.
class TAlocationKeyGridForm : public TVLXGridForm
{
    Q_OBJECT
public:
    TAlocationKeyGridForm(QWidget* owner, InterfaceView* dataSource, VLXEventManager& session,
                          TitleManager* titleManager, ClearingTypeManager& clearingTypes,
                          BaseGridConfig* config, ChildType kind);

    bool EditBusinessObjectRecord(int index) override;
    bool CanEditBusinessObjectRecord(int index) override;
    bool NewBusinessObject(int row) override;
    bool DeleteBusinessObjectRecord(int row) override;
    bool CanDelete(int row) override;

    bool CanDeleteAllocationKey();
    bool CanModifyAllocationKey();
    // Logs the history line and sends the command of the mode under the sequence number.
    bool SendCommand(SAllocationKey key, int32_t sequence, EditBOMode mode);

private:
    // A copy of the record of a displayed row; false outside the rows.
    bool CopyRow(int row, SAllocationKey& key) const;
    BusinessItemCommands::ItemRights SelectedRowRights() const;
    // Shows the dialog with the record; true with the edited record on OK.
    bool RunDialog(SAllocationKey& key, EditBOMode mode);
};

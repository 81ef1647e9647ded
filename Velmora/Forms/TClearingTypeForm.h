#pragma once

#include "Actions.h"
#include "ClearingTypeManager.h"
#include "Dialogs.h"
#include "Form.h"
#include "StdCtrls.h"

// The dialog in which the user gives each clearing type a row colour of its own. It edits a
// copy and hands it back only on OK.
class TClearingTypeForm : public TForm
{
    Q_OBJECT
public:
    TClearingTypeForm(QWidget* owner, ClearingTypeManager& manager);

    void FormShow();
    void ClearingTypeListBoxDrawItem(int index, const QRect& rect, bool selected);
    void EditActionExecute(TAction*);
    void EditActionUpdate(TAction* action);
    void SetDefaultActionExecute(TAction*);
    void SetDefaultActionUpdate(TAction* action);
    void ResetAllButtonClick();
    void OKActionExecute(TAction*);
    void OKActionUpdate(TAction* action);

    const ClearingTypeManager& GetWorkingColours() const { return mWorkingColours; }

    TLabel* ClearingTypeLabel;
    TListBox* ClearingTypeListBox;
    TButton* EditButton;
    TButton* SetDefaultButton;
    TButton* ResetAllButton;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* OKAction;
    TAction* EditAction;
    TAction* SetDefaultAction;

private:
    EnumClearingType SelectedType() const;

    ClearingTypeManager mWorkingColours;
    ClearingTypeManager& mClearingTypeManager;
    bool mChanged = false;
};

#pragma once

#include "Actions.h"
#include "Form.h"
#include "MInterface.h"
#include "StdCtrls.h"

#include <string>

// Gives each member of a set one of three states: ticked (set), unticked (clear) or grey (left
// as it is). Every member starts grey; the caller reads the states from mFlagsCheckListBox after
// OK.
class TCheckListTriStateForm : public TForm
{
    Q_OBJECT
public:
    TCheckListTriStateForm(QWidget* owner, const std::string& title, StringVector& members);

    void FormChange() { mChanged = true; }
    void FormShow();
    void FormCloseQuery(bool& canClose);
    void mAllButtonClick();
    void mClearButtonClick();
    void mDefaultsButtonClick();
    void OKActionUpdate(TAction*);

    TLabel* AllDisplayedLabel;
    TLabel* ColumnTitleLabel;
    TBevel* Bevel;
    TLabel* mFlagsLabel;
    TCheckListBox* mFlagsCheckListBox;
    TButton* mAllButton;
    TButton* mDefaultsButton;
    TButton* mClearButton;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* OKAction;

private:
    void SetAll(TCheckBoxState state);

    StringVector& mMembers;
    bool mChanged = false;
    bool mMayClose = true;
};

#pragma once

#include "Actions.h"
#include "Form.h"
#include "StdCtrls.h"

#include <map>
#include <string>

// Column title to visible flag, ordered by title.
using TitleVisibilityMap = std::map<std::string, bool>;

// The dialog "Column Hiding Selection": a check mark hides a column. On OK the map holds the
// chosen visibility of every listed title; Cancel empties it.
class TColumnsToHideForm : public TForm
{
    Q_OBJECT
public:
    TColumnsToHideForm(QWidget* owner, TitleVisibilityMap& titles);

    void FormShow();
    void ColumnsCheckListBoxClickCheck(int index);
    void HideAllActionExecute(TAction*);
    void ResetAllActionExecute(TAction*);
    void OKActionExecute(TAction*);
    void CancelButtonClick();
    // Every item checked (true for an empty list); some item checked.
    bool AreAllColumnsHidden() const;
    bool IsAnyColumnHidden() const;

    TLabel* StaticText;
    TCheckListBox* ColumnsCheckListBox;
    TButton* HideAllButton;
    TButton* ResetAllButton;
    TBevel* Bevel1;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* OKAction;
    TAction* HideAllAction;
    TAction* ResetAllAction;

private:
    // The designed places, anchored to the edges they keep when the dialog grows.
    void LayoutControls();
    bool CanOK() const { return mModified && !AreAllColumnsHidden(); }
    bool CanHideAll() const { return !AreAllColumnsHidden(); }
    bool CanResetAll() const { return IsAnyColumnHidden(); }
    void SetAll(bool checked);

    TitleVisibilityMap& mTitles;
    bool mModified = false;
};

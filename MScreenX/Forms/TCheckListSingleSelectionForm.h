#pragma once

#include "Actions.h"
#include "Form.h"
#include "MInterface.h"
#include "StdCtrls.h"

#include <string>
#include <vector>

// Ticks any number of entries of a list. The caller's selection is ticked at showing and
// rewritten by OK with the ticked entries in list order; in view-only mode nothing can be ticked
// and OK is enabled at once.
class TCheckListSingleSelectionForm : public TForm
{
    Q_OBJECT
public:
    TCheckListSingleSelectionForm(QWidget* owner, StringVector& entries, std::vector<std::string>& selection,
                                  const std::string& title, bool viewOnly);

    bool IsIncluded(const std::string& text) const;

    void FormShow();
    void SourceCheckListBoxClickCheck(int index);
    void CheckAllActionExecute(TAction*);
    void CheckAllActionUpdate(TAction*);
    void ResetActionExecute(TAction*);
    void ResetActionUpdate(TAction*);
    void OKActionExecute(TAction*);
    void OKActionUpdate(TAction*);

    TLabel* SourceListLabel;
    TBevel* Bevel;
    TCheckListBox* SourceCheckListBox;
    TButton* CheckAllButton;
    TButton* ResetButton;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* CheckAllAction;
    TAction* ResetAction;
    TAction* OKAction;

private:
    void SetAll(bool checked);

    StringVector& mEntries;
    std::vector<std::string>& mSelection;
    std::string mTitle;
    bool mViewOnly;
    bool mChanged = false;
    int32_t mCheckedCount = 0;
};

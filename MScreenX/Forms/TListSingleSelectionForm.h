#pragma once

#include "Actions.h"
#include "Form.h"
#include "StdCtrls.h"

#include <string>
#include <vector>

// Picks one entry of a list of texts; OK waits for a click on an entry, Cancel empties the
// selection.
class TListSingleSelectionForm : public TForm
{
    Q_OBJECT
public:
    TListSingleSelectionForm(QWidget* owner, std::vector<std::string>& entries, const std::string& initial);

    std::string GetSelection() const { return mSelection; }

    void FormShow();
    void SourceListBoxClick();
    void OKActionUpdate(TAction*);
    void CancelButtonClick();

    TLabel* SourceListLabel;
    TBevel* Bevel;
    TListBox* SourceListBox;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* OKAction;

private:
    std::vector<std::string>& mEntries;
    std::string mSelection;
    std::string mInitial;
    bool mChanged = false;
};

#pragma once

#include "Actions.h"
#include "Form.h"
#include "StdCtrls.h"

#include <string>
#include <vector>

// Picks one entry of a list of texts: OK closes with the chosen entry, Cancel with none.
class TListSingleSelectionForm : public TForm
{
public:
    TListSingleSelectionForm(QWidget* owner, const std::vector<std::string>& entries,
                             const std::string& initial);

    std::string GetSelection() const { return mSelection; }

    TLabel* SourceListLabel;
    TBevel* Bevel;
    TListBox* SourceListBox;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* OKAction;

private:
    void FormShow();

    const std::vector<std::string>& mEntries;
    std::string mSelection;
    std::string mInitial;
    bool mChanged = false;
};

/*
 * Lets the user pick one text from a sorted list. FormShow fills the list and marks the initial
 * entry, a click stores the chosen text in mSelection, and the caller reads it with GetSelection
 * after the form has closed. mChanged links the click to the OK action, which stays disabled until
 * the user has clicked an entry.
 */
#include "TListSingleSelectionForm.h"

#include "ActionButton.h"
#include "EntryValidation.h"

// The entries are kept by reference and read at each show, so the caller's vector must outlive the
// form.
TListSingleSelectionForm::TListSingleSelectionForm(QWidget* owner, std::vector<std::string>& entries,
                                                   const std::string& initial)
    : TForm(owner, "TListSingleSelectionForm"), mEntries(entries), mInitial(initial)
{
    setObjectName("ListSingleSelectionForm");
    SetCaption("List Single Selection Form");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(393, 232);

    ActionList = new TActionList(this, "ActionList");
    OKAction = new TAction(ActionList, "OKAction");
    OKAction->SetCaption("O&K");
    OKAction->OnUpdate = [this](TAction* a) { OKActionUpdate(a); };

    SourceListLabel = new TLabel(this, "SourceListLabel", "&Source List");
    SourceListLabel->setGeometry(8, 8, 200, 16);
    Bevel = new TBevel(this, "Bevel");
    Bevel->setGeometry(8, 26, 377, 162);
    SourceListBox = new TListBox(this, "SourceListBox");
    SourceListBox->SetSorted(true);
    SourceListBox->setUniformItemSizes(true);
    SourceListBox->setGeometry(16, 34, 361, 146);
    SourceListLabel->SetFocusControl(SourceListBox);
    SourceListBox->OnClick = [this] { SourceListBoxClick(); };

    OKButton = ActionButton(this, "OKButton", OKAction);
    OKButton->setGeometry(230, 198, 75, 25);
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(310, 198, 75, 25);
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    OnShow = [this] { FormShow(); };
}

void TListSingleSelectionForm::FormShow()
{
    SourceListBox->clear();
    for (const std::string& entry : mEntries)
        SourceListBox->AddItem(entry);
    if (!mInitial.empty())
        SelectListBoxItem(SourceListBox, mInitial);
    // Reset after the filling and preselecting, so that nothing these set off counts as the user's
    // choice. OK therefore starts disabled even with an initial entry marked.
    mChanged = false;
    ActionList->UpdateActions();
}

void TListSingleSelectionForm::SourceListBoxClick()
{
    const int index = SourceListBox->ItemIndex();
    // The text is taken from the list box, since its sorted rows need not match the positions in
    // mEntries.
    mSelection = index >= 0 ? SourceListBox->Item(index) : std::string();
    mChanged = true;
    ActionList->UpdateActions();
}

void TListSingleSelectionForm::OKActionUpdate(TAction* action)
{
    action->SetEnabled(mChanged && SourceListBox->ItemIndex() >= 0);
}

void TListSingleSelectionForm::CancelButtonClick()
{
    // An earlier click has already stored its text, so it is emptied here and GetSelection gives
    // an empty string.
    mSelection.clear();
}

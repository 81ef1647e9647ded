#include "TListSingleSelectionForm.h"

#include "EntryValidation.h"

TListSingleSelectionForm::TListSingleSelectionForm(QWidget* owner, const std::vector<std::string>& entries,
                                                   const std::string& initial)
    : TForm(owner, "TListSingleSelectionForm"), mEntries(entries), mInitial(initial)
{
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(393, 232);
    SetCaption("List Single Selection Form");
    SourceListLabel = new TLabel(this, "SourceListLabel", "&Source List");
    SourceListLabel->move(16, 8);
    Bevel = new TBevel(this, "Bevel");
    Bevel->setGeometry(8, 24, 377, 161);
    SourceListBox = new TListBox(this, "SourceListBox");
    SourceListBox->setGeometry(16, 32, 361, 145);
    SourceListBox->SetSorted(true);
    SourceListLabel->SetFocusControl(SourceListBox);
    ActionList = new TActionList(this);
    OKAction = new TAction(ActionList, "OKAction");
    OKAction->SetCaption("O&K");
    OKAction->OnUpdate = [this](TAction* action)
    { action->SetEnabled(mChanged && SourceListBox->ItemIndex() >= 0); };
    OKButton = new TButton(this, "OKButton", "O&K");
    OKButton->setGeometry(224, 196, 75, 25);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(310, 196, 75, 25);
    connect(OKAction, &TAction::Changed, OKButton, [this]() { OKButton->setEnabled(OKAction->Enabled()); });
    connect(SourceListBox, &QListWidget::itemClicked, this,
            [this]()
            {
                mSelection = SourceListBox->Item(SourceListBox->ItemIndex());
                mChanged = true;
                OKAction->Update();
            });
    SetButtonModalResult(OKButton, mrOk);
    connect(CancelButton, &QAbstractButton::clicked, this,
            [this]()
            {
                mSelection.clear();
                SetModalResult(mrCancel);
            });
    SetDefaultButton(OKButton);
    SetCancelButton(CancelButton);
    OnShow = [this]() { FormShow(); };
}

void TListSingleSelectionForm::FormShow()
{
    SourceListBox->clear();
    for (const std::string& entry : mEntries)
        SourceListBox->AddItem(entry);
    if (!mInitial.empty())
        SelectListBoxItem(SourceListBox, mInitial);
    mChanged = false;
    OKAction->Update();
}

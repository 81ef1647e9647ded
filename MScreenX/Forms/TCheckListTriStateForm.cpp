/*
 * Lets the user put a list of members into checked, unchecked or grey state, with grey as the
 * starting point for all of them. FormShow builds the rows from the caller's vector, and clicks or
 * the three side buttons then change their states. The form writes nothing back: the result stays
 * in the check list box, so it has to be read while the form still exists. mChanged decides
 * whether OK is enabled, and code that sets it calls UpdateActions afterwards to refresh the
 * button.
 */
#include "TCheckListTriStateForm.h"

#include "DesignScale.h"

#include "ActionButton.h"

// members is held by reference and read at each showing, so it must outlive the form.
TCheckListTriStateForm::TCheckListTriStateForm(QWidget* owner, const std::string& title,
                                               StringVector& members)
    : TForm(owner, "TCheckListTriStateForm"), mMembers(members)
{
    setObjectName("CheckListTriStateForm");
    SetCaption("Modify EnumSet");
    SetPosition(poOwnerFormCenter);
    SetClientSize(340, 346);
    SetSizeLimits(340, 346, 0, 0);

    ActionList = new TActionList(this, "ActionList");
    OKAction = new TAction(ActionList, "OKAction");
    OKAction->SetCaption("&OK");
    // The action has an update handler but no execute handler: pressing OK just ends the dialog
    // with mrOk, as the states are already where the caller reads them.
    OKAction->OnUpdate = [this](TAction* a) { OKActionUpdate(a); };

    AllDisplayedLabel = new TLabel(this, "AllDisplayedLabel", "All Displayed: ");
    AllDisplayedLabel->setGeometry(8, 8, 100, 16);
    ColumnTitleLabel = new TLabel(this, "ColumnTitleLabel", "ColumnTitle");
    ColumnTitleLabel->setGeometry(108, 8, 224, 16);
    // Works on a copy of the label's font, so family and size stay the same and only the weight
    // differs.
    QFont bold = AllDisplayedLabel->font();
    bold.setBold(true);
    AllDisplayedLabel->setFont(bold);
    ColumnTitleLabel->setFont(bold);
    ColumnTitleLabel->SetCaption(title);
    Bevel = new TBevel(this, "Bevel");
    Bevel->setGeometry(8, 28, 324, 272);
    mFlagsLabel = new TLabel(this, "mFlagsLabel", "Values");
    mFlagsLabel->setGeometry(16, 36, 100, 16);
    mFlagsCheckListBox = new TCheckListBox(this, "mFlagsCheckListBox");
    mFlagsCheckListBox->SetAllowGrayed(true);
    mFlagsCheckListBox->setGeometry(16, 54, 220, 238);
    mFlagsLabel->SetFocusControl(mFlagsCheckListBox);
    // A click in the list, on a check box or on an entry, is a change.
    const auto changed = [this]
    {
        FormChange();
        ActionList->UpdateActions();
    };
    // The lambda is copied into both events, which is needed because the local one ends with the
    // constructor; it captures nothing but this.
    mFlagsCheckListBox->OnClickCheck = [changed](int) { changed(); };
    mFlagsCheckListBox->OnClick = changed;
    mAllButton = new TButton(this, "mAllButton", "&All");
    mAllButton->setGeometry(248, 54, 75, 25);
    connect(mAllButton, &QPushButton::clicked, this, [this] { mAllButtonClick(); });
    mDefaultsButton = new TButton(this, "mDefaultsButton", "&Defaults");
    mDefaultsButton->setGeometry(248, 84, 75, 25);
    connect(mDefaultsButton, &QPushButton::clicked, this, [this] { mDefaultsButtonClick(); });
    mClearButton = new TButton(this, "mClearButton", "C&lear");
    mClearButton->setGeometry(248, 114, 75, 25);
    connect(mClearButton, &QPushButton::clicked, this, [this] { mClearButtonClick(); });

    OKButton = ActionButton(this, "OKButton", OKAction);
    OKButton->setGeometry(176, 312, 75, 25);
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(257, 312, 75, 25);
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    // The offsets mirror the geometry set above: at 340 by 346 the list is 340 - 120 = 220 wide
    // and 346 - 108 = 238 high. The side buttons follow the right edge and keep their height from
    // the top, while OK and Cancel follow the bottom right corner.
    OnResize = [this]
    {
        // Margins in designed pixels.
        const auto d = [this](int pixels) { return DesignScale::Scaled(this, pixels); };
        const int w = ClientWidth();
        const int h = ClientHeight();
        Bevel->resize(w - d(16), h - d(74));
        mFlagsCheckListBox->resize(w - d(120), h - d(108));
        mAllButton->move(w - d(92), d(54));
        mDefaultsButton->move(w - d(92), d(84));
        mClearButton->move(w - d(92), d(114));
        OKButton->move(w - d(164), h - d(34));
        CancelButton->move(w - d(83), h - d(34));
    };
}

void TCheckListTriStateForm::FormShow()
{
    mFlagsCheckListBox->clear();
    for (const std::string& member : mMembers)
    {
        const int index = mFlagsCheckListBox->AddItem(member);
        // A click goes round the three states.
        QListWidgetItem* item = mFlagsCheckListBox->item(index);
        // Without this flag Qt's item view switches a clicked box between checked and unchecked,
        // and a row once changed could not be clicked back to grey. The flag is added to the
        // existing ones so that the item keeps its other abilities.
        item->setFlags(item->flags() | Qt::ItemIsUserTristate);
        mFlagsCheckListBox->SetState(index, cbGrayed);
        mFlagsCheckListBox->SetItemEnabled(index, true);
    }
    // Filling the list is no change of the user's.
    mChanged = false;
    ActionList->UpdateActions();
}

// Leaves mChanged alone because its callers disagree on it: All and Clear set it, Defaults resets
// it.
void TCheckListTriStateForm::SetAll(TCheckBoxState state)
{
    for (int i = 0; i < mFlagsCheckListBox->count(); ++i)
        mFlagsCheckListBox->SetState(i, state);
}

void TCheckListTriStateForm::mAllButtonClick()
{
    SetAll(cbChecked);
    // Counts as a change even if the rows were ticked already.
    mChanged = true;
    ActionList->UpdateActions();
}

void TCheckListTriStateForm::mClearButtonClick()
{
    SetAll(cbUnchecked);
    mChanged = true;
    ActionList->UpdateActions();
}

void TCheckListTriStateForm::mDefaultsButtonClick()
{
    SetAll(cbGrayed);
    // Grey throughout is the state FormShow starts with, so there is nothing to confirm and OK
    // goes back to disabled. The flag is reset after SetAll so that the new states cannot leave it
    // set.
    mChanged = false;
    ActionList->UpdateActions();
}

void TCheckListTriStateForm::OKActionUpdate(TAction* action)
{
    action->SetEnabled(mChanged);
}

void TCheckListTriStateForm::FormCloseQuery(bool& canClose)
{
    canClose = mMayClose;
}

/*
 * Edits a map of column titles to visible flags through a check list in which a tick means hidden,
 * the reverse of the stored flag. FormShow loads the map into the box, the ticks are changed
 * there, and OK writes them back inverted, while the Cancel button empties the map. The button
 * states come from the ticks themselves and from mModified, which FormShow clears and each edit
 * sets.
 */
#include "TColumnsToHideForm.h"

#include "DesignScale.h"

#include "FormHelpers.h"

using FormHelpers::MakeAction;

// The map is used by reference from showing to closing, so it must outlive the form.
TColumnsToHideForm::TColumnsToHideForm(QWidget* owner, TitleVisibilityMap& titles)
    : TForm(owner, "TColumnsToHideForm"), mTitles(titles)
{
    setObjectName("ColumnsToHideForm");
    SetCaption("Column Hiding Selection");
    SetBorderStyle(bsSizeable);
    SetBorderIcons(biSystemMenu);
    SetPosition(poOwnerFormCenter);
    SetClientSize(345, 245);

    using F = TColumnsToHideForm;
    ActionList = new TActionList(this, "ActionList");
    // The last argument is a predicate that says whether the action may run. CanOK asks for an
    // edit and for at least one column left visible.
    OKAction = MakeAction(this, ActionList, "OKAction", "O&K", &F::OKActionExecute, &F::CanOK);
    HideAllAction =
        MakeAction(this, ActionList, "HideAllAction", "&Hide All", &F::HideAllActionExecute, &F::CanHideAll);
    ResetAllAction = MakeAction(this, ActionList, "ResetAllAction", "&Reset All", &F::ResetAllActionExecute,
                                &F::CanResetAll);

    Bevel1 = new TBevel(this, "Bevel1");
    StaticText = new TLabel(this, "StaticText", "Check columns in order to hide them");
    StaticText->move(27, 20);
    StaticText->adjustSize();
    ColumnsCheckListBox = new TCheckListBox(this, "ColumnsCheckListBox");
    ColumnsCheckListBox->SetSorted(true);
    HideAllButton = ActionButton(this, "HideAllButton", HideAllAction);
    ResetAllButton = ActionButton(this, "ResetAllButton", ResetAllAction);
    OKButton = ActionButton(this, "OKButton", OKAction);
    OKButton->ModalResult = mrOk;
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->ModalResult = mrCancel;
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);
    ColumnsCheckListBox->OnClickCheck = [this](int index) { ColumnsCheckListBoxClickCheck(index); };
    OnShow = [this] { FormShow(); };
    OnResize = [this] { LayoutControls(); };
    // The controls get their sizes from this call, not from the constructor, so they are in place
    // before the first resize.
    LayoutControls();
}

void TColumnsToHideForm::LayoutControls()
{
    // Designed pixels, scaled as the form was.
    const auto d = [this](int pixels) { return DesignScale::Scaled(this, pixels); };
    // dw and dh are the growth over the designed 345 by 245. Added to a size they stretch a
    // control, added to a position they move it: unscaled at height 300, dh is 55, the list
    // becomes 163 high and Hide All moves from 158 to 213. Starting from the designed numbers
    // keeps repeated resizing from adding up errors.
    const int dw = width() - d(345);
    const int dh = height() - d(245);
    Bevel1->setGeometry(d(11), d(12), d(321) + dw, d(185) + dh);
    ColumnsCheckListBox->setGeometry(d(27), d(44), d(290) + dw, d(108) + dh);
    HideAllButton->setGeometry(d(27), d(158) + dh, d(75), d(25));
    ResetAllButton->setGeometry(d(115), d(158) + dh, d(75), d(25));
    OKButton->setGeometry(d(170) + dw, d(208) + dh, d(75), d(25));
    CancelButton->setGeometry(d(258) + dw, d(208) + dh, d(75), d(25));
}

void TColumnsToHideForm::FormShow()
{
    // Only taller: the width is fixed at the shown width.
    SetSizeLimits(width(), height(), width(), 0);
    ColumnsCheckListBox->clear();
    for (const auto& entry : mTitles)
        ColumnsCheckListBox->AddItem(entry.first);
    for (int i = 0; i < ColumnsCheckListBox->count(); ++i)
    {
        // Looked up by title, as the row order belongs to the sorted box. A title stored as false,
        // not visible, gets a tick.
        const auto found = mTitles.find(ColumnsCheckListBox->Item(i));
        ColumnsCheckListBox->SetChecked(i, found != mTitles.end() && !found->second);
    }
    mModified = false;
    ActionList->UpdateActions();
}

// CanOK and CanHideAll both refuse while this holds, so an empty list disables both.
bool TColumnsToHideForm::AreAllColumnsHidden() const
{
    for (int i = 0; i < ColumnsCheckListBox->count(); ++i)
        if (!ColumnsCheckListBox->Checked(i))
            return false;
    return true;
}

bool TColumnsToHideForm::IsAnyColumnHidden() const
{
    for (int i = 0; i < ColumnsCheckListBox->count(); ++i)
        if (ColumnsCheckListBox->Checked(i))
            return true;
    return false;
}

void TColumnsToHideForm::SetAll(bool checked)
{
    for (int i = 0; i < ColumnsCheckListBox->count(); ++i)
        ColumnsCheckListBox->SetChecked(i, checked);
    // Set even when no tick differed before the call.
    mModified = true;
}

void TColumnsToHideForm::ColumnsCheckListBoxClickCheck(int)
{
    mModified = true;
}

void TColumnsToHideForm::HideAllActionExecute(TAction*)
{
    SetAll(true);
}

void TColumnsToHideForm::ResetAllActionExecute(TAction*)
{
    SetAll(false);
}

void TColumnsToHideForm::OKActionExecute(TAction*)
{
    // The rows were made from the map's keys, so the index operator overwrites existing flags and
    // adds no titles.
    for (int i = 0; i < ColumnsCheckListBox->count(); ++i)
        mTitles[ColumnsCheckListBox->Item(i)] = !ColumnsCheckListBox->Checked(i);
}

void TColumnsToHideForm::CancelButtonClick()
{
    // The former flags are lost here, so a caller that still needs them after a cancel must keep
    // its own copy. An empty map lets it tell this case apart.
    mTitles.clear();
}

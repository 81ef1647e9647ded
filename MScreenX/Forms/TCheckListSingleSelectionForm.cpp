/*
 * Shows a sorted check list of the caller's entries and hands the ticked ones back through the
 * caller's own selection vector. FormShow fills the box and ticks what is already selected, clicks
 * and the two bulk actions alter the ticks, and OK rewrites the selection from them. mCheckedCount
 * follows the number of ticked rows and mChanged notes an edit; the update handlers turn these two
 * and mViewOnly into button states, so code that alters ticks must keep both up to date and then
 * call UpdateActions.
 */
#include "TCheckListSingleSelectionForm.h"

#include "DesignScale.h"

#include "ActionButton.h"

#include <algorithm>

// entries and selection are kept as references, so both must outlive the form. The title is
// copied.
TCheckListSingleSelectionForm::TCheckListSingleSelectionForm(QWidget* owner, StringVector& entries,
                                                             std::vector<std::string>& selection,
                                                             const std::string& title, bool viewOnly)
    : TForm(owner, "TCheckListSingleSelectionForm"), mEntries(entries), mSelection(selection), mTitle(title),
      mViewOnly(viewOnly)
{
    setObjectName("CheckListSingleSelectionForm");
    SetCaption("List Single Selection Form");
    SetBorderIcons(biSystemMenu);
    SetPosition(poOwnerFormCenter);
    SetClientSize(382, 306);
    SetSizeLimits(382, 306, 0, 0);

    ActionList = new TActionList(this, "ActionList");
    // Binds a pair of member functions to a new action. The member pointers are captured by value
    // because the callbacks run long after this lambda and its parameters are gone.
    const auto action = [this](const std::string& name, const std::string& caption,
                               void (TCheckListSingleSelectionForm::*run)(TAction*),
                               void (TCheckListSingleSelectionForm::*update)(TAction*))
    {
        auto* a = new TAction(ActionList, name);
        a->SetCaption(caption);
        a->OnExecute = [this, run](TAction* self) { (this->*run)(self); };
        a->OnUpdate = [this, update](TAction* self) { (this->*update)(self); };
        return a;
    };
    CheckAllAction = action("CheckAllAction", "&All", &TCheckListSingleSelectionForm::CheckAllActionExecute,
                            &TCheckListSingleSelectionForm::CheckAllActionUpdate);
    ResetAction = action("ResetAction", "&Reset", &TCheckListSingleSelectionForm::ResetActionExecute,
                         &TCheckListSingleSelectionForm::ResetActionUpdate);
    OKAction = action("OKAction", "O&K", &TCheckListSingleSelectionForm::OKActionExecute,
                      &TCheckListSingleSelectionForm::OKActionUpdate);

    SourceListLabel = new TLabel(this, "SourceListLabel", "&Source List");
    SourceListLabel->setGeometry(8, 8, 366, 16);
    Bevel = new TBevel(this, "Bevel");
    Bevel->setGeometry(8, 26, 366, 236);
    SourceCheckListBox = new TCheckListBox(this, "SourceCheckListBox");
    // Sorting means a row number is no index into mEntries, which is why the other methods work
    // with the row's text.
    SourceCheckListBox->SetSorted(true);
    SourceCheckListBox->setGeometry(16, 34, 350, 220);
    SourceListLabel->SetFocusControl(SourceCheckListBox);
    SourceCheckListBox->OnClickCheck = [this](int index) { SourceCheckListBoxClickCheck(index); };

    CheckAllButton = ActionButton(this, "CheckAllButton", CheckAllAction);
    CheckAllButton->setGeometry(8, 272, 75, 25);
    ResetButton = ActionButton(this, "ResetButton", ResetAction);
    ResetButton->setGeometry(88, 272, 75, 25);
    OKButton = ActionButton(this, "OKButton", OKAction);
    OKButton->setGeometry(219, 272, 75, 25);
    // OK has both an action, which writes the selection, and a modal result. Cancel has the modal
    // result alone and so leaves the selection as it was.
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(299, 272, 75, 25);
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    OnShow = [this] { FormShow(); };
    // The margins repeat the constructor's geometry: at the designed 382 by 306 the bevel gets 382
    // - 16 = 366 by 306 - 70 = 236, and OK sits at 382 - 163 = 219. A control moved above must
    // have its margin changed here too.
    OnResize = [this]
    {
        // Margins in designed pixels.
        const auto d = [this](int pixels) { return DesignScale::Scaled(this, pixels); };
        const int w = ClientWidth();
        const int h = ClientHeight();
        SourceListLabel->resize(w - d(16), SourceListLabel->height());
        Bevel->resize(w - d(16), h - d(70));
        SourceCheckListBox->resize(w - d(32), h - d(86));
        CheckAllButton->move(d(8), h - d(34));
        ResetButton->move(d(88), h - d(34));
        OKButton->move(w - d(163), h - d(34));
        CancelButton->move(w - d(83), h - d(34));
    };
}

// Exact, case-sensitive comparison by linear search; FormShow calls it once per row.
bool TCheckListSingleSelectionForm::IsIncluded(const std::string& text) const
{
    return std::find(mSelection.begin(), mSelection.end(), text) != mSelection.end();
}

void TCheckListSingleSelectionForm::FormShow()
{
    // Emptying the box and the count first lets the form be shown again without doubled rows or a
    // stale count.
    SourceCheckListBox->clear();
    mCheckedCount = 0;
    for (const std::string& entry : mEntries)
        SourceCheckListBox->AddItem(entry);
    const int count = SourceCheckListBox->count();
    if (count > 0 && !mSelection.empty())
    {
        for (int i = 0; i < count; ++i)
        {
            // Counts ticked rows, not selected texts. With entries B, A, C and selection C, X the
            // count is 1, since X has no row; OK would then write back C alone.
            if (IsIncluded(SourceCheckListBox->Item(i)))
            {
                SourceCheckListBox->SetChecked(i, true);
                ++mCheckedCount;
            }
        }
    }
    if (mViewOnly)
    {
        for (int i = 0; i < count; ++i)
            SourceCheckListBox->SetItemEnabled(i, false);
        SetCaption(mTitle + " - View Form");
    }
    else
        SetCaption(mTitle + " - Selection Form");
    SourceListLabel->SetCaption(mTitle);
    // Cleared after the ticks are loaded, so OK starts disabled unless the form is view-only.
    mChanged = false;
    ActionList->UpdateActions();
}

void TCheckListSingleSelectionForm::SourceCheckListBoxClickCheck(int index)
{
    // Relies on the box already holding its new state when the event arrives: with 2 rows ticked,
    // ticking another gives 3 and unticking one gives 1.
    mCheckedCount += SourceCheckListBox->Checked(index) ? 1 : -1;
    mChanged = true;
    ActionList->UpdateActions();
}

void TCheckListSingleSelectionForm::SetAll(bool checked)
{
    const int count = SourceCheckListBox->count();
    for (int i = 0; i < count; ++i)
        SourceCheckListBox->SetChecked(i, checked);
    // Set outright rather than stepped, so the count is right whatever mixture of ticks was there
    // before.
    mCheckedCount = checked ? count : 0;
    mChanged = true;
    ActionList->UpdateActions();
}

void TCheckListSingleSelectionForm::CheckAllActionExecute(TAction*)
{
    SetAll(true);
}

void TCheckListSingleSelectionForm::CheckAllActionUpdate(TAction* action)
{
    // For an empty list both numbers are 0, so the action is disabled there as well.
    action->SetEnabled(mCheckedCount != SourceCheckListBox->count() && !mViewOnly);
}

void TCheckListSingleSelectionForm::ResetActionExecute(TAction*)
{
    SetAll(false);
}

void TCheckListSingleSelectionForm::ResetActionUpdate(TAction* action)
{
    action->SetEnabled(mCheckedCount != 0 && !mViewOnly);
}

void TCheckListSingleSelectionForm::OKActionExecute(TAction*)
{
    // The old contents go first because the vector is rebuilt from the rows, in sorted order
    // rather than the order the caller had.
    mSelection.clear();
    const int count = SourceCheckListBox->count();
    for (int i = 0; i < count; ++i)
        if (SourceCheckListBox->Checked(i))
            mSelection.push_back(SourceCheckListBox->Item(i));
}

void TCheckListSingleSelectionForm::OKActionUpdate(TAction* action)
{
    // mChanged is not taken back when the user undoes a tick, so OK stays enabled after ticking
    // and unticking the same row.
    action->SetEnabled(mChanged || mViewOnly);
}

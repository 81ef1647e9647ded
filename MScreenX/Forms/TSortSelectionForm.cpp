/*
 * Lets the user choose the fields to sort by, their order and their direction. The left list holds
 * the unused fields in sorted order; the right one holds the chosen fields, where the row order is
 * the sort order and a check mark means ascending. FormShow spreads the columns over both lists,
 * the button handlers move items between or within them, and OKActionExecute rebuilds mCriteria
 * from the right list. Until then the edits live only in the list boxes, with mModified noting
 * that something was changed.
 */
#include "TSortSelectionForm.h"

#include "FormHelpers.h"
#include "WindowControls.h"

#include <algorithm>

using FormHelpers::MakeAction;

TSortSelectionForm::TSortSelectionForm(QWidget* owner, const std::vector<std::string>& columns,
                                       SortSelectionVector& criteria)
    : TForm(owner, "TSortSelectionForm"), mColumns(columns), mCriteria(criteria)
{
    setObjectName("SortSelectionForm");
    SetCaption("Sort Selection Form");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(571, 333);

    using F = TSortSelectionForm;
    ActionList = new TActionList(this, "ActionList");
    OKAction = MakeAction(this, ActionList, "OKAction", "O&K", &F::OKActionExecute, &F::CanOK);
    IncludeBtnAction =
        MakeAction(this, ActionList, "IncludeBtnAction", ">", &F::IncludeBtnClick, &F::CanInclude);
    IncAllBtnAction =
        MakeAction(this, ActionList, "IncAllBtnAction", ">>", &F::IncAllBtnClick, &F::CanIncludeAll);
    ExcludeBtnAction =
        MakeAction(this, ActionList, "ExcludeBtnAction", "<", &F::ExcludeBtnClick, &F::CanExclude);
    ExAllBtnAction =
        MakeAction(this, ActionList, "ExAllBtnAction", "<<", &F::ExcAllBtnClick, &F::CanExcludeAll);
    UpButtonAction = MakeAction(this, ActionList, "UpButtonAction", "&Up", &F::UpButtonClick, &F::CanMoveUp);
    DownButtonAction =
        MakeAction(this, ActionList, "DownButtonAction", "&Down", &F::DownButtonClick, &F::CanMoveDown);

    Bevel1 = new TBevel(this, "Bevel1");
    Bevel1->setGeometry(20, 15, 533, 266);
    SrcLabel = new TLabel(this, "SrcLabel", "&Fields:");
    SrcLabel->setGeometry(36, 23, 145, 16);
    SrcList = new TListBox(this, "SrcList");
    SrcList->setGeometry(36, 39, 229, 173);
    // A field taken back from the right list falls into its sorted place here. The right list is
    // left unsorted, as its order is what the user is setting.
    SrcList->SetSorted(true);
    SrcList->SetMultiSelect(true);
    SrcLabel->SetFocusControl(SrcList);
    DstLabel = new TLabel(this, "DstLabel", "&Sort By Fields:");
    DstLabel->setGeometry(308, 23, 117, 16);
    DstCheckList = new TCheckListBox(this, "DstCheckList");
    DstCheckList->setGeometry(308, 39, 229, 173);
    DstLabel->SetFocusControl(DstCheckList);
    NoteStaticText = new TLabel(this, "NoteStaticText", "Check item to set ascending sort");
    NoteStaticText->move(308, 216);
    QFont bold = NoteStaticText->font();
    bold.setBold(true);
    NoteStaticText->setFont(bold);
    NoteStaticText->adjustSize();
    IncludeBtn = ActionButton(this, "IncludeBtn", IncludeBtnAction);
    IncludeBtn->setGeometry(276, 63, 24, 25);
    IncAllBtn = ActionButton(this, "IncAllBtn", IncAllBtnAction);
    IncAllBtn->setGeometry(276, 95, 24, 25);
    ExcludeBtn = ActionButton(this, "ExcludeBtn", ExcludeBtnAction);
    ExcludeBtn->setGeometry(276, 127, 24, 25);
    ExAllBtn = ActionButton(this, "ExAllBtn", ExAllBtnAction);
    ExAllBtn->setGeometry(276, 159, 24, 25);
    UpButton = ActionButton(this, "UpButton", UpButtonAction);
    UpButton->setGeometry(428, 242, 49, 25);
    DownButton = ActionButton(this, "DownButton", DownButtonAction);
    DownButton->setGeometry(488, 242, 49, 25);
    OKBtn = ActionButton(this, "OKBtn", OKAction);
    OKBtn->setGeometry(393, 291, 75, 25);
    OKBtn->ModalResult = mrOk;
    SetButtonModalResult(OKBtn, mrOk);
    SetDefaultButton(OKBtn);
    CancelBtn = new TButton(this, "CancelBtn", "&Cancel");
    CancelBtn->setGeometry(478, 291, 75, 25);
    CancelBtn->ModalResult = mrCancel;
    SetButtonModalResult(CancelBtn, mrCancel);
    SetCancelButton(CancelBtn);

    DstCheckList->OnClickCheck = [this](int index) { DstCheckListClickCheck(index); };
    SrcList->OnClick = [this] { SrcListClick(); };
    OnShow = [this] { FormShow(); };
}

void TSortSelectionForm::FormShow()
{
    SrcList->clear();
    DstCheckList->clear();
    // A column goes to the left list only when no criterion names it, so a field is not offered
    // twice. With columns A, B, C and the criteria B ascending and A descending, the left list
    // gets C and the right one B checked, then A unchecked.
    for (const std::string& column : mColumns)
        if (std::none_of(mCriteria.begin(), mCriteria.end(),
                         [&column](const SortSelectionData& criterion)
                         { return criterion.ColumnDefaultTitle == column; }))
            SrcList->AddItem(column);
    for (const SortSelectionData& criterion : mCriteria)
        DstCheckList->AddItem(criterion.ColumnDefaultTitle);
    for (int i = 0; i < DstCheckList->count(); ++i)
    {
        const std::string text = DstCheckList->Item(i);
        DstCheckList->SetChecked(i, std::any_of(mCriteria.begin(), mCriteria.end(),
                                                [&text](const SortSelectionData& criterion) {
                                                    return criterion.Ascending &&
                                                           criterion.ColumnDefaultTitle == text;
                                                }));
    }
    // Cleared last, so that changes made while filling the lists do not count as the user's.
    mModified = false;
    ActionList->UpdateActions();
}

// Returns the topmost selected row, or -1 when none is selected.
int TSortSelectionForm::GetFirstSelection(const TListBox* list)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->Selected(i))
            return i;
    return -1;
}

// Selects the row that has moved up into the place of the removed ones, or the last row when the
// list has become shorter. If rows 2 and 4 of five are taken out, three remain and min(2, 2)
// selects row 2. The index must not be negative, so the callers return early when nothing was
// selected.
void TSortSelectionForm::SetItem(TListBox* list, int index)
{
    list->setFocus();
    // A list with multiple selection could otherwise keep further rows selected beside the new
    // one.
    list->clearSelection();
    if (list->count() > 0)
    {
        list->SetItemIndex(std::min(index, list->count() - 1));
        list->SetSelected(list->ItemIndex(), true);
    }
    mModified = true;
}

bool TSortSelectionForm::OnlySingleSelection() const
{
    int selected = 0;
    for (int i = 0; i < DstCheckList->count(); ++i)
        selected += DstCheckList->Selected(i) ? 1 : 0;
    // No selected row passes as well: only two or more are ruled out.
    return selected <= 1;
}

bool TSortSelectionForm::CanMoveUp() const
{
    // The top row cannot go higher, so with row 0 selected the move is refused; CanMoveDown does
    // the same for the last row.
    return DstCheckList->count() >= 2 && OnlySingleSelection() && GetFirstSelection(DstCheckList) != 0;
}

bool TSortSelectionForm::CanMoveDown() const
{
    return DstCheckList->count() >= 2 && OnlySingleSelection() &&
           GetFirstSelection(DstCheckList) != DstCheckList->count() - 1;
}

void TSortSelectionForm::MoveSelected(TListBox* source, TListBox* destination)
{
    // The selection is read first: taking an item out moves the current item, which may select it.
    std::vector<int> selected;
    // The rows are gathered from the bottom up, so that taking one out leaves the remaining
    // numbers valid. With rows 1 and 3 selected, 3 goes first and 1 still names the same item; the
    // other way round, row 3 would have become row 2.
    for (int i = source->count() - 1; i >= 0; --i)
        if (source->Selected(i))
            selected.push_back(i);
    for (const int i : selected)
    {
        // Only the text is carried over, not a check mark, and it must be read before the item is
        // deleted.
        destination->AddItem(source->Item(i));
        // Qt's takeItem removes the item from the list and leaves its ownership to the caller,
        // hence the delete.
        delete source->takeItem(i);
    }
}

void TSortSelectionForm::IncludeBtnClick(TAction*)
{
    // The first selected row is noted before the move, since SetItem needs it once the moved items
    // are gone.
    const int first = GetFirstSelection(SrcList);
    if (first < 0)
        return;
    MoveSelected(SrcList, DstCheckList);
    SetItem(SrcList, first);
}

void TSortSelectionForm::ExcludeBtnClick(TAction*)
{
    const int first = GetFirstSelection(DstCheckList);
    if (first < 0)
        return;
    MoveSelected(DstCheckList, SrcList);
    SetItem(DstCheckList, first);
}

void TSortSelectionForm::IncAllBtnClick(TAction*)
{
    // The fields are added below those already chosen, in the order the left list shows them. The
    // texts are copied first and the list is cleared afterwards in one go, so the row numbers do
    // not shift during the loop.
    for (int i = 0; i < SrcList->count(); ++i)
        DstCheckList->AddItem(SrcList->Item(i));
    SrcList->clear();
    SetItem(DstCheckList, 0);
}

void TSortSelectionForm::ExcAllBtnClick(TAction*)
{
    // The sorted left list puts each field in its place, so the order set up on the right is lost.
    for (int i = 0; i < DstCheckList->count(); ++i)
        SrcList->AddItem(DstCheckList->Item(i));
    DstCheckList->clear();
    SetItem(SrcList, 0);
}

void TSortSelectionForm::UpButtonClick(TAction*)
{
    if (GetFirstSelection(DstCheckList) >= 0)
        WindowTools::MoveListItem(DstCheckList, WindowTools::MoveUp);
    mModified = true;
}

void TSortSelectionForm::DownButtonClick(TAction*)
{
    if (GetFirstSelection(DstCheckList) >= 0)
        WindowTools::MoveListItem(DstCheckList, WindowTools::MoveDown);
    mModified = true;
}

void TSortSelectionForm::DstCheckListClickCheck(int)
{
    mModified = true;
}

void TSortSelectionForm::SrcListClick()
{
    const int index = SrcList->ItemIndex();
    // The tooltip gives the full text of the current item, also where the list is too narrow for
    // it, and is emptied when there is no current item.
    SrcList->setToolTip(index >= 0 ? ToQ(SrcList->Item(index)) : QString());
}

void TSortSelectionForm::OKActionExecute(TAction*)
{
    // The old criteria are dropped and built anew from top to bottom, so the first row becomes the
    // first criterion. B checked above A unchecked gives B ascending, then A descending; an empty
    // right list leaves no criteria.
    mCriteria.clear();
    for (int i = 0; i < DstCheckList->count(); ++i)
        mCriteria.emplace_back(DstCheckList->Item(i), DstCheckList->Checked(i));
}

#pragma once

#include "Actions.h"
#include "ColumnFilter.h"
#include "Form.h"
#include "StdCtrls.h"

#include <string>
#include <vector>

// The dialog "Sort Selection Form": the columns a window is sorted by, their priority and
// direction, all by user titles. On OK the criteria vector holds the chosen criteria.
class TSortSelectionForm : public TForm
{
    Q_OBJECT
public:
    TSortSelectionForm(QWidget* owner, const std::vector<std::string>& columns,
                       SortSelectionVector& criteria);

    void FormShow();
    void IncludeBtnClick(TAction*);
    void ExcludeBtnClick(TAction*);
    void IncAllBtnClick(TAction*);
    void ExcAllBtnClick(TAction*);
    void UpButtonClick(TAction*);
    void DownButtonClick(TAction*);
    void OKActionExecute(TAction*);
    void DstCheckListClickCheck(int index);
    void SrcListClick();

    bool IsModified() const { return mModified; }

    TLabel* SrcLabel;
    TListBox* SrcList;
    TLabel* DstLabel;
    TCheckListBox* DstCheckList;
    TLabel* NoteStaticText;
    TButton* IncludeBtn;
    TButton* IncAllBtn;
    TButton* ExcludeBtn;
    TButton* ExAllBtn;
    TButton* UpButton;
    TButton* DownButton;
    TBevel* Bevel1;
    TButton* OKBtn;
    TButton* CancelBtn;
    TActionList* ActionList;
    TAction* OKAction;
    TAction* IncludeBtnAction;
    TAction* IncAllBtnAction;
    TAction* ExcludeBtnAction;
    TAction* ExAllBtnAction;
    TAction* UpButtonAction;
    TAction* DownButtonAction;

private:
    // First selected position of a list, -1 when none.
    static int GetFirstSelection(const TListBox* list);
    // Gives the list the focus and selects the position (the last item when past the end).
    void SetItem(TListBox* list, int index);
    bool OnlySingleSelection() const;
    // Moves the selected items, last to first, to the end of the destination.
    static void MoveSelected(TListBox* source, TListBox* destination);

    bool CanOK() const { return mModified; }
    bool CanInclude() const { return SrcList->count() > 0 && GetFirstSelection(SrcList) >= 0; }
    bool CanIncludeAll() const { return SrcList->count() > 0; }
    bool CanExclude() const { return DstCheckList->count() > 0 && GetFirstSelection(DstCheckList) >= 0; }
    bool CanExcludeAll() const { return DstCheckList->count() > 0; }
    bool CanMoveUp() const;
    bool CanMoveDown() const;

    const std::vector<std::string>& mColumns;
    SortSelectionVector& mCriteria;
    bool mModified = false;
};

#pragma once

#include "Actions.h"
#include "DrawGrid.h"
#include "FilterEntry.h"
#include "Form.h"
#include "InterfaceView.h"
#include "StdCtrls.h"
#include "TitleManager.h"

#include <map>
#include <string>
#include <vector>

// A column another window offers as a link source: its user title, its default title and its
// edit kind.
struct GridColumns
{
    std::string UserTitle;
    std::string Name;
    EditInterfaceType Type = EditInterfaceNone;
};

// The dialog "Dynamic Filter": the links of a window's columns to columns of other windows.
// The caller fills the source map and the rows before showing it and reads the rows after OK.
class TDynamicFilterForm : public TForm
{
    Q_OBJECT
public:
    TDynamicFilterForm(QWidget* owner, const std::string& currentColumn, InterfaceView* dataSource,
                       TitleManager* titleManager);

    // Source window caption -> the columns it offers; ordered by caption.
    std::map<std::string, std::vector<GridColumns>>& SourceMap() { return mSourceMap; }
    std::vector<FilterEntry>& Rows() { return mRows; }
    bool IsModified() const { return mModified; }

    void FormShow();
    void OnChangeFilteredColumn();
    void OnChangeSourceGrid();
    void OnGridColumnSelection();
    void AddEntryActionExecute(TAction*);
    void DeleteEntryActionExecute(TAction*);
    void RefreshFilterGrid();
    void OnDrawFilterEntryCell(int col, int row, const QRect& rect, TGridDrawState state);

    TLabel* FilteredColumnLabel;
    TComboBox* ColumnNameComboBox;
    TLabel* SrcGridLabel;
    TComboBox* OtherGridNameComboBox;
    TLabel* SrcGridColumnLabel;
    TListBox* OtherGridColumnListBox;
    TButton* AddFilterButton;
    TButton* DeleteFilterButton;
    TDrawGrid* FilterEntryStringGrid;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* AddEntryAction;
    TAction* DeleteEntryAction;
    TAction* OKAction;

private:
    bool AddEntryActionUpdate() const { return mSelectedColumn >= 0; }
    bool DeleteEntryActionUpdate() const { return !mRows.empty(); }
    bool OKActionUpdate() const { return mModified; }
    std::string CellText(int col, int row) const;

    std::string mCurrentColumn;
    InterfaceView* mDataSource;
    TitleManager* mTitleManager;
    std::map<std::string, std::vector<GridColumns>> mSourceMap;
    // Default titles of the items of ColumnNameComboBox, in its order.
    std::vector<std::string> mColumnNames;
    // The offered column of each item of OtherGridColumnListBox, by its text.
    std::map<std::string, const GridColumns*> mListedColumns;
    std::vector<std::string> mHeaders{"Filter Column", "Source Grid", "Source Column"};
    std::vector<FilterEntry> mRows;
    int mSelectedColumn = -1;
    bool mModified = false;
    EditInterfaceType mFilteredType = EditInterfaceNone;
};

/*
 * Links columns of one grid to columns of other grids, with at most one link added per filtered
 * column. The user picks a filtered column, a source grid and a source column; the source list
 * shows just the columns whose type matches, so a change of either combo box rebuilds it. Add and
 * Delete edit mRows, which holds the links, and the string grid merely paints them through
 * CellText. After a change to mRows, RefreshFilterGrid must run to fit the row count, the widths
 * and the picture to it.
 */
#include "TDynamicFilterForm.h"

#include "FormHelpers.h"
#include "Prompt.h"

#include <QFont>

#include <algorithm>

using FormHelpers::MakeAction;

// The data source and the title manager may both be null: FormShow then lists no columns, or shows
// the internal names as titles.
TDynamicFilterForm::TDynamicFilterForm(QWidget* owner, const std::string& currentColumn,
                                       InterfaceView* dataSource, TitleManager* titleManager)
    : TForm(owner, "TDynamicFilterForm"), mCurrentColumn(currentColumn), mDataSource(dataSource),
      mTitleManager(titleManager)
{
    setObjectName("DynamicFilterForm");
    SetCaption("Dynamic Filter");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(680, 551);
    QFont font(QStringLiteral("Tahoma"));
    setFont(font);
    QFont bold = font;
    bold.setBold(true);

    using F = TDynamicFilterForm;
    ActionList = new TActionList(this, "ActionList");
    AddEntryAction = MakeAction(this, ActionList, "AddEntryAction", "&Add", &F::AddEntryActionExecute,
                                &F::AddEntryActionUpdate);
    DeleteEntryAction = MakeAction(this, ActionList, "DeleteEntryAction", "&Delete",
                                   &F::DeleteEntryActionExecute, &F::DeleteEntryActionUpdate);
    // The template argument is spelled out because the nullptr handler carries no class to deduce
    // it from. OK runs no code of its own here, as the links are already in mRows.
    OKAction = MakeAction<F>(this, ActionList, "OKAction", "O&K", nullptr, &F::OKActionUpdate);

    FilteredColumnLabel = new TLabel(this, "FilteredColumnLabel", "Filter Column ");
    FilteredColumnLabel->setGeometry(16, 16, 200, 16);
    ColumnNameComboBox = new TComboBox(this, "ColumnNameComboBox");
    ColumnNameComboBox->setGeometry(16, 34, 300, 24);
    SrcGridLabel = new TLabel(this, "SrcGridLabel", "From Source Grid");
    SrcGridLabel->setGeometry(16, 70, 200, 16);
    OtherGridNameComboBox = new TComboBox(this, "OtherGridNameComboBox");
    OtherGridNameComboBox->setGeometry(16, 88, 300, 24);
    SrcGridColumnLabel = new TLabel(this, "SrcGridColumnLabel", "And Source Column");
    SrcGridColumnLabel->setGeometry(340, 16, 200, 16);
    OtherGridColumnListBox = new TListBox(this, "OtherGridColumnListBox");
    OtherGridColumnListBox->setGeometry(340, 34, 324, 160);
    // Sorted, so a row number says nothing about the order in mSourceMap; the chosen column is
    // found again by its title.
    OtherGridColumnListBox->SetSorted(true);
    // The element type is named because the widgets have different pointer types, from which a
    // bare braced list could not deduce one.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{FilteredColumnLabel, ColumnNameComboBox, SrcGridLabel,
                                         OtherGridNameComboBox, SrcGridColumnLabel, OtherGridColumnListBox})
        widget->setFont(bold);
    AddFilterButton = ActionButton(this, "AddFilterButton", AddEntryAction, "&Add");
    AddFilterButton->setGeometry(16, 206, 75, 25);
    DeleteFilterButton = ActionButton(this, "DeleteFilterButton", DeleteEntryAction, "&Delete");
    DeleteFilterButton->setGeometry(100, 206, 75, 25);
    FilterEntryStringGrid = new TDrawGrid(this, "FilterEntryStringGrid");
    FilterEntryStringGrid->setGeometry(16, 242, 648, 260);
    FilterEntryStringGrid->SetFixedCols(0);
    // Row 0 is the header, so link i of mRows is shown in grid row i + 1. The other methods
    // convert by this offset of one.
    FilterEntryStringGrid->SetFixedRows(1);
    FilterEntryStringGrid->SetColCount(3);
    FilterEntryStringGrid->SetRowCount(2);
    FilterEntryStringGrid->FixedColor = clYellow;
    FilterEntryStringGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                                      goRowSelect | goColSizing);
    FilterEntryStringGrid->SetColWidth(0, 277);
    FilterEntryStringGrid->SetColWidth(1, 228);
    FilterEntryStringGrid->SetColWidth(2, 64);
    // The grid stores no text; each cell is drawn from mRows or mHeaders when it is painted.
    FilterEntryStringGrid->OnDrawCell = [this](int col, int row, const QRect& rect, TGridDrawState state)
    { OnDrawFilterEntryCell(col, row, rect, state); };
    OKButton = ActionButton(this, "OKButton", OKAction, "O&K");
    OKButton->setGeometry(504, 514, 75, 25);
    OKButton->ModalResult = mrOk;
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(589, 514, 75, 25);
    CancelButton->ModalResult = mrCancel;
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    // activated fires for a choice by the user, not for an index set by code, so FormShow calls
    // the two change handlers itself.
    connect(ColumnNameComboBox, QOverload<int>::of(&QComboBox::activated), this,
            [this] { OnChangeFilteredColumn(); });
    connect(OtherGridNameComboBox, QOverload<int>::of(&QComboBox::activated), this,
            [this] { OnChangeSourceGrid(); });
    OtherGridColumnListBox->OnClick = [this] { OnGridColumnSelection(); };
    OnShow = [this] { FormShow(); };
}

void TDynamicFilterForm::FormShow()
{
    // If links exist at showing, the source grid of the first one is preselected.
    const std::string preselect = mRows.empty() ? std::string() : mRows.front().SourceWindow;
    ColumnNameComboBox->clear();
    mColumnNames.clear();
    if (mDataSource != nullptr)
        for (const std::string& name : mDataSource->GetTitleFormat().get_Titles())
        {
            // Columns with an empty user title are left out of both the combo box and
            // mColumnNames, which keeps their positions equal. With names a, b, c and no title for
            // b, the box has two items and mColumnNames holds a, c, so item 1 leads to c.
            const std::string user = mTitleManager ? mTitleManager->GetTitle(name) : name;
            if (user.empty())
                continue;
            ColumnNameComboBox->addItem(QString::fromLatin1(user.c_str()));
            mColumnNames.push_back(name);
            if (user == mCurrentColumn)
                ColumnNameComboBox->SetItemIndex(ColumnNameComboBox->count() - 1);
        }
    // Runs before the source grids are filled so that mFilteredType is already known when their
    // columns are selected by type.
    OnChangeFilteredColumn();
    OtherGridNameComboBox->clear();
    for (const auto& [caption, columns] : mSourceMap)
    {
        OtherGridNameComboBox->addItem(QString::fromLatin1(caption.c_str()));
        if (caption == preselect)
            OtherGridNameComboBox->SetItemIndex(OtherGridNameComboBox->count() - 1);
    }
    // Needed again now that the source grid box has its items, since the call made through
    // OnChangeFilteredColumn came before they were there.
    OnChangeSourceGrid();
    FilterEntryStringGrid->SetRowCount(static_cast<int>(mRows.size()) + 1);
    RefreshFilterGrid();
}

void TDynamicFilterForm::OnChangeFilteredColumn()
{
    // Without a valid choice or a known field the method returns early and leaves mFilteredType
    // and the source list as they were.
    const int index = ColumnNameComboBox->ItemIndex();
    if (mDataSource == nullptr || index < 0 || index >= static_cast<int>(mColumnNames.size()))
        return;
    const int64_t field = mDataSource->get_TitleIndex(mColumnNames[static_cast<size_t>(index)]);
    if (field == -1)
        return;
    mFilteredType = mDataSource->GetInterfaceType(static_cast<uint64_t>(field));
    OtherGridColumnListBox->clear();
    // The accepted type may have changed, so the source columns have to be chosen afresh.
    OnChangeSourceGrid();
}

void TDynamicFilterForm::OnChangeSourceGrid()
{
    OtherGridColumnListBox->clear();
    // Maps a listed title to the address of its column inside mSourceMap, so that map must not
    // change while the list is in use. emplace accepts the first column of a title and rejects
    // later ones: two matching columns with the same title give one row, and it stands for the
    // first.
    mListedColumns.clear();
    // The old index pointed into the list just emptied.
    mSelectedColumn = -1;
    const auto it = mSourceMap.find(OtherGridNameComboBox->Text());
    if (it == mSourceMap.end())
        return;
    // Only columns of the filtered column's edit kind can be linked.
    for (const GridColumns& column : it->second)
        if (column.Type == mFilteredType && mListedColumns.emplace(column.UserTitle, &column).second)
            OtherGridColumnListBox->AddItem(column.UserTitle);
}

void TDynamicFilterForm::OnGridColumnSelection()
{
    // Stays -1 when nothing is selected, which makes Add return without effect; otherwise the
    // first selected row counts.
    mSelectedColumn = -1;
    for (int i = 0; i < OtherGridColumnListBox->count(); ++i)
        if (OtherGridColumnListBox->Selected(i))
        {
            mSelectedColumn = i;
            break;
        }
}

void TDynamicFilterForm::AddEntryActionExecute(TAction*)
{
    if (mSelectedColumn < 0 || mSelectedColumn >= OtherGridColumnListBox->count())
        return;
    const int index = ColumnNameComboBox->ItemIndex();
    // Goes from the row's title back to the column, which supplies the internal name that the list
    // does not show.
    const auto listed = mListedColumns.find(OtherGridColumnListBox->Item(mSelectedColumn));
    if (index < 0 || index >= static_cast<int>(mColumnNames.size()) || listed == mListedColumns.end())
        return;
    // Holds the three shown texts first, then the internal names of the filtered and the source
    // column.
    FilterEntry entry{ColumnNameComboBox->Item(index), OtherGridNameComboBox->Text(),
                      listed->second->UserTitle, mColumnNames[static_cast<size_t>(index)],
                      listed->second->Name};
    // Duplicates are judged by the shown title of the filtered column alone, so a second link for
    // it is refused even if it names another source.
    if (std::any_of(mRows.begin(), mRows.end(),
                    [&entry](const FilterEntry& row) { return row.FilteredColumn == entry.FilteredColumn; }))
    {
        // One filtered column takes one link.
        Prompt::MessageBox(entry.FilteredColumn + " already has a filter enabled on it.", "Duplicate Entry",
                           MB_OK | MB_ICONERROR, Handle());
        return;
    }
    mRows.push_back(std::move(entry));
    FilterEntryStringGrid->SetRowCount(static_cast<int>(mRows.size()) + 1);
    mModified = true;
    RefreshFilterGrid();
}

void TDynamicFilterForm::DeleteEntryActionExecute(TAction*)
{
    // Takes off the header row: grid row 3 is mRows[2]. With no links the grid still has a blank
    // row 1, which gives 0 and is stopped by the size check below.
    const int row = FilterEntryStringGrid->Row() - 1;
    if (row < 0 || row >= static_cast<int>(mRows.size()))
        return;
    mRows.erase(mRows.begin() + row);
    // After the last link is deleted this leaves the header alone, and RefreshFilterGrid brings
    // the blank row back.
    FilterEntryStringGrid->SetRowCount(FilterEntryStringGrid->RowCount() - 1);
    mModified = true;
    RefreshFilterGrid();
}

// Serves both painting and measuring, so the column widths fit exactly what is drawn. Cells
// outside the three columns or past the last link, such as the blank row of an empty grid, give an
// empty text.
std::string TDynamicFilterForm::CellText(int col, int row) const
{
    if (col < 0 || col > 2)
        return std::string();
    if (row == 0)
        return mHeaders[static_cast<size_t>(col)];
    if (row < 1 || row > static_cast<int>(mRows.size()))
        return std::string();
    const FilterEntry& entry = mRows[static_cast<size_t>(row - 1)];
    return col == 0 ? entry.FilteredColumn : col == 1 ? entry.SourceWindow : entry.SourceColumn;
}

void TDynamicFilterForm::RefreshFilterGrid()
{
    FilterEntryStringGrid->SetColCount(3);
    // Keeps at least one row below the fixed header: no links give 2 rows, three links give 4.
    FilterEntryStringGrid->SetRowCount(std::max(2, static_cast<int>(mRows.size()) + 1));
    TCanvas& canvas = FilterEntryStringGrid->Canvas();
    for (int col = 0; col < 3; ++col)
    {
        // Starts at 0 and takes in the header as well as the links, so a heading wider than its
        // contents is not cut off.
        int width = 0;
        for (int row = 0; row <= static_cast<int>(mRows.size()); ++row)
            width = std::max(width, canvas.TextWidth(CellText(col, row)));
        // A widest text of 120 pixels gives a column of 135. Drawing starts 3 pixels in, which
        // leaves 12 on the right.
        FilterEntryStringGrid->SetColWidth(col, width + 15);
    }
    // The texts are not stored in the grid, so it has to be told to repaint when mRows has
    // changed.
    FilterEntryStringGrid->Invalidate();
}

void TDynamicFilterForm::OnDrawFilterEntryCell(int col, int row, const QRect& rect, TGridDrawState)
{
    // The rectangle bounds the cell, and the offset of 3 keeps the text off the grid lines.
    FilterEntryStringGrid->Canvas().TextRect(rect, rect.left() + 3, rect.top() + 3, CellText(col, row));
}

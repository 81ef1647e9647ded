/*
 * Shows a list of strings in a one-column grid, narrows it by prefix while the user types, and
 * adds the chosen ones to a set owned by the caller. Init supplies the items and the starting
 * filter; each change of the text rebuilds mFilteredItems, from which the grid draws by row
 * number. Choosing or cancelling ends in Finish, which works for both modal and modeless use.
 */
#include "TFilteredListRangeForm.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include <cctype>

namespace
{
// Converts byte by byte. The cast to unsigned char is required, since toupper is undefined for
// negative char values.
std::string Upper(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}
} // namespace

// The result set is held by reference and must outlive the form. Choices are inserted and nothing
// is cleared, so entries already in it remain.
TFilteredListRangeForm::TFilteredListRangeForm(QWidget* owner, std::set<std::string>& resultSet,
                                               bool multiple)
    : TForm(owner, "TFilteredListRangeForm"), mResultSet(resultSet), mMultiple(multiple)
{
    SetBorderStyle(bsToolWindow);
    SetPosition(poOwnerFormCenter);
    auto* layout = new QVBoxLayout(this);
    FilterEdit = new TEdit(this, "FilterEdit");
    ItemsGrid = new TDrawGrid(this, "ItemsGrid");
    NoteLabel = new TLabel(this, "NoteLabel", "Use Double-Click or Enter to select");
    QFont bold = NoteLabel->font();
    bold.setBold(true);
    NoteLabel->setFont(bold);
    layout->addWidget(FilterEdit);
    layout->addWidget(ItemsGrid);
    layout->addWidget(NoteLabel);
    ItemsGrid->SetColCount(1);
    ItemsGrid->SetFixedRows(0);
    ItemsGrid->SetFixedCols(0);
    ItemsGrid->SetRowCount(0);
    ItemsGrid->SetDefaultRowHeight(16);
    ItemsGrid->SetOptions(goRowSelect | (multiple ? goRangeSelect : 0u));
    ItemsGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ItemsGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ItemsGrid->OnDrawCell = [this](int, int row, const QRect& rect, TGridDrawState)
    {
        if (row >= 0 && row < static_cast<int>(mFilteredItems.size()))
            ItemsGrid->Canvas().TextRect(rect, rect.left() + 2, rect.top() + 2,
                                         mFilteredItems[static_cast<std::size_t>(row)]);
    };
    // Adds just the current row, even when multiple selection is on.
    ItemsGrid->OnDblClick = [this]()
    {
        const int row = ItemsGrid->Row();
        if (row >= 0 && row < static_cast<int>(mFilteredItems.size()))
            mResultSet.insert(mFilteredItems[static_cast<std::size_t>(row)]);
        Finish(mrOk);
    };
    connect(FilterEdit, &QLineEdit::textChanged, this,
            [this]()
            {
                mFilter = FilterEdit->Text();
                ApplyFilter();
            });
    // Closing by other means than a choice reports mrCancel, the initial value of mResult.
    OnCloseQuery = [this](bool& canClose)
    {
        SetModalResult(mResult);
        canClose = true;
    };
}

void TFilteredListRangeForm::Init(const std::string& caption, const std::set<std::string>& items,
                                  const std::string& filter)
{
    SetCaption(caption);
    mItems = items;
    mFilter = filter;
    // With signals blocked, SetText does not trigger the textChanged handler, so the filter is
    // applied once, at the end, after the column has its width.
    FilterEdit->blockSignals(true);
    FilterEdit->SetText(filter);
    FilterEdit->blockSignals(false);
    ItemsGrid->SetColWidth(0, ItemsGrid->viewport()->width());
    ApplyFilter();
}

void TFilteredListRangeForm::ApplyFilter()
{
    mFilteredItems.clear();
    const std::string filter = Upper(mFilter);
    for (const std::string& item : mItems)
        if (filter.empty() || Upper(item).compare(0, filter.size(), filter) == 0)
            mFilteredItems.push_back(item);
    RefreshItems();
}

void TFilteredListRangeForm::RefreshItems()
{
    ItemsGrid->SetRowCount(static_cast<int>(mFilteredItems.size()));
    // The row count may be unchanged while the texts differ, so a repaint is requested explicitly.
    ItemsGrid->Invalidate();
}

void TFilteredListRangeForm::ChooseRows()
{
    const int count = static_cast<int>(mFilteredItems.size());
    if (mMultiple)
    {
        const TGridRect selection = ItemsGrid->Selection();
        // With an empty list no row passes the check, and the form still finishes with mrOk and
        // adds nothing.
        for (int row = selection.Top; row <= selection.Bottom; ++row)
            if (row >= 0 && row < count)
                mResultSet.insert(mFilteredItems[static_cast<std::size_t>(row)]);
    }
    else if (ItemsGrid->Row() >= 0 && ItemsGrid->Row() < count)
        mResultSet.insert(mFilteredItems[static_cast<std::size_t>(ItemsGrid->Row())]);
    Finish(mrOk);
}

void TFilteredListRangeForm::Finish(int result)
{
    // Stored before closing, because Close leads to the close query, which reads mResult.
    mResult = result;
    if (IsModalRunning())
        SetModalResult(result);
    else
        Close();
}

void TFilteredListRangeForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        ChooseRows();
    else if (event->key() == Qt::Key_Escape)
        Finish(mrCancel);
    else
        TForm::keyPressEvent(event);
}

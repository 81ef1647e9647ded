/*
 * A list box, with optional check boxes, built as a Qt view over its own model. The model keeps
 * texts and check states in two vectors matched by row, and every change to them is announced to
 * the view by the model's signals. A user's click travels from setData through OnUserCheck to the
 * view's OnClickCheck, while states set by the program skip these handlers. The view reports the
 * current row as a number, -1 for none.
 */
#include "ListView.h"

#include "Form.h"

#include <QAbstractItemDelegate>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <utility>

TListViewModel::TListViewModel(QObject* parent, bool checkable)
    : QAbstractListModel(parent), mCheckable(checkable)
{
}

int TListViewModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children in a flat list.
    return parent.isValid() ? 0 : static_cast<int>(mItems.size());
}

QVariant TListViewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !Inside(index.row()))
        return QVariant();
    const auto row = static_cast<size_t>(index.row());
    if (role == Qt::DisplayRole)
        return ToQ(mItems[row]);
    // Without a valid row size the request falls through to an empty QVariant, and the delegate
    // measures the text itself.
    if (role == Qt::SizeHintRole && mRowSize.isValid())
        return mRowSize;
    if (role == Qt::CheckStateRole && mCheckable)
        return mStates[row] == cbChecked  ? Qt::Checked
               : mStates[row] == cbGrayed ? Qt::PartiallyChecked
                                          : Qt::Unchecked;
    return QVariant();
}

bool TListViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!mCheckable || role != Qt::CheckStateRole || !index.isValid() || !Inside(index.row()))
        return false;
    // The user's click: a grey state is reached by program only.
    const auto state = static_cast<Qt::CheckState>(value.toInt());
    // Any value but Unchecked is stored as checked, so PartiallyChecked also ends as cbChecked.
    mStates[static_cast<size_t>(index.row())] = state == Qt::Unchecked ? cbUnchecked : cbChecked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // Called after the state is stored, so a handler that reads State for this row gets the new
    // value.
    if (OnUserCheck)
        OnUserCheck(index.row());
    return true;
}

Qt::ItemFlags TListViewModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (mCheckable)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void TListViewModel::SetItems(std::vector<std::string> items)
{
    beginResetModel();
    mItems = std::move(items);
    // Keeps one state per text; the checks of the former items are not carried over.
    mStates.assign(mItems.size(), cbUnchecked);
    endResetModel();
}

void TListViewModel::RemoveItem(int index)
{
    if (!Inside(index))
        return;
    // Qt must hear of the removal before the vectors change; first and last row are inclusive, so
    // passing index twice removes one row. Both vectors lose the same position: after row 2 goes,
    // the old row 3 is row 2 with its own state.
    beginRemoveRows(QModelIndex(), index, index);
    mItems.erase(mItems.begin() + index);
    mStates.erase(mStates.begin() + index);
    endRemoveRows();
}

TCheckBoxState TListViewModel::State(int index) const
{
    return Inside(index) ? static_cast<TCheckBoxState>(mStates[static_cast<size_t>(index)]) : cbUnchecked;
}

void TListViewModel::SetState(int index, TCheckBoxState state)
{
    // Setting the state a row already has emits nothing.
    if (!Inside(index) || mStates[static_cast<size_t>(index)] == state)
        return;
    mStates[static_cast<size_t>(index)] = static_cast<uint8_t>(state);
    const QModelIndex at = this->index(index);
    emit dataChanged(at, at, {Qt::CheckStateRole});
}

void TListViewModel::CheckItems(const std::unordered_set<std::string>& texts)
{
    // Every row is rewritten, grey ones included: rows with equal texts get the same state, and a
    // text found in no row has no effect.
    for (size_t i = 0; i < mItems.size(); ++i)
        mStates[i] = texts.count(mItems[i]) != 0 ? cbChecked : cbUnchecked;
    // An empty list has no last row to name: size minus 1 would be -1.
    if (!mItems.empty())
        emit dataChanged(index(0), index(static_cast<int>(mItems.size()) - 1), {Qt::CheckStateRole});
}

TListView::TListView(QWidget* parent, const std::string& name, bool checkable)
    : QListView(parent), mModel(new TListViewModel(this, checkable))
{
    setObjectName(ToQ(name));
    // Every row has the same height: the view lays out a long list without measuring each row.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(mModel);
    // OnClickCheck is looked up at each click, so it may be assigned or replaced after
    // construction.
    mModel->OnUserCheck = [this](int index)
    {
        if (OnClickCheck)
            OnClickCheck(index);
    };
    // setModel creates the selection model, so this connection has to come after it; another
    // setModel call would bring a new selection model without the connection.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&)
            { emit currentRowChanged(current.isValid() ? current.row() : -1); });
}

void TListView::SetItems(std::vector<std::string> items)
{
    // Read before the reset, which leaves no current row to ask about.
    const bool hadCurrent = ItemIndex() >= 0;
    // The rows are laid out alike, after the first one: every row takes the size of the longest
    // text, so that the horizontal scroll bar reaches each text's end.
    size_t longest = 0;
    // Compares lengths in bytes and keeps the first of equals: lengths 3, 7, 7 give row 1. This
    // must run before the texts are moved into the model.
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].size() > items[longest].size())
            longest = i;
    // The old size has to go first, or the delegate's sizeHint below would get it back through
    // SizeHintRole instead of measuring the new text.
    mModel->SetRowSize(QSize());
    mModel->SetItems(std::move(items));
    if (count() > 0)
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        mModel->SetRowSize(itemDelegate()->sizeHint(option, mModel->index(static_cast<int>(longest))));
    }
    // A reset drops the current row without telling.
    if (hadCurrent)
        emit currentRowChanged(-1);
}

std::string TListView::Item(int index) const
{
    // A row outside the list gives an empty string, the same as a row whose text is empty.
    return index >= 0 && index < count() ? Items()[static_cast<size_t>(index)] : std::string();
}

int TListView::ItemIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TListView::SetItemIndex(int index)
{
    // With 5 rows, both -1 and 5 lead here. Qt keeps the current row apart from the selection, so
    // both are cleared.
    if (index < 0 || index >= count())
    {
        setCurrentIndex(QModelIndex());
        clearSelection();
        return;
    }
    setCurrentIndex(mModel->index(index));
}

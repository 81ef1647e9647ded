#pragma once
// Long lists of texts shown through a model: the texts live in one vector and the view asks for
// the rows it draws, so that filling, checking and clearing take one step however long the list.

#include "StdCtrls.h"

#include <QAbstractListModel>
#include <QListView>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

// The texts and check states behind a TListView.
class TListViewModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit TListViewModel(QObject* parent, bool checkable);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Replaces the texts in one model reset; every item unchecked.
    void SetItems(std::vector<std::string> items);
    // The size every row reports (the list's rows are all alike); invalid for the delegate's own.
    void SetRowSize(QSize size) { mRowSize = size; }
    const std::vector<std::string>& Items() const { return mItems; }
    void RemoveItem(int index);
    TCheckBoxState State(int index) const;
    // By program: no click is reported.
    void SetState(int index, TCheckBoxState state);
    // Ticks the items whose texts are in the set and clears the others, in one change.
    void CheckItems(const std::unordered_set<std::string>& texts);
    // After the user changed an item's check box.
    std::function<void(int index)> OnUserCheck;

private:
    bool Inside(int index) const { return index >= 0 && static_cast<size_t>(index) < mItems.size(); }

    bool mCheckable;
    QSize mRowSize;
    std::vector<std::string> mItems;
    std::vector<uint8_t> mStates;
};

// A list box over a TListViewModel, single selection; with check boxes when checkable. The items
// keep the order they are given in.
class TListView : public QListView
{
    Q_OBJECT
public:
    TListView(QWidget* parent, const std::string& name, bool checkable = false);

    void SetItems(std::vector<std::string> items);
    const std::vector<std::string>& Items() const { return mModel->Items(); }
    int count() const { return static_cast<int>(mModel->Items().size()); }
    void clear() { SetItems({}); }
    std::string Item(int index) const;
    void RemoveItem(int index) { mModel->RemoveItem(index); }
    // The current row, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    bool Checked(int index) const { return mModel->State(index) == cbChecked; }
    void SetChecked(int index, bool checked) { mModel->SetState(index, checked ? cbChecked : cbUnchecked); }
    TCheckBoxState State(int index) const { return mModel->State(index); }
    void CheckItems(const std::unordered_set<std::string>& texts) { mModel->CheckItems(texts); }
    TListViewModel* Model() const { return mModel; }
    // After the user changed an item's check box.
    std::function<void(int index)> OnClickCheck;

signals:
    void currentRowChanged(int row);

private:
    TListViewModel* mModel;
};

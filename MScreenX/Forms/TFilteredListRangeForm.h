#pragma once

#include "DrawGrid.h"
#include "Form.h"
#include "StdCtrls.h"

#include <set>
#include <string>
#include <vector>

// A small pick list with a type-ahead filter: the items whose upper-case form begins with the
// upper-case filter; Enter or a double click chooses (with multiple, every row of the selection),
// Escape cancels.
class TFilteredListRangeForm : public TForm
{
    Q_OBJECT
public:
    TFilteredListRangeForm(QWidget* owner, std::set<std::string>& resultSet, bool multiple);

    void Init(const std::string& caption, const std::set<std::string>& items, const std::string& filter);
    void ApplyFilter();
    void RefreshItems();
    // Enter in the edit box or the grid: the chosen rows into the result set, result OK, closed.
    void ChooseRows();
    int Result() const { return mResult; }
    const std::vector<std::string>& FilteredItems() const { return mFilteredItems; }

    TEdit* FilterEdit;
    TDrawGrid* ItemsGrid;
    TLabel* NoteLabel;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Finish(int result);

    std::set<std::string> mItems;
    std::vector<std::string> mFilteredItems;
    std::string mFilter;
    std::set<std::string>& mResultSet;
    int mResult = mrCancel;
    bool mMultiple;
};

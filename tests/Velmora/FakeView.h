#pragma once

#include "TInterfaceView.h"

#include <utility>
#include <vector>

// A data source that records what the session hands to it.
template <class T> class FakeView : public TInterfaceViewBase<T>
{
public:
    std::vector<T> mRows;
    int mCleared = 0;
    int mSelectionsRemoved = 0;
    // Whether a row is marked: the next removal takes it off and tells so.
    bool mSelected = false;
    void AddData(const T& row) override { mRows.push_back(row); }
    void ClearAllData() override
    {
        ++mCleared;
        mRows.clear();
    }
    bool RemoveSelection() override
    {
        ++mSelectionsRemoved;
        return std::exchange(mSelected, false);
    }
};

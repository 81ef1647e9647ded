#pragma once

#include "BaseKey.h"

// The data source of a data window: the records of one kind that reached the window. The
// session hands rows to it on a full load and clears it when it empties its stores; the
// window reads it to draw its grid. Only the operations the session calls are declared here.
class InterfaceView
{
public:
    virtual ~InterfaceView() = default;

    // Removes every record.
    virtual void ClearAllData() = 0;
    // Every selected record goes back to its fetched state.
    virtual void RemoveSelection() = 0;
};

template <class T> class TInterfaceViewData;

// The data source for records of type T under keys of type Key.
template <class T, class Key = BaseKey, class Data = TInterfaceViewData<T>>
class TInterfaceViewBase : public InterfaceView
{
public:
    // Adds the row, or replaces the stored row with the same key.
    virtual void AddData(const T& row) = 0;
};

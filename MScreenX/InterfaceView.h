#pragma once

// The data source of a data window, as the session sees it: it can be emptied and its
// selection cleared; a typed data source also takes rows of its record type.
class InterfaceView
{
public:
    virtual ~InterfaceView() = default;
    // Removes every row.
    virtual void ClearAllData() = 0;
    // Clears the selection.
    virtual void RemoveSelection() = 0;
};

// A data source of rows of type T.
template <class T> class TInterfaceView : public InterfaceView
{
public:
    // Adds the row, or replaces the row stored under its key.
    virtual void AddData(const T& row) = 0;
};

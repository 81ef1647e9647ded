#pragma once
// A small record for the data source and filter tests: a key, a text, a number, a time and a
// choice list.

#include "BaseKey.h"
#include "MEnum.h"
#include "MIntX.h"
#include "MRecord.h"
#include "MTTimePoint.h"
#include "MZString.h"
#include "TInterfaceView.h"

#include <string>
#include <vector>

enum ViewColour : int
{
};
inline const char* const ViewColourNames[3] = {"Red", "Green", "Blue"};
template <> struct MEnumDef<ViewColour>
{
    static constexpr const char* const* ppStr = ViewColourNames;
    static constexpr const char* pChar = nullptr;
};

class ViewRow
{
public:
    using Number = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
    using Text = MZString<20, MValAccept>;
    using ColourType = MEnum<unsigned char, ViewColour, 3>;

#define VIEWROW_FIELDS(X)                                                                                    \
    X((::BaseKey), BaseKey)                                                                                  \
    X((Text), Name)                                                                                          \
    X((Number), Amount)                                                                                      \
    X((MDateTime), Time)                                                                                     \
    X((ColourType), Colour)
    M_RECORD_FIELDS(VIEWROW_FIELDS)
    M_RECORD_WALKS(ViewRow, VIEWROW_FIELDS)
#undef VIEWROW_FIELDS
    static const char* GetTag(uint64_t)
    {
        return nullptr;
    }

    ViewRow() : Time(MDateTime::NoInit) {}
    ViewRow(int32_t id, const std::string& name, int32_t amount = 0) : ViewRow()
    {
        BaseKey = ::BaseKey(1, id);
        Name = name.c_str();
        Amount = amount;
    }
};

// Field indexes of ViewRow.
enum ViewField : uint64_t
{
    FieldSession,
    FieldIdentifier,
    FieldName,
    FieldAmount,
    FieldTime,
    FieldColour,
};

using RowView = TInterfaceView<ViewRow>;

// Cell text of a grid row (1 is the first displayed row).
inline std::string Cell(InterfaceView& view, uint64_t field, uint64_t gridRow)
{
    uint64_t length = 0;
    const char* text = view.get_DataValue(field, gridRow, length);
    return std::string(text, length);
}

// Text of a grid cell as the grid asks it, and of a stored record's field (n from 1).
inline std::string GridText(InterfaceView& view, uint64_t column, uint64_t gridRow)
{
    uint64_t length = 0;
    const char* text = view.get_Value(column, gridRow, length);
    return std::string(text, length);
}
inline std::string AllText(InterfaceView& view, uint64_t field, uint64_t n)
{
    uint64_t length = 0;
    const char* text = view.get_AllDataValue(field, n, length);
    return std::string(text, length);
}

// The names of the displayed rows, in display order.
inline std::vector<std::string> Names(InterfaceView& view)
{
    std::vector<std::string> names;
    for (uint64_t row = 1; row < view.get_NbRow(); ++row)
        names.push_back(Cell(view, FieldName, row));
    return names;
}

// A filter on a column, prepared as a data source prepares its window filter.
inline ColumnFilter Filter(const std::string& title, OperatorId op, const std::string& value = std::string())
{
    ColumnFilter filter;
    filter.ColumnDefaultTitle = title;
    filter.Operator = op;
    filter.Value = value;
    return filter;
}

#pragma once

// The plain loop over a view's cells that the export benchmarks measure against: the rows from
// the first given, each cell's text and a separator, a line end after each row, into one buffer.
#include "TInterfaceView.h"

#include <cstdint>
#include <string>

inline void ViewCellsIntoBuffer(InterfaceView& view, uint64_t firstRow, uint64_t rows, uint64_t columns,
                                std::string& buffer)
{
    buffer.clear();
    for (uint64_t row = firstRow; row < rows; ++row)
    {
        for (uint64_t column = 1; column < columns; ++column)
        {
            uint64_t length = 0;
            const char* text = view.get_Value(column, row, length);
            buffer.append(text, length);
            buffer += ';';
        }
        buffer += "\r\n";
    }
}

#pragma once

#include <string>

// One line of a window's linked-filter list: the filtered column, the source window, the
// source column, and the default titles of the filtered and of the source column.
struct FilterEntry
{
    std::string FilteredColumn;
    std::string SourceWindow;
    std::string SourceColumn;
    std::string FilteredColumnName;
    std::string SourceColumnName;
};

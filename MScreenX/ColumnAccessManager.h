#pragma once

#include <string>
#include <vector>

class InterfaceView;

// The field titles of the columns whose values a user may modify through Modify Column Values,
// kept sorted in byte order; a title may be listed more than once.
class ColumnAccessManager
{
public:
    ColumnAccessManager() = default;
    // The data source is not kept.
    explicit ColumnAccessManager(InterfaceView*) {}

    bool IsAccessible(const std::string& title) const;
    // Adds the title, a second time when it is already there.
    void SetAccess(const std::string& title);
    // Removes one occurrence of the title, if any.
    void ResetAccess(const std::string& title);
    const std::vector<std::string>& Titles() const { return mTitles; }

private:
    std::vector<std::string> mTitles;
};

// The text Copy Column Values puts on the clipboard: every distinct text once, in ascending byte
// order, each followed by ";".
std::string JoinColumnValues(std::vector<std::string> values);

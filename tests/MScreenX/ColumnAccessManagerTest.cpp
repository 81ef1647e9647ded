/*
 * Checks a sorted list of accessible column titles that counts repeats, and the joining of column
 * values into one text with a ";" after each distinct value.
 */
#include "ColumnAccessManager.h"

#include <gtest/gtest.h>

TEST(ColumnAccessManagerTest, TitlesStaySortedAndCountTwice)
{
    ColumnAccessManager access;
    EXPECT_FALSE(access.IsAccessible("Name"));
    access.SetAccess("b");
    access.SetAccess("Name");
    access.SetAccess("\xE9t\xE9");
    access.SetAccess("a");
    access.SetAccess("Name");
    // The order is by unsigned byte value: capitals, then small letters, then \xE9. "Name" stays
    // in twice.
    EXPECT_EQ(access.Titles(), (std::vector<std::string>{"Name", "Name", "a", "b", "\xE9t\xE9"}));
    EXPECT_TRUE(access.IsAccessible("\xE9t\xE9"));
    EXPECT_FALSE(access.IsAccessible("name"));

    // A title listed twice stays accessible after one reset.
    access.ResetAccess("Name");
    EXPECT_TRUE(access.IsAccessible("Name"));
    access.ResetAccess("Name");
    EXPECT_FALSE(access.IsAccessible("Name"));
    // Resetting a title that is not listed changes nothing.
    access.ResetAccess("missing");
    EXPECT_EQ(access.Titles(), (std::vector<std::string>{"a", "b", "\xE9t\xE9"}));

    const ColumnAccessManager copy = access;
    EXPECT_TRUE(copy.IsAccessible("a"));
}

TEST(ColumnAccessManagerTest, ColumnValuesAreDistinctAndSorted)
{
    EXPECT_EQ(JoinColumnValues({"b", "a", "b"}), "a;b;");
    EXPECT_EQ(JoinColumnValues({}), "");
    // An empty value is kept as an item and sorts first, hence the leading ";".
    EXPECT_EQ(JoinColumnValues({"", "x"}), ";x;");
    EXPECT_EQ(JoinColumnValues({"\xE9", "z", "Z"}), "Z;z;\xE9;");
}

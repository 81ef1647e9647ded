/*
 * Checks that column filters accept and reject the right records, and that the filter model's
 * defaults, equality and clearing behave. The fixture describes the record type once in a column
 * format; Passes then turns the titles in a filter into column indexes and applies it to one row.
 * Small builders make the filters, so that the case tables stay readable. The delta time tests
 * hold the process clock at a fixed instant, and rows are aged against that same instant.
 */
#include "TimeTestSupport.h"
#include "ViewTestRecord.h"
#include "WindowTools.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Tests one record against one filter through a column format built from the record type.
class FilterTest : public ::testing::Test
{
protected:
    // The format is described from a row that is gone when SetUp returns, yet it is later applied
    // to other rows. AdjustOffSet therefore has to run after ObjectIterator, while that same row
    // still exists.
    void SetUp() override
    {
        ViewRow first;
        first.ObjectIterator(format);
        format.AdjustOffSet(&first);
    }
    // The filter is taken by value because its indexes are filled in here; the caller's filter
    // keeps its titles alone. A title the view does not know still goes through to
    // ApplyColumnFilter, which is how the "unknown column" cases reach it.
    bool Passes(const ViewRow& row, ColumnFilter filter)
    {
        filter.ColumnIndex = view.get_TitleIndex(filter.ColumnDefaultTitle);
        if (filter.CompareWithColumn)
            filter.ComparedColumnIndex = view.get_TitleIndex(filter.ComparedColumnDefaultTitle);
        return ApplyColumnFilter(format, &row, filter);
    }

    MInterfaceFormat format;
    RowView view;
};

// The bounds are texts whatever the column type, so "10" and "20" serve a number column and
// "00:00:10" a time column. lowIn and highIn decide whether a value equal to that bound passes.
ColumnFilter Between(const std::string& title, const std::string& low, const std::string& high, bool lowIn,
                     bool highIn)
{
    ColumnFilter filter = Filter(title, OperatorBetween);
    filter.Minimum = low;
    filter.Maximum = high;
    filter.MinimumIncluded = lowIn;
    filter.MaximumIncluded = highIn;
    return filter;
}
// With any true, one item found in the cell is enough; with any false, all items must be found.
// The items are one text separated by ";".
ColumnFilter Having(const std::string& items, bool any, bool acceptNull)
{
    ColumnFilter filter = Filter("Name", OperatorHaving, items);
    filter.SearchOperator = any;
    filter.AcceptNull = acceptNull;
    return filter;
}
ColumnFilter Equal(const std::string& title, StringVector values, bool negation = false)
{
    ColumnFilter filter = Filter(title, OperatorEqual);
    filter.ValueList = std::move(values);
    filter.Negation = negation;
    return filter;
}
// Works on a copy, so a filter can be wrapped in place inside the case table.
ColumnFilter Negated(ColumnFilter filter)
{
    filter.Negation = true;
    return filter;
}
} // namespace

TEST_F(FilterTest, OperatorsOnTextsAndNumbers)
{
    struct Case
    {
        // Printed when the case fails, since many rows differ by one flag.
        const char* what;
        ColumnFilter filter;
        const char* name;
        int32_t amount;
        bool passes;
    };
    // Several rows guard one rule each. 9 <= 10 holds as numbers but would fail as texts, where
    // "9" sorts after "10". "xxcd" contains cd but not ab, so it passes with OR and fails with
    // AND. An empty cell passes "having" when nulls are accepted, even with AND. Negation turns a
    // plain mismatch into a pass, but an unknown operator or column rejects the record with or
    // without it.
    const Case cases[] = {
        {"< number", Filter("Amount", OperatorLess, "10"), "", 9, true},
        {"< number at bound", Filter("Amount", OperatorLess, "10"), "", 10, false},
        {"<= number compares values not texts", Filter("Amount", OperatorLessOrEqual, "10"), "", 9, true},
        {">= number", Filter("Amount", OperatorGreaterOrEqual, "10"), "", 10, true},
        {"> number", Filter("Amount", OperatorGreater, "10"), "", 10, false},
        {"> negated", Negated(Filter("Amount", OperatorGreater, "10")), "", 10, true},
        {"= a,b passes a", Equal("Name", {"a", "b"}), "a", 0, true},
        {"= a,b rejects ab", Equal("Name", {"a", "b"}), "ab", 0, false},
        {"= negated passes ab", Equal("Name", {"a", "b"}, true), "ab", 0, true},
        {"= empty list rejects", Equal("Name", {}), "a", 0, false},
        {"= empty list negated passes", Equal("Name", {}, true), "a", 0, true},
        {"between open 15", Between("Amount", "10", "20", false, false), "", 15, true},
        {"between open 10", Between("Amount", "10", "20", false, false), "", 10, false},
        {"between open 20", Between("Amount", "10", "20", false, false), "", 20, false},
        {"between closed 10", Between("Amount", "10", "20", true, true), "", 10, true},
        {"between closed 20", Between("Amount", "10", "20", true, true), "", 20, true},
        {"having OR one", Having("ab;cd;", true, false), "xxcd", 0, true},
        {"having OR none", Having("ab;cd;", true, false), "xx", 0, false},
        {"having AND one", Having("ab;cd;", false, false), "xxcd", 0, false},
        {"having AND both", Having("ab;cd;", false, false), "abcd", 0, true},
        {"having empty cell", Having("ab;cd;", true, false), "", 0, false},
        {"having accept null OR", Having("ab;cd;", true, true), "", 0, true},
        {"having accept null AND", Having("ab;cd;", false, true), "", 0, true},
        {"having last item without ;", Having("ab;cd", false, false), "cdab", 0, true},
        {"like \\*abc on abc", Filter("Name", OperatorIsLike, "\\*abc"), "abc", 0, true},
        {"like \\*abc on zabc", Filter("Name", OperatorIsLike, "\\*abc"), "zabc", 0, true},
        {"like \\*abc on abcd", Filter("Name", OperatorIsLike, "\\*abc"), "abcd", 0, false},
        {"like a\\.c", Filter("Name", OperatorIsLike, "a\\.c"), "abc", 0, true},
        {"like \\0\\0 on 42", Filter("Name", OperatorIsLike, "\\0\\0"), "42", 0, true},
        {"like \\0\\0 on 4a", Filter("Name", OperatorIsLike, "\\0\\0"), "4a", 0, false},
        {"operator 8", Filter("Name", static_cast<OperatorId>(8), "a"), "a", 0, false},
        {"operator 8 negated", Negated(Filter("Name", static_cast<OperatorId>(8), "a")), "a", 0, false},
        {"unknown column", Filter("Nothing", OperatorLess, "a"), "a", 0, false},
        {"unknown column negated", Negated(Filter("Nothing", OperatorLess, "a")), "a", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Passes(ViewRow(1, c.name, c.amount), c.filter), c.passes) << c.what;
}

TEST_F(FilterTest, CompareWithAnotherColumnOfTheRecord)
{
    // The amount is compared through its text: the name "12" equals the amount 12 and differs from
    // 13.
    ColumnFilter filter = Filter("Name", OperatorEqual);
    filter.CompareWithColumn = true;
    filter.ComparedColumnDefaultTitle = "Amount";
    filter.DeltaTime = true; // not looked at when comparing with a column
    EXPECT_TRUE(Passes(ViewRow(1, "12", 12), filter));
    EXPECT_FALSE(Passes(ViewRow(1, "12", 13), filter));
    filter.Operator = OperatorGreater;
    EXPECT_TRUE(Passes(ViewRow(1, "9", 10), filter)); // text column: "9" > "10" as text
    // A compared column the record type does not have rejects the record.
    filter.ComparedColumnDefaultTitle = "Nothing";
    EXPECT_FALSE(Passes(ViewRow(1, "12", 12), filter));
}

TEST_F(FilterTest, DeltaTimeCountsBackFromTheProcessClock)
{
    // Row times are in nanoseconds, so the seconds are scaled before the clock is held there.
    const int64_t now = UtcSeconds(2026, 3, 4, 12, 0, 0) * 1000000000LL;
    HoldClockAt(now);
    // Makes a row whose time lies the given number of seconds before the held clock.
    const auto aged = [now](int64_t seconds)
    {
        ViewRow row(1, "");
        row.Time.SetValue(now - seconds * 1000000000LL);
        return row;
    };
    // With a delta, "less" means younger than the given span. The row aged 30 seconds passes and
    // the one aged 120 does not, although the younger row has the larger time value.
    ColumnFilter less = Filter("Time", OperatorLess, "00:01:00");
    less.DeltaTime = true;
    EXPECT_TRUE(Passes(aged(30), less));
    EXPECT_FALSE(Passes(aged(120), less));
    ColumnFilter greater = less;
    greater.Operator = OperatorGreater;
    EXPECT_FALSE(Passes(aged(30), greater));
    EXPECT_TRUE(Passes(aged(120), greater));

    // The bounds are ages too: a row must be more than 10 and less than 60 seconds old, so 30
    // passes while 5 and 90 fail.
    ColumnFilter between = Between("Time", "00:00:10", "00:01:00", false, false);
    between.DeltaTime = true;
    EXPECT_TRUE(Passes(aged(30), between));
    EXPECT_FALSE(Passes(aged(5), between));
    EXPECT_FALSE(Passes(aged(90), between));

    // "=" takes the value into the list as it is, the list staying searchable.
    ColumnFilter equal = Equal("Name", {"b", "d"});
    equal.Value = "c";
    equal.DeltaTime = true;
    EXPECT_TRUE(Passes(ViewRow(1, "c"), equal));
    EXPECT_TRUE(Passes(ViewRow(1, "d"), equal));
    // The held clock is static state, so the flag is cleared for the tests that run after this
    // one.
    MGlobalTime::msSet = false;
}

// The window of a delta filter is counted in elapsed hours across a clock change, the same
// instant as CalculateTimeFromDelta gives: the boundary row passes "<=", one a second older does not.
TEST_F(FilterTest, DeltaTimeCountsElapsedHoursAcrossAClockChange)
{
    // The body counts its failed checks and returns the count, which is how the result gets out of
    // RunInZone.
    RunInZone("Europe/Berlin",
              [this]
              {
                  int failures = 0;
                  // Berlin changes its clocks at 01:00 UTC on both of these days, inside the 24
                  // hours before each instant. Going back one calendar day instead would give 23
                  // hours in March and 25 in October, and the boundary row would be judged
                  // wrongly.
                  for (const int64_t seconds : {UtcSeconds(2021, 3, 28, 10), UtcSeconds(2021, 10, 31, 11)})
                  {
                      const int64_t now = seconds * kNanoPerSecond;
                      HoldClockAt(now);
                      ColumnFilter filter = Filter("Time", OperatorLessOrEqual, "24:00:00");
                      filter.DeltaTime = true;
                      ViewRow row(1, "");
                      row.Time.SetValue(now - 24 * 3600 * kNanoPerSecond);
                      // Ties the row to the helper's result first, so that the filter and
                      // CalculateTimeFromDelta are held to the same instant.
                      CHILD_CHECK(row.Time == WindowTools::CalculateTimeFromDelta("24:00:00"), failures);
                      CHILD_CHECK(Passes(row, filter), failures);
                      // One second beyond the window, 86401 seconds back, must already fail.
                      row.Time.SetValue(now - (24 * 3600 + 1) * kNanoPerSecond);
                      CHILD_CHECK(!Passes(row, filter), failures);
                  }
                  return failures;
              });
}

TEST(FilterModel, DefaultsEqualityAndClearing)
{
    ColumnFilter filter;
    EXPECT_EQ(filter.Operator, OperatorEqual);
    EXPECT_TRUE(filter.SearchOperator);
    EXPECT_FALSE(filter.Negation || filter.AcceptNull || filter.CompareWithColumn || filter.DeltaTime);
    EXPECT_TRUE(filter.Value.empty() && filter.ValueList.empty() && filter.ColumnDefaultTitle.empty());

    ColumnFilter other = filter;
    // These two fields differ, yet the filters still compare equal; a different value list makes
    // them unequal.
    other.SearchOperator = false;
    other.ListPosition = 4;
    EXPECT_EQ(filter, other);
    other.ValueList = {"a"};
    EXPECT_NE(filter, other);

    // Fields are moved off their defaults first, so that the checks after ClearData can tell a
    // field that was kept from one that was reset.
    ColumnFilter having = Having("x;", false, true);
    having.ColumnIndex = 3;
    having.Negation = true;
    having.ComparedColumnIndex = 2;
    having.ListPosition = 5;
    having.ClearData();
    // ClearData keeps what the filter is about (operator, negation, columns) and resets what it
    // looks for: the value, null acceptance, the OR/AND choice and the list position.
    EXPECT_EQ(having.Operator, OperatorHaving);
    EXPECT_TRUE(having.Negation);
    EXPECT_EQ(having.ColumnIndex, 3);
    EXPECT_EQ(having.ComparedColumnIndex, 2);
    EXPECT_EQ(having.ColumnDefaultTitle, "Name");
    EXPECT_TRUE(having.Value.empty());
    EXPECT_FALSE(having.AcceptNull);
    EXPECT_TRUE(having.SearchOperator);
    EXPECT_EQ(having.ListPosition, 0);

    FilterData set;
    set.Filters.push_back(having);
    set.SoundAlertEnabled = set.PopupAlertEnabled = true;
    set.SoundAlertFileName = "a.wav";
    set.PopupAlertMessage = "m";
    set.ClearAlert();
    EXPECT_FALSE(set.SoundAlertEnabled || set.PopupAlertEnabled);
    EXPECT_TRUE(set.SoundAlertFileName.empty() && set.PopupAlertMessage.empty());
    // Clearing the alert must leave the filters of the set alone.
    EXPECT_EQ(set.Filters.size(), 1u);

    EXPECT_EQ(ColumnOption(1, 80), ColumnOption(1, 80));
    EXPECT_NE(ColumnOption(1, 80), ColumnOption(2, 80));
    EXPECT_TRUE(SortSelectionData().Ascending);
}

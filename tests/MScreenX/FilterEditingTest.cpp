/*
 * Checks the functions that edit and validate column filters, sort criteria and search patterns,
 * calling them directly without opening a dialog. Several tests build a filter or sort list by
 * hand, apply edits in sequence and inspect what is left, so later expectations depend on the
 * state earlier calls produced. Entries are addressed by column title, and their position is
 * checked as well, because editing a known entry must not move it. Only the dialog checks need a
 * RowView, which supplies the column indices.
 */
#include "FilterEditing.h"
#include "ViewTestRecord.h"

#include <gtest/gtest.h>

namespace
{
// Puts the same value in Value and ValueList, so a test starts from a filter whose two fields
// agree.
ColumnFilter Bound(const std::string& title, OperatorId op, const std::string& value)
{
    ColumnFilter filter = Filter(title, op, value);
    filter.ValueList = {value};
    return filter;
}
} // namespace

TEST(FilterEditing, HavingValueListsAreNormalised)
{
    // A trailing ';' is dropped when it is the only separator, so "a;" gives "a", but a list with
    // a separator further in has to end in one, so "a;b" gives "a;b;". An empty first entry still
    // makes a list: ";a" gives ";a;".
    const std::pair<std::string, std::string> cases[] = {
        {"a;", "a"}, {"a;b", "a;b;"}, {"a;b;", "a;b;"}, {"a", "a"}, {";", ""}, {"", ""}, {";a", ";a;"},
    };
    for (const auto& [in, out] : cases)
    {
        // The function rewrites its argument, so each case works on a copy.
        std::string text = in;
        NormaliseHavingValues(text);
        EXPECT_EQ(text, out) << in;
    }
}

TEST(FilterEditing, LikeMasksAcceptOnlyKnownSpecifiers)
{
    // C++ halves the backslashes, so the function sees \0, \9, \A and so on. A single backslash at
    // the end is accepted although nothing follows it, and so is an empty mask. An empty result
    // means the mask is valid.
    for (const char* good : {"abc", "\\0\\9\\A\\a\\Z\\z\\.\\*", "a\\\\b", "ends\\", ""})
        EXPECT_EQ(ValidateIsLikeValue(good), "") << good;
    EXPECT_EQ(ValidateIsLikeValue("\\q"), "'\\q' is not a valid mask specifier.");
    // Only the first bad one; an escaped backslash does not start a specifier.
    EXPECT_EQ(ValidateIsLikeValue("\\\\q\\x\\y"), "'\\x' is not a valid mask specifier.");
}

TEST(FilterEditing, QuickFiltersToggleAndCombineIntoBetween)
{
    FilterData set;
    // This filter takes index 0 and pushes Amount to index 1, so a match by title can be told from
    // a match by position.
    set.Filters.push_back(Bound("Other", OperatorEqual, "x"));
    ASSERT_TRUE(ApplyQuickFilter(set, "Amount", 3, OperatorLessOrEqual, "50"));
    ASSERT_EQ(set.Filters.size(), 2u);
    // The same bound again asks the caller to remove the filter; nothing changes here.
    EXPECT_FALSE(ApplyQuickFilter(set, "Amount", 3, OperatorLessOrEqual, "40"));
    // The repeat is recognised by its operator, not by its value: 40 was asked for, yet 50 stays.
    EXPECT_EQ(set.Filters[1].Value, "50");
    // The other bound gives Between, in place, both bounds included.
    ASSERT_TRUE(ApplyQuickFilter(set, "Amount", 3, OperatorGreaterOrEqual, "10"));
    ASSERT_EQ(set.Filters.size(), 2u);
    const ColumnFilter& between = set.Filters[1];
    EXPECT_EQ(between.Operator, OperatorBetween);
    EXPECT_EQ(between.Minimum, "10");
    EXPECT_EQ(between.Maximum, "50");
    EXPECT_TRUE(between.MinimumIncluded && between.MaximumIncluded);
    // ValueList holds just the value given last; the range itself lives in Minimum and Maximum.
    EXPECT_EQ(between.ValueList, StringVector{"10"});
    EXPECT_EQ(between.ColumnIndex, 3);

    // "=" on a column filtered "<=" X gives Between V and X as well.
    FilterData lower;
    lower.Filters.push_back(Bound("Amount", OperatorLessOrEqual, "50"));
    ASSERT_TRUE(ApplyQuickFilter(lower, "Amount", 3, OperatorEqual, "20"));
    EXPECT_EQ(lower.Filters[0].Operator, OperatorBetween);
    // The new value 20 becomes the lower end and the stored 50 stays as the upper end.
    EXPECT_EQ(lower.Filters[0].Minimum, "20");
    EXPECT_EQ(lower.Filters[0].Maximum, "50");
    // Any other earlier operator is replaced by the new one.
    ASSERT_TRUE(ApplyQuickFilter(set, "Other", 2, OperatorGreaterOrEqual, "y"));
    EXPECT_EQ(set.Filters[0].Operator, OperatorGreaterOrEqual);
    EXPECT_EQ(set.Filters[0].Value, "y");
}

TEST(FilterEditing, ValueListFilterNegationAndRemoval)
{
    FilterData set;
    std::string values = "a;";
    ApplyValueListFilter(set, "Name", 2, OperatorHaving, values);
    EXPECT_EQ(values, "a"); // the caller sees the normalised text
    values = "a;b";
    ApplyValueListFilter(set, "Name", 2, OperatorHaving, values);
    // The second call replaced the "a" filter instead of adding another one for the same column.
    ASSERT_EQ(set.Filters.size(), 1u);
    EXPECT_EQ(set.Filters[0].Value, "a;b;");
    // The normalised text is kept whole as one entry; it is not split at ';'.
    EXPECT_EQ(set.Filters[0].ValueList, StringVector{"a;b;"});

    EXPECT_TRUE(ToggleColumnFilterNegation(set, "Name"));
    EXPECT_TRUE(set.Filters[0].Negation);
    // False means no filter on that title was found, and the same holds for the removal below.
    EXPECT_FALSE(ToggleColumnFilterNegation(set, "Amount"));
    EXPECT_FALSE(RemoveColumnFilter(set, "Amount"));
    EXPECT_TRUE(RemoveColumnFilter(set, "Name"));
    EXPECT_TRUE(set.empty());
}

TEST(FilterEditing, QuickSortKeepsThePlaceOfAKnownCriterion)
{
    SortSelectionVector criteria{{"A", true}, {"B", true}};
    ApplyQuickSort(criteria, "A", false);
    ApplyQuickSort(criteria, "C", true);
    ASSERT_EQ(criteria.size(), 3u);
    // A was already known, so only its direction changes and it stays at index 0, while the new C
    // goes to the end.
    EXPECT_EQ(criteria[0].ColumnDefaultTitle, "A");
    EXPECT_FALSE(criteria[0].Ascending);
    EXPECT_EQ(criteria[2].ColumnDefaultTitle, "C");
    EXPECT_TRUE(RemoveSortCriterion(criteria, "B"));
    EXPECT_FALSE(HasSortCriterion(criteria, "B"));
    EXPECT_FALSE(RemoveSortCriterion(criteria, "B"));
    // With B gone, C moves up from index 2 to index 1.
    EXPECT_EQ(criteria[1].ColumnDefaultTitle, "C");
}

TEST(FilterEditing, EqualFiltersLoseValuesGoneFromTheData)
{
    // The second filter shares the column but not the operator, and the third shares the operator
    // but not the column, so each condition for pruning is tested separately.
    FilterData working;
    ColumnFilter names = Filter("Name", OperatorEqual);
    names.ValueList = {"a", "gone", "b"};
    working.Filters.push_back(names);
    ColumnFilter other = Filter("Name", OperatorHaving, "gone");
    other.ValueList = {"gone"};
    working.Filters.push_back(other);
    ColumnFilter elsewhere = Filter("Client", OperatorEqual);
    elsewhere.ValueList = {"gone"};
    working.Filters.push_back(elsewhere);
    // "gone" is missing from the values passed in and is dropped. "c" is among them but was not
    // selected, so it is not added.
    PruneEqualFilters(working, "Name", {"a", "b", "c"});
    EXPECT_EQ(working.Filters[0].ValueList, (StringVector{"a", "b"}));
    EXPECT_EQ(working.Filters[1].ValueList, StringVector{"gone"}); // only "=" filters
    EXPECT_EQ(working.Filters[2].ValueList, StringVector{"gone"}); // only the column's own
}

TEST(FilterEditing, FilterChecksGiveTheDialogsMessagesAndFocus)
{
    RowView view;
    view.AddData(ViewRow(1, "a", 5)); // the column checks come with the first record
    // The filter is taken by value, so whatever the check clears is lost to the caller. The
    // passing cases further down therefore call CheckColumnFilter directly.
    const auto check = [&view](ColumnFilter filter)
    {
        filter.ColumnIndex = view.get_TitleIndex(filter.ColumnDefaultTitle);
        return CheckColumnFilter(filter, view);
    };
    ColumnFilter compare = Filter("Amount", OperatorLess);
    compare.CompareWithColumn = true;
    FilterCheck result = check(compare);
    EXPECT_EQ(result.error, "You have to select the column title to compare.");
    EXPECT_EQ(result.focus, FilterFocus::ComparedColumnList);
    // With a title given, the first error no longer applies and the operator becomes the reason to
    // refuse.
    compare.ComparedColumnDefaultTitle = "Amount";
    compare.Operator = OperatorBetween;
    result = check(compare);
    EXPECT_EQ(result.error,
              "You cannot select 'between' operator to define filter using columns comparison.");
    EXPECT_EQ(result.focus, FilterFocus::OperatorGroup);

    result = check(Filter("Amount", OperatorGreater));
    EXPECT_EQ(result.error, "You have to provide valid filer value.");
    EXPECT_EQ(result.focus, FilterFocus::ValueEdit);
    result = check(Filter("Name", OperatorIsLike, "\\q"));
    EXPECT_EQ(result.error, "'\\q' is not a valid mask specifier.");
    EXPECT_EQ(result.focus, FilterFocus::MaskEdit);
    EXPECT_EQ(check(Filter("Amount", OperatorGreater, "x1")).error, "Invalid numeric value!");
    result = check(Filter("Amount", OperatorBetween));
    EXPECT_EQ(result.error,
              "You have to provide valid filer data for a minimum and maximum value in the range.");
    EXPECT_EQ(result.focus, FilterFocus::MinimumEdit);
    EXPECT_EQ(check(Filter("Amount", static_cast<OperatorId>(9))).outcome, FilterCheck::NoOperator);
    // An "=" filter without any listed value is not an error: the outcome asks for the filter to
    // be removed.
    EXPECT_EQ(check(Filter("Name", OperatorEqual)).outcome, FilterCheck::RemoveAndRestart);

    // Passing filters drop what their operator does not use.
    ColumnFilter having = Filter("Name", OperatorHaving, "a;");
    having.ValueList = {"x"};
    EXPECT_EQ(CheckColumnFilter(having, view).outcome, FilterCheck::Valid);
    EXPECT_EQ(having.Value, "a");
    EXPECT_TRUE(having.ValueList.empty());
    ColumnFilter range = Filter("Amount", OperatorBetween, "stale");
    // The index is set by hand here because the lambda that looks it up is bypassed.
    range.ColumnIndex = FieldAmount;
    range.Minimum = "1";
    range.Maximum = "2";
    EXPECT_EQ(CheckColumnFilter(range, view).outcome, FilterCheck::Valid);
    EXPECT_EQ(range.Value, "");
    ColumnFilter equal = Filter("Name", OperatorEqual, "stale");
    equal.ValueList = {"a"};
    equal.Minimum = "m";
    equal.MinimumIncluded = true;
    EXPECT_EQ(CheckColumnFilter(equal, view).outcome, FilterCheck::Valid);
    // "=" works from ValueList, so the single value, the range end and its inclusion flag are all
    // reset.
    EXPECT_EQ(equal.Value, "");
    EXPECT_EQ(equal.Minimum, "");
    EXPECT_FALSE(equal.MinimumIncluded);
}

TEST(FilterEditing, SearchPatternsMatchWholeCellsOrParts)
{
    struct Case
    {
        const char* pattern;
        SearchPattern::Fold fold;
        bool whole;
        const char* text;
        bool matches;
    };
    // The row with \xe9 and \xc9 shows that folding reaches beyond ASCII. An empty pattern finds
    // nothing inside "abc" when parts are searched, but it does match an empty cell as a whole.
    const Case cases[] = {
        {"abc", SearchPattern::Fold::None, true, "abc", true},
        {"abc", SearchPattern::Fold::None, true, "abcd", false},
        {"bc", SearchPattern::Fold::None, false, "abcd", true},
        {"BC", SearchPattern::Fold::None, false, "abcd", false},
        {"bC", SearchPattern::Fold::Upper, false, "aBcd", true},
        {"abc", SearchPattern::Fold::Upper, true, "ABC", true},
        {"abc", SearchPattern::Fold::Upper, true, "xABC", false},
        {"\xe9t\xe9", SearchPattern::Fold::Upper, true, "\xc9T\xc9", true},
        {"Client", SearchPattern::Fold::Lower, false, "client name", true},
        {"", SearchPattern::Fold::None, false, "abc", false},
        {"", SearchPattern::Fold::Upper, true, "", true},
    };
    for (const Case& c : cases)
    {
        const SearchPattern pattern(c.pattern, c.fold, c.whole);
        EXPECT_EQ(pattern.Matches(c.text, std::strlen(c.text)), c.matches) << c.pattern << " in " << c.text;
    }
}

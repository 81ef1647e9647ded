/*
 * Checks how a window's settings travel between a WindowConfiguration and an ini section: filters,
 * sorting, column layout, position, title and links. The usual path is to build a configuration,
 * save it, compare the raw keys, then read the section into a fresh configuration that has its own
 * column titles. Titles are the link between the two sides, so a saved filter whose column is
 * missing from the reader's layout is dropped. Lists are written as items such as ColumnA(2); and
 * spill from a plain key into numbered ones under a count. Some tests work on a ColumnLayout or a
 * text without a file.
 */
#include "WindowConfig.h"
#include "BaseIniFile.h"
#include "TemplateManager.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
WindowConfiguration ConfigOf(std::vector<std::string> titles)
{
    WindowConfiguration config;
    config.Layout = ColumnLayout(std::move(titles), 64);
    return config;
}

// Order starts with an entry that is not a data column, and the others count titles from 1: Order
// 3, 1, 2 after that entry gives C, A, B for the titles A, B, C.
std::vector<std::string> DisplayOrder(const ColumnLayout& layout)
{
    std::vector<std::string> result;
    for (size_t c = 1; c < layout.Order.size(); ++c)
        result.push_back(layout.Titles[layout.Order[c] - 1]);
    return result;
}

// The section's lines as the file holds them.
std::string SectionText(const std::string& path, const std::string& section)
{
    const std::string text = ReadFile(path);
    const auto start = text.find("[" + section + "]\n");
    if (start == std::string::npos)
        return {};
    // The 3 covers both brackets and the newline: for section S the body starts 4 characters after
    // the opening bracket.
    const auto body = start + section.size() + 3;
    const auto end = text.find("\n[", body);
    // end is the newline before the next header; the + 1 keeps it, so the last line is returned
    // whole.
    return text.substr(body, end == std::string::npos ? std::string::npos : end + 1 - body);
}
} // namespace

TEST(WindowConfig, FilterSetWorkedExampleByteForByte)
{
    TempDir dir;
    const std::string path = dir / "w.wrk";
    {
        BaseIniFile ini(path);
        // Leaves 21 numbered keys without a count, as input for the removal of stale keys.
        for (int i = 1; i < 22; ++i)
            ini.SetKeyValue("S", "Filter" + std::to_string(i), "old");
        WindowConfiguration config = ConfigOf({"ColumnA", "ColumnB"});
        ColumnFilter a;
        a.ColumnDefaultTitle = "ColumnA";
        a.Operator = OperatorEqual;
        a.ValueList = {"0034", "0012"};
        ColumnFilter b;
        b.ColumnDefaultTitle = "ColumnB";
        b.Operator = OperatorBetween;
        // Negation is written as ! before the operator number, and an included bound stands in
        // angle brackets where an excluded one has braces: !5 and <10>{20} below.
        b.Negation = true;
        b.Minimum = "10";
        b.MinimumIncluded = true;
        b.Maximum = "20";
        config.Filter.Filters = {a, b};
        SaveFilterData(ini, "S", config);
    }
    // Keys 1 to 19 are gone; key 20 and beyond survive a missing old count.
    EXPECT_EQ(SectionText(path, "S"), "Filter20=old\n"
                                      "Filter21=old\n"
                                      "FilterNegation=0\n"
                                      "FilterSoundAlertEnabled=0\n"
                                      "FilterSoundAlertFilename=\"\"\n"
                                      "FitlerPopupAlertEnabled=0\n"
                                      "FilterPopupAlertMessage=\"\"\n"
                                      "FilterUseDeltaTime=ColumnA(0);ColumnB(0);\n"
                                      "Filter=ColumnA(0034);ColumnA(0012);ColumnB(<10>{20});\n"
                                      "FilterCondition=ColumnA(2);ColumnB(!5);\n"
                                      "FilterCount=1\n"
                                      "FilterConditionCount=1\n"
                                      "FilterUseDeltaTimeCount=1\n");

    BaseIniFile ini(path);
    WindowConfiguration read = ConfigOf({"ColumnA", "ColumnB"});
    SetCurrentFilter(ini, "S", read);
    ASSERT_EQ(read.Filter.Filters.size(), 2u);
    EXPECT_EQ(read.Filter.Filters[0].ValueList, (StringVector{"0012", "0034"}));
    const ColumnFilter& b = read.Filter.Filters[1];
    EXPECT_TRUE(b.Negation);
    EXPECT_EQ(b.Operator, OperatorBetween);
    EXPECT_EQ(b.Minimum, "10");
    EXPECT_TRUE(b.MinimumIncluded);
    EXPECT_EQ(b.Maximum, "20");
    EXPECT_FALSE(b.MaximumIncluded);
    // Column indexes count from 0, unlike the entries of Order.
    EXPECT_EQ(b.ColumnIndex, 1);
}

TEST(WindowConfig, FilterReadBack)
{
    TempDir dir;
    BaseIniFile ini(dir / "w.ini");
    WindowConfiguration config = ConfigOf({"A", "B", "C", "D", "Gone"});
    ColumnFilter less;
    less.ColumnDefaultTitle = "A";
    less.Operator = OperatorLess;
    // With a value present this writes an extra item (+) before the value's own.
    less.AcceptNull = true;
    less.Value = "5";
    // A copy, so it also carries AcceptNull and the value 5; the operator alone decides below
    // whether (+) is read as a flag or as a value.
    ColumnFilter having = less;
    having.ColumnDefaultTitle = "B";
    having.Operator = OperatorHaving;
    having.DeltaTime = true;
    ColumnFilter compared;
    compared.ColumnDefaultTitle = "C";
    compared.Operator = OperatorLessOrEqual;
    compared.CompareWithColumn = true;
    // Has no effect on the file: a comparison writes (@) and then the other column's title,
    // without (+).
    compared.AcceptNull = true;
    compared.ComparedColumnDefaultTitle = "D";
    ColumnFilter cut;
    cut.ColumnDefaultTitle = "D";
    cut.Operator = OperatorGreater;
    // Holds the character that ends a value, which forces the escaped form: a backslash before the
    // opening bracket marks the item, and ) becomes \29, its hexadecimal code.
    cut.Value = "x)y";
    ColumnFilter gone;
    gone.ColumnDefaultTitle = "Gone";
    gone.Operator = OperatorEqual;
    gone.ValueList = {"1"};
    config.Filter.Filters = {less, having, compared, cut, gone};
    config.Filter.SoundAlertEnabled = true;
    config.Filter.SoundAlertFileName = "ding.wav";
    config.Filter.PopupAlertMessage = "Look";
    config.FilterNegation = true;
    SaveFilterData(ini, "S", config);
    EXPECT_EQ(ini.GetKeyValue("S", "Filter", ""), "A(+);A(5);B(+);B(5);C(@);C(D);D\\(x\\29y);Gone(1);");

    WindowConfiguration read = ConfigOf({"A", "B", "C", "D"});
    SetCurrentFilter(ini, "S", read);
    // Gone was saved but is not among the reader's titles, so four of the five filters come back.
    ASSERT_EQ(read.Filter.Filters.size(), 4u);
    const auto& f = read.Filter.Filters;
    EXPECT_FALSE(f[0].AcceptNull); // "(+)" is a value for "<", replaced by the next item
    EXPECT_EQ(f[0].Value, "5");
    EXPECT_TRUE(f[1].AcceptNull);
    EXPECT_TRUE(f[1].DeltaTime);
    EXPECT_FALSE(f[0].DeltaTime);
    EXPECT_TRUE(f[2].CompareWithColumn);
    EXPECT_EQ(f[2].ComparedColumnDefaultTitle, "D");
    EXPECT_EQ(f[2].ComparedColumnIndex, 3);
    EXPECT_EQ(f[3].Value, "x)y");
    EXPECT_TRUE(read.FilterNegation);
    EXPECT_TRUE(read.Filter.SoundAlertEnabled);
    EXPECT_EQ(read.Filter.SoundAlertFileName, "ding.wav");
    EXPECT_EQ(read.Filter.PopupAlertMessage, "Look");
}

// Every value a user can type into a filter reads back from the file as typed: the values of
// "=", "<", "Having" and "Is Like" and both bounds of a range, whether saved into a workspace,
// a window configuration or a template (carried through a rewrite of its file).
TEST(WindowConfig, FilterValuesReadBackAsTyped)
{
    // Covers the list delimiters, the markers @ and +, the brackets of range bounds, escape
    // sequences typed by hand, line breaks, outer blanks, quotes, a byte outside ASCII and texts
    // that look like keys, sections or items.
    const std::string values[] = {
        "Foo (Ltd)", "a)b",   "p);q", ")",      "))",       ");",        "(",          "()",
        ")(",        "@",     "+",    "@@",     "+1",       "\\",        "\\29",       "a\\(b",
        "x\\",       "x=y",   "a,b",  "a;b;",   ";",        "\"q\"",     "'s'",        " lead",
        "trail ",    "  ",    "",     "<1>",    "{2}",      "a>b",       "a}b",        ">",
        "}",         "<",     "{",    "a\nb",   "cr\rlf\n", "\xE9t\xE9", "C(x);",      "Filter=1",
        "[S]",       "#;rem", "%s%n", "\t tab", "x(@);",    "\\3E>",     "Foo (Ltd)) "};
    const std::vector<std::string> titles{"Eq", "Less", "Having", "Like", "Range", "Range2", "Other"};
    for (const std::string& value : values)
    {
        WindowConfiguration config = ConfigOf(titles);
        // Fills the fields of several kinds of filter at once; the operator decides which of them
        // reach the file. The OperatorGreater filter gets a fixed value and stands last, so a
        // value that spills over its item would damage it.
        const auto filter = [&value](const char* column, OperatorId op, bool minimumIncluded = false)
        {
            ColumnFilter f;
            f.ColumnDefaultTitle = column;
            f.Operator = op;
            f.Value = op == OperatorGreater ? "after" : value;
            f.ValueList = {"plain", value};
            f.Minimum = value;
            f.MinimumIncluded = minimumIncluded;
            // Differs from the minimum by one letter, so swapped bounds would show.
            f.Maximum = value + "z";
            f.MaximumIncluded = !minimumIncluded;
            return f;
        };
        config.Filter.Filters = {filter("Eq", OperatorEqual),
                                 filter("Less", OperatorLess),
                                 filter("Having", OperatorHaving),
                                 filter("Like", OperatorIsLike),
                                 filter("Range", OperatorBetween, true),
                                 filter("Range2", OperatorBetween),
                                 filter("Other", OperatorGreater)};

        TempDir dir;
        const std::string workspace = dir / "w.wrk";
        const std::string copy = dir / "copy.wrk";
        // Named by SaveWindowConfigData itself, so it must be kept for the reading below.
        std::string configSection;
        {
            BaseIniFile ini(workspace);
            SaveAllConfigData(ini, "0", WindowIdentity(), config);
            configSection = SaveWindowConfigData(ini, WindowIdentity(), config);
            SaveWindowAsTemplate(ini, "TradeTemplate", config);
        }
        {
            TemplateManager manager("TradeTemplate");
            BaseIniFile from(workspace);
            manager.Set(&from);
            BaseIniFile to(copy);
            manager.Save(&to);
        }
        const std::pair<std::string, std::string> places[] = {
            {workspace, "0"}, {workspace, configSection}, {copy, "TradeTemplate"}};
        for (const auto& [file, section] : places)
        {
            const std::string where = "[" + value + "] in " + section;
            BaseIniFile ini(file);
            WindowConfiguration read = ConfigOf(titles);
            SetCurrentFilter(ini, section, read);
            ASSERT_EQ(read.Filter.Filters.size(), 7u) << where;
            const auto& f = read.Filter.Filters;
            // Value lists come back sorted, so the place of "plain" depends on the value: it
            // stands before "x=y" but after "a)b".
            std::vector<std::string> sorted{"plain", value};
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(f[0].ValueList, sorted) << where;
            EXPECT_FALSE(f[0].CompareWithColumn) << where;
            // The values + and @ are also markers; the flags must stay off when a user typed them.
            for (int i : {1, 2, 3})
            {
                EXPECT_EQ(f[i].Value, value) << where << " " << f[i].ColumnDefaultTitle;
                EXPECT_FALSE(f[i].CompareWithColumn) << where;
                EXPECT_FALSE(f[i].AcceptNull) << where;
            }
            for (int i : {4, 5})
            {
                EXPECT_EQ(f[i].Minimum, value) << where << " " << f[i].ColumnDefaultTitle;
                EXPECT_EQ(f[i].Maximum, value + "z") << where << " " << f[i].ColumnDefaultTitle;
                // Filter 4 includes the minimum alone, filter 5 the maximum alone.
                EXPECT_EQ(f[i].MinimumIncluded, i == 4) << where;
                EXPECT_EQ(f[i].MaximumIncluded, i == 5) << where;
            }
            EXPECT_EQ(f[6].Value, "after") << where;
        }
    }
}

// Files written before read as they did: a value of an item without "\" before its "(" is the
// text up to the first ")" and the item ends at the first ");", so a value cut then is cut the
// same way and the items after it keep their values; the markers keep their meaning.
TEST(WindowConfig, FilterValuesOfOldFilesReadAsBefore)
{
    TempDir dir;
    const std::string path = dir / "old.wrk";
    // Traced by the rule above: A(Foo (Ltd)); ends at its last bracket but its value stops at the
    // first one, giving "Foo (Ltd". D(p);q); ends after p, and the leftover q) is no item. The
    // first C item is cut to <1, and the later one then sets 4 and 5. In A(x\29) no backslash
    // stands before the opening bracket, so \29 stays as text.
    WriteFile(path, "[S]\n"
                    "FilterCondition=A(2);B(0);C(5);D(6);E(1);\n"
                    "Filter=A(x\\29);A(Foo (Ltd));B(a\\b);C(<1)2>{3});C(<4>{5});D(+);D(p);q);E(@);E(B);\n");
    BaseIniFile ini(path);
    WindowConfiguration read = ConfigOf({"A", "B", "C", "D", "E"});
    SetCurrentFilter(ini, "S", read);
    ASSERT_EQ(read.Filter.Filters.size(), 5u);
    const auto& f = read.Filter.Filters;
    EXPECT_EQ(f[0].ValueList, (StringVector{"Foo (Ltd", "x\\29"}));
    EXPECT_EQ(f[1].Value, "a\\b");
    EXPECT_EQ(f[2].Minimum, "4");
    EXPECT_EQ(f[2].Maximum, "5");
    EXPECT_TRUE(f[3].AcceptNull);
    EXPECT_EQ(f[3].Value, "p");
    EXPECT_TRUE(f[4].CompareWithColumn);
    EXPECT_EQ(f[4].ComparedColumnDefaultTitle, "B");
}

TEST(WindowConfig, BadNumbersAreSkipped)
{
    TempDir dir;
    const std::string path = dir / "w.ini";
    // FilterCondition drops A for its x and keeps B, and the count zz does not stop the list from
    // being read.
    WriteFile(path,
              "[S]\nFilterNegation=yes\nFilterCondition=A(x);B(2);\nFilter=B(1);\nFilterConditionCount=zz\n"
              "Left=1\nTop=2\nHeight=h\nWidth=4\n"
              "ColumnOptions=A(q,5);B(1,70);\n");
    BaseIniFile ini(path);
    WindowConfiguration config = ConfigOf({"A", "B"});
    SetCurrentFilter(ini, "S", config);
    ASSERT_EQ(config.Filter.Filters.size(), 1u);
    EXPECT_EQ(config.Filter.Filters[0].ColumnDefaultTitle, "B");
    EXPECT_FALSE(config.FilterNegation);
    SetWindowPosition(ini, "S", config);
    // A position is taken whole or not at all: Height is no number, so the three good ones are
    // ignored too.
    EXPECT_FALSE(config.Position);
    SetBusinessObjectColumnOptions(ini, "S", config);
    EXPECT_EQ(DisplayOrder(config.Layout), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(config.Layout.Widths[1], 70);
}

TEST(WindowConfig, ListKeysSpillCountAndStaleKeys)
{
    TempDir dir;
    BaseIniFile ini(dir / "w.ini");
    WindowConfiguration config;
    SaveSortingData(ini, "S", config);
    EXPECT_EQ(ini.GetKeyValue("S", "Sort", "x"), "");
    EXPECT_EQ(ini.GetKeyValue("S", "SortCount", ""), "1");

    // Items of 10 characters: "Sort" takes 101 (1010 + 4 + 1 <= 1024), "Sort1" 101 (1010 + 5 + 1).
    for (int i = 0; i < 250; ++i)
    {
        char name[8];
        // Six characters and the terminator need 7 of the 8 bytes; with (1); added, an item has
        // 10.
        std::snprintf(name, sizeof name, "C%05d", i);
        config.Sort.emplace_back(name, true);
    }
    SaveSortingData(ini, "S", config);
    EXPECT_EQ(ini.GetKeyValue("S", "Sort", "").size(), 1010u);
    EXPECT_EQ(ini.GetKeyValue("S", "Sort1", "").size(), 1010u);
    EXPECT_EQ(ini.GetKeyValue("S", "Sort2", "").size(), 480u);
    EXPECT_EQ(ini.GetKeyValue("S", "SortCount", ""), "3");
    WindowConfiguration read;
    SetSortingData(ini, "S", read);
    ASSERT_EQ(read.Sort.size(), 250u);
    EXPECT_EQ(read.Sort[249].ColumnDefaultTitle, "C00249");
    EXPECT_TRUE(read.SortActive);

    config.Sort.resize(1);
    SaveSortingData(ini, "S", config);
    EXPECT_EQ(ini.GetKeyValue("S", "Sort1", "gone"), "gone");
    EXPECT_EQ(ini.GetKeyValue("S", "Sort2", "gone"), "gone");

    // An old count above 20 covers its own numbered keys.
    ini.SetKeyValue("S", "SortCount", "25");
    ini.SetKeyValue("S", "Sort24", "X(1);");
    ini.SetKeyValue("S", "Sort25", "Y(1);");
    SaveSortingData(ini, "S", config);
    EXPECT_EQ(ini.GetKeyValue("S", "Sort24", "gone"), "gone");
    // A count of 25 means Sort and Sort1 to Sort24, so Sort25 lies outside it and stays.
    EXPECT_EQ(ini.GetKeyValue("S", "Sort25", "gone"), "Y(1);");
}

TEST(WindowConfig, ListLimitsAtTheBoundary)
{
    TempDir dir;
    BaseIniFile ini(dir / "w.ini");
    // One item of exactly 1019 characters fits "Sort"; one of 1018 fits "Sort1".
    WindowConfiguration config;
    // Each name gains 4 characters, (1); or (0);. With the key name and the equals sign both lines
    // come to 1024: 1019 + 4 + 1 and 1018 + 5 + 1.
    config.Sort = {{std::string(1015, 'a'), true}, {std::string(1014, 'b'), false}};
    SaveSortingData(ini, "S", config);
    EXPECT_EQ(ini.GetKeyValue("S", "Sort", "").size(), 1019u);
    EXPECT_EQ(ini.GetKeyValue("S", "Sort1", "").size(), 1018u);
    EXPECT_EQ(ini.GetKeyValue("S", "SortCount", ""), "2");
    // The second item now needs 1019 + 5 + 1 = 1025. It still goes whole into Sort1, but nothing
    // can join it, so c moves on to Sort2.
    config.Sort = {{std::string(1015, 'a'), true}, {std::string(1015, 'b'), false}, {"c", true}};
    SaveSortingData(ini, "S", config);
    EXPECT_EQ(ini.GetKeyValue("S", "Sort2", ""), "c(1);"); // 1019 no longer fits "Sort1"

    // A missing count reads the first 20 keys; a count of 0 none.
    ini.DeleteKey("S", "SortCount");
    ini.SetKeyValue("S", "Sort19", "Z(1);");
    ini.SetKeyValue("S", "Sort20", "Never(1);");
    WindowConfiguration read;
    SetSortingData(ini, "S", read);
    // Three items saved above and Z: the gap from Sort3 to Sort18 does not end the reading, while
    // Sort20 is beyond the first 20 keys.
    ASSERT_EQ(read.Sort.size(), 4u);
    EXPECT_EQ(read.Sort[3].ColumnDefaultTitle, "Z");
    // A count far beyond the keys present reads the same.
    ini.SetKeyValue("S", "SortCount", "2000000000");
    SetSortingData(ini, "S", read);
    // Sort20 is now covered as well. Reading replaces the list in read; appending would have given
    // 9.
    EXPECT_EQ(read.Sort.size(), 5u);
    ini.SetKeyValue("S", "SortCount", "0");
    SetSortingData(ini, "S", read);
    EXPECT_TRUE(read.Sort.empty());
    EXPECT_FALSE(read.SortActive);
}

TEST(WindowConfig, FindMinMaxValue)
{
    struct Case
    {
        std::string text;
        bool result;
        std::string bound;
        bool included;
        std::string rest;
    };
    // The call takes one bound off the front of text, so a second call can read the next: {20} is
    // what remains of the first case. An unclosed <1 fails and leaves text alone, yet included is
    // already true, so callers must look at the result first.
    const Case cases[] = {
        {"<10>{20}", true, "10", true, "{20}"}, {"{a}", true, "a", false, ""}, {"", false, "", false, ""},
        {"[1]", false, "", false, "[1]"},       {"<1", false, "", true, "<1"},
    };
    for (const auto& c : cases)
    {
        std::string text = c.text, bound;
        bool included = false;
        EXPECT_EQ(FindMinMaxValue(bound, included, text), c.result) << c.text;
        EXPECT_EQ(bound, c.bound) << c.text;
        EXPECT_EQ(included, c.included) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(WindowConfig, ColumnLayoutWorkedExample)
{
    TempDir dir;
    BaseIniFile ini(dir / "w.ini");
    WindowConfiguration config = ConfigOf({"ColumnA", "ColumnB", "ColumnC"});
    config.Layout.ColumnMove(3, 1); // C, A, B
    // Widths go by displayed position, with entry 0 ahead of the data columns: 80 belongs to
    // ColumnC, now first.
    config.Layout.Widths = {30, 80, 64, 64};
    config.Layout.HideColumns({{"ColumnA", true}, {"ColumnB", false}, {"ColumnC", true}});
    SaveHiddenColumnsData(ini, "S", config);
    SaveBusinessObjectColumnOptions(ini, "S", config);
    EXPECT_EQ(ini.GetKeyValue("S", "HiddenColumns", ""), "ColumnB;");
    EXPECT_EQ(ini.GetKeyValue("S", "ColumnOptions", ""), "ColumnA(2,64);ColumnB(3,64);ColumnC(1,80);");
    EXPECT_EQ(ini.GetKeyValue("S", "HiddenColumnsCount", ""), "1");
    EXPECT_EQ(ini.GetKeyValue("S", "ColumnOptionsCount", ""), "1");

    // Read back into a record type that lost ColumnB and gained ColumnD.
    WindowConfiguration read = ConfigOf({"ColumnA", "ColumnC", "ColumnD"});
    SetBusinessObjectColumnOptions(ini, "S", read);
    SetHiddenColumnsData(ini, "S", read);
    // ColumnC held position 1 and ColumnA 2, so they keep that order; ColumnD has no saved entry
    // and goes last.
    EXPECT_EQ(DisplayOrder(read.Layout), (std::vector<std::string>{"ColumnC", "ColumnA", "ColumnD"}));
    EXPECT_EQ(read.Layout.Widths[1], 80);
    // Three visible columns and entry 0; the hidden ColumnB is unknown here and hides nothing.
    EXPECT_EQ(read.Layout.GridColumnCount, 4u);
}

TEST(WindowConfig, SetGridColumnsKeepsAPermutation)
{
    struct Case
    {
        std::vector<std::pair<std::string, int>> saved;
        std::vector<std::string> expected;
    };
    // Columns with a valid entry are placed first, and the missing ones fill the gaps in title
    // order: in the second case A holds 3, so B and C take 1 and 2.
    const Case cases[] = {
        // duplicates and out-of-range positions count as missing
        {{{"A", 1}, {"B", 1}, {"C", 9}}, {"A", "B", "C"}},
        {{{"A", 3}, {"B", -2}}, {"B", "C", "A"}},
        // the later item of a name wins
        {{{"A", 1}, {"A", 3}, {"B", 1}, {"C", 2}}, {"B", "C", "A"}},
        // a removed column closes up those behind it; new ones follow in title order
        {{{"X", 1}, {"C", 2}}, {"C", "A", "B"}},
    };
    for (const auto& c : cases)
    {
        ColumnLayout layout({"A", "B", "C"});
        std::map<std::string, ColumnOption> options;
        std::vector<std::string> names;
        for (const auto& [name, position] : c.saved)
        {
            options[name] = ColumnOption(position, 64);
            // Keeps a repeated name twice while the map holds its last position, so SetGridColumns
            // is given both.
            names.push_back(name);
        }
        layout.SetGridColumns(options, names);
        EXPECT_EQ(DisplayOrder(layout), c.expected);
    }
}

TEST(WindowConfig, HideColumnsMovesWidthsAndKeepsTwoColumns)
{
    ColumnLayout layout({"A", "B", "C"});
    layout.Widths = {10, 20, 30, 40};
    layout.HideColumns({{"A", false}, {"B", true}, {"C", true}});
    // A goes behind the visible columns and takes its width 20 along; the count 3 is entry 0 with
    // B and C.
    EXPECT_EQ(DisplayOrder(layout), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(layout.Widths, (std::vector<int32_t>{10, 30, 40, 20}));
    EXPECT_EQ(layout.GridColumnCount, 3u);
    layout.HideColumns({{"A", false}, {"B", false}, {"C", false}});
    EXPECT_EQ(layout.GridColumnCount, 2u);
}

TEST(WindowConfig, TemplateSectionAndOwnSection)
{
    TempDir dir;
    const std::string path = dir / "w.wrk";
    // Both sections have a Sort, so the column that comes back tells which one was read. Position,
    // title and links stand in the window's own section alone.
    WriteFile(path, "[TradeTemplate]\nSort=A(0);\nCSVExportSchedule=090000;120000;\nHiddenColumns=B;\n"
                    "GridSelection=0\n[0]\nSort=B(1);\nWindowTitle=Mine\nLeft=1\nTop=2\nHeight=3\nWidth=4\n"
                    "DynamicFilter1=A\nDynamicFilterGrid1=W\nDynamicFilterGridColumn1=X\n"
                    "DynamicFilter3=A\nDynamicFilterGrid3=W\nDynamicFilterGridColumn3=X\n");
    BaseIniFile ini(path);
    WindowConfiguration config = ConfigOf({"A", "B"});
    config.WindowTitle = "Trades";
    SetAllConfigData(ini, "0", "TradeTemplate", true, config);
    ASSERT_EQ(config.Sort.size(), 1u);
    EXPECT_EQ(config.Sort[0].ColumnDefaultTitle, "A");
    EXPECT_EQ(config.CSVExportSchedule, (std::set<std::string>{"090000", "120000"}));
    EXPECT_FALSE(config.Layout.Visible["B"]);
    EXPECT_EQ(config.Options.GetGridSelection(), GridSelectionByData);
    // Title and position come from section 0 even when a template supplies the sorting.
    EXPECT_EQ(config.WindowTitle, "Mine");
    EXPECT_EQ(config.Position, (WindowPosition{1, 2, 3, 4}));
    EXPECT_TRUE(config.DynamicFilters.empty()); // the template has no links

    WindowConfiguration own = ConfigOf({"A", "B"});
    SetAllConfigData(ini, "0", "TradeTemplate", false, own);
    ASSERT_EQ(own.Sort.size(), 1u);
    EXPECT_EQ(own.Sort[0].ColumnDefaultTitle, "B");
    // Link 3 is complete but lies behind the gap and is not read.
    ASSERT_EQ(own.DynamicFilters.size(), 1u); // link 2 is incomplete
    EXPECT_EQ(own.DynamicFilters[0].SourceWindow, "W");
}

TEST(WindowConfig, SaversWriteTheirGroups)
{
    TempDir dir;
    BaseIniFile ini(dir / "w.wrk");
    WindowConfiguration config = ConfigOf({"A"});
    config.WindowTitle = "T";
    config.Position = WindowPosition{1, 2, 3, 4};
    ColumnFilter link;
    link.ColumnDefaultTitle = "A";
    link.SourceWindow = "W";
    link.SourceColumn = "B";
    config.DynamicFilters = {link};
    const WindowIdentity identity{"Velmora.exe", 2};
    // The identity is stored outside the window's section: the name under Application, the number
    // under DataWindow with the section as key.
    SaveAllConfigData(ini, "0", identity, config);
    EXPECT_EQ(ini.GetKeyValue("Application", "Name", ""), "Velmora.exe");
    EXPECT_EQ(ini.GetKeyValue("DataWindow", "0", ""), "2");
    EXPECT_EQ(ini.GetKeyValue("0", "DynamicFilterCount", ""), "1");
    EXPECT_EQ(ini.GetKeyValue("0", "Width", ""), "4");

    // Each call opens a section of its own and returns its name, so saving twice keeps both;
    // position and links are left out.
    const std::string first = SaveWindowConfigData(ini, identity, config);
    const std::string second = SaveWindowConfigData(ini, identity, config);
    EXPECT_NE(first, second);
    EXPECT_EQ(ini.GetKeyValue("DataWindow", second, ""), "2");
    EXPECT_EQ(ini.GetKeyValue(first, "WindowTitle", "x"), "T");
    EXPECT_EQ(ini.GetKeyValue(first, "Left", "none"), "none");
    EXPECT_EQ(ini.GetKeyValue(first, "DynamicFilterCount", "none"), "none");

    // A template leaves out the window title as well.
    SaveWindowAsTemplate(ini, "TradeTemplate", config);
    EXPECT_EQ(ini.GetKeyValue("TradeTemplate", "WindowTitle", "none"), "none");
    EXPECT_EQ(ini.GetKeyValue("TradeTemplate", "SortCount", ""), "1");
}

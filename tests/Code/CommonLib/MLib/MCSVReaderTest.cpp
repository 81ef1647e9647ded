/*
 * Checks how separated text lines are read into record fields, first by position and then by
 * column title. A reader is given a line with Initialise and is then handed fields one after
 * another, either by ReadFields or by a record's ObjectIterator. For reading by title, the wanted
 * titles are collected first and PrepareHeader maps them to columns; after that, Initialise is
 * called for each data line. Fields are often preset to "old", which tells a field set to empty
 * text from one left untouched.
 */
#include "MCSVReader.h"
#include "MObjectFunction.h"
#include "MRecord.h"
#include "MTitleFormat.h"
#include "MZString.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
using Text = MZString<20, MValAccept>;

// The list is expanded once for the fields and once for the walks, so both keep the same names and
// order. The parentheses let a type that contains commas pass as one macro argument.
#define CSV_READ_FIELDS(X) X((Text), A) X((Text), B) X((Text), C)
struct CsvRead
{
    M_RECORD_FIELDS(CSV_READ_FIELDS)
    M_RECORD_WALKS(CsvRead, CSV_READ_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

// Hands `count` fields to the reader, each preset to "old"; returns their texts.
std::vector<std::string> ReadFields(MObjectFormat& reader, std::size_t count)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i)
    {
        // A fresh value for each field, so "old" in the result means the reader left that field
        // alone.
        Text value;
        value.SetCharArray("old", 3, true);
        MTObjectFunction<Text> field(&value);
        reader.AddFunction(field);
        uint64_t length = 0;
        bool terminated = false;
        // The text is copied by its length, so it need not end with a zero.
        const char* text = value.GetCharArray(length, terminated);
        out.emplace_back(text, length);
    }
    return out;
}

using Cells = std::vector<std::string>;

TEST(MCSVReader, CellsByPosition)
{
    // Control characters are dropped only at the end of the line, and no more than two: from
    // "b\x01\x02\x03" the last two go and "b\x01" stays. Fields past the last cell become empty.
    const struct
    {
        std::string line;
        Cells fields; // four fields walked
    } cases[] = {
        {"a;b;c", {"a", "b", "c", ""}},
        {"a;b\r\n", {"a", "b", "", ""}},             // CR LF leaves the last cell
        {"a;b\n", {"a", "b", "", ""}},               // a single control character
        {"a;b\x01\x02\x03", {"a", "b\x01", "", ""}}, // at most two are dropped
        {"a\r;b\x01x", {"a\r", "b\x01x", "", ""}},   // inside a cell they stay
        {"a;b;\r\n", {"a", "b", "", ""}},            // empty cell after the last separator
        {";;x", {"", "", "x", ""}},                  //
        {"", {"", "", "", ""}},                      //
        {"one;two;three;four;five", {"one", "two", "three", "four"}},
    };
    for (const auto& c : cases)
    {
        MCSVReader reader(';');
        reader.Initialise(c.line.data(), c.line.size());
        EXPECT_EQ(c.fields, ReadFields(reader, 4)) << c.line;
    }
}

TEST(MCSVReader, ClearAtEndOffKeepsValuesAndResetRereads)
{
    const std::string line = "x;y";
    MCSVReader reader(';');
    // With clearing off, a field beyond the last cell keeps its value, which is why the third one
    // still reads "old".
    reader.SetClearAtEnd() = false;
    reader.Initialise(line.data(), line.size());
    EXPECT_EQ((Cells{"x", "y", "old"}), ReadFields(reader, 3));
    // The length counts what has been consumed, separators included: all 3 characters of "x;y"
    // here, and 2 for "x;" after the reset and a single read.
    EXPECT_EQ(3u, reader.GetBufferLen());
    reader.Reset();
    EXPECT_EQ(0u, reader.GetBufferLen());
    EXPECT_EQ((Cells{"x"}), ReadFields(reader, 1));
    EXPECT_EQ(2u, reader.GetBufferLen());
}

TEST(MCSVReader, RecordWalk)
{
    const std::string line = "1;2;3\r\n";
    MCSVReader reader(';');
    reader.Initialise(line.data(), line.size());
    CsvRead row;
    // The walk hands over the fields in declaration order, so C receives the third cell, already
    // without its CR LF.
    row.ObjectIterator(reader);
    EXPECT_EQ(std::string("3"), row.C.c_str());
}

TEST(MCSVReaderByHeader, TitlesFindTheirColumns)
{
    MCSVTitleFormat titles(";");
    // Walks the record type without an instance, adding the titles A, B and C in that order.
    CsvRead::StaticIterator(titles);
    const std::string header = "C;X;A";
    MCSVReaderByHeader reader(';');
    reader.PrepareHeader(titles, header.data(), header.size());
    EXPECT_EQ(3u, reader.GetColumnCount());
    // One entry per wanted title, holding its zero-based column: A is in column 2, B is not in the
    // header, and C is in column 0.
    EXPECT_EQ((std::vector<uint64_t>{2, MCSVReaderByHeader::NoColumn, 0}), reader.GetTitleColumns());

    const std::string line = "3;x;1";
    ASSERT_TRUE(reader.Initialise(line.data(), line.size()));
    CsvRead row;
    // Preset so that the empty text expected below proves the reader wrote to B.
    row.B.SetCharArray("old", 3, true);
    row.ObjectIterator(reader);
    EXPECT_STREQ("1", row.A.c_str());
    EXPECT_STREQ("", row.B.c_str()); // no column: empty text, the extra column is never read
    EXPECT_STREQ("3", row.C.c_str());

    // A second line restarts the field count.
    const std::string next = "6;y;4";
    ASSERT_TRUE(reader.Initialise(next.data(), next.size()));
    row.ObjectIterator(reader);
    EXPECT_STREQ("4", row.A.c_str());
    EXPECT_STREQ("6", row.C.c_str());
}

TEST(MCSVReaderByHeader, EqualTitlesPairInOrderAndCellCounts)
{
    MCSVTitleFormat titles(";");
    titles.Add("A");
    titles.Add("Z");
    titles.Add("A");
    const std::string header = "A;B;A;"; // a trailing separator adds no cell
    MCSVReaderByHeader reader(';');
    reader.PrepareHeader(titles, header.data(), header.size());
    EXPECT_EQ(3u, reader.GetColumnCount());
    // Each equal title takes the next free column of that name, so the first A gets column 0 and
    // the second gets column 2.
    EXPECT_EQ((std::vector<uint64_t>{0, MCSVReaderByHeader::NoColumn, 2}), reader.GetTitleColumns());

    // Initialise returns false when the cell count differs from the header's 3, yet the line can
    // still be read. ";;" counts as two cells, because its last separator closes the second cell
    // without opening a third.
    const struct
    {
        std::string line;
        bool complete;
        Cells fields;
    } cases[] = {
        {"1;2;3", true, {"1", "", "3"}},
        {"1;2;3;4", false, {"1", "", "3"}}, // the extra cell is not read
        {"1;2", false, {"1", "", ""}},      // a column beyond the line gives an empty text
        {";;", false, {"", "", ""}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.complete, reader.Initialise(c.line.data(), c.line.size())) << c.line;
        EXPECT_EQ(c.fields, ReadFields(reader, 3)) << c.line;
    }
}
} // namespace

/*
 * Checks the titles, data lines and header lines written for records, using a row type with a
 * vector of sub-records between ordinary fields. The title formats collect names from a static
 * walk of the type, while the writer walks a filled row and appends its values to a string.
 * MCSVHeader joins such titles with name:value properties into one line and decodes that line
 * again. Title positions count from 0 in the title format but from 1 in the header.
 */
#include "MCSVHeader.h"
#include "MCSVWriter.h"
#include "MIntX.h"
#include "MRecord.h"
#include "MTitleFormat.h"
#include "MVector.h"
#include "MZString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using Num = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
using Text = MZString<20, MValAccept>;

// The element type of the vector in CsvRow. Its two fields supply the nested titles and the
// repeated values.
#define CSV_KEY_FIELDS(X) X((Num), Number) X((Num), Index)
struct CsvKey
{
    M_RECORD_FIELDS(CSV_KEY_FIELDS)
    M_RECORD_WALKS(CsvKey, CSV_KEY_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

// After stands behind the vector so that a title or value shifted by the loop would show up in it.
#define CSV_ROW_FIELDS(X) X((Num), Id) X((Text), Name) X((MVector<CsvKey>), Keys) X((Text), After)
struct CsvRow
{
    M_RECORD_FIELDS(CSV_ROW_FIELDS)
    M_RECORD_WALKS(CsvRow, CSV_ROW_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

// A single title of one character, the shortest case for the joined title line and for the maximum
// title length.
#define CSV_OTHER_FIELDS(X) X((Text), Z)
struct CsvOther
{
    M_RECORD_FIELDS(CSV_OTHER_FIELDS)
    M_RECORD_WALKS(CsvOther, CSV_OTHER_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};
} // namespace

TEST(MTitleFormat, LoopsGiveNoTitlesAndLaterFieldsKeepTheirNames)
{
    MTitleFormat titles;
    CsvRow::StaticIterator(titles);
    // The vector field and its elements give no title here, and After still gets its own name.
    EXPECT_EQ(titles.get_Titles(), (std::vector<std::string>{"Id", "Name", "After"}));
    EXPECT_EQ(titles.GetTitleMaxLen(), 5u);
    uint64_t length = 0;
    EXPECT_EQ(std::string(titles.get_Value(1, length)), "Name");
    EXPECT_EQ(length, 4u);
    // An index past the end gives an empty text and sets the length to 0, replacing the 4 left by
    // the call before.
    EXPECT_STREQ(titles.get_Value(9, length), "");
    EXPECT_EQ(length, 0u);

    // A repeated title is stored again, giving 4 titles, but visibility is kept by name and stays
    // at 3 entries.
    titles.Add("Id");
    EXPECT_EQ(titles.GetSize(), 4u);
    EXPECT_EQ(titles.get_TitlesVisibility().size(), 3u);
    // Asking about an unknown title answers false and also adds an entry for it, as the next check
    // shows.
    EXPECT_FALSE(titles.IsTitleVisible("Hidden"));
    EXPECT_EQ(titles.get_TitlesVisibility().count("Hidden"), 1u);
    titles.get_TitlesVisibility()["Id"] = false;
    EXPECT_FALSE(titles.IsTitleVisible("Id"));

    // Drops the titles and the maximum length, which goes from 5 for "After" to 1 for "Z".
    titles.Reset();
    CsvOther::StaticIterator(titles);
    EXPECT_EQ(titles.get_Titles(), (std::vector<std::string>{"Z"}));
    EXPECT_EQ(titles.GetTitleMaxLen(), 1u);
}

TEST(MCSVTitleFormat, NamesTheLoopElementAndJoins)
{
    MCSVTitleFormat titles(",");
    EXPECT_EQ(titles.get_Titles(), "");
    CsvRow::StaticIterator(titles);
    // Loop fields are named once, from the type and not from the number of elements. The separator
    // stands between titles and not after the last.
    EXPECT_EQ(titles.get_Titles(), "Id,Name,Keys.Size.Number,Keys.Size.Index,After");
    MCSVTitleFormat one(";");
    one.Add("A");
    EXPECT_EQ(one.get_Titles(), "A");
}

TEST(MCSVWriter, WritesValuesAndLoopsWithoutQuoting)
{
    CsvRow row;
    row.Id = 7;
    row.Name = "a;b\nc";
    // The new elements start with zeros, so setting one field in each leaves the other at 0.
    row.Keys.resize(2);
    row.Keys[0].Number = 1;
    row.Keys[1].Index = 4;
    row.After = "end";
    // Starts with text so that anything left over from before the writer would show in the result.
    std::string line = "old";
    MCSVWriter writer(line, ";");
    writer.Initialise();
    row.ObjectIterator(writer);
    // The vector is written as its size 2, followed by 1;0; and 0;4; for its elements. Each value
    // is followed by the separator, and the ";" and line feed inside Name are copied as they are.
    EXPECT_EQ(line, "7;a;b\nc;2;1;0;0;4;end;");
    EXPECT_EQ(writer.GetBufferLen(), line.size());
    EXPECT_EQ(writer.GetFieldSep(), ";");

    std::string packed;
    MCSVWriter back(packed, "");
    row.ObjectIterator(back);
    EXPECT_EQ(packed, "7a;b\nc21004end");
}

TEST(MCSVHeader, BuildHeader)
{
    MCSVHeader empty(';');
    EXPECT_EQ(empty.BuildHeader(), "");

    MCSVHeader header(';');
    CsvOther::StaticIterator(header.GetTitleFormat()); // one one-character title: no separator added
    EXPECT_EQ(header.BuildHeader(), "Z");
    // The second walk adds to the titles already there, so Z stays in first place.
    CsvRow::StaticIterator(header.GetTitleFormat());
    header.SetProperty(MFileHeaderBase::FilePropertyName, "rows.csv");
    header.SetVersion(3);
    header.SetProperty(MFileHeaderBase::FileCrTimeStampPropertyName, "20260101120000000");
    const std::string line = header.BuildHeader();
    // Properties follow the titles in order of their names and not in the order they were set.
    // Here the separator also closes the line.
    EXPECT_EQ(line, "Z;Id;Name;Keys.Size.Number;Keys.Size.Index;After;FileCrTimestamp:20260101120000000;"
                    "FileName:rows.csv;Version:3;");
    EXPECT_TRUE(header.HasVersionProperty(line.data(), line.size()));

    MCSVHeader decoded(";");
    decoded.DecodeHeader(line.data(), line.size());
    // The three properties are not counted as titles, which leaves the 6 that were put in.
    EXPECT_EQ(decoded.GetTitleCount(), 6u);
    EXPECT_EQ(decoded.GetTitle(1), "Z");
    EXPECT_EQ(decoded.GetTitle(6), "After");
    EXPECT_EQ(decoded.GetProperties(), header.GetProperties());
}

TEST(MCSVHeader, DecodeHeader)
{
    MCSVHeader header(";");
    // A property may stand before or after the titles without taking up a title number. The same
    // header decodes both lines, and the count stays at 2, so a decode replaces the titles from
    // the one before.
    for (const std::string line : {"A;B;Version:3;", "Version:3;A;B"})
    {
        header.DecodeHeader(line.data(), line.size());
        EXPECT_EQ(header.GetTitleCount(), 2u) << line;
        EXPECT_EQ(header.GetTitle(1), "A");
        EXPECT_EQ(header.GetTitle(2), "B");
        EXPECT_EQ(header.GetTitle(0), "");
        EXPECT_EQ(header.GetProperty("Version"), "3");
        EXPECT_EQ(header.GetProperties().size(), 1u);
    }
    // The split is at the first colon, so the value keeps its own: "a:b". Blanks and tabs around
    // the name and the value are removed.
    const std::string spaced = " \tName \t: a:b \t;X";
    header.DecodeHeader(spaced.data(), spaced.size());
    EXPECT_EQ(header.GetProperty("Name"), "a:b");
    EXPECT_EQ(header.GetTitle(1), "X");

    header.SetProperty("Gone", "1");
    // A value that is empty after trimming removes the property and still counts as success; an
    // empty text is refused.
    EXPECT_TRUE(header.SplitAndSetProperty("Gone:  "));
    EXPECT_EQ(header.GetProperties().count("Gone"), 0u);
    EXPECT_FALSE(header.SplitAndSetProperty(""));

    const std::string props = "Version:1;FileName:x";
    header.DecodeHeader(props.data(), props.size());
    EXPECT_EQ(header.GetTitleCount(), 0u);
    EXPECT_EQ(header.GetProperties().size(), 2u);
}

TEST(MCSVHeader, TitlesAndVersionDetection)
{
    MCSVHeader header(';');
    header.SetTitle(5, "E");
    // Setting title 5 in an empty header makes room for 15 titles; those not set read as empty, as
    // does number 16 beyond them.
    EXPECT_EQ(header.GetTitleCount(), 15u);
    EXPECT_EQ(header.GetTitle(5), "E");
    EXPECT_EQ(header.GetTitle(16), "");
    header.SetTitle(0, "ignored");
    EXPECT_EQ(header.GetTitle(1), "");

    // The version is found at the start of the line or near its end, with or without a closing
    // separator. In the last case it is the second cell with six more behind it, and it is not
    // found.
    struct Case
    {
        const char* line;
        bool has;
    } cases[] = {{"Version:1", true},        {"A;B;Versi", false},       {"A;B;C;Version:3", true},
                 {"A;B;C;Version:3;", true}, {"A;B;C;D;E;F;G;H", false}, {"X;Version:3;B;C;D;E;F;G", false}};
    for (const Case& c : cases)
        EXPECT_EQ(header.HasVersionProperty(c.line, std::strlen(c.line)), c.has) << c.line;

    // Trims in place at both ends, keeps the blank between x and y, and turns a text of nothing
    // but blanks into an empty one.
    std::string text = " \t x y\t ";
    TrimSpaces(text);
    EXPECT_EQ(text, "x y");
    text = " \t ";
    TrimSpaces(text);
    EXPECT_EQ(text, "");
}

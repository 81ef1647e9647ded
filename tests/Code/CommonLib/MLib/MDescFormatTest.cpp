/*
 * Exercises a formatter that keeps named values in a string as "name [value]" entries joined by a
 * separator. The string belongs to the caller and is attached with set_Stream before entries are
 * added or looked up. The same formatter can walk a record: Initialise picks the root name and the
 * direction, true to write and false to read, and ObjectIterator then passes over the fields. Most
 * of the cases guard the lookup against taking the entry of a name that merely starts with the
 * wanted one.
 */
#include "MDescFormat.h"

#include <gtest/gtest.h>

TEST(MDescFormat, EntriesArePaddedAndSeparated)
{
    std::string out;
    MDescFormat format(",", 10, false);
    format.set_Stream(out);
    format.Add("A", "1");
    format.Add("Bc", "x");
    EXPECT_EQ(out, "A" + std::string(9, ' ') + " [1],Bc" + std::string(8, ' ') + " [x]");

    // Text already in the string counts as an earlier entry, so a separator comes first. The width
    // is a minimum: with 0 the name is still written in full.
    std::string narrow = "pre";
    MDescFormat zero(",", 0, false);
    zero.set_Stream(narrow);
    zero.Add("LongerThanWidth", "v");
    EXPECT_EQ(narrow, "pre,LongerThanWidth [v]");
}

TEST(MDescFormat, RetrieveFindsEntriesByName)
{
    std::string text = "GW.Kill [now]\r\nGW.KillDelay [5]\r\nGW.Broken [open";
    MDescFormat format("\r\n", 50, false);
    EXPECT_EQ(format.Retrieve("GW.Kill"), "");
    EXPECT_FALSE(format.GetFound()); // no string set
    format.set_Stream(text);
    EXPECT_EQ(format.Retrieve("GW.KillDelay"), "5");
    EXPECT_TRUE(format.GetFound());
    EXPECT_EQ(format.Retrieve("GW.K"), ""); // a name matches only itself
    EXPECT_FALSE(format.GetFound());
    // An entry whose closing bracket is missing counts as not found, so a cut-off text never
    // yields half a value.
    EXPECT_EQ(format.Retrieve("GW.Broken"), "");
    EXPECT_FALSE(format.GetFound());
    EXPECT_EQ(format.Retrieve("GW.Absent"), "");
    EXPECT_FALSE(format.GetFound());
    // Reset empties the caller's own string, as the formatter works on it directly.
    format.Reset();
    EXPECT_TRUE(text.empty());
}

TEST(MDescFormat, ANameDoesNotTakeTheEntryOfALongerNameItBegins)
{
    const struct
    {
        const char* text;
        const char* separator;
        const char* key;
        const char* value; // nullptr: not found
    } cases[] = {
        {"MsgType [N],Msg [hello]", ",", "Msg", "hello"},
        {"MsgType [N],Msg [hello]", ",", "MsgType", "N"},
        {"MsgType [N]", ",", "Msg", nullptr},
        {"R.Price      [1],R.PriceFactor [2],R.Pri [3]", ",", "R.Pri", "3"},
        {"Action.Helper[x]\r\nAction.Help[]", "\r\n", "Action.Help", ""}, // no blank before '['
        {"A.B\t[tab]", ",", "A.B", "tab"},
        // A key ending with '.' names a path level: the first entry under it.
        {"Event_0031.Delay [1]\r\nEvent_003.Delay [2]", "\r\n", "Event_003.", "2"},
        {"Event_0031.Delay [1]", "\r\n", "Event_003.", nullptr},
    };
    // Retrieve returns an empty string both for a missing entry and for an empty value such as
    // "Action.Help[]", so only GetFound tells the two apart.
    for (const auto& c : cases)
    {
        std::string text = c.text;
        MDescFormat format(c.separator, 0, false);
        format.set_Stream(text);
        EXPECT_EQ(format.Retrieve(c.key), c.value ? c.value : "") << c.text << " / " << c.key;
        EXPECT_EQ(format.GetFound(), c.value != nullptr) << c.text << " / " << c.key;
    }
}

#include "MBool.h"
#include "MRPString.h"
#include "MRecord.h"
#include "MVal.h"

namespace
{
// The parentheses round each type keep the commas of template arguments from splitting the macro
// arguments, as MRPString with its three arguments would below.
#define DESC_INNER_FIELDS(X) X((MBool), Flag)
struct DescInner
{
    M_RECORD_FIELDS(DESC_INNER_FIELDS)
    M_RECORD_WALKS(DescInner, DESC_INNER_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};
#define DESC_OUTER_FIELDS(X) X((MRPString<3, ' ', MValAccept>), Name) X((DescInner), Inner)
struct DescOuter
{
    M_RECORD_FIELDS(DESC_OUTER_FIELDS)
    M_RECORD_WALKS(DescOuter, DESC_OUTER_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};
} // namespace

namespace
{
#define DESC_PREFIX_FIELDS(X)                                                                                \
    X((MRPString<3, ' ', MValAccept>), MsgType) X((MRPString<5, ' ', MValAccept>), Msg)
// MsgType stands before Msg, so the longer name is met first in the written text and a search for
// Msg has to pass over it.
struct DescPrefixNames
{
    M_RECORD_FIELDS(DESC_PREFIX_FIELDS)
    M_RECORD_WALKS(DescPrefixNames, DESC_PREFIX_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};
} // namespace

TEST(MDescFormat, FieldsWhoseNamesBeginAlikeReadBackTheirOwnValues)
{
    DescPrefixNames record;
    record.MsgType = "N";
    record.Msg = "hello";
    // An empty root and a named one are both tried, as the root changes the path under which each
    // field is stored.
    for (const char* root : {"", "R"})
    {
        std::string out;
        MDescFormat format(",", 0, false);
        format.set_Stream(out);
        format.Initialise(root, true);
        record.ObjectIterator(format);
        DescPrefixNames copy;
        // Switching the direction leaves the written string in place, so the copy reads exactly
        // what the first walk produced.
        format.Initialise(root, false);
        copy.ObjectIterator(format);
        EXPECT_EQ(copy, record) << out;
    }
}

TEST(MDescFormat, RecordWalkBuildsDottedPathsAndReadsThemBack)
{
    DescOuter record;
    record.Name = "ab";
    record.Inner.Flag = true;
    std::string out;
    MDescFormat format(",", 0, false);
    format.set_Stream(out);
    format.Initialise("R", true);
    record.ObjectIterator(format);
    EXPECT_EQ(out.substr(0, 8), "R.Name [");
    // The nested record adds its own field name as a path level between the root and Flag.
    EXPECT_NE(out.find(",R.Inner.Flag ["), std::string::npos) << out;

    DescOuter copy;
    format.Initialise("R", false);
    copy.ObjectIterator(format);
    EXPECT_EQ(copy, record);
}

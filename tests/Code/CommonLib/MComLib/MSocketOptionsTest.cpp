/*
 * Checks the option set through its text parser, its comparison operators and its two serialized
 * forms. A table drives the parser cases, each with a fresh option set and a fresh record capture,
 * so one row cannot affect the next. The later tests cover replacement of earlier values, the
 * distinction between an empty option and a false one, and round trips through the wire and
 * description formats.
 */
#include "MSocketOptions.h"

#include "RecordCapture.h"

#include <gtest/gtest.h>

namespace
{
struct SetCase
{
    const char* text;
    bool ok;
    int keepAlive; // -1 empty, 0 false, 1 true
    // Text that the single error record must contain; nullptr means that no record may appear.
    const char* record;
};

// The rows pin the grammar: empty items are skipped, values ignore case while names do not, blanks
// are not trimmed, and the last of two equal names wins.
const SetCase kCases[] = {
    {"", true, -1, nullptr},
    {";;", true, -1, nullptr},
    {"KEEPALIVE=true", true, 1, nullptr},
    {"KEEPALIVE=F;", true, 0, nullptr},
    {"KEEPALIVE=TrUe", true, 1, nullptr},
    {"KEEPALIVE=t;KEEPALIVE=f", true, 0, nullptr},
    {"KEEPALIVE=1", false, -1, "Invalid value(1) for option (KEEPALIVE), details(Invalid value!)"},
    {"KEEPALIVE=yes", false, -1, "Invalid value(yes) for option (KEEPALIVE), details(Invalid value!)"},
    {"KEEPALIVE=true ", false, -1, "details(Invalid value!)"},
    {"keepalive=true", false, -1, "Unknown option keepalive"},
    {" KEEPALIVE=true", false, -1, "Unknown option  KEEPALIVE"},
    {"KEEPCNT=5", false, -1, "Invalid value(5) for option (KEEPCNT), details(Only available on Linux)"},
    {"KEEPALIVE", false, -1, "Missing assign(=) operator in item KEEPALIVE"},
    {"=true", false, -1, "Empty option name in item =true"},
    {"KEEPALIVE=", false, -1, "Empty value in item KEEPALIVE="},
};
} // namespace

TEST(MSocketOptions, SetParsesItemsAndReportsTheFirstBadOne)
{
    for (const SetCase& c : kCases)
    {
        SCOPED_TRACE(c.text);
        RecordCapture records;
        MSocketOptions options;
        EXPECT_EQ(options.Set(c.text), c.ok);
        EXPECT_EQ(options.KeepAlive.IsEmpty(), c.keepAlive < 0);
        // The value is read only where the row expects one.
        if (c.keepAlive >= 0)
        {
            EXPECT_EQ(bool(options.KeepAlive.Get()), c.keepAlive == 1);
        }
        EXPECT_TRUE(options.KeepAliveCount.IsEmpty());
        if (c.record)
        {
            ASSERT_EQ(records.mRecords.size(), 1u);
            EXPECT_EQ(records.mRecords[0].first, ERROR_LEVEL_ERROR);
            EXPECT_NE(records.mRecords[0].second.find(c.record), std::string::npos)
                << records.mRecords[0].second;
        }
        else
            EXPECT_TRUE(records.mRecords.empty());
    }
}

TEST(MSocketOptions, FailureLeavesTheSetAndSuccessReplacesIt)
{
    RecordCapture records;
    MSocketOptions options;
    ASSERT_TRUE(options.Set("KEEPALIVE=true"));
    // The first item is valid on its own, yet the broken second one keeps it from being applied:
    // true survives.
    EXPECT_FALSE(options.Set("KEEPALIVE=false;BROKEN"));
    EXPECT_TRUE(bool(options.KeepAlive.Get()));
    EXPECT_FALSE(options.KeepAlive.IsEmpty());
    EXPECT_TRUE(options.Set("KEEPALIVE=t;;"));
    // An empty text succeeds and clears what the previous call set, so Set replaces and does not
    // merge.
    EXPECT_TRUE(options.Set(""));
    EXPECT_TRUE(options.KeepAlive.IsEmpty());
}

TEST(MSocketOptions, EqualityComparesFlagsAndValues)
{
    MSocketOptions a, b;
    EXPECT_EQ(a, b);
    b.KeepAlive.Set(MBool(false));
    EXPECT_NE(a, b);
    a.KeepAlive.Set(MBool(false));
    EXPECT_EQ(a, b);
    // The order is empty, then false, then true.
    EXPECT_TRUE(MCanBeEmpty<MBool>() < MCanBeEmpty<MBool>(false));
    EXPECT_TRUE(MCanBeEmpty<MBool>(false) < MCanBeEmpty<MBool>(true));
}

TEST(MSocketOptions, WireAndDescriptionForms)
{
    MSocketOptions options;
    options.KeepAlive.Set(true);
    options.KeepAliveIdle.Set(MSocketOptionCount(30));
    char buffer[64];
    MMsgFormat writer(buffer, sizeof buffer, true);
    options.ObjectIterator(writer);
    const std::string wire(buffer, writer.GetBufferLen());
    // Each piece is a separate literal because "\xFE30" would be read as one overlong hex escape.
    EXPECT_EQ(wire, std::string("1\xFE") + "30\xFE" + "\xFE");

    MSocketOptions read;
    // Preset to 9 so that the comparison fails unless reading also empties options that the writer
    // had empty.
    read.KeepAliveCount.Set(MSocketOptionCount(9));
    MMsgFormat reader(buffer, static_cast<int32_t>(wire.size()), false);
    read.ObjectIterator(reader);
    EXPECT_EQ(read, options);

    std::string text;
    MDescFormat desc(",", 0, false);
    desc.set_Stream(text);
    options.GetDescFormat(desc, "Opt");
    EXPECT_EQ(text, "Opt.KeepAlive [true],Opt.KeepAliveCount [Empty],Opt.KeepAliveIdle [30],"
                    "Opt.KeepAliveInterval [Empty]");
    MSocketOptions back;
    // Reads back from the text that the same formatter has just written.
    back.SetDescFormat(desc, "Opt");
    EXPECT_EQ(back, options);
}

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

    std::string narrow = "pre";
    MDescFormat zero(",", 0, false);
    zero.set_Stream(narrow);
    zero.Add("LongerThanWidth", "v");
    EXPECT_EQ(narrow, "pre,LongerThanWidth [v]");
}

TEST(MDescFormat, RetrieveFindsEntriesByPrefix)
{
    std::string text = "GW.Kill [now]\r\nGW.KillDelay [5]\r\nGW.Broken [open";
    MDescFormat format("\r\n", 50, false);
    EXPECT_EQ(format.Retrieve("GW.Kill"), "");
    EXPECT_FALSE(format.GetFound()); // no string set
    format.set_Stream(text);
    EXPECT_EQ(format.Retrieve("GW.KillDelay"), "5");
    EXPECT_TRUE(format.GetFound());
    EXPECT_EQ(format.Retrieve("GW.K"), "now"); // first entry whose path starts with the key
    EXPECT_EQ(format.Retrieve("GW.Broken"), "");
    EXPECT_FALSE(format.GetFound());
    EXPECT_EQ(format.Retrieve("GW.Absent"), "");
    EXPECT_FALSE(format.GetFound());
    format.Reset();
    EXPECT_TRUE(text.empty());
}

#include "MBool.h"
#include "MRPString.h"
#include "MRecord.h"
#include "MVal.h"

namespace
{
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
    EXPECT_NE(out.find(",R.Inner.Flag ["), std::string::npos) << out;

    DescOuter copy;
    format.Initialise("R", false);
    copy.ObjectIterator(format);
    EXPECT_EQ(copy, record);
}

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

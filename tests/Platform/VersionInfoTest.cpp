/*
 * Checks that VersionInfo finds strings for the running program and none for another file. A name
 * absent from the table and a file without version information both read as empty strings, not as
 * errors.
 */
#include "VersionInfo.h"
#include "ExecutablePath.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(VersionInfo, TheRunningProgramHasItsStringsAndOtherFilesNone)
{
    VersionInfo program(ExecutablePath::Get());
    EXPECT_TRUE(program.HasVersionInfo());
    EXPECT_EQ(program.GetFileDescription(), "Velmora");
    EXPECT_EQ(program.GetProductName(), "Velmora");
    const std::string version = program.GetFileVersion();
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 3);
    EXPECT_FALSE(program.GetLegalCopyright().empty());
    EXPECT_FALSE(program.GetCompanyName().empty());
    EXPECT_EQ(program.GetOriginalFilename(), ""); // not in the string table
    EXPECT_EQ(program.GetQueryValue("NoSuchName"), "");

    // A file that exists but is not this program, so the program's own strings must not show up
    // for it.
    VersionInfo other("/bin/sh");
    EXPECT_FALSE(other.HasVersionInfo());
    for (const std::string& value :
         {other.GetFileDescription(), other.GetFileVersion(), other.GetProductName(),
          other.GetLegalCopyright(), other.GetProductVersion()})
        EXPECT_EQ(value, "");
}

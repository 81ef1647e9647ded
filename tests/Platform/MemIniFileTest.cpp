#include "MemIniFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace
{
std::string MakeTempDir()
{
    char pattern[] = "/tmp/velmora-memini-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    EXPECT_NE(dir, nullptr);
    return dir ? dir : "/tmp";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}
} // namespace

TEST(MemIniFile, ReadsLfAndCrlfWithCaseInsensitiveNames)
{
    MemIniFile ini("");
    ini.SetText("stray=before any section\r\n; comment\r\n[VelmoraConfig]\r\nHostNameList=h1,h2\r\n"
                "  PortList = 7001,7002  \r\n\r\n[Other]\nKey=\nnoequals\n[velmoraconfig]\nLate=1\n");
    EXPECT_EQ(ini.ReadString("VELMORACONFIG", "hostnamelist", "?"), "h1,h2");
    EXPECT_EQ(ini.ReadString("VelmoraConfig", "PortList", "?"), "7001,7002");
    EXPECT_EQ(ini.ReadString("VelmoraConfig", "Late", "?"), "1"); // a repeated section goes on
    EXPECT_EQ(ini.ReadString("Other", "Key", "?"), "");           // present and empty
    EXPECT_EQ(ini.ReadString("Other", "Missing", "?"), "?");
    EXPECT_EQ(ini.ReadString("None", "Key", "?"), "?");
    std::vector<std::string> list;
    ini.ReadSections(list);
    EXPECT_EQ(list, (std::vector<std::string>{"VelmoraConfig", "Other"}));
    ini.ReadSection("Other", list);
    EXPECT_EQ(list, (std::vector<std::string>{"Key"}));
    ini.ReadSectionValues("Other", list);
    EXPECT_EQ(list, (std::vector<std::string>{"Key=", "noequals"}));
}

TEST(MemIniFile, IntegersAndBooleansAreStrict)
{
    MemIniFile ini("");
    ini.SetText("[S]\na=42\nb=-7\nc=x1\nd=\ne=2147483648\nf=0\ng=+3\nh= 12\n");
    EXPECT_EQ(ini.ReadInteger("S", "a", 5), 42);
    EXPECT_EQ(ini.ReadInteger("S", "b", 5), -7);
    EXPECT_EQ(ini.ReadInteger("S", "c", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "d", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "e", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "g", 5), 3);
    EXPECT_EQ(ini.ReadInteger("S", "h", 5), 12); // the value was trimmed when read
    EXPECT_TRUE(ini.ReadBool("S", "a", false));
    EXPECT_FALSE(ini.ReadBool("S", "f", true));
    EXPECT_TRUE(ini.ReadBool("S", "c", true));
    EXPECT_FALSE(ini.ReadBool("S", "missing", false));
    ini.WriteInteger("S", "i", -12);
    ini.WriteBool("S", "j", true);
    EXPECT_EQ(ini.ReadString("S", "i", ""), "-12");
    EXPECT_EQ(ini.ReadString("S", "j", ""), "1");
}

TEST(MemIniFile, WritesBackWholeInOrderWithLfLines)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/a.ini";
    WriteFile(path, "[B]\r\nx=1\r\ny=2\r\n[A]\r\nz=3\r\n");
    MemIniFile ini(path);
    ini.WriteString("b", "Y", "22");
    ini.WriteString("C", "new", "v");
    ini.DeleteKey("B", "x");
    ini.EraseSection("a");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadFile(path), "[B]\ny=22\n\n[C]\nnew=v\n");
    MemIniFile again(path);
    EXPECT_EQ(again.GetText(), ini.GetText());
    std::filesystem::remove_all(dir);
}

TEST(MemIniFile, MissingFileGivesEmptyIniAndUnwritablePathFails)
{
    MemIniFile ini("/nonexistent-dir/x/y.ini");
    std::vector<std::string> sections;
    ini.ReadSections(sections);
    EXPECT_TRUE(sections.empty());
    ini.WriteString("S", "k", "v");
    EXPECT_FALSE(ini.UpdateFile());
}

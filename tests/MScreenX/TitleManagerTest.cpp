/*
 * Saves column titles and colours to an ini file and reads them back through a second
 * TitleManager. A manager is built from the default titles and a section name; the tests change
 * its property map, call Save, check the raw keys, or call Set and look at what was read. Both
 * lists are kept under a plain key, numbered keys for what does not fit, and a count key. The last
 * test checks the rules for titles typed by a user.
 */
#include "TitleManager.h"
#include "BaseIniFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace
{
const std::vector<std::string> kTitles = {"ClassModel", "ManualAllocation", "Amount"};

// The fallback text tells a key that is missing from one stored with an empty value.
std::string Key(BaseIniFile& ini, const std::string& key)
{
    return ini.GetKeyValue("AgreementTitles", key, "<absent>");
}
} // namespace

TEST(TitleManager, FreshManagerSavesEmptyListsAndRemovesStaleKeys)
{
    TempDir dir;
    BaseIniFile ini(dir / "w.ini");
    ini.SetKeyValue("AgreementTitles", "Titles19", "old");
    ini.SetKeyValue("AgreementTitles", "TitlesColors3", "old");
    TitleManager manager(kTitles, "AgreementTitles");
    manager.Save(&ini);
    EXPECT_EQ(Key(ini, "Titles"), "");
    // The plain key counts as one even when its list is empty.
    EXPECT_EQ(Key(ini, "TitlesCount"), "1");
    EXPECT_EQ(Key(ini, "TitlesColors"), "");
    EXPECT_EQ(Key(ini, "TitlesColorsCount"), "1");
    EXPECT_EQ(Key(ini, "Titles19"), "<absent>");
    EXPECT_EQ(Key(ini, "TitlesColors3"), "<absent>");
}

TEST(TitleManager, SavesOnlyWhatDiffersAndReadsItBack)
{
    TempDir dir;
    BaseIniFile ini(dir / "w.ini");
    TitleManager manager(kTitles, "AgreementTitles");
    // A reference into the manager, so the changes below take effect without SetProperties.
    TitlePropertyMap& properties = manager.GetProperties();
    properties["ClassModel"].Title = "Model";
    properties["ManualAllocation"].Title = "Manual";
    properties["ClassModel"].Background = 65535;
    properties["ClassModel"].Foreground = 255;
    properties["Amount"].Background = clBtnFace;
    manager.Save(&ini);
    EXPECT_EQ(Key(ini, "Titles"), "ClassModel(Model);ManualAllocation(Manual);");
    // Pairs are background, then foreground. Amount changed its background alone, but both numbers
    // are written; ManualAllocation changed no colour and is left out.
    EXPECT_EQ(Key(ini, "TitlesColors"), "Amount(-16777201,-16777208);ClassModel(65535,255);");

    TitleManager read(kTitles, "AgreementTitles");
    read.Set(&ini);
    EXPECT_EQ(read.GetTitle("ClassModel"), "Model");
    EXPECT_EQ(read.GetTitle("Amount"), "Amount");
    EXPECT_EQ(read.GetTitle("Unknown"), "");
    // The lookup runs backwards here, from the title shown to the default title.
    EXPECT_EQ(read.GetDefaultTitle("Manual"), "ManualAllocation");
    EXPECT_EQ(read.GetDefaultTitle("Nothing"), "");
    EXPECT_EQ(read.GetBkgColor("ClassModel", 7), 65535);
    EXPECT_EQ(read.GetFgColor("ClassModel", 7), 255);
    EXPECT_EQ(read.GetFgColor("Amount", 7), 7); // clWindowText: no colour of its own
    EXPECT_EQ(read.GetBkgColor("Amount", 7), clBtnFace);

    // Back to the defaults: the column leaves both lists.
    properties["ClassModel"] = TitleProperty{"ClassModel", clWindow, clWindowText};
    manager.Save(&ini);
    EXPECT_EQ(Key(ini, "Titles"), "ManualAllocation(Manual);");
    EXPECT_EQ(Key(ini, "TitlesColors"), "Amount(-16777201,-16777208);");
}

TEST(TitleManager, LongListsSpillIntoNumberedKeysAndReadBack)
{
    std::vector<std::string> titles;
    for (int i = 0; i < 60; ++i)
        titles.push_back("Column.Number" + std::to_string(i));
    TempDir dir;
    BaseIniFile ini(dir / "w.ini");
    TitleManager manager(titles, "AgreementTitles");
    for (int i = 0; i < 60; ++i)
        manager.GetProperties()[titles[i]].Title = "User title of column " + std::to_string(i);
    // An item longer than a line goes whole into a key of its own.
    manager.GetProperties()[titles[7]].Title = std::string(1100, 'x');
    manager.Save(&ini);
    const int count = std::stoi(Key(ini, "TitlesCount"));
    // The 59 short items come to 50 * 41 + 9 * 39 = 2401 characters, more than two keys of about
    // 1020 can hold, and the long item takes a fourth key.
    EXPECT_GT(count, 3);
    for (int n = 1; n < count; ++n)
        EXPECT_NE(Key(ini, "Titles" + std::to_string(n)), "<absent>") << n;
    // The count includes the plain key, so the numbered keys end at count - 1.
    EXPECT_EQ(Key(ini, "Titles" + std::to_string(count)), "<absent>");

    TitleManager read(titles, "AgreementTitles");
    read.Set(&ini);
    EXPECT_EQ(read.GetProperties(), manager.GetProperties());
}

TEST(TitleManager, ReadingCapsCountsAndSkipsBadColours)
{
    TempDir dir;
    // A count far above the keys present, a column the manager does not know and a colour that is
    // no number; the good entries beside them must still be read.
    WriteFile(dir / "w.ini", "[T]\nTitles=Amount(Sum);Other(x);\nTitlesCount=2000000000\n"
                             "TitlesColors=ClassModel(abc,1);Amount(255,0);\nTitlesColorsCount=1\n");
    BaseIniFile ini(dir / "w.ini");
    TitleManager manager(kTitles, "T");
    // Set starts from the defaults: the file has no title for ClassModel, so this one must be gone
    // afterwards.
    manager.GetProperties()["ClassModel"].Title = "stale";
    RecordCollector records;
    manager.Set(&ini);
    EXPECT_EQ(manager.GetTitle("Amount"), "Sum");
    EXPECT_EQ(manager.GetTitle("ClassModel"), "ClassModel");
    EXPECT_EQ(manager.GetBkgColor("Amount", 1), 255);
    EXPECT_EQ(manager.GetBkgColor("ClassModel", 1), 1);
    // Only the bad colour is reported; the unknown column and the huge count pass in silence.
    ASSERT_EQ(records.Records().size(), 1u);
    EXPECT_NE(records.Records()[0].second.find("ClassModel"), std::string::npos);
}

TEST(TitleManager, DialogValidation)
{
    TitleManager manager(kTitles, "T");
    std::string column;
    EXPECT_EQ(TitleManager::ValidateTitles(manager.GetProperties(), column), "");
    TitlePropertyMap titles = manager.GetProperties();
    titles["Amount"].Title = "Same";
    titles["ManualAllocation"].Title = "Same";
    // Returns the message and sets column to the first offender in key order: Amount sorts before
    // ManualAllocation, which the message names.
    EXPECT_EQ(TitleManager::ValidateTitles(titles, column),
              "The title you have provided is already defined for: ManualAllocation");
    EXPECT_EQ(column, "Amount");
    titles["ManualAllocation"].Title = "Other";
    titles["ClassModel"].Title = "";
    EXPECT_EQ(TitleManager::ValidateTitles(titles, column), "The title you have provided cannot be empty.");
    EXPECT_EQ(column, "ClassModel");
    // Blanks alone are no title either.
    for (const char* blank : {" ", "   ", " \t "})
    {
        titles["ClassModel"].Title = blank;
        EXPECT_EQ(TitleManager::ValidateTitles(titles, column),
                  "The title you have provided cannot be empty.")
            << '"' << blank << '"';
        EXPECT_EQ(column, "ClassModel");
    }
    // These characters delimit an item such as ClassModel(Model); in the file.
    for (const char* bad : {"a(b", "a)b", "a;b"})
    {
        titles["ClassModel"].Title = bad;
        EXPECT_NE(TitleManager::ValidateTitles(titles, column), "") << bad;
        EXPECT_EQ(column, "ClassModel");
    }
    // Two columns sharing a title (only through the ini): the first default title answers.
    titles = manager.GetProperties();
    titles["ManualAllocation"].Title = "Shared";
    titles["ClassModel"].Title = "Shared";
    manager.SetProperties(titles);
    EXPECT_EQ(manager.GetDefaultTitle("Shared"), "ClassModel");
}

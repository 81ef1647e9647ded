/*
 * Checks that grid options and their font survive a round trip through an ini section, and that
 * bad values fall back to defaults. Set loads an object from a named section and Save writes it
 * there. The last test covers the font manager's texts and its own stored font.
 */
#include "BaseGridOption.h"
#include "BaseIniFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

TEST(BaseGridOption, DefaultsAreSavedAndReadBack)
{
    TempDir dir;
    BaseIniFile ini(dir / "w.ini");
    BaseGridOption options;
    // The new file has no such section, so this leaves the defaults, which Save then writes out in
    // full.
    options.Set(&ini, "W");
    options.Save(&ini, "W");
    std::vector<std::string> lines;
    ini.GetSectionValues("W", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"GridSelection=1", "RowHeight=24", "CellLeftOffset=3",
                                               "CellTopOffset=3", "Charset=1", "FontHeight=-11",
                                               "FontName=MS Sans Serif", "Bold=0", "Italic=0", "Underline=0",
                                               "StrikeOut=0"}));

    BaseGridOption changed;
    changed.SetGridSelection(GridSelectionByData);
    changed.SetRowHeight(30);
    changed.GetFont().Name = "Arial";
    changed.GetFont().Height = -13;
    changed.GetFont().Bold = true;
    changed.GetFont().Color = clRed; // never stored
    changed.Save(&ini, "X");
    // A fresh object has default values, so the changed ones below can only come from the file.
    BaseGridOption read;
    read.Set(&ini, "X");
    EXPECT_EQ(read.GetGridSelection(), GridSelectionByData);
    EXPECT_EQ(read.GetRowHeight(), 30);
    EXPECT_EQ(read.GetFontName(), "Arial");
    // Height -13 shows as size 10, which fits 13 * 72 / 96 = 9.75 rounded.
    EXPECT_EQ(read.GetFontSize(), "10");
    EXPECT_EQ(read.GetFontStyle(), "[Bold]");
    // The red colour was not saved, so the default one is found here.
    EXPECT_EQ(read.GetFont().Color, clWindowText);
    BaseGridOption assigned;
    // Repeating the assignment shows that overwriting an already assigned object gives the same
    // result.
    for (int i = 0; i < 3; ++i)
        assigned = read;
    EXPECT_EQ(assigned.GetFont(), read.GetFont());
}

TEST(BaseGridOption, BadAndEmptyValuesReadAsDefaults)
{
    TempDir dir;
    WriteFile(dir / "w.ini", "[W]\nGridSelection=\nRowHeight=tall\nBold=yes\nFontName=Arial\n"
                             "[V]\nGridSelection=zero\nCellTopOffset=5\n");
    BaseIniFile ini(dir / "w.ini");
    BaseGridOption options;
    // Starts from a value other than the default, so the check below proves that Set replaces it.
    options.SetGridSelection(GridSelectionByData);
    options.Set(&ini, "W");
    EXPECT_EQ(options.GetGridSelection(), GridSelectionByRow);
    EXPECT_EQ(options.GetRowHeight(), 24);
    EXPECT_FALSE(options.GetFont().Bold);
    EXPECT_EQ(options.GetFontName(), "Arial");

    // Created after the first Set, so the count below covers the second one alone.
    RecordCollector records;
    options.Set(&ini, "V");
    EXPECT_EQ(options.GetGridSelection(), GridSelectionByRow);
    EXPECT_EQ(options.GetCellTopOffset(), 5);
    // Section V names no font, so the Arial read from W gives way to the default.
    EXPECT_EQ(options.GetFontName(), "MS Sans Serif"); // the font was read first
    ASSERT_EQ(records.Records().size(), 1u);
    EXPECT_EQ(records.Records()[0].first, ERROR_LEVEL_ERROR);
}

TEST(FontManager, StyleTextsSizesAndDefaultFont)
{
    FontManager manager;
    FontData font;
    font.Italic = font.Underline = true;
    EXPECT_EQ(manager.GetFontStyle(&font), "[Italic, Underline]");
    font.Bold = font.StrikeOut = true;
    EXPECT_EQ(manager.GetFontStyle(&font), "[Bold, Italic, Underline, StrikeOut]");
    // Without an argument the manager describes its own font, which the changes to the local one
    // have not touched.
    EXPECT_EQ(manager.GetFontStyle(), "[]");
    EXPECT_EQ(manager.GetFontSize(), "8");
    font.Height = -16;
    EXPECT_EQ(manager.GetFontSize(&font), "12");
    manager.SetFont(&font);
    EXPECT_EQ(manager.GetFont(), font);
    // Fills the given font with the defaults and also resets the manager's own font, as the last
    // check shows.
    manager.GetDefaultFont(&font);
    EXPECT_EQ(font, FontData());
    EXPECT_EQ(manager.GetFont(), FontData());
}

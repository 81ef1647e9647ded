/*
 * Takes one section of an ini file into a TemplateManager and writes it to another file, comparing
 * the resulting text.
 */
#include "TemplateManager.h"
#include "BaseIniFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

TEST(TemplateManager, CarriesTheSectionThroughARewrite)
{
    TempDir dir;
    const std::string from = dir / "a.wrk";
    WriteFile(from, "[TradeTemplate]\nSort=A(1);\nFilter=B(x=y);\nEmpty=\nBroken\n[Other]\nk=v\n");
    TemplateManager manager("TradeTemplate");
    {
        BaseIniFile ini(from);
        manager.Set(&ini);
    }
    const std::string to = dir / "b.wrk";
    {
        BaseIniFile ini(to);
        manager.Save(&ini);
    }
    // Broken has no equals sign and is dropped, Empty keeps its empty value, and the section Other
    // stays behind.
    EXPECT_EQ(ReadFile(to), "[TradeTemplate]\nSort=A(1);\nFilter=B(x=y);\nEmpty=\n");

    manager.Reset();
    const std::string none = dir / "c.wrk";
    {
        BaseIniFile ini(none);
        ini.SetKeyValue("Application", "Name", "Velmora.exe");
        manager.Save(&ini);
        // After Reset there are no lines, and Save adds no empty section.
        EXPECT_FALSE(ini.SectionExists("TradeTemplate"));
    }

    TemplateManager missing("AgreementTemplate");
    BaseIniFile ini(from);
    missing.Set(&ini);
    EXPECT_TRUE(missing.GetLines().empty());
}

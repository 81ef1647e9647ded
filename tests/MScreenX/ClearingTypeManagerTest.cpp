/*
 * Checks how clearing type colours are read from one ini key, looked up and written back. The
 * tests open an ini file in a temporary directory, load it with Set or store to it with Save, then
 * ask GetColor with a fallback that comes back when a type has no colour.
 */
#include "ClearingTypeManager.h"
#include "BaseIniFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace
{
constexpr auto kAllocation = static_cast<EnumClearingType>(0);
constexpr auto kGiveUp = static_cast<EnumClearingType>(1);
constexpr auto kTrade = static_cast<EnumClearingType>(2);
} // namespace

TEST(ClearingTypeManager, ReadsItemsFirstOfATypeWinningAndSkipsBadColours)
{
    struct Case
    {
        const char* value;
        // -1 stands for "no colour", because the checks below pass -1 as the fallback.
        TColor allocation, giveUp, trade;
    };
    // In the first row 255 beats the later 65280. Gift(255) and allocation(5) both colour the type
    // of value 0, and abc is no number, so Give-Up stays without a colour.
    const Case cases[] = {
        {"Allocation(255);Allocation(65280);", 255, -1, -1},   {"Gift(255);", 255, -1, -1},
        {"Give-Up(abc);Trade(16711680);", -1, -1, 16711680},   {"", -1, -1, -1},
        {"allocation(5);Trade(-16777201);", 5, -1, clBtnFace},
    };
    for (const Case& c : cases)
    {
        TempDir dir;
        WriteFile(dir / "a.ini", std::string("[VelmoraConfig]\nClearingType=") + c.value + "\n");
        BaseIniFile ini(dir / "a.ini");
        ClearingTypeManager manager;
        manager.SetColor(kGiveUp, 99); // replaced by what is stored
        manager.Set(&ini, "VelmoraConfig");
        EXPECT_EQ(manager.GetColor(kAllocation, -1), c.allocation) << c.value;
        EXPECT_EQ(manager.GetColor(kGiveUp, -1), c.giveUp) << c.value;
        EXPECT_EQ(manager.GetColor(kTrade, -1), c.trade) << c.value;
    }
}

TEST(ClearingTypeManager, SavesInTypeOrderAndReadsBack)
{
    TempDir dir;
    BaseIniFile ini(dir / "a.ini");
    ClearingTypeManager manager;
    manager.Save(&ini, "S");
    // Saving without colours still writes the key, with an empty value; if it were absent the
    // fallback would show.
    EXPECT_EQ(ini.GetKeyValue("S", "ClearingType", "<absent>"), "");
    manager.SetColor(kTrade, 16711680);
    manager.SetColor(kAllocation, clBtnFace);
    manager.SetColor(kGiveUp, 65280);
    manager.Erase(kGiveUp);
    manager.Save(&ini, "S");
    // The colours were set as trade, allocation, give-up but come out by type value, without the
    // erased one.
    EXPECT_EQ(ini.GetKeyValue("S", "ClearingType", ""), "Allocation(-16777201);Trade(16711680);");
    ClearingTypeManager read;
    read.Set(&ini, "S");
    EXPECT_EQ(read.GetColor(kAllocation, 0), clBtnFace);
    EXPECT_EQ(read.GetColor(kGiveUp, 7), 7);
    ClearingTypeManager copy = read;
    copy.Reset();
    // The copy owns its colours: resetting it leaves those of read in place.
    EXPECT_EQ(copy.GetColor(kTrade, 7), 7);
    EXPECT_EQ(read.GetColor(kTrade, 7), 16711680);
}

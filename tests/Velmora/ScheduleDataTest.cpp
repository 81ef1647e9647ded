/*
 * Exercises loading a report schedule from an ini section, saving it back and resetting it. Tests
 * fill a section through SetKeyValue, call SetScheduleData or SaveScheduleData, then compare the
 * fields or the keys left behind. Times are spread over the keys Schedule, Schedule1, Schedule2
 * and so on, with ScheduleCount bounding how many are read. Where warnings matter, a collector
 * must be in place before the load, because it sees only what is published while it lives.
 */
#include "ScheduleData.h"
#include "BaseIniFile.h"
#include "ExecutablePath.h"
#include "MError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
const std::string kSection = "ReportConfig_U1";

// Puts itself in the global publisher slot and restores the previous one on destruction, so
// collectors must be destroyed in reverse order of creation. Messages are copied into strings, so
// they outlast the publishing call.
class Warnings : public MPublishErrorBase
{
public:
    Warnings() : mPrevious(MError::pPublishError) { MError::pPublishError = this; }
    ~Warnings() override { MError::pPublishError = mPrevious; }
    void Publish(ERROR_LEVEL level, const char* message) override { mRecords.emplace_back(level, message); }
    std::vector<std::pair<ERROR_LEVEL, std::string>> mRecords;

private:
    MPublishErrorBase* mPrevious;
};

// A report directory that exists for the test's life.
class ReportDir
{
public:
    ReportDir()
    {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/velmora-report-XXXXXX";
        mPath = ::mkdtemp(pattern);
    }
    ~ReportDir() { std::filesystem::remove_all(mPath); }
    std::string mPath;
};

// Turns seconds since midnight into six digits: 3661 gives 1 hour, 1 minute, 1 second, so
// "010101". The zero padding makes text order equal time order within a day.
std::string Time(int seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}
} // namespace

TEST(ScheduleData, EmptySectionLoadsDefaultsAndTheProgramDirectory)
{
    BaseIniFile ini("");
    ScheduleData data;
    // Preset values prove that a load from an empty section overwrites old content instead of
    // leaving it.
    data.Schedule = {"090000"};
    data.ReportType = 3;
    Warnings warnings;
    data.SetScheduleData(ini, kSection);
    EXPECT_TRUE(data.Schedule.empty());
    EXPECT_EQ(data.ReportType, 0);
    EXPECT_EQ(data.ReportGeneration, 0);
    EXPECT_EQ(data.ClassModel, 0);
    EXPECT_EQ(data.Symbology, 0);
    EXPECT_EQ(data.ReportPath, ExecutablePath::Directory());
    EXPECT_EQ(data.ReportPath.back(), '/');
    ASSERT_EQ(warnings.mRecords.size(), 1u);
    EXPECT_EQ(warnings.mRecords[0].first, ERROR_LEVEL_WARNING);
    EXPECT_NE(
        warnings.mRecords[0].second.find(
            "The report directory: '' does not exist. The application working directory has been used."),
        std::string::npos);
    // The defaults stay in the object; loading must not write them into the ini data.
    EXPECT_FALSE(ini.IsChanged());
}

TEST(ScheduleData, LoadsNumbersAndAnExistingPath)
{
    ReportDir dir;
    BaseIniFile ini("");
    ini.SetKeyValue(kSection, "ReportPath", dir.mPath);
    ini.SetKeyValue(kSection, "ReportType", "1");
    // Text that does not start as a number loads as 0, while the negative value below is kept as
    // it is.
    ini.SetKeyValue(kSection, "ReportGeneration", "x1");
    ini.SetKeyValue(kSection, "ClassModel", "2");
    ini.SetKeyValue(kSection, "Symbology", "-7");
    ScheduleData data;
    Warnings warnings;
    data.SetScheduleData(ini, kSection);
    EXPECT_TRUE(warnings.mRecords.empty());
    EXPECT_EQ(data.ReportPath, dir.mPath);
    EXPECT_EQ(data.ReportType, 1);
    EXPECT_EQ(data.ReportGeneration, 0);
    EXPECT_EQ(data.ClassModel, 2);
    EXPECT_EQ(data.Symbology, -7);

    // Loading again into the same object must not keep the earlier valid path: a missing directory
    // falls back to the program directory, and the warning quotes the rejected path.
    ini.SetKeyValue(kSection, "ReportPath", dir.mPath + "/missing");
    data.SetScheduleData(ini, kSection);
    EXPECT_EQ(data.ReportPath, ExecutablePath::Directory());
    ASSERT_EQ(warnings.mRecords.size(), 1u);
    EXPECT_NE(warnings.mRecords[0].second.find("'" + dir.mPath + "/missing'"), std::string::npos);
}

TEST(ScheduleData, TimesFromEveryKeyAscendingWithoutRepeatsOrInvalidItems)
{
    BaseIniFile ini("");
    // The empty item and the five-digit 09000 are dropped, but the seven-character 0900001 is kept
    // and sorts as text, between 090000 and 120000.
    ini.SetKeyValue(kSection, "Schedule", "170000;;090000;0900001;09000;");
    // Rejected here are hour 24, minute 60, second 60 and letters; 170000 repeats a time from the
    // first key and appears once. Schedule1 and Schedule2 are absent, so a gap does not end the
    // reading.
    ini.SetKeyValue(kSection, "Schedule3", "120000;240000;096000;090060;ab0000;170000");
    ini.SetKeyValue(kSection, "Schedule19", "235959;");
    ini.SetKeyValue(kSection, "Schedule20", "010000;"); // beyond the 20 keys read without a count
    ScheduleData data;
    data.SetScheduleData(ini, kSection);
    EXPECT_EQ(data.Schedule, (std::vector<std::string>{"090000", "0900001", "120000", "170000", "235959"}));

    // A count of 21 covers Schedule through Schedule20, which brings in 010000; a count of 1
    // covers the unnumbered key alone.
    ini.SetKeyValue(kSection, "ScheduleCount", "21");
    data.SetScheduleData(ini, kSection);
    EXPECT_EQ(data.Schedule.front(), "010000");
    ini.SetKeyValue(kSection, "ScheduleCount", "1");
    data.SetScheduleData(ini, kSection);
    EXPECT_EQ(data.Schedule, (std::vector<std::string>{"090000", "0900001", "170000"}));
}

TEST(ScheduleData, SaveSpreadsTimesAndDeletesStaleKeys)
{
    struct Case
    {
        int times;
        const char* previousCount; // nullptr: absent
        int count;
        int staleUpTo; // Schedule<count> .. Schedule<staleUpTo - 1> are deleted
    };
    // The expected count is times / 145 + 1: 146 gives 2, 0 gives 1, and an exact multiple such as
    // 290 gives 3. Deletion runs up to the larger of 20 and the previous count, so "25" clears
    // Schedule3 to Schedule24 while "5" still clears up to Schedule19.
    const Case cases[] = {{146, nullptr, 2, 20}, {0, nullptr, 1, 20}, {290, "25", 3, 25}, {3, "5", 1, 20}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.times);
        BaseIniFile ini("");
        for (int n = 1; n < 30; ++n)
            ini.SetKeyValue(kSection, "Schedule" + std::to_string(n), "stale");
        if (c.previousCount)
            ini.SetKeyValue(kSection, "ScheduleCount", c.previousCount);
        ScheduleData data;
        data.ReportPath = "/reports";
        data.ReportType = 1;
        data.Symbology = 4;
        for (int i = 0; i < c.times; ++i)
            data.Schedule.push_back(Time(i));
        data.SaveScheduleData(ini, kSection);

        EXPECT_EQ(ini.GetKeyValue(kSection, "ScheduleCount", ""), std::to_string(c.count));
        EXPECT_EQ(ini.GetKeyValue(kSection, "ReportPath", ""), "/reports");
        EXPECT_EQ(ini.GetKeyValue(kSection, "ReportType", ""), "1");
        EXPECT_EQ(ini.GetKeyValue(kSection, "ReportGeneration", ""), "0");
        EXPECT_EQ(ini.GetKeyValue(kSection, "Symbology", ""), "4");
        const std::string first = ini.GetKeyValue(kSection, "Schedule", "absent");
        // Each time takes seven characters with its semicolon. A full key holds 145 * 7 = 1015,
        // and "Schedule=" adds 9, reaching exactly the 1024 checked below; one more time would
        // exceed it. With no times the key must exist and be empty, since "absent" has six
        // characters.
        EXPECT_EQ(first.size(), std::min(c.times, 145) * 7u);
        EXPECT_LE(std::string("Schedule=").size() + first.size(), 1024u);
        if (c.times == 146)
        {
            EXPECT_EQ(ini.GetKeyValue(kSection, "Schedule1", ""), Time(145) + ";");
        }
        for (int n = 1; n < 30; ++n)
        {
            // The "absent" default tells a deleted key from one that is present but empty.
            const std::string value = ini.GetKeyValue(kSection, "Schedule" + std::to_string(n), "absent");
            if (n < c.count)
                EXPECT_NE(value, "stale") << n;
            else if (n < c.staleUpTo)
                EXPECT_EQ(value, "absent") << n;
            else
                EXPECT_EQ(value, "stale") << n;
        }
    }
}

TEST(ScheduleData, CountFromTheFileIsBoundedByTheKeysPresent)
{
    for (const char* count : {"200000", "2147483647"})
    {
        SCOPED_TRACE(count);
        BaseIniFile ini("");
        ini.SetKeyValue(kSection, "Schedule", "090000;");
        ini.SetKeyValue(kSection, "Schedule1", "100000;");
        // Lies beyond the 20 default keys and after a long gap, so it is found only if the
        // oversized count still reaches the last key present.
        ini.SetKeyValue(kSection, "Schedule40", "110000;");
        ini.SetKeyValue(kSection, "ScheduleCount", count);
        ReportDir dir;
        ini.SetKeyValue(kSection, "ReportPath", dir.mPath);
        Warnings warnings;
        ScheduleData data;
        data.SetScheduleData(ini, kSection);
        EXPECT_EQ(data.Schedule, (std::vector<std::string>{"090000", "100000", "110000"}));
        data.Schedule = {"120000"};
        data.SaveScheduleData(ini, kSection);
        // The old count also governs deletion on save, so a key past the default 20 is removed as
        // well.
        EXPECT_EQ(ini.GetKeyValue(kSection, "Schedule40", "absent"), "absent");
        EXPECT_EQ(ini.GetKeyValue(kSection, "ScheduleCount", ""), "1");
        // Load and save together publish two warnings; the report directory exists, so neither
        // concerns the path.
        ASSERT_EQ(warnings.mRecords.size(), 2u);
        EXPECT_NE(warnings.mRecords[0].second.find("ScheduleCount"), std::string::npos);
    }
}

TEST(ScheduleData, SavedContentLoadsBack)
{
    ReportDir dir;
    BaseIniFile ini("");
    ScheduleData data;
    data.ReportPath = dir.mPath;
    data.ReportType = 1;
    data.ReportGeneration = 1;
    data.ClassModel = 2;
    data.Symbology = 3;
    // 300 distinct ascending times need three keys, holding 145, 145 and 10, so the comparison
    // also covers joining keys in order.
    for (int i = 0; i < 300; ++i)
        data.Schedule.push_back(Time(i * 60));
    data.SaveScheduleData(ini, kSection);
    ScheduleData back;
    back.SetScheduleData(ini, kSection);
    EXPECT_EQ(back.Schedule, data.Schedule);
    EXPECT_EQ(back.ReportPath, data.ReportPath);
    EXPECT_EQ(back.ReportType, 1);
    EXPECT_EQ(back.ReportGeneration, 1);
    EXPECT_EQ(back.ClassModel, 2);
    EXPECT_EQ(back.Symbology, 3);

    // Reset leaves the path empty, unlike a load without a path, which substitutes the program
    // directory.
    back.Reset();
    EXPECT_TRUE(back.Schedule.empty());
    EXPECT_TRUE(back.ReportPath.empty());
    EXPECT_EQ(back.ReportType + back.ReportGeneration + back.ClassModel, 0);
}

// A Schedule value of every time of the day, each four times over (4.8 MiB in one key): read
// in well under a second. Looking each time up among those kept before takes minutes.
TEST(ScheduleData, LongScheduleIsReadInLinearLogarithmicTime)
{
    std::string value;
    value.reserve(4 * 86400 * 7);
    for (int round = 0; round < 4; ++round)
        for (int second = 86399; second >= 0; --second)
            value += Time(second) + ";";
    BaseIniFile ini("");
    ini.SetKeyValue(kSection, "Schedule", value);
    ini.SetKeyValue(kSection, "ScheduleCount", "1");
    ReportDir dir;
    ini.SetKeyValue(kSection, "ReportPath", dir.mPath);
    ScheduleData data;
    data.SetScheduleData(ini, kSection);
    ASSERT_EQ(data.Schedule.size(), 86400u);
    EXPECT_EQ(data.Schedule.front(), "000000");
    // With every second present exactly once in order, the index equals the seconds since
    // midnight.
    EXPECT_EQ(data.Schedule[3661], "010101");
    EXPECT_EQ(data.Schedule.back(), "235959");
}

/*
 * Checks the process clock: how environment variables shift, replace or speed up its time, how one
 * reading is held, and how local date and time of day follow from it. The clock's settings are
 * static, so tests that need other variables or another zone run their checks through helpers that
 * take a function and collect its failure count. Clearing msSet releases the held time; the next
 * default-constructed MDateTime then takes a new one, and further ones repeat it. Comparisons with
 * the real clock use a tolerance or readings taken on both sides.
 */
#include "MGlobalTime.h"

#include "MDateTimeUtil.h"
#include "MTTimePoint.h"
#include "TimeTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// The settings text when no variable is set: NULL, or the expected pattern for the date, stands in
// each place.
constexpr const char* kPlainTxt =
    "QORA_EXEC_MODE=NULL QORA_TIME_OVERWRITE_DATE=YYYYMMDD[HHMMSS] "
    "QORA_DELTA_TIME_SECONDS=NULL QORA_DELTA_TIME_DAYS=NULL QORA_TIME_SPEED=NULL";

// A fresh process time ("now" after releasing the hold).
int64_t FreshNow()
{
    // Without this the MDateTime below would repeat the reading already held.
    MGlobalTime::msSet = false;
    return MDateTime().GetValue();
}

bool Near(int64_t a, int64_t b, int64_t tolerance)
{
    // Both directions are tested, so the arguments may come in either order; a difference equal to
    // the tolerance passes.
    return a - b <= tolerance && b - a <= tolerance;
}
} // namespace

TEST(MGlobalTime, WithoutVariablesTheProcessTimeIsTheSystemTime)
{
    RunWithEnvironment({},
                       []
                       {
                           int failures = 0;
                           const int64_t before = MDateTimeUtil::GetTimeOfDayNs();
                           const int64_t now = FreshNow();
                           const int64_t after = MDateTimeUtil::GetTimeOfDayNs();
                           // The reading must lie between two direct readings of the system clock,
                           // which needs no tolerance.
                           CHILD_CHECK(before <= now && now <= after, failures);
                           // The process clock counts whole microseconds, so its nanosecond value
                           // is a multiple of 1000.
                           CHILD_CHECK(now % 1000 == 0, failures);
                           CHILD_CHECK(MGlobalTime::mGlobal.GetTxt() == kPlainTxt, failures);
                           CHILD_CHECK(MGlobalTime::mGlobal.mNormal, failures);
                           return failures;
                       });
}

TEST(MGlobalTime, OffsetsOutsideTestModeAreDropped)
{
    RunWithEnvironment(
        {{"QORA_DELTA_TIME_DAYS", "1"}},
        []
        {
            int failures = 0;
            // Without QORA_EXEC_MODE=TEST the one-day offset has no effect, yet the settings text
            // still shows the variable and starts with the overflow words.
            CHILD_CHECK(Near(FreshNow(), MDateTimeUtil::GetTimeOfDayNs(), kNanoPerSecond), failures);
            CHILD_CHECK(
                MGlobalTime::mGlobal.GetTxt() ==
                    std::string("OVERFLOW ERROR, check SPEED settings!  QORA_EXEC_MODE=NULL "
                                "QORA_TIME_OVERWRITE_DATE=YYYYMMDD[HHMMSS] QORA_DELTA_TIME_SECONDS=NULL "
                                "QORA_DELTA_TIME_DAYS=1 QORA_TIME_SPEED=NULL"),
                failures);
            return failures;
        });
}

TEST(MGlobalTime, DeltaSecondsAndDaysShiftTheClockInTestMode)
{
    RunWithEnvironment(
        {{"QORA_EXEC_MODE", "TEST"}, {"QORA_DELTA_TIME_DAYS", "2"}, {"QORA_DELTA_TIME_SECONDS", "-30"}},
        []
        {
            int failures = 0;
            // Both offsets add up: 2 * 86400 - 30 = 172770 seconds ahead.
            const int64_t expected = MDateTimeUtil::GetTimeOfDayNs() + (2 * 86400 - 30) * kNanoPerSecond;
            CHILD_CHECK(Near(FreshNow(), expected, kNanoPerSecond), failures);
            CHILD_CHECK(!MGlobalTime::mGlobal.mOverflow, failures);
            return failures;
        });
}

TEST(MGlobalTime, LargeDayCountsDoNotWrap)
{
    // 30,000 days is 2,592,000,000 seconds: beyond 32 bits.
    RunWithEnvironment({{"QORA_EXEC_MODE", "TEST"}, {"QORA_DELTA_TIME_DAYS", "-30000"}},
                       []
                       {
                           int failures = 0;
                           // In nanoseconds this is about -2.6e18, which still fits a signed
                           // 64-bit number.
                           CHILD_CHECK(MGlobalTime::mGlobal.mOffset == -30000LL * 86400 * kNanoPerSecond,
                                       failures);
                           return failures;
                       });
}

TEST(MGlobalTime, OverwriteDateKeepsTheTimeOfDay)
{
    RunWithEnvironment(
        {{"QORA_EXEC_MODE", "TEST"}, {"QORA_TIME_OVERWRITE_DATE", "20240115"}},
        []
        {
            int failures = 0;
            const MDateTime now;
            CHILD_CHECK(now.GetDateString('/') == "2024/01/15", failures);
            // This reading comes after the clock's own. If midnight falls between them it restarts
            // near 0 while msTimeOfDay is still near a full day, so the second comparison adds one
            // day.
            const int64_t realTimeOfDay = MDateTimeUtil::GetTimeOfDayNs() % kNanoPerDay; // TZ is UTC
            CHILD_CHECK(Near(MGlobalTime::msTimeOfDay, realTimeOfDay, kNanoPerSecond) ||
                            Near(MGlobalTime::msTimeOfDay, realTimeOfDay + kNanoPerDay, kNanoPerSecond),
                        failures);
            // It runs on in real time.
            MGlobalTime::SleepMilliSec(50);
            // "now" still has the value from before the sleep; the new reading must be at least
            // those 50 ms later, but not a whole second.
            const int64_t later = FreshNow();
            CHILD_CHECK(later - now.GetValue() >= 50 * kNanoPerMilli &&
                            later - now.GetValue() < kNanoPerSecond,
                        failures);
            return failures;
        });
}

TEST(MGlobalTime, OverwriteDateAndTime)
{
    RunWithEnvironment(
        {{"QORA_EXEC_MODE", "TEST"}, {"QORA_TIME_OVERWRITE_DATE", "20240115093000"}},
        []
        {
            int failures = 0;
            // With all 14 digits given, the time of day is replaced as well, so the clock starts
            // at 09:30:00.
            CHILD_CHECK(Near(FreshNow(), UtcSeconds(2024, 1, 15, 9, 30) * kNanoPerSecond, kNanoPerSecond),
                        failures);
            return failures;
        });
}

TEST(MGlobalTime, SpeedStretchesTimeFromTheReference)
{
    // A reference one hour ago: the process time is ten hours after it.
    static char reference[32];
    // Static, like the text above, because the function passed below captures nothing; both must
    // be filled before that call.
    static int64_t referenceTime;
    {
        // Whole seconds, as the reference text has no finer part and the parsed value is compared
        // for equality.
        const time_t hourAgo = time(nullptr) - 3600;
        referenceTime = static_cast<int64_t>(hourAgo) * kNanoPerSecond;
        std::tm tm{};
        gmtime_r(&hourAgo, &tm);
        std::strftime(reference, sizeof reference, "%Y%m%d %H%M%S", &tm);
    }
    RunWithEnvironment(
        {{"QORA_TIME_SPEED", "10"}, {"QORA_TIME_SPEED_REFERENCE", reference}},
        []
        {
            int failures = 0;
            CHILD_CHECK(MGlobalTime::mGlobal.mSpeedReference == referenceTime, failures);
            // Ten process seconds per real one from the reference on: each reading lies between
            // the stretched real clock read right before and right after it, so that neither the
            // time the child took to start nor a loaded machine that oversleeps can fail it. The
            // slack covers the microseconds the process clock is kept in, stretched.
            const auto stretched = [](int64_t real) { return referenceTime + 10 * (real - referenceTime); };
            // 100 microseconds in nanoseconds; losing up to one microsecond at speed 10 shifts a
            // reading by about 10.
            const int64_t slack = 100 * 1000;
            for (int reading = 0; reading < 2; ++reading)
            {
                // The second reading follows a pause, so an error in the speed would show as a
                // growing distance.
                if (reading == 1)
                    MGlobalTime::SleepMilliSec(200);
                const int64_t before = MDateTimeUtil::GetTimeOfDayNs();
                const int64_t now = FreshNow();
                const int64_t after = MDateTimeUtil::GetTimeOfDayNs();
                CHILD_CHECK(now >= stretched(before) - slack && now <= stretched(after) + slack, failures);
            }
            const std::string txt = MGlobalTime::mGlobal.GetTxt();
            CHILD_CHECK(txt.find(std::string(" QORA_TIME_SPEED=10 QORA_TIME_SPEED_REFERENCE=") + reference) !=
                            std::string::npos,
                        failures);
            return failures;
        });
}

TEST(MGlobalTime, SpeedWithoutReferenceIsIgnored)
{
    RunWithEnvironment(
        {{"QORA_TIME_SPEED", "10"}},
        []
        {
            int failures = 0;
            // Zero means real speed: the variable is dropped when no reference comes with it, and
            // the text then has no reference part either.
            CHILD_CHECK(MGlobalTime::mGlobal.mSpeed == 0, failures);
            CHILD_CHECK(Near(FreshNow(), MDateTimeUtil::GetTimeOfDayNs(), kNanoPerSecond), failures);
            CHILD_CHECK(MGlobalTime::mGlobal.GetTxt().find("REFERENCE") == std::string::npos, failures);
            return failures;
        });
}

TEST(MGlobalTime, AnAdjustedTimeThatDoesNotFitBecomesZero)
{
    RunWithEnvironment({{"QORA_TIME_SPEED", "2000000000"}, {"QORA_TIME_SPEED_REFERENCE", "19700102 000000"}},
                       []
                       {
                           int failures = 0;
                           // Decades since the reference are over 1e18 nanoseconds; multiplied by
                           // 2e9 they go far past the 64-bit limit of about 9.2e18.
                           CHILD_CHECK(FreshNow() == 0, failures);
                           CHILD_CHECK(MGlobalTime::mGlobal.mOverflow, failures);
                           // Searching backwards from position 0 can match only at the start, so
                           // this is a prefix test.
                           CHILD_CHECK(MGlobalTime::mGlobal.GetTxt().rfind(
                                           "OVERFLOW ERROR, check SPEED settings!  ", 0) == 0,
                                       failures);
                           return failures;
                       });
}

TEST(MGlobalTime, RunTimeSpeedChangeContinuesWithoutAJump)
{
    RunWithEnvironment(
        {},
        []
        {
            int failures = 0;
            const int64_t before = FreshNow();
            MGlobalTime::msSet = false;
            MGlobalTime::mGlobal.UpdateTimeSpeed(10);
            const int64_t reference = MGlobalTime::mGlobal.mSpeedReference;
            const int64_t afterChange = MDateTimeUtil::GetTimeOfDayNs();
            // The new reference lies between the last reading at normal speed and the real clock
            // after the change, so process time neither falls back nor leaps ahead.
            CHILD_CHECK(reference - before >= 0 && reference <= afterChange, failures);
            CHILD_CHECK(!MGlobalTime::mGlobal.mNormal, failures);
            MGlobalTime::SleepMilliSec(100);
            // Ten process seconds per real one from the reference on, measured
            // against the real clock around the reading (robust on a loaded machine).
            const int64_t beforeLater = MDateTimeUtil::GetTimeOfDayNs();
            const int64_t later = FreshNow();
            const int64_t afterLater = MDateTimeUtil::GetTimeOfDayNs();
            const int64_t slack = 50 * kNanoPerMilli;
            // The reference is no later than afterChange, so at least beforeLater - afterChange of
            // real time has been stretched. After a 100 ms sleep that means 10 * 100 - 50 = 950 ms
            // or more.
            CHILD_CHECK(later - reference >= 10 * (beforeLater - afterChange) - slack, failures);
            CHILD_CHECK(later - reference <= 10 * (afterLater - reference) + slack, failures);
            // A run-time offset of one hour at real speed.
            MGlobalTime::mGlobal.mSpeed = 0;
            MGlobalTime::mGlobal.UpdateDeltaSeconds(3600);
            CHILD_CHECK(
                Near(FreshNow(), MDateTimeUtil::GetTimeOfDayNs() + 3600 * kNanoPerSecond, kNanoPerSecond),
                failures);
            // Starting from 0, the adjusted value is the offset itself: one hour in nanoseconds.
            long long raw = 0;
            MGlobalTime::mGlobal.ApplyTimeTravel(raw);
            CHILD_CHECK(raw == 3600 * kNanoPerSecond, failures);
            return failures;
        });
}

TEST(MGlobalTime, HeldClockReturnsTheSameNowUntilReleased)
{
    // An earlier test may have left a time held, so release it to let "first" take a new one.
    MGlobalTime::msSet = false;
    const MDateTime first;
    MGlobalTime::SleepMilliSec(2);
    const MDateTime second;
    EXPECT_EQ(first.GetValue(), second.GetValue());
    MGlobalTime::msSet = false;
    const MDateTime third;
    // Strictly later, because the 2 ms sleep spans many of the clock's microsecond steps.
    EXPECT_GT(third.GetValue(), first.GetValue());
    // A real-time point is never held.
    const MRealDateTime real;
    EXPECT_GE(real.GetValue(), third.GetValue());
}

TEST(MGlobalTime, DaylightSavingChangeMovesTheLocalValues)
{
    RunInZone("Europe/Paris",
              []
              {
                  int failures = 0;
                  // 2024-03-31 01:00 UTC: 02:00 CET becomes 03:00 CEST.
                  MGlobalTime::SetTimeNow(UtcSeconds(2024, 3, 31, 0, 59, 59) * kNanoPerSecond);
                  CHILD_CHECK(MGlobalTime::msLocalOffsetInHours == 1, failures);
                  // 00:59:59 UTC plus one hour is 01:59:59 local, or 7199 seconds.
                  CHILD_CHECK(MGlobalTime::msTimeOfDay == (3600 + 59 * 60 + 59) * kNanoPerSecond, failures);
                  MGlobalTime::SetTimeNow(UtcSeconds(2024, 3, 31, 1, 0, 1) * kNanoPerSecond);
                  CHILD_CHECK(MGlobalTime::msLocalOffsetInHours == 2, failures);
                  // Two seconds later the offset is two hours, and 01:00:01 UTC reads as 03:00:01.
                  CHILD_CHECK(MGlobalTime::msTimeOfDay == (3 * 3600 + 1) * kNanoPerSecond, failures);
                  // msDate is the UTC instant of local midnight. That midnight came before the
                  // change, so it is still worked out with one hour: 23:00 UTC on the 30th.
                  CHILD_CHECK(MGlobalTime::msDate == UtcSeconds(2024, 3, 30, 23) * kNanoPerSecond, failures);
                  // Local midnight at 22:00 UTC.
                  MGlobalTime::SetTimeNow(UtcSeconds(2024, 3, 31, 22, 0, 1) * kNanoPerSecond);
                  // The next midnight has the two-hour offset, so it falls at 22:00 UTC, one
                  // second before the time set.
                  CHILD_CHECK(MGlobalTime::msDate == UtcSeconds(2024, 3, 31, 22) * kNanoPerSecond, failures);
                  CHILD_CHECK(MGlobalTime::msTimeOfDay == kNanoPerSecond, failures);
                  return failures;
              });
}

TEST(MGlobalTime, HalfHourZoneChangesDateAtLocalMidnight)
{
    RunInZone("Asia/Kolkata",
              []
              {
                  int failures = 0;
                  // Local midnight is 18:30 UTC, inside one UTC hour.
                  MGlobalTime::SetTimeNow(UtcSeconds(2024, 6, 1, 18, 10) * kNanoPerSecond);
                  // The offset is 5:30, so 18:10 UTC is 23:40 local.
                  CHILD_CHECK(MGlobalTime::msTimeOfDay == (23 * 3600 + 40 * 60) * kNanoPerSecond, failures);
                  MGlobalTime::SetTimeNow(UtcSeconds(2024, 6, 1, 18, 45) * kNanoPerSecond);
                  // 18:45 UTC is 00:15 on the next day; the date has to change although the UTC
                  // hour has not.
                  CHILD_CHECK(MGlobalTime::msTimeOfDay == 15 * 60 * kNanoPerSecond, failures);
                  CHILD_CHECK(MGlobalTime::msDate == UtcSeconds(2024, 6, 1, 18, 30) * kNanoPerSecond,
                              failures);
                  CHILD_CHECK(MTime().GetString(':', false) == "00:15:00", failures);
                  CHILD_CHECK(MDate().GetText('/', 0) == "2024/06/02", failures);
                  // Normalize works from the instant it is given: 18:10 yields 23:40 even though
                  // the clock now stands at 18:45.
                  CHILD_CHECK(MRealTimeClock::Normalize(UtcSeconds(2024, 6, 1, 18, 10) * kNanoPerSecond) ==
                                  (23 * 3600 + 40 * 60) * kNanoPerSecond,
                              failures);
                  CHILD_CHECK(MRealTimeClock::Normalize(UtcSeconds(2024, 6, 1, 18, 45) * kNanoPerSecond) ==
                                  15 * 60 * kNanoPerSecond,
                              failures);
                  return failures;
              });
}

TEST(MGlobalTime, MonthNames)
{
    EXPECT_STREQ(MGlobalTime::GetStrMonth(1), "Jan");
    EXPECT_STREQ(MGlobalTime::GetStrMonth(12), "Dec");
    // Numbers outside 1 to 12 give three blanks, the same width as a month name.
    EXPECT_STREQ(MGlobalTime::GetStrMonth(0), "   ");
    EXPECT_STREQ(MGlobalTime::GetStrMonth(13), "   ");
}

// Printed by a child started with time-travel variables: what the clock's
// set-up before main made of them.
TEST(MGlobalTimeChild, DISABLED_PrintSettings)
{
    // The angle brackets let the parent pick this line out of the test runner's own output.
    std::printf("<<%s|%lld>>\n", MGlobalTime::mGlobal.GetTxt().c_str(),
                static_cast<long long>(MGlobalTime::mGlobal.mOffset / kNanoPerSecond));
}

TEST(MGlobalTime, VariablesAreReadBeforeMain)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, so what it prints can be read
    // below.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string self(4096, '\0');
    // readlink adds no terminator, so the string is cut to the length it returns.
    self.resize(static_cast<size_t>(readlink("/proc/self/exe", self.data(), self.size())));
    // Writable arrays, as posix_spawn takes pointers to non-const characters.
    char filter[] = "--gtest_filter=MGlobalTimeChild.DISABLED_PrintSettings";
    char disabled[] = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter, disabled, nullptr};
    char mode[] = "QORA_EXEC_MODE=TEST";
    char days[] = "QORA_DELTA_TIME_DAYS=3";
    char tz[] = "TZ=UTC";
    std::vector<std::string> sanitizerOptions;
    // The child gets just this list and inherits nothing else, so other time variables of the
    // parent cannot affect it.
    std::vector<char*> envp = {mode, days, tz};
    // Under the sanitizers the child reports where the parent does.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            sanitizerOptions.push_back(std::string(name) + "=" + value);
    // Pointers are taken only once the vector is complete, since adding a string can move the
    // earlier ones.
    for (std::string& option : sanitizerOptions)
        envp.push_back(option.data());
    envp.push_back(nullptr);
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()), 0);
    // The parent must close its own write end, or the loop below would never see the end of the
    // output.
    close(pipeFds[1]);
    std::string output;
    std::array<char, 4096> buffer;
    ssize_t n;
    // Read to the end before waiting: a child blocked on a full pipe would never exit.
    while ((n = read(pipeFds[0], buffer.data(), buffer.size())) > 0)
        output.append(buffer.data(), static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    // Three days are 3 * 86400 = 259200 seconds, already in effect when the child's test ran.
    EXPECT_NE(
        output.find("<<QORA_EXEC_MODE=TEST QORA_TIME_OVERWRITE_DATE=YYYYMMDD[HHMMSS] "
                    "QORA_DELTA_TIME_SECONDS=NULL QORA_DELTA_TIME_DAYS=3 QORA_TIME_SPEED=NULL|259200>>"),
        std::string::npos)
        << output;
}

/*
 * Checks the text that describes the time zone and the recording of a kill delay from a duration.
 * Both work on process-wide variables, so the first test changes them inside RunInZone and the
 * second resets them around each case.
 */
#include "MTimeZoneInfo.h"

#include "MTimeDuration.h"
#include "TimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

TEST(MTimeZoneInfo, DescribesTheZoneVariableAndOffset)
{
    RunInZone("Europe/Paris",
              []
              {
                  int failures = 0;
                  // The variable timezone counts seconds west of UTC, so Paris, one hour east,
                  // shows as -1.
                  CHILD_CHECK(GetTimeZoneInfo() == "Environment variable TZ set to 'Europe/Paris', offset -1",
                              failures);
                  // One and a half hours are cut toward zero: 5400 gives 1, and -5400 below gives
                  // -1 rather than -2.
                  timezone = 5400;
                  CHILD_CHECK(GetTimeZoneInfo() == "Environment variable TZ set to 'Europe/Paris', offset 1",
                              failures);
                  timezone = -5400;
                  CHILD_CHECK(GetTimeZoneInfo() == "Environment variable TZ set to 'Europe/Paris', offset -1",
                              failures);
                  setenv("TZ", "", 1);
                  timezone = 0;
                  CHILD_CHECK(GetTimeZoneInfo() == "Environment variable TZ set to '', offset 0", failures);
                  // An unset variable is described exactly like an empty one.
                  unsetenv("TZ");
                  CHILD_CHECK(GetTimeZoneInfo() == "Environment variable TZ set to '', offset 0", failures);
                  return failures;
              });
    EXPECT_TRUE(gInitLocalTimeZone);
}

TEST(MTimeOutApplication, RecordsOnlyWholeSeconds)
{
    struct Case
    {
        int64_t milliseconds;
        bool used;
        int64_t seconds;
    };
    // Fractions are cut, so 500 milliseconds become 0 and record nothing. Minus one second is the
    // null duration and is skipped, while -2000 is recorded as -2.
    const Case cases[] = {
        {1500, true, 1}, {500, false, 0}, {-1000, false, 0}, {0, false, 0}, {-2000, true, -2}};
    for (const Case& c : cases)
    {
        // Without this reset, a case that records nothing would show the values of the case
        // before.
        MTimeOutApplication::msbUsed = false;
        MTimeOutApplication::msKillAppDelay = 0;
        MTimeDuration delay;
        delay.Set(c.milliseconds, TimeUnitMilliSecond);
        MTimeOutApplication::ActivateTimeOutApplication(delay, nullptr);
        EXPECT_EQ(MTimeOutApplication::msbUsed, c.used) << c.milliseconds;
        EXPECT_EQ(MTimeOutApplication::msKillAppDelay, c.seconds) << c.milliseconds;
    }
    MTimeOutApplication::msbUsed = false;
    MTimeOutApplication::msKillAppDelay = 0;
}

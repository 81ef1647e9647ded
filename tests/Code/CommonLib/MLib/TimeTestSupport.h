#pragma once

#include "MGlobalTime.h"
#include "MTTimePoint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <unistd.h>
#include <utility>

// Runs body in a child process whose time zone is tz (the whole time model set
// up again for it); body returns the number of failures, which it reports on
// standard error. The parent expects a clean exit.
inline void RunInZone(const char* tz, const std::function<int()>& body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("TZ", tz, 1);
            tzset();
            InitTimeModel();
            const int failures = body();
            std::fflush(stderr);
            _exit(failures == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "in zone " << tz;
}

// Seconds since 1970 of a UTC calendar time.
inline int64_t UtcSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<int64_t>(timegm(&tm));
}

// A date and time read from its text ("YYYY/MM/DD HH:MM:SS...").
inline MDateTime At(const char* text)
{
    MDateTime time(MDateTime::NoInit);
    time = text;
    return time;
}

// Holds the process clock at t (nanoseconds) until released.
inline void HoldClockAt(int64_t t)
{
    MGlobalTime::SetTimeNow(t);
    MGlobalTime::msSet = true;
}

// Runs body in a child process whose environment has the given variables
// (name, value; a null value unsets) and whose time model was set up again
// from it. body returns the number of failures.
inline void RunWithEnvironment(std::initializer_list<std::pair<const char*, const char*>> variables,
                               const std::function<int()>& body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (const char* name : {"QORA_EXEC_MODE", "QORA_TIME_OVERWRITE_DATE", "QORA_DELTA_TIME_SECONDS",
                                     "QORA_DELTA_TIME_DAYS", "QORA_TIME_SPEED", "QORA_TIME_SPEED_REFERENCE"})
                unsetenv(name);
            for (const auto& [name, value] : variables)
                if (value != nullptr)
                    setenv(name, value, 1);
            InitTimeModel();
            const int failures = body();
            std::fflush(stderr);
            _exit(failures == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Counts a failed condition and says which.
#define CHILD_CHECK(condition, failures)                                                                     \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition);                             \
            ++(failures);                                                                                    \
        }                                                                                                    \
    } while (false)

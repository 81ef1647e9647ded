// The guards that give back the environment and the current directory after a test.
#include "ProcessStateGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace
{
// A missing variable reads as "(unset)", which keeps it apart from one that is set but empty.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "(unset)";
}
} // namespace

TEST(RestoreEnvironment, AddedChangedAndRemovedVariablesComeBack)
{
    // Takes back this test's own VELMORA_T_ variables at the end. The inner guard is made after
    // they are set, so what it must bring back is this prepared state.
    RestoreEnvironment outer;
    ::setenv("VELMORA_T_KEPT", "kept", 1);
    ::setenv("VELMORA_T_CHANGED", "before", 1);
    ::setenv("VELMORA_T_REMOVED", "there", 1);
    ::unsetenv("VELMORA_T_ADDED");
    {
        RestoreEnvironment guard;
        ::setenv("VELMORA_T_ADDED", "new", 1);
        ::setenv("VELMORA_T_CHANGED", "after", 1);
        ::unsetenv("VELMORA_T_REMOVED");
    }
    EXPECT_EQ(Env("VELMORA_T_KEPT"), "kept");
    EXPECT_EQ(Env("VELMORA_T_CHANGED"), "before");
    EXPECT_EQ(Env("VELMORA_T_REMOVED"), "there");
    EXPECT_EQ(Env("VELMORA_T_ADDED"), "(unset)");
}

TEST(RestoreEnvironment, AChangedTimeZoneIsAppliedAgain)
{
    RestoreEnv zone("TZ", "UTC");
    ::tzset();
    {
        RestoreEnvironment guard;
        ::setenv("TZ", "EST5", 1);
        ::tzset();
        // timezone counts seconds west of UTC, so EST5 gives 5 * 3600 = 18000.
        EXPECT_EQ(::timezone, 5 * 3600);
    }
    EXPECT_EQ(Env("TZ"), "UTC");
    // The C library keeps timezone until tzset runs again, so restoring TZ alone would leave 18000
    // here.
    EXPECT_EQ(::timezone, 0);
}

TEST(RestoreCwd, TheDirectoryComesBack)
{
    const std::filesystem::path before = std::filesystem::current_path();
    {
        RestoreCwd guard;
        std::filesystem::current_path(std::filesystem::temp_directory_path());
    }
    EXPECT_EQ(std::filesystem::current_path(), before);
}

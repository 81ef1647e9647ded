#pragma once
// Guards for process-wide state that a test changes: each puts back, when it goes out of
// scope, what it found when it was built, so a test program's later tests see the state its
// earlier tests found whatever their order and however a test ends.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>

extern char** environ;

// Restores one variable (a static flag, a setting, a pointer to an installed object).
template <class T> class RestoreValue
{
public:
    explicit RestoreValue(T& variable) : mVariable(variable), mSaved(variable) {}
    // Saves the variable, then gives it value.
    RestoreValue(T& variable, T value) : mVariable(variable), mSaved(variable)
    {
        mVariable = std::move(value);
    }
    RestoreValue(const RestoreValue&) = delete;
    RestoreValue& operator=(const RestoreValue&) = delete;
    ~RestoreValue() { mVariable = std::move(mSaved); }

private:
    T& mVariable;
    T mSaved;
};

// Restores several variables at once: RestoreValues guard(MTrace::mTraceLevel, MTrace::mTraceLevelBitTrace).
template <class... T> class RestoreValues
{
public:
    explicit RestoreValues(T&... variables) : mVariables(variables...), mSaved(variables...) {}
    RestoreValues(const RestoreValues&) = delete;
    RestoreValues& operator=(const RestoreValues&) = delete;
    ~RestoreValues() { mVariables = mSaved; }

private:
    std::tuple<T&...> mVariables;
    std::tuple<T...> mSaved;
};

// Restores an environment variable, set or unset, as it was (TZ applied again).
class RestoreEnv
{
public:
    explicit RestoreEnv(const char* name) : mName(name)
    {
        if (const char* value = std::getenv(name))
            mSaved = value;
    }
    // Saves the variable, then sets it to value (null unsets it).
    RestoreEnv(const char* name, const char* value) : RestoreEnv(name)
    {
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    RestoreEnv(const RestoreEnv&) = delete;
    RestoreEnv& operator=(const RestoreEnv&) = delete;
    ~RestoreEnv()
    {
        if (mSaved)
            ::setenv(mName.c_str(), mSaved->c_str(), 1);
        else
            ::unsetenv(mName.c_str());
        if (mName == "TZ")
            ::tzset();
    }

private:
    std::string mName;
    std::optional<std::string> mSaved;
};

// Restores the current directory.
class RestoreCwd
{
public:
    RestoreCwd()
    {
        char buffer[4096];
        if (::getcwd(buffer, sizeof(buffer)) != nullptr)
            mSaved = buffer;
    }
    RestoreCwd(const RestoreCwd&) = delete;
    RestoreCwd& operator=(const RestoreCwd&) = delete;
    ~RestoreCwd()
    {
        if (!mSaved.empty() && ::chdir(mSaved.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << mSaved;
    }

private:
    std::string mSaved;
};

// Restores the whole environment: variables added go, changed or removed ones come back. A
// changed TZ is applied again (tzset).
class RestoreEnvironment
{
public:
    RestoreEnvironment() : mSaved(Current()) {}
    RestoreEnvironment(const RestoreEnvironment&) = delete;
    RestoreEnvironment& operator=(const RestoreEnvironment&) = delete;
    ~RestoreEnvironment()
    {
        const std::map<std::string, std::string> now = Current();
        if (now == mSaved)
            return;
        for (const auto& [name, value] : now)
        {
            if (mSaved.find(name) == mSaved.end())
                ::unsetenv(name.c_str());
        }
        for (const auto& [name, value] : mSaved)
        {
            const auto found = now.find(name);
            if (found == now.end() || found->second != value)
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        const auto before = mSaved.find("TZ");
        const auto after = now.find("TZ");
        if ((before == mSaved.end()) != (after == now.end()) ||
            (before != mSaved.end() && before->second != after->second))
            ::tzset();
    }

private:
    static std::map<std::string, std::string> Current()
    {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        {
            const char* equal = std::strchr(*entry, '=');
            if (equal != nullptr)
                variables.emplace(std::string(*entry, size_t(equal - *entry)), std::string(equal + 1));
        }
        return variables;
    }

    std::map<std::string, std::string> mSaved;
};

// The environment and the current directory, for RestoreAfterEachTest.h.
struct ProcessEnvironmentState
{
    RestoreEnvironment mEnvironment;
    RestoreCwd mCwd;
};

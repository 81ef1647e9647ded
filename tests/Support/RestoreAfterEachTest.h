#pragma once
// Process-wide state that the code under test changes as a side effect (a flag the sending code
// raises, the clock a read holds) goes back after every test of the program to what the test
// found: a static RestoreAfterEachTest<State> builds a State before each test and destroys it
// after the test's fixture, and State's members are guards (ProcessStateGuard.h and others).

#include <gtest/gtest.h>

#include <optional>

template <class State> class RestoreAfterEachTest
{
public:
    RestoreAfterEachTest() { ::testing::UnitTest::GetInstance()->listeners().Append(new Listener); }
    RestoreAfterEachTest(const RestoreAfterEachTest&) = delete;
    RestoreAfterEachTest& operator=(const RestoreAfterEachTest&) = delete;

private:
    class Listener : public ::testing::EmptyTestEventListener
    {
        void OnTestStart(const ::testing::TestInfo&) override { mState.emplace(); }
        void OnTestEnd(const ::testing::TestInfo&) override { mState.reset(); }
        std::optional<State> mState;
    };
};

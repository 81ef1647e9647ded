#pragma once

#include <QApplication>
#include <gtest/gtest.h>

// One QApplication for every test of the program, made before the first test runs. Include
// this header in one source file of a test folder.
class QtTestApplication : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "velmora-test";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr)
            mApplication = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete mApplication;
        mApplication = nullptr;
    }

private:
    QApplication* mApplication = nullptr;
};

inline ::testing::Environment* const gQtTestApplication =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication);

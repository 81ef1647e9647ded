#include <QApplication>

#include <gtest/gtest.h>

// The program's application lives through every test, on the display the script started.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

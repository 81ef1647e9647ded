#include "WindowLayer.h"
#include "WindowMessages.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

// Input that reaches the client while the session's tick runs its pass without user input is
// handled as soon as the tick is over, not when the next input event happens to arrive. Runs on
// a real X display (the xcb platform), with xdotool as the user.
namespace
{
bool Xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

class InputDuringTickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
        WindowLayer::Install();
    }
    void TearDown() override { WindowLayer::Uninstall(); }
};

struct InputCase
{
    const char* name;
    const char* xdotool; // the user's input, sent while the tick runs
};

const InputCase kInputs[] = {
    {"a click", "click 1"},
    {"a key", "key space"},
};
} // namespace

TEST_F(InputDuringTickTest, InputThatArrivesDuringTheTickTakesEffectWithoutFurtherInput)
{
    QPushButton button(QStringLiteral("OK"));
    button.setGeometry(100, 100, 200, 60);
    button.show();
    button.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&button));
    button.setFocus();
    const QPoint centre = button.mapToGlobal(button.rect().center());
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y())));
    ASSERT_TRUE(QTest::qWaitFor([&button]() { return button.underMouse(); }, 5000));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks]() { ++clicks; });

    for (const InputCase& input : kInputs)
    {
        for (int round = 0; round < 3; ++round)
        {
            const int before = clicks;
            // The process timer's tick: the input reaches the X server and Qt's event reader
            // while the tick runs, then the tick's pass runs without user input.
            QTimer::singleShot(0,
                               [&input]()
                               {
                                   ASSERT_TRUE(Xdotool(input.xdotool));
                                   std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                   ProcessMessages();
                               });
            QEventLoop loop;
            QTimer::singleShot(2500, &loop, &QEventLoop::quit);
            QObject::connect(&button, &QPushButton::clicked, &loop, &QEventLoop::quit);
            loop.exec();
            EXPECT_EQ(clicks, before + 1)
                << input.name << ", round " << round << ": held back until the next input";
            if (clicks == before)
            {
                // Held back: the next input lets it through, and the next round starts afresh.
                Xdotool("mousemove_relative 1 0 mousemove_relative -- -1 0");
                (void)QTest::qWaitFor([&]() { return clicks > before; }, 2000);
            }
        }
    }
}

#include "Form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

// A dialog centred on a window at an edge of the screen lies whole on the screen once the window
// manager has framed it, also while the main window is maximised (and framed without side
// borders). Runs on a real X display with a window manager.
namespace
{
bool Framed(const QWidget& window)
{
    return window.frameGeometry() != window.geometry();
}
} // namespace

TEST(DialogPlacementTest, ADialogCentredOnAWindowAtAnEdgeStaysOnTheScreenBesideAMaximisedMainWindow)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
    TForm main(nullptr, "TMainForm");
    TForm::SetApplicationMainForm(&main);
    main.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_TRUE(QTest::qWaitFor([&main]() { return main.isMaximized() && Framed(main); }, 5000))
        << "no window manager frames the windows";
    const QRect screen = main.screen()->availableGeometry();
    const QRect inside = main.rect();
    struct Case
    {
        const char* name;
        QRect window; // in the main window
    };
    const Case cases[] = {
        {"at the left", QRect(0, 100, 200, 300)},
        {"at the right", QRect(inside.width() - 200, 100, 200, 300)},
        {"at the bottom", QRect(300, inside.height() - 150, 500, 150)},
        {"in the bottom left corner", QRect(0, inside.height() - 150, 200, 150)},
    };
    for (const Case& c : cases)
    {
        QWidget window(&main);
        window.setGeometry(c.window);
        window.show();
        TForm dialog(nullptr, "TDialogForm");
        // Sizeable, as the column hiding dialog: the window manager takes its place as asked.
        dialog.SetBorderStyle(bsSizeable);
        dialog.SetClientSize(420, 360);
        dialog.SetPosition(poOwnerFormCenter);
        dialog.SetCentreOn(&window);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&dialog]() { return Framed(dialog); }, 5000)) << c.name;
        QTest::qWait(200);
        const QRect frame = dialog.frameGeometry();
        EXPECT_TRUE(screen.contains(frame))
            << c.name << ": " << frame.left() << "," << frame.top() << " " << frame.width() << "x"
            << frame.height() << " on " << screen.width() << "x" << screen.height();
        dialog.hide();
    }
    TForm::SetApplicationMainForm(nullptr);
}

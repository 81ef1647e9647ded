#include "Form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// A dialog centred on a window at an edge of the screen lies whole on the screen once the window
// manager has framed it, also while the main window is maximised (and framed without side
// borders). Runs on a real X display with a window manager.
namespace
{
// Framed by a frame around the client area: while the window manager reparents a window, the
// toolkit may for a moment report a "frame" that is the window itself at another size.
bool Framed(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    return frame != window.geometry() && frame.contains(window.geometry());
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
        // Moved onto the screen by its own frame, however late a busy machine makes that.
        (void)QTest::qWaitFor([&dialog, &screen]() { return screen.contains(dialog.frameGeometry()); },
                              10000);
        const QRect frame = dialog.frameGeometry();
        EXPECT_TRUE(screen.contains(frame))
            << c.name << ": " << frame.left() << "," << frame.top() << " " << frame.width() << "x"
            << frame.height() << " on " << screen.width() << "x" << screen.height();
        dialog.hide();
    }
    TForm::SetApplicationMainForm(nullptr);
}

// A dialog ends at one place however its frame was guessed before the window manager framed it:
// the first of its kind, shown before any window of the program was seen framed, ends centred by
// its own frame, as the next one, placed by the frame seen, does.
TEST(DialogPlacementTest, ADialogEndsAtOnePlaceWhateverFrameWasGuessed)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
    TForm::SetApplicationMainForm(nullptr);
    std::vector<QPoint> places;
    for (int i = 0; i < 2; ++i)
    {
        TForm dialog(nullptr, "TDialogForm");
        // A kind of window of its own in this program: nothing framed before guides the first.
        dialog.SetBorderStyle(bsSingle);
        dialog.SetBorderIcons(biSystemMenu | biMinimize);
        dialog.SetClientSize(400, 300);
        dialog.SetPosition(poScreenCenter);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << i;
        // The dialog looks for its frame for three seconds; a machine so busy that the window
        // manager frames it later leaves it where it was placed (FrameWatchTest), with no place
        // of its own frame to compare here.
        ASSERT_TRUE(
            QTest::qWaitFor([&dialog]() { return Framed(dialog) || !dialog.WatchingForFrame(); }, 30000))
            << i;
        if (!Framed(dialog))
            GTEST_SKIP() << "the window manager framed dialog " << i << " after it stopped looking";
        const QPoint centre = dialog.screen()->availableGeometry().center();
        // Centred by its whole frame: while the window manager reframes it, the frame Qt reports
        // for a moment may be a few pixels only, and a tiny frame at the centre is no placement.
        const auto centred = [&dialog, centre]()
        {
            const QRect frame = dialog.frameGeometry();
            return frame.width() >= 400 && frame.height() >= 300 &&
                   frame.topLeft() == centre - QPoint(frame.width() / 2, frame.height() / 2);
        };
        EXPECT_TRUE(QTest::qWaitFor(centred, 10000))
            << i << ": frame at " << dialog.frameGeometry().left() << "," << dialog.frameGeometry().top()
            << " " << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height() << " around "
            << centre.x() << "," << centre.y();
        places.push_back(dialog.frameGeometry().topLeft());
        dialog.hide();
    }
    EXPECT_EQ(places[0], places[1]);
}

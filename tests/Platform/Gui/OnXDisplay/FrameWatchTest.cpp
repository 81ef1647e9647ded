#include "Form.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

// A dialog shown before any window manager runs looks for its frame for a while and then stops:
// it is left where it was placed, and a frame that comes later (a window manager started, or the
// toolkit reading the frame only at a later move) moves it no more. Runs on a real X display
// without a window manager; the test starts one itself.
TEST(FrameWatchTest, AWatchThatEndsUnframedLeavesTheDialogWherePlacedAndMovesItNoMore)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
    TForm dialog(nullptr, "TDialogForm");
    dialog.SetBorderStyle(bsSizeable);
    dialog.SetClientSize(420, 360);
    dialog.SetPosition(poScreenCenter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(dialog.frameGeometry(), dialog.geometry()) << "a window manager frames the windows";
    const QPoint placed = dialog.pos();
    EXPECT_TRUE(dialog.WatchingForFrame());
    // Three seconds of looks, given room on a loaded machine.
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.WatchingForFrame(); }, 30000));
    QTest::qWait(300);
    EXPECT_EQ(dialog.pos(), placed);

    // A window manager frames it; the toolkit sees that frame only when the window next moves:
    // the user drags it partly off the screen.
    QProcess manager;
    manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(manager.waitForStarted(10000));
    const QString window = QString::number(dialog.winId());
    const auto extents = [&window]()
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
        xprop.waitForFinished(5000);
        return xprop.readAllStandardOutput().contains('=');
    };
    ASSERT_TRUE(QTest::qWaitFor(extents, 15000)) << "openbox framed no window";
    const QPoint dragged(-200, placed.y());
    dialog.move(dragged);
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.frameGeometry() != dialog.geometry(); }, 10000));
    // The drag goes on, and the dialog is activated.
    dialog.move(dialog.pos() - QPoint(10, 0));
    QTest::qWait(300);
    dialog.activateWindow();
    QTest::qWait(500);
    // Where the user left it, give or take the frame the window manager put around it.
    EXPECT_LT(dialog.frameGeometry().left(), -150);
    dialog.hide();
    manager.terminate();
    if (!manager.waitForFinished(5000))
    {
        manager.kill();
        manager.waitForFinished(5000);
    }
}

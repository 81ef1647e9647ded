#include "MdiHost.h"
#include "Form.h"
#include "QtTestApplication.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

namespace
{
QRect FrameOf(TForm* form)
{
    return form->parentWidget()->geometry();
}
} // namespace

TEST(MdiHostTest, ChildrenInCreationOrderWithTheWindowCommands)
{
    TMdiHost host;
    host.resize(600, 400);
    host.show();
    TForm* children[3];
    for (int i = 0; i < 3; ++i)
    {
        children[i] = new TForm(nullptr, "TChild" + std::to_string(i));
        children[i]->SetCaption("Window " + std::to_string(i));
        host.AddChild(children[i]);
    }
    ASSERT_EQ(host.MDIChildCount(), 3);
    EXPECT_EQ(host.Children()[0], children[0]);
    EXPECT_EQ(host.ActiveMDIChild(), children[2]);
    EXPECT_EQ(children[1]->MdiParent(), &host);
    host.BringToFront(children[0]);
    EXPECT_EQ(host.ActiveMDIChild(), children[0]);

    const int width = host.viewport()->width();
    const int height = host.viewport()->height();
    host.TileHorizontal();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(FrameOf(children[i]).width(), width);
        EXPECT_EQ(FrameOf(children[i]).top(), height * i / 3);
    }
    host.TileVertical();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(FrameOf(children[i]).height(), height);
        EXPECT_EQ(FrameOf(children[i]).left(), width * i / 3);
    }
    host.Cascade();
    EXPECT_LT(FrameOf(children[0]).top(), FrameOf(children[2]).top());

    QMenu windowMenu;
    windowMenu.addAction("&Cascade");
    host.SetWindowMenu(&windowMenu);
    emit windowMenu.aboutToShow();
    ASSERT_EQ(windowMenu.actions().size(), 5); // command, separator, three windows
    EXPECT_EQ(windowMenu.actions()[2]->text(), "&1 Window 0");
    windowMenu.actions()[3]->trigger();
    EXPECT_EQ(host.ActiveMDIChild(), children[1]);

    host.MinimizeAll();
    for (TForm* child : children)
        EXPECT_TRUE(child->parentWidget()->isMinimized());
    host.ArrangeIcons();

    // A child closed with caFree leaves the list.
    children[1]->OnClose = [](TCloseAction& action) { action = caFree; };
    children[1]->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(host.MDIChildCount(), 2);
    EXPECT_EQ(host.Children()[1], children[2]);
}

namespace
{
// A data window's shape: a form of a 592x370 client area with no layout of its own.
TForm* NewDataForm(const std::string& name)
{
    auto* form = new TForm(nullptr, name);
    form->SetClientSize(592, 370);
    return form;
}
} // namespace

TEST(MdiHostTest, NewWindowsOpenAtTheirClientSizeCascadedFromTheLast)
{
    TMdiHost host;
    host.resize(1200, 900);
    host.show();
    std::vector<TForm*> children;
    for (int i = 0; i < 6; ++i)
    {
        children.push_back(NewDataForm("TChild" + std::to_string(i)));
        host.AddChild(children.back());
        QCoreApplication::processEvents();
        EXPECT_EQ(children.back()->size(), QSize(592, 370)) << i;
    }
    const QRect area = host.viewport()->rect();
    const QPoint step = FrameOf(children[1]).topLeft() - FrameOf(children[0]).topLeft();
    EXPECT_EQ(FrameOf(children[0]).topLeft(), QPoint(0, 0));
    EXPECT_GT(step.x(), 0);
    EXPECT_EQ(step.x(), step.y());
    for (std::size_t i = 1; i < children.size(); ++i)
    {
        const QRect frame = FrameOf(children[i]);
        EXPECT_TRUE(area.contains(frame)) << i;
        const QRect before = FrameOf(children[i - 1]);
        // Cascaded from the one before, or back at the top left when that would leave the area.
        EXPECT_TRUE(frame.topLeft() == before.topLeft() + step || frame.topLeft() == QPoint(0, 0)) << i;
    }

    // Cascade and tile keep every window usable, inside the area.
    host.Cascade();
    for (TForm* child : children)
    {
        EXPECT_TRUE(area.contains(FrameOf(child)));
        EXPECT_GE(FrameOf(child).width(), area.width() * 2 / 3);
        EXPECT_GE(FrameOf(child).height(), area.height() * 2 / 3);
    }
    EXPECT_EQ(host.ActiveMDIChild(), children.back());
    host.TileVertical();
    for (TForm* child : children)
        EXPECT_EQ(FrameOf(child).height(), area.height());
}

TEST(MdiHostTest, AFramePlacedFromAFileStaysInsideTheVisibleArea)
{
    TMdiHost host;
    host.resize(800, 500);
    host.show();
    const QRect area = host.viewport()->rect();
    struct Case
    {
        const char* name;
        QRect saved;
        QRect expected;
    };
    const Case cases[] = {
        {"inside stays", QRect(10, 20, 300, 200), QRect(10, 20, 300, 200)},
        {"right and below", QRect(1500, 1200, 300, 200),
         QRect(area.width() - 300, area.height() - 200, 300, 200)},
        {"left and above", QRect(-400, -50, 300, 200), QRect(0, 0, 300, 200)},
        // Saved with a larger main window: as large as the area, at its top left.
        {"larger than the area", QRect(200, 100, 1900, 1400), QRect(0, 0, area.width(), area.height())},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host.KeepInside(c.saved), c.expected) << c.name;
}

TEST(MdiHostTest, AWindowPlacedFromAFileOpensWhereItAskedInsideTheArea)
{
    TMdiHost host;
    host.resize(800, 500);
    host.show();
    host.AddChild(NewDataForm("TFirst"));
    TForm* restored = NewDataForm("TRestored");
    restored->RequestMdiFrameGeometry(QRect(40, 30, 500, 300));
    host.AddChild(restored);
    EXPECT_EQ(FrameOf(restored), QRect(40, 30, 500, 300));
    // Saved with a larger main window, far to the right and below.
    TForm* far = NewDataForm("TFar");
    far->RequestMdiFrameGeometry(QRect(1700, 1100, 640, 420));
    host.AddChild(far);
    EXPECT_TRUE(host.viewport()->rect().contains(FrameOf(far)));
    EXPECT_EQ(FrameOf(far).size(), QSize(640, 420));
}

TEST(MdiHostTest, TheAreaScrollsToAWindowOutsideIt)
{
    TMdiHost host;
    host.resize(600, 400);
    host.show();
    auto* child = new TForm(nullptr, "TOutside");
    child->SetClientSize(200, 150);
    host.AddChild(child);
    // The main window made smaller than the place of the window.
    child->parentWidget()->move(700, 500);
    QCoreApplication::processEvents();
    QScrollBar* across = host.horizontalScrollBar();
    QScrollBar* down = host.verticalScrollBar();
    ASSERT_TRUE(across->isVisible());
    ASSERT_TRUE(down->isVisible());
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    EXPECT_TRUE(host.viewport()->rect().contains(FrameOf(child)));

    // Tiled, every window lies inside again and the scroll bars go.
    host.TileHorizontal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(across->isVisible());
    EXPECT_FALSE(down->isVisible());
    EXPECT_EQ(FrameOf(child), host.viewport()->rect());
}

// A restored window keeps its saved place when that lies inside the area, also inside or over
// another window; it moves only when it must be pulled inside the area, and by cascade steps when
// its rectangle is one that another restored window holds already.
TEST(MdiHostTest, RestoredWindowsKeepTheirPlaceUnlessItLiesOutsideOrOnAnotherWindow)
{
    TMdiHost host;
    host.resize(970, 500);
    host.show();
    const QRect area = host.viewport()->rect();
    const int w = area.width();
    const int h = area.height();
    struct Case
    {
        const char* name;
        std::vector<QRect> saved;
        // Cascade steps from the place inside the area, per window.
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"a small window inside a larger one", {QRect(0, 0, 800, 450), QRect(100, 80, 300, 200)}, {0, 0}},
        {"a larger window over a smaller one", {QRect(100, 80, 300, 200), QRect(0, 0, 800, 450)}, {0, 0}},
        {"overlapping", {QRect(10, 10, 500, 300), QRect(200, 150, 500, 300)}, {0, 0}},
        {"saved on one rectangle",
         {QRect(20, 20, 400, 300), QRect(20, 20, 400, 300), QRect(20, 20, 400, 300)},
         {0, 1, 2}},
        // Tiled in a maximised main window: the last two are pulled onto one rectangle.
        {"tiled in a larger area",
         {QRect(0, 0, 1600, 290), QRect(0, 290, 1600, 290), QRect(0, 580, 1600, 290)},
         {0, 0, 1}},
        {"pulled inside onto a window that fits",
         {QRect(w - 300, h - 200, 300, 200), QRect(1500, 1200, 300, 200)},
         {0, 1}},
        {"pulled inside next to a window",
         {QRect(w - 300, h - 210, 300, 200), QRect(1500, 1200, 300, 200)},
         {0, 0}},
    };
    for (const Case& c : cases)
    {
        std::vector<TForm*> children;
        for (const QRect& saved : c.saved)
        {
            children.push_back(NewDataForm("TRestored"));
            children.back()->RequestMdiFrameGeometry(saved);
            host.AddChild(children.back());
        }
        const QWidget* frame = children.front()->parentWidget();
        const int step = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame) +
                         frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
        for (std::size_t i = 0; i < children.size(); ++i)
        {
            // KeepInside leaves a rectangle inside the area as it is.
            const QRect inside = host.KeepInside(c.saved[i]);
            EXPECT_EQ(FrameOf(children[i]), inside.translated(step * c.steps[i], step * c.steps[i]))
                << c.name << " " << i;
        }
        for (TForm* child : children)
            delete child->parentWidget();
        QCoreApplication::processEvents();
    }
}

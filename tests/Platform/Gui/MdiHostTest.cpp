#include "MdiHost.h"
#include "Form.h"
#include "QtTestApplication.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

#include <functional>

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

namespace
{
// The height of a frame's title bar row in the host's style: also its cascade step.
int TitleBarRow(const QWidget* frame)
{
    return frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame) +
           frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
}
} // namespace

// A saved rectangle keeps its size; it moves only as far as its title bar needs to be reached: its
// row above the bottom, and its left end inside the area.
TEST(MdiHostTest, AFramePlacedFromAFileKeepsItsSizeAndHasItsTitleBarInReach)
{
    TMdiHost host;
    host.resize(800, 500);
    host.show();
    TForm* probe = NewDataForm("TProbe");
    host.AddChild(probe);
    const QWidget* frame = probe->parentWidget();
    const int w = host.viewport()->width();
    const int h = host.viewport()->height();
    const int row = TitleBarRow(frame);
    // A window that reaches past an edge shows the scroll bar along the other edge.
    const int bar = host.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &host);
    struct Case
    {
        const char* name;
        QRect saved;
        QPoint expected;
    };
    const Case cases[] = {
        {"inside stays", QRect(10, 20, 300, 200), QPoint(10, 20)},
        {"reaching past the bottom stays", QRect(10, h - 100, 300, 200), QPoint(10, h - 100)},
        {"right and below", QRect(1500, 1200, 300, 200), QPoint(w - bar - 4 * row, h - bar - row)},
        {"reaching past the right stays", QRect(w - 4 * row, 20, 300, 200), QPoint(w - 4 * row, 20)},
        {"narrow, right", QRect(1500, 20, 60, 200), QPoint(w - 60, 20)},
        {"left and above", QRect(-400, -50, 300, 200), QPoint(0, 0)},
        // Saved with a larger main window: as large as it was, the area scrolls to the rest.
        {"larger than the area", QRect(200, 100, 1900, 1400), QPoint(200, 100)},
        {"larger than the area, below", QRect(200, 900, 1900, 1400), QPoint(200, h - bar - row)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host.InReach(c.saved, frame), QRect(c.expected, c.saved.size())) << c.name;
}

TEST(MdiHostTest, AWindowPlacedFromAFileOpensWhereItAskedWithinReach)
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
    const QRect area = host.viewport()->rect();
    const int bar = host.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &host);
    const int row = TitleBarRow(far->parentWidget());
    EXPECT_EQ(FrameOf(far), QRect(area.width() - bar - 4 * row, area.height() - bar - row, 640, 420));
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

// A restored window keeps its saved size, and its saved place when its title bar can be reached
// there, also inside or over another window or on its rectangle; it moves only when its title bar
// must be brought within reach, and then on by cascade steps when that rectangle is one that
// another restored window holds already: down and right where there is room, else up and left,
// or along one side, never further out of the area than the place it moves from.
TEST(MdiHostTest, RestoredWindowsKeepTheirPlaceUnlessItLiesOutsideOrOnAnotherWindow)
{
    TMdiHost host;
    host.resize(970, 500);
    host.show();
    TForm* probe = NewDataForm("TProbe");
    host.AddChild(probe);
    const int row = TitleBarRow(probe->parentWidget());
    const int s = row; // one cascade step
    const int bar = host.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &host);
    delete probe->parentWidget();
    const QRect area = host.viewport()->rect();
    const int w = area.width();
    const int h = area.height();
    struct Case
    {
        const char* name;
        std::vector<QRect> saved;
        std::vector<QPoint> expected;
    };
    const Case cases[] = {
        {"a small window inside a larger one",
         {QRect(0, 0, 800, 450), QRect(100, 80, 300, 200)},
         {QPoint(0, 0), QPoint(100, 80)}},
        {"a larger window over a smaller one",
         {QRect(100, 80, 300, 200), QRect(0, 0, 800, 450)},
         {QPoint(100, 80), QPoint(0, 0)}},
        {"overlapping",
         {QRect(10, 10, 500, 300), QRect(200, 150, 500, 300)},
         {QPoint(10, 10), QPoint(200, 150)}},
        // Cascaded onto one place, say, and saved so.
        {"saved on one rectangle",
         {QRect(20, 20, 400, 300), QRect(20, 20, 400, 300), QRect(20, 20, 400, 300)},
         {QPoint(20, 20), QPoint(20, 20), QPoint(20, 20)}},
        // Tiled in a maximised main window: every size kept, the last one's title bar in reach above
        // the scroll bar.
        {"tiled in a larger area",
         {QRect(0, 0, 1600, 290), QRect(0, 290, 1600, 290), QRect(0, 580, 1600, 290)},
         {QPoint(0, 0), QPoint(0, 290), QPoint(0, h - bar - row)}},
        {"on one rectangle in the bottom right corner",
         {QRect(w - 300, h - 200, 300, 200), QRect(w - 300, h - 200, 300, 200)},
         {QPoint(w - 300, h - 200), QPoint(w - 300, h - 200)}},
        {"brought within reach onto one rectangle",
         {QRect(1500, 1200, 300, 200), QRect(1600, 1300, 300, 200)},
         {QPoint(w - bar - 4 * row, h - bar - row), QPoint(w - bar - 4 * row - s, h - bar - row - s)}},
        {"brought within reach onto one rectangle in the bottom right corner",
         {QRect(1500, 1200, 300, 200), QRect(1600, 1300, 300, 200), QRect(1700, 1400, 300, 200)},
         {QPoint(w - bar - 4 * row, h - bar - row), QPoint(w - bar - 4 * row - s, h - bar - row - s),
          QPoint(w - bar - 4 * row - 2 * s, h - bar - row - 2 * s)}},
        {"wider than the area on one rectangle",
         {QRect(0, 100, 1600, 200), QRect(0, 100, 1600, 200)},
         {QPoint(0, 100), QPoint(0, 100)}},
        {"as large as the area on one rectangle", {area, area}, {QPoint(0, 0), QPoint(0, 0)}},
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
        for (std::size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(FrameOf(children[i]), QRect(c.expected[i], c.saved[i].size())) << c.name << " " << i;
        for (TForm* child : children)
            delete child->parentWidget();
        QCoreApplication::processEvents();
    }
}

// A minimised or maximised frame keeps, as its place, the rectangle it has as a window, and has it
// again when restored.
TEST(MdiHostTest, AMinimisedOrMaximisedFrameKeepsItsPlaceAsAWindow)
{
    TMdiHost host;
    host.resize(800, 600);
    host.show();
    TForm* first = NewDataForm("TFirst");
    TForm* second = NewDataForm("TSecond");
    host.AddChild(first);
    host.AddChild(second);
    auto* one = static_cast<QMdiSubWindow*>(first->parentWidget());
    auto* two = static_cast<QMdiSubWindow*>(second->parentWidget());
    one->setGeometry(40, 30, 300, 200);
    two->setGeometry(200, 150, 420, 260);
    const struct
    {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"minimised", [&] { one->showMinimized(); }},
        {"maximised", [&] { one->showMaximized(); }},
        {"minimised, then maximised", [&] { one->showMinimized(), one->showMaximized(); }},
        {"Minimize All", [&] { host.MinimizeAll(), host.ArrangeIcons(); }},
    };
    for (const auto& c : cases)
    {
        c.act();
        QCoreApplication::processEvents();
        EXPECT_NE(one->geometry(), QRect(40, 30, 300, 200)) << c.name;
        EXPECT_EQ(host.PlaceOf(one), QRect(40, 30, 300, 200)) << c.name;
        EXPECT_EQ(host.PlaceOf(two), two->isMinimized() ? QRect(200, 150, 420, 260) : two->geometry())
            << c.name;
        one->showNormal();
        two->showNormal();
        QCoreApplication::processEvents();
        EXPECT_EQ(one->geometry(), QRect(40, 30, 300, 200)) << c.name;
        EXPECT_EQ(two->geometry(), QRect(200, 150, 420, 260)) << c.name;
        EXPECT_EQ(host.PlaceOf(one), one->geometry()) << c.name;
    }
}

// A frame moved by the user or a window command tells its form; the area's scrolling moves every
// frame on the screen but not in the area, and tells nothing. The place a workspace keeps is the
// frame's in the area scrolled back to its origin.
TEST(MdiHostTest, AMovedFrameTellsItsFormAndScrollingDoesNot)
{
    TMdiHost host;
    host.resize(600, 400);
    host.show();
    TForm* child = NewDataForm("TMoved");
    host.AddChild(child);
    int moves = 0;
    child->OnMove = [&moves]() { ++moves; };
    QWidget* frame = child->parentWidget();
    frame->move(700, 500);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(host.PlaceOf(frame).topLeft(), QPoint(700, 500));
    QCoreApplication::processEvents();
    QScrollBar* down = host.verticalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    down->setValue(down->maximum());
    host.horizontalScrollBar()->setValue(host.horizontalScrollBar()->maximum());
    EXPECT_NE(frame->pos(), QPoint(700, 500));
    EXPECT_EQ(host.PlaceOf(frame), QRect(QPoint(700, 500), frame->size()));
    EXPECT_EQ(moves, 1);
    host.TileVertical();
    EXPECT_EQ(moves, 2);
}

// The stacking order runs from the bottom window to the top: a window brought to the front, or
// clicked, is last.
TEST(MdiHostTest, StackingOrderRunsFromTheBottomWindowToTheTop)
{
    TMdiHost host;
    host.resize(600, 400);
    host.show();
    TForm* first = NewDataForm("TFirst");
    TForm* second = NewDataForm("TSecond");
    TForm* third = NewDataForm("TThird");
    for (TForm* form : {first, second, third})
        host.AddChild(form);
    EXPECT_EQ(host.StackingOrder(), (std::vector<TForm*>{first, second, third}));
    host.BringToFront(first);
    EXPECT_EQ(host.StackingOrder(), (std::vector<TForm*>{second, third, first}));
    host.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
    EXPECT_EQ(host.StackingOrder().back(), second);
    EXPECT_EQ(host.Children(), (std::vector<TForm*>{first, second, third}));
}

// A window opened while another is maximised opens maximised too, as the only maximised one, and
// every window stays in reach: restoring the new one shows it at its own size, cascaded, with
// the others restored beside it, and each can be brought to the front.
TEST(MdiHostTest, AWindowOpenedWhileAnotherIsMaximisedOpensMaximisedWithEveryWindowInReach)
{
    TMdiHost host;
    host.resize(1000, 800);
    host.show();
    TForm* first = NewDataForm("TFirst");
    host.AddChild(first);
    auto* firstFrame = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    const QRect firstNormal = firstFrame->geometry();
    firstFrame->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(firstFrame->isMaximized());

    for (const char* name : {"TSecond", "TThird"})
    {
        SCOPED_TRACE(name);
        TForm* opened = NewDataForm(name);
        host.AddChild(opened);
        QCoreApplication::processEvents();
        auto* frame = qobject_cast<QMdiSubWindow*>(opened->parentWidget());
        EXPECT_EQ(host.ActiveMDIChild(), opened);
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_EQ(frame->geometry(), host.viewport()->rect());
        for (TForm* other : host.Children())
            EXPECT_EQ(other->parentWidget()->isMaximized(), other == opened) << other->ClassName();
    }
    TForm* third = host.Children().back();
    auto* thirdFrame = qobject_cast<QMdiSubWindow*>(third->parentWidget());
    thirdFrame->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(third->size(), QSize(592, 370));
    EXPECT_EQ(firstFrame->geometry(), firstNormal);
    const QRect area = host.viewport()->rect();
    for (TForm* child : host.Children())
    {
        QWidget* frame = child->parentWidget();
        EXPECT_TRUE(frame->isVisible() && !frame->isMaximized() && !frame->isMinimized())
            << child->ClassName();
        EXPECT_TRUE(area.contains(frame->geometry())) << child->ClassName();
        EXPECT_EQ(child->size(), QSize(592, 370)) << child->ClassName();
    }
    // Each opened cascaded from the one before.
    const int step = TitleBarRow(thirdFrame);
    for (std::size_t i = 1; i < host.Children().size(); ++i)
        EXPECT_EQ(FrameOf(host.Children()[i]).topLeft(),
                  FrameOf(host.Children()[i - 1]).topLeft() + QPoint(step, step))
            << i;
    host.BringToFront(first);
    EXPECT_EQ(host.ActiveMDIChild(), first);
    EXPECT_EQ(host.StackingOrder().back(), first);
}

// Bringing a window above the others tells its form as a move does; a window already on top,
// brought to the front again, tells nothing.
TEST(MdiHostTest, ARaisedFrameTellsItsForm)
{
    TMdiHost host;
    host.resize(800, 600);
    host.show();
    std::vector<TForm*> forms;
    std::vector<int> moves(3, 0);
    for (int i = 0; i < 3; ++i)
    {
        forms.push_back(NewDataForm("TChild" + std::to_string(i)));
        host.AddChild(forms.back());
    }
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        forms[i]->OnMove = [&moves, i] { ++moves[i]; };
    host.BringToFront(forms[0]);
    EXPECT_EQ(moves, (std::vector<int>{1, 0, 0}));
    host.BringToFront(forms[0]);
    EXPECT_EQ(moves, (std::vector<int>{1, 0, 0}));
    host.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(forms[1]->parentWidget())); // a click
    EXPECT_EQ(moves, (std::vector<int>{1, 1, 0}));
}

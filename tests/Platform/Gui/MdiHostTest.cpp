#include "MdiHost.h"
#include "Form.h"
#include "QtTestApplication.h"

#include <QMdiSubWindow>
#include <QMenu>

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

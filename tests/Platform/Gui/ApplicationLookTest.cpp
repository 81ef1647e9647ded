/*
 * Checks what ApplicationLook::Install leaves on the whole application: the display name still
 * follows the application name, and one icon reaches both a top-level form and the parent widget
 * that TMdiHost puts around a child.
 */
#include "ApplicationLook.h"
#include "Form.h"
#include "MdiHost.h"
#include "QtTestApplication.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

TEST(ApplicationLookTest, CaptionsGetNoSuffixAndEveryWindowCarriesTheIcon)
{
    // The name belongs to the process, so it is kept here and put back before the window checks.
    const QString before = QCoreApplication::applicationName();
    ApplicationLook::Install("Velmora");
    // No display name of its own: Qt would append one to every caption.
    QCoreApplication::setApplicationName("Renamed");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Renamed");
    QCoreApplication::setApplicationName(before);

    ASSERT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(QApplication::windowIcon().pixmap(16, 16).isNull());
    TForm main(nullptr, "TMainForm");
    main.SetCaption("Velmora - Workspace: Not defined");
    EXPECT_EQ(main.windowTitle(), "Velmora - Workspace: Not defined");
    // Equal cache keys mean the same icon, not merely one that looks alike.
    EXPECT_EQ(main.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    auto* host = new TMdiHost(&main);
    auto* child = new TForm(nullptr, "TDataForm");
    host->AddChild(child);
    ASSERT_NE(child->parentWidget(), nullptr);
    EXPECT_EQ(child->parentWidget()->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

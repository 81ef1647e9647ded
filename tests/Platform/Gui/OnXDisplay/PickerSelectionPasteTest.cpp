#include "DateTimePicker.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// On X11 a middle click pastes the selection into a text: into a date picker it goes through the
// picker's editing as the clipboard's paste does, a whole date giving that date and any other
// text refused. Runs on a real X display, where the selection exists.
TEST(PickerSelectionPasteTest, AMiddleClickPastesTheSelectionAsAPasteDoes)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
    QWidget window;
    auto* picker = new TDateTimePicker(&window, "DatePicker");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(picker);
    picker->setLocale(QLocale::c());
    picker->setMinimumWidth(320);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* edit = picker->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->acceptDrops()); // a drop, the other way text comes in, is not taken
    const struct
    {
        const char* format;
        const char* selection;
        QDate result;
    } cases[] = {
        {"dd/MM/yyyy", "31/12/2024", QDate(2024, 12, 31)},
        {"dd/MM/yyyy", "2024-12-31", QDate(2026, 12, 17)},
        {"dd/MM/yyyy", "5", QDate(2026, 12, 5)},
        {"dddd, d MMMM yyyy", "Tuesday, 16 December 2025", QDate(2025, 12, 16)},
        {"dddd, d MMMM yyyy", "16 December", QDate(2026, 12, 17)},
    };
    for (const auto& c : cases)
    {
        const std::string name = std::string(c.format) + " / " + c.selection;
        picker->setDisplayFormat(QString::fromLatin1(c.format));
        picker->setDate(QDate(2026, 12, 17));
        picker->setFocus();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.selection), QClipboard::Selection);
        // At the start of the day (the weekday passes a paste on to it).
        QTest::mouseClick(edit, Qt::MiddleButton, {}, QPoint(4, edit->height() / 2));
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_EQ(picker->date(), c.result) << name;
        EXPECT_EQ(edit->text(), picker->locale().toString(picker->dateTime(), picker->displayFormat()))
            << name;
    }
}

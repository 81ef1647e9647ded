#include "PickerTyping.h"
#include "QtTestApplication.h"
#include "StdCtrls.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{
const char* const kLongDate = "dddd, d MMMM yyyy"; // the long date of the application's locale
const char* const kMonthFirst = "dddd, MMMM d, yyyy";
const char* const kShortDate = "dd/MM/yyyy";
const char* const kTime = "HH:mm:ss";

// A picker with a field after it, so that Tab leaves the picker.
class DateTimePickerTest : public ::testing::Test
{
protected:
    QWidget window;
    TDateTimePicker* picker = new TDateTimePicker(&window, "DatePicker");
    QLineEdit* next = new QLineEdit(&window);

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(picker);
        layout->addWidget(next);
        picker->setLocale(QLocale::c()); // as the application sets it
        picker->setMinimumWidth(320);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QLineEdit* Edit() const { return picker->findChild<QLineEdit*>(); }
};
} // namespace

// Digits typed into a section give the value typed, whatever the names of weekdays and months
// do to the length of the text on the way; a full section passes the caret on to the next one.
TEST_F(DateTimePickerTest, TypedDigitsGiveTheValueTypedInEveryFormat)
{
    struct Case
    {
        const char* format;
        const char* clickedInto; // the caret is put before this part of the text
        const char* typed;
        QDateTime result;
        const char* shown;
    };
    const QDate day(2026, 12, 17);
    const QTime time(2, 25, 22);
    auto at = [&](int y, int mo, int d) { return QDateTime(QDate(y, mo, d), time); };
    auto clock = [&](int h, int mi, int s) { return QDateTime(day, QTime(h, mi, s)); };
    const Case cases[] = {
        // The day: the weekday's name grows or shrinks after the first digit.
        {kLongDate, "17", "16", at(2026, 12, 16), "Wednesday, 16 December 2026"},
        {kLongDate, "17", "20", at(2026, 12, 20), "Sunday, 20 December 2026"},
        {kLongDate, "17", "28", at(2026, 12, 28), "Monday, 28 December 2026"},
        {kLongDate, "17", "30", at(2026, 12, 30), "Wednesday, 30 December 2026"},
        {kLongDate, "17", "10", at(2026, 12, 10), "Thursday, 10 December 2026"},
        {kLongDate, "17", "25", at(2026, 12, 25), "Friday, 25 December 2026"},
        {kLongDate, "17", "1", at(2026, 12, 1), "Tuesday, 1 December 2026"},
        {kLongDate, "17", "09", at(2026, 12, 9), "Wednesday, 9 December 2026"},
        // A digit that can start no longer day is the day, and the month is next.
        {kLongDate, "17", "4", at(2026, 12, 4), "Friday, 4 December 2026"},
        {kLongDate, "17", "43", at(2026, 3, 4), "Wednesday, 4 March 2026"},
        // A day beyond the month's last is its last, and comes back with a month that has it.
        {kLongDate, "17", "3104", at(2026, 4, 30), "Thursday, 30 April 2026"},
        {kLongDate, "17", "31042027", at(2027, 4, 30), "Friday, 30 April 2027"},
        {kLongDate, "17", "31052027", at(2027, 5, 31), "Monday, 31 May 2027"},
        {kLongDate, "17", "29022028", at(2028, 2, 29), "Tuesday, 29 February 2028"},
        // The weekday's name passes the digits on to the day.
        {kLongDate, "Thursday", "5", at(2026, 12, 5), "Saturday, 5 December 2026"},
        // Months by their number, into the name.
        {kLongDate, "December", "2", at(2026, 2, 17), "Tuesday, 17 February 2026"},
        {kLongDate, "December", "1", at(2026, 1, 17), "Saturday, 17 January 2026"},
        {kLongDate, "December", "11", at(2026, 11, 17), "Tuesday, 17 November 2026"},
        {kLongDate, "December", "092025", at(2025, 9, 17), "Wednesday, 17 September 2025"},
        // The year takes four digits; fewer are dropped when the caret leaves.
        {kLongDate, "2026", "2025", at(2025, 12, 17), "Wednesday, 17 December 2025"},
        {kLongDate, "2026", "1999", at(1999, 12, 17), "Friday, 17 December 1999"},
        {kLongDate, "2026", "20", at(2026, 12, 17), "Thursday, 17 December 2026"},
        // Month before day.
        {kMonthFirst, "17", "16", at(2026, 12, 16), "Wednesday, December 16, 2026"},
        {kMonthFirst, "December", "516", at(2026, 5, 16), "Saturday, May 16, 2026"},
        // The short date.
        {kShortDate, "17", "16", at(2026, 12, 16), "16/12/2026"},
        {kShortDate, "17", "050320", at(2026, 3, 5), "05/03/2026"},
        {kShortDate, "17", "05032027", at(2027, 3, 5), "05/03/2027"},
        {kShortDate, "12", "2", at(2026, 2, 17), "17/02/2026"},
        // Times.
        {kTime, "02", "195023", clock(19, 50, 23), "19:50:23"},
        {kTime, "02", "7", clock(7, 25, 22), "07:25:22"},
        {kTime, "02", "235", clock(23, 5, 22), "23:05:22"},
        {kTime, "25", "4", clock(2, 4, 22), "02:04:22"},
        {kTime, "22", "59", clock(2, 25, 59), "02:25:59"},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.format) + " / " + c.clickedInto + " / " + c.typed;
        picker->setDisplayFormat(QString::fromLatin1(c.format));
        picker->setDateTime(QDateTime(day, time));
        picker->setFocus();
        TypeIntoPicker(picker, QString::fromLatin1(c.clickedInto), QString::fromLatin1(c.typed));
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_EQ(picker->dateTime(), c.result) << name;
        EXPECT_EQ(Edit()->text().toStdString(), c.shown) << name;
    }
}

// While a year is typed the digits so far are shown; the arrows and Tab still work on the sections.
TEST_F(DateTimePickerTest, APartYearShowsItsDigitsAndTheSectionGoesOnAfterwards)
{
    picker->setDisplayFormat(QString::fromLatin1(kLongDate));
    picker->setDate(QDate(2026, 12, 17));
    picker->setFocus();
    TypeIntoPicker(picker, QStringLiteral("2026"), QStringLiteral("20"));
    EXPECT_EQ(Edit()->text(), QStringLiteral("Thursday, 17 December 20"));
    EXPECT_EQ(picker->date(), QDate(2026, 12, 17));
    QTest::keyClick(picker, Qt::Key_Up); // the digits go, the year steps
    EXPECT_EQ(picker->date(), QDate(2027, 12, 17));
    EXPECT_EQ(Edit()->text(), QStringLiteral("Friday, 17 December 2027"));

    // Digits after another key start the section afresh; Shift+Tab goes back a section.
    QTest::keyClicks(picker, QStringLiteral("2030"));
    EXPECT_EQ(picker->date(), QDate(2030, 12, 17));
    QTest::keyClick(picker, Qt::Key_Backtab);
    QTest::keyClicks(picker, QStringLiteral("3"));
    EXPECT_EQ(picker->date(), QDate(2030, 3, 17));
    EXPECT_EQ(Edit()->selectedText(), QStringLiteral("2030")); // the month was full: the year is next
    QTest::keyClick(picker, Qt::Key_Backtab);
    QTest::keyClick(picker, Qt::Key_Backtab);
    QTest::keyClicks(picker, QStringLiteral("10"));
    EXPECT_EQ(picker->date(), QDate(2030, 3, 10));
    EXPECT_EQ(Edit()->text(), QStringLiteral("Sunday, 10 March 2030"));
}

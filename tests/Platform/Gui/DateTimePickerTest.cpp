#include "PickerTyping.h"
#include "QtTestApplication.h"
#include "StdCtrls.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <ctime>
#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace
{
const char* const kLongDate = "dddd, d MMMM yyyy"; // the long date of the application's locale
const char* const kMonthFirst = "dddd, MMMM d, yyyy";
const char* const kShortDate = "dd/MM/yyyy";
const char* const kTime = "HH:mm:ss";

// Spins the event loop until the condition holds (at most 5 s).
bool WaitFor(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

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
// do to the length of the text on the way; a full section passes the caret on to the next one. A
// section corrected with Backspace, Delete, a selection or by typing over it gives the value
// typed too; what is shown is the value, also after the caret left.
TEST_F(DateTimePickerTest, TypedDigitsGiveTheValueTypedInEveryFormat)
{
    struct Case
    {
        const char* format;
        const char* script; // as PlayIntoPicker plays it, from "Thursday, 17 December 2026 02:25:22"
        QDateTime result;
        const char* shown;
    };
    const QDate day(2026, 12, 17);
    const QTime time(2, 25, 22);
    auto at = [&](int y, int mo, int d) { return QDateTime(QDate(y, mo, d), time); };
    auto clock = [&](int h, int mi, int s) { return QDateTime(day, QTime(h, mi, s)); };
    const Case cases[] = {
        // The day: the weekday's name grows or shrinks after the first digit.
        {kLongDate, "|17 16", at(2026, 12, 16), "Wednesday, 16 December 2026"},
        {kLongDate, "|17 20", at(2026, 12, 20), "Sunday, 20 December 2026"},
        {kLongDate, "|17 28", at(2026, 12, 28), "Monday, 28 December 2026"},
        {kLongDate, "|17 30", at(2026, 12, 30), "Wednesday, 30 December 2026"},
        {kLongDate, "|17 10", at(2026, 12, 10), "Thursday, 10 December 2026"},
        {kLongDate, "|17 25", at(2026, 12, 25), "Friday, 25 December 2026"},
        {kLongDate, "|17 1", at(2026, 12, 1), "Tuesday, 1 December 2026"},
        {kLongDate, "|17 09", at(2026, 12, 9), "Wednesday, 9 December 2026"},
        // A digit that can start no longer day is the day, and the month is next.
        {kLongDate, "|17 4", at(2026, 12, 4), "Friday, 4 December 2026"},
        {kLongDate, "|17 43", at(2026, 3, 4), "Wednesday, 4 March 2026"},
        // A day beyond the month's last is its last, and comes back with a month that has it.
        {kLongDate, "|17 3104", at(2026, 4, 30), "Thursday, 30 April 2026"},
        {kLongDate, "|17 31042027", at(2027, 4, 30), "Friday, 30 April 2027"},
        {kLongDate, "|17 31052027", at(2027, 5, 31), "Monday, 31 May 2027"},
        {kLongDate, "|17 29022028", at(2028, 2, 29), "Tuesday, 29 February 2028"},
        // The weekday's name passes the digits on to the day.
        {kLongDate, "|Thursday 5", at(2026, 12, 5), "Saturday, 5 December 2026"},
        // Months by their number, into the name.
        {kLongDate, "|December 2", at(2026, 2, 17), "Tuesday, 17 February 2026"},
        {kLongDate, "|December 1", at(2026, 1, 17), "Saturday, 17 January 2026"},
        {kLongDate, "|December 11", at(2026, 11, 17), "Tuesday, 17 November 2026"},
        {kLongDate, "|December 092025", at(2025, 9, 17), "Wednesday, 17 September 2025"},
        // The year takes four digits; fewer are dropped when the caret leaves.
        {kLongDate, "|2026 2025", at(2025, 12, 17), "Wednesday, 17 December 2025"},
        {kLongDate, "|2026 1999", at(1999, 12, 17), "Friday, 17 December 1999"},
        {kLongDate, "|2026 20", at(2026, 12, 17), "Thursday, 17 December 2026"},
        // Month before day.
        {kMonthFirst, "|17 16", at(2026, 12, 16), "Wednesday, December 16, 2026"},
        {kMonthFirst, "|December 516", at(2026, 5, 16), "Saturday, May 16, 2026"},
        // The short date.
        {kShortDate, "|17 16", at(2026, 12, 16), "16/12/2026"},
        {kShortDate, "|17 050320", at(2026, 3, 5), "05/03/2026"},
        {kShortDate, "|17 05032027", at(2027, 3, 5), "05/03/2027"},
        {kShortDate, "|12 2", at(2026, 2, 17), "17/02/2026"},
        // Times.
        {kTime, "|02 195023", clock(19, 50, 23), "19:50:23"},
        {kTime, "|02 7", clock(7, 25, 22), "07:25:22"},
        {kTime, "|02 235", clock(23, 5, 22), "23:05:22"},
        {kTime, "|25 4", clock(2, 4, 22), "02:04:22"},
        {kTime, "|22 59", clock(2, 25, 59), "02:25:59"},
        // Corrections. Backspace takes off the digit before the caret; the next digits continue what is left.
        {kLongDate, "17| <BS> 6", at(2026, 12, 16), "Wednesday, 16 December 2026"},
        {kLongDate, "17| <BS> <BS> 5", at(2026, 12, 5), "Saturday, 5 December 2026"},
        // A full day highlights the month: Backspace takes that off, and the digit is the month.
        {kLongDate, "17| <BS> 6 <BS> 8", at(2026, 8, 16), "Sunday, 16 August 2026"},
        {kLongDate, "17| <BS> <Shift> 6", at(2026, 12, 16), "Wednesday, 16 December 2026"},
        {kLongDate, "17| <BS>", at(2026, 12, 1), "Tuesday, 1 December 2026"},
        {kLongDate, "17| <BS> <BS>", at(2026, 12, 17), "Thursday, 17 December 2026"},
        {kLongDate, "17| <C-BS> 28", at(2026, 12, 28), "Monday, 28 December 2026"},
        {kLongDate, "2026| <BS> 5", at(2025, 12, 17), "Wednesday, 17 December 2025"},
        {kLongDate, "2026| <BS> <BS> 19", at(2019, 12, 17), "Tuesday, 17 December 2019"},
        // Delete takes off the digits from the caret on.
        {kLongDate, "|17 <Del> 09", at(2026, 12, 9), "Wednesday, 9 December 2026"},
        {kLongDate, "|2026 <Del> 2030", at(2030, 12, 17), "Tuesday, 17 December 2030"},
        // A selected section goes whole, however it was selected; typing over it replaces it.
        {kLongDate, "[17] <Del> 28", at(2026, 12, 28), "Monday, 28 December 2026"},
        {kLongDate, "[17] <BS> 28", at(2026, 12, 28), "Monday, 28 December 2026"},
        {kLongDate, "[17] 28", at(2026, 12, 28), "Monday, 28 December 2026"},
        {kLongDate, "17| <S-Left> 6", at(2026, 12, 16), "Wednesday, 16 December 2026"},
        {kLongDate, "17| <S-Left> <Del> 6", at(2026, 12, 16), "Wednesday, 16 December 2026"},
        {kLongDate, "17| <S-Left> <S-Left> <Del> 28", at(2026, 12, 28), "Monday, 28 December 2026"},
        {kLongDate, "<C-a> <Del> 28022027", at(2027, 2, 28), "Sunday, 28 February 2027"},
        {kLongDate, "<C-a> 05062027", at(2027, 6, 5), "Saturday, 5 June 2027"},
        {kLongDate, "[2026] 2024", at(2024, 12, 17), "Tuesday, 17 December 2024"},
        // A month's name goes whole; digits still work after it.
        {kLongDate, "December| <BS> 6", at(2026, 6, 17), "Wednesday, 17 June 2026"},
        {kLongDate, "|cember <BS> 3", at(2026, 3, 17), "Tuesday, 17 March 2026"},
        {kLongDate, "|December <Del> 11", at(2026, 11, 17), "Tuesday, 17 November 2026"},
        {kLongDate, "[December] <Del> 0", at(2026, 12, 17), "Thursday, 17 December 2026"},
        // The weekday's name takes no correction; digits still go on to the day.
        {kLongDate, "Thursday| <BS> 5", at(2026, 12, 5), "Saturday, 5 December 2026"},
        {kLongDate, "[Thursday] <Del> 5", at(2026, 12, 5), "Saturday, 5 December 2026"},
        {kLongDate, "<Home> <Del> 5", at(2026, 12, 5), "Saturday, 5 December 2026"},
        // The short date.
        {kShortDate, "12| <BS> <BS> 06", at(2026, 6, 17), "17/06/2026"},
        {kShortDate, "12| <BS> <BS> 062027", at(2027, 6, 17), "17/06/2027"},
        {kShortDate, "17| <BS> 5", at(2026, 12, 15), "15/12/2026"},
        {kShortDate, "17| <Del> 3", at(2026, 3, 17), "17/03/2026"},
        {kShortDate, "[12] <Del> 3", at(2026, 3, 17), "17/03/2026"},
        {kShortDate, "<Home> <Del> 28", at(2026, 12, 28), "28/12/2026"},
        {kShortDate, "<End> <BS> <BS> 30", at(2030, 12, 17), "17/12/2030"},
        {kShortDate, "<End> <BS> <BS> <BS> <BS> 2027", at(2027, 12, 17), "17/12/2027"},
        {kShortDate, "<C-a> <Del> 01022025", at(2025, 2, 1), "01/02/2025"},
        {kShortDate, "<C-a> 01022025", at(2025, 2, 1), "01/02/2025"},
        {kShortDate, "17| <S-Left> 3", at(2026, 12, 13), "13/12/2026"},
        {kShortDate, "17/| <BS> 4", at(2026, 12, 14), "14/12/2026"},
        // Times.
        {kTime, "<Home> <Del> 20", clock(20, 25, 22), "20:25:22"},
        {kTime, "02| <BS> <BS> 20", clock(20, 25, 22), "20:25:22"},
        {kTime, "02| <BS> 3", clock(3, 25, 22), "03:25:22"},
        {kTime, "[25] <Del> 40", clock(2, 40, 22), "02:40:22"},
        {kTime, "22| <BS> 5", clock(2, 25, 25), "02:25:25"},
        {kTime, "<C-a> <Del> 195023", clock(19, 50, 23), "19:50:23"},
        {kTime, "<End> <BS> <BS> 59", clock(2, 25, 59), "02:25:59"},
        {kTime, "[02] 20", clock(20, 25, 22), "20:25:22"},
        {kTime, "|22 58 <BS> 9", clock(2, 25, 59), "02:25:59"},
        {kShortDate, "|2026 2027 <BS> 5", at(2025, 12, 17), "17/12/2025"},
        {kTime, "25| <S-Left> <S-Left> <BS> 07", clock(2, 7, 22), "02:07:22"},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.format) + " / " + c.script;
        picker->setDisplayFormat(QString::fromLatin1(c.format));
        picker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31)); // a time's format narrows it
        picker->setDateTime(QDateTime(day, time));
        picker->setFocus();
        PlayIntoPicker(picker, QString::fromLatin1(c.script));
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_EQ(picker->dateTime(), c.result) << name;
        EXPECT_EQ(Edit()->text().toStdString(), c.shown) << name;
        EXPECT_EQ(Edit()->text(), picker->locale().toString(picker->dateTime(), picker->displayFormat()))
            << name;
    }
}

// While a date is typed it may pass beyond the limits on its way to the one wanted; the limits
// apply when the typing ends, where a date beyond them becomes the nearest one. A year before
// any the field holds does the same, and the earliest limit is one the field holds.
TEST_F(DateTimePickerTest, LimitsApplyWhenTheTypingEnds)
{
    struct Case
    {
        QDate minimum; // invalid: the picker's own
        QDate maximum;
        const char* format;
        const char* script; // from 05/06/2026
        QDate result;
    };
    const QDate low(2025, 1, 1);
    const QDate high(2026, 7, 17);
    const Case cases[] = {
        {low, high, kShortDate, "|05 05122025", QDate(2025, 12, 5)},  // through 05/12/2026
        {low, high, kShortDate, "|05 31122025", QDate(2025, 12, 31)}, // through 31/12/2026
        {low, high, kShortDate, "|06 01 <Tab>", QDate(2026, 1, 5)},
        {low, high, kShortDate, "|05 20122026", high},
        {low, high, kShortDate, "|05 2012 <Tab>", high},
        {low, high, kShortDate, "|2026 2024", low},
        {low, high, kShortDate, "|2026 0001", low},
        {low, high, kLongDate, "|June 12 <Tab>", high},
        {low, high, kLongDate, "|2026 2027", high},
        {{}, {}, kLongDate, "|2026 0001", QDate(100, 1, 1)},
        {{}, {}, kLongDate, "|2026 0099", QDate(100, 1, 1)},
        {{}, {}, kLongDate, "|2026 0100", QDate(100, 6, 5)},
        {{}, {}, kShortDate, "|2026 0012 <BS> 5 <Tab>", QDate(105, 1, 1)},
        {{}, {}, kShortDate, "|2026 9999", QDate(9999, 6, 5)},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.format) + " / " + c.script;
        picker->setDisplayFormat(QString::fromLatin1(c.format));
        picker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
        picker->setDate(QDate(2026, 6, 5));
        if (c.minimum.isValid())
        {
            ASSERT_TRUE(picker->SetMinDate(FromQDate(c.minimum)));
            ASSERT_TRUE(picker->SetMaxDate(FromQDate(c.maximum)));
        }
        picker->setFocus();
        // Each script ends where the typing has ended: at the last section typed full, or Tab.
        PlayIntoPicker(picker, QString::fromLatin1(c.script));
        EXPECT_EQ(picker->date(), c.result) << name;
        EXPECT_EQ(Edit()->text(), picker->locale().toString(picker->dateTime(), picker->displayFormat()))
            << name;
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_EQ(picker->date(), c.result) << name;
        EXPECT_EQ(Edit()->text(), picker->locale().toString(picker->dateTime(), picker->displayFormat()))
            << name;
    }
    // The earliest limit is one the field holds.
    TDateTimePicker fresh(nullptr, "Fresh");
    EXPECT_EQ(fresh.MinDate(), TDateTime::EncodeDate(100, 1, 1));
    EXPECT_FALSE(fresh.SetMinDate(TDateTime::EncodeDate(99, 12, 31)));
    EXPECT_EQ(fresh.MinDate(), TDateTime::EncodeDate(100, 1, 1));
}

// A read-only picker takes no digits and no correction.
TEST_F(DateTimePickerTest, AReadOnlyPickerTakesNoTyping)
{
    const char* const scripts[] = {"|17 28", "17| <BS> 6", "[17] <Del> 28", "<C-a> 01012020", "|December 3"};
    for (const char* format : {kLongDate, kShortDate})
        for (const char* script : scripts)
        {
            picker->setDisplayFormat(QString::fromLatin1(format));
            picker->setDate(QDate(2026, 12, 17));
            picker->setReadOnly(true);
            picker->setFocus();
            const QString shown = Edit()->text();
            PlayIntoPicker(picker, QString::fromLatin1(script).replace(
                                       QStringLiteral("December"), format == kLongDate ? "December" : "12"));
            EXPECT_EQ(picker->date(), QDate(2026, 12, 17)) << format << " / " << script;
            EXPECT_EQ(Edit()->text(), shown) << format << " / " << script;
            picker->setReadOnly(false);
        }
}

// A shortcut pressed while a date is typed sees the value shown, within the limits.
TEST_F(DateTimePickerTest, AShortcutSeesTheValueShown)
{
    QDate seen;
    QString seenText;
    auto* action = new QAction(&window);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window.addAction(action);
    QObject::connect(action, &QAction::triggered,
                     [&]
                     {
                         seen = picker->date();
                         seenText = Edit()->text();
                     });
    picker->setDisplayFormat(QString::fromLatin1(kShortDate));
    picker->setDate(QDate(2026, 6, 5));
    ASSERT_TRUE(picker->SetMinDate(TDateTime::EncodeDate(2025, 1, 1)));
    ASSERT_TRUE(picker->SetMaxDate(TDateTime::EncodeDate(2026, 7, 17)));
    picker->setFocus();
    PlayIntoPicker(picker, QStringLiteral("|05 2012"));
    QTest::keyClick(picker, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seen, QDate(2026, 7, 17));
    EXPECT_EQ(seenText, QStringLiteral("17/07/2026"));
    PlayIntoPicker(picker, QStringLiteral("|2026 20"));
    QTest::keyClick(picker, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seen, QDate(2026, 7, 17));
    EXPECT_EQ(seenText, QStringLiteral("17/07/2026"));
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

// The clipboard and the undo keys edit as the keys do: Paste gives a whole date pasted and types
// a part into its section (other texts are refused), Cut copies the selection and takes it off as
// Delete does, Undo and Redo change nothing; the
// text menu opens (its edits are in TheTextMenuEditsAsTheKeysDo).
TEST_F(DateTimePickerTest, TheClipboardKeysTypeAsKeysDo)
{
    struct Case
    {
        const char* format;
        const char* clipboard;
        const char* script; // then the key, then the typed digits
        QKeySequence::StandardKey key;
        const char* typed;
        QDateTime result;
    };
    const QTime time(2, 25, 22);
    const Case cases[] = {
        {kLongDate, "16", "[17]", QKeySequence::Paste, "", QDateTime(QDate(2026, 12, 16), time)},
        {kLongDate, "", "[17]", QKeySequence::Cut, "28", QDateTime(QDate(2026, 12, 28), time)},
        {kLongDate, "", "17| <BS>", QKeySequence::Undo, "6", QDateTime(QDate(2026, 12, 16), time)},
        {kShortDate, "17/06/2025", "|12", QKeySequence::Paste, "", QDateTime(QDate(2025, 6, 17), time)},
        {kShortDate, "06/2025", "|12", QKeySequence::Paste, "", QDateTime(QDate(2026, 12, 17), time)},
        {kShortDate, "", "[12]", QKeySequence::Cut, "03", QDateTime(QDate(2026, 3, 17), time)},
        {kTime, "20", "[02]", QKeySequence::Paste, "", QDateTime(QDate(2026, 12, 17), QTime(20, 25, 22))},
        {kTime, "", "[25]", QKeySequence::Cut, "41", QDateTime(QDate(2026, 12, 17), QTime(2, 41, 22))},
    };
    for (const Case& c : cases)
    {
        picker->setDisplayFormat(QString::fromLatin1(c.format));
        picker->setDateTime(QDateTime(QDate(2026, 12, 17), time));
        picker->setFocus();
        QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        PlayIntoPicker(picker, QString::fromLatin1(c.script));
        const QString selected = Edit()->selectedText();
        const QKeyCombination combination = QKeySequence::keyBindings(c.key).first()[0];
        QTest::keyClick(picker, combination.key(), combination.keyboardModifiers());
        if (c.key == QKeySequence::Cut)
        {
            EXPECT_EQ(QApplication::clipboard()->text(), selected) << c.format << " / " << c.script;
        }
        QTest::keyClicks(picker, QString::fromLatin1(c.typed));
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_EQ(picker->dateTime(), c.result) << c.format << " / " << c.script;
        EXPECT_EQ(Edit()->text(), c.result.toString(QString::fromLatin1(c.format)))
            << c.format << " / " << c.script;
    }

    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), picker->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(picker, &menu);
    EXPECT_NE(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
    EXPECT_TRUE(menu.isAccepted());
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// While a date is typed the text shows the value that will be used: the section highlighted is
// the one the next Backspace or Delete edits (after a full section, the next one), and without a
// day the weekday shows nothing. Tab then shows the value.
TEST_F(DateTimePickerTest, WhatIsHighlightedIsWhatTheNextCorrectionEdits)
{
    struct Case
    {
        const char* format;
        const char* script; // from Thursday, 17 December 2026
        const char* shown;
        const char* selected;
        QDate value;
    };
    const Case cases[] = {
        {kLongDate, "|17 <Del>", ",  December 2026", "", QDate(2026, 12, 17)},
        {kLongDate, "|17 2 <BS>", ",  December 2026", "", QDate(2026, 12, 17)},
        {kLongDate, "|17 0", ", 0 December 2026", "0", QDate(2026, 12, 17)},
        {kLongDate, "|17 28", "Monday, 28 December 2026", "December", QDate(2026, 12, 28)},
        {kLongDate, "|17 28 <BS>", "Monday, 28  2026", "", QDate(2026, 12, 28)},
        {kLongDate, "|December 12 <BS>", "Thursday, 17 December ", "", QDate(2026, 12, 17)},
        {kShortDate, "|17 05", "05/12/2026", "12", QDate(2026, 12, 5)},
        {kShortDate, "|17 05 <BS>", "05//2026", "", QDate(2026, 12, 5)},
        {kShortDate, "|17 05 <Del> 3", "05/03/2026", "2026", QDate(2026, 3, 5)},
        {kShortDate, "|2026 2027", "17/12/2027", "2027", QDate(2027, 12, 17)},
        {kShortDate, "|2026 2027 <BS>", "17/12/202", "202", QDate(2027, 12, 17)},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.format) + " / " + c.script;
        picker->setDisplayFormat(QString::fromLatin1(c.format));
        picker->setDate(QDate(2026, 12, 17));
        picker->setFocus();
        PlayIntoPicker(picker, QString::fromLatin1(c.script));
        EXPECT_EQ(Edit()->text().toStdString(), c.shown) << name;
        EXPECT_EQ(Edit()->selectedText().toStdString(), c.selected) << name;
        EXPECT_EQ(picker->date(), c.value) << name;
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_EQ(Edit()->text(), picker->locale().toString(picker->dateTime(), picker->displayFormat()))
            << name;
    }
}

// Cut puts on the clipboard what is selected, as Copy does: with the whole text selected, the
// whole date, which a paste gives back. The day goes, where the typing goes on.
TEST_F(DateTimePickerTest, CutPutsOnTheClipboardWhatIsSelected)
{
    picker->setDisplayFormat(QString::fromLatin1(kLongDate));
    picker->setDate(QDate(2026, 12, 17));
    picker->setFocus();
    PlayIntoPicker(picker, QStringLiteral("<C-a>"));
    QTest::keyClick(picker, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Thursday, 17 December 2026");
    EXPECT_EQ(Edit()->text().toStdString(), ",  December 2026");
    QTest::keyClicks(picker, QStringLiteral("05062027"));
    EXPECT_EQ(picker->date(), QDate(2027, 6, 5));
    EXPECT_EQ(Edit()->text().toStdString(), "Saturday, 5 June 2027");
    PlayIntoPicker(picker, QStringLiteral("<C-a>"));
    QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_EQ(picker->date(), QDate(2026, 12, 17));
    EXPECT_EQ(Edit()->text().toStdString(), "Thursday, 17 December 2026");
}

// The picker's own text, copied and pasted back, gives exactly its value in every format the
// client uses, with the whole text selected or the caret in any section; a text that is no date
// of the format is refused whole, with the owner's refusal, and the value stays.
TEST_F(DateTimePickerTest, ItsOwnCopiedTextPastedGivesItsValue)
{
    int refusals = 0;
    picker->OnRefused = [&refusals] { ++refusals; };
    const QDateTime copied(QDate(2025, 12, 16), QTime(14, 5, 9));
    const QDateTime other(QDate(2026, 2, 3), QTime(2, 35, 22));
    for (const char* format : {kLongDate, kMonthFirst, kShortDate, kTime})
        for (const char* where : {"<C-a>", "|3", "<End>"})
        {
            const std::string name = std::string(format) + " / " + where;
            picker->setDisplayFormat(QString::fromLatin1(format));
            picker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
            picker->setDateTime(copied);
            picker->setFocus();
            PlayIntoPicker(picker, QStringLiteral("<C-a>"));
            QTest::keyClick(picker, Qt::Key_C, Qt::ControlModifier);
            const QString text = QApplication::clipboard()->text();
            ASSERT_EQ(text, Edit()->text()) << name;
            picker->setDateTime(other);
            PlayIntoPicker(picker, QString::fromLatin1(where));
            QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(Edit()->text(), text) << name;
            QTest::keyClick(picker, Qt::Key_Tab);
            const bool time = std::string(format) == kTime;
            EXPECT_EQ(picker->dateTime(),
                      time ? QDateTime(other.date(), copied.time()) : QDateTime(copied.date(), other.time()))
                << name;
            EXPECT_EQ(Edit()->text(), text) << name;
        }
    QApplication::processEvents();
    EXPECT_EQ(refusals, 0);

    const struct
    {
        const char* format;
        const char* clipboard;
    } refused[] = {
        {kShortDate, "2024-12-31"},
        {kLongDate, "16 December 2025"},
        {kLongDate, "Sunday, 16 December 2025"},
        {kLongDate, "2025-12-16"},
        {kTime, "14:05"},
        {kShortDate, "31/12/2024 and more"},
    };
    for (const auto& c : refused)
    {
        const std::string name = std::string(c.format) + " / " + c.clipboard;
        picker->setDisplayFormat(QString::fromLatin1(c.format));
        picker->setDateTime(other);
        picker->setFocus();
        QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        PlayIntoPicker(picker, QStringLiteral("<C-a>"));
        const QString before = Edit()->text();
        refusals = 0;
        QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(picker->dateTime(), other) << name;
        EXPECT_EQ(Edit()->text(), before) << name;
        QApplication::processEvents();
        EXPECT_EQ(refusals, 1) << name;
    }
}

// Up, Down, PageUp, PageDown and the wheel step the section shown highlighted, also where the
// typing passed the highlight on to it, and the menu's steps do the same.
TEST_F(DateTimePickerTest, StepsGoToTheSectionHighlighted)
{
    const QTime time(2, 25, 22);
    auto wheel = [this](int delta)
    {
        const QPointF at(Edit()->rect().center());
        QWheelEvent event(at, picker->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picker, &event);
    };
    const struct
    {
        const char* format;
        const char* script; // from Thursday, 17 December 2026 02:25:22
        const char* step;   // "down", "up", "pagedown", "wheel-down", "wheel-up", "button-up", "button-down"
        QDateTime result;
        const char* selected;
    } cases[] = {
        {kLongDate, "|17 16122025", "down", QDateTime(QDate(2024, 12, 16), time), "2024"},
        {kLongDate, "|17 16122025", "wheel-down", QDateTime(QDate(2024, 12, 16), time), "2024"},
        {kLongDate, "|17 16", "down", QDateTime(QDate(2026, 11, 16), time), "November"},
        {kLongDate, "|17 16", "wheel-down", QDateTime(QDate(2026, 11, 16), time), "November"},
        {kLongDate, "|2026 20", "up", QDateTime(QDate(2027, 12, 17), time), "2027"},
        {kShortDate, "|17 0503", "pagedown", QDateTime(QDate(2016, 3, 5), time), "2016"},
        {kShortDate, "|17 05", "down", QDateTime(QDate(2026, 11, 5), time), "11"},
        {kTime, "|02 2350", "up", QDateTime(QDate(2026, 12, 17), QTime(23, 50, 23)), "23"},
        {kTime, "|02 1950", "wheel-up", QDateTime(QDate(2026, 12, 17), QTime(19, 50, 23)), "23"},
        {kTime, "|02 19", "down", QDateTime(QDate(2026, 12, 17), QTime(19, 24, 22)), "24"},
        {kTime, "[25]", "wheel-down", QDateTime(QDate(2026, 12, 17), QTime(2, 24, 22)), "24"},
        {kTime, "|02 2350", "button-up", QDateTime(QDate(2026, 12, 17), QTime(23, 50, 23)), "23"},
        {kTime, "|02 19", "button-down", QDateTime(QDate(2026, 12, 17), QTime(19, 24, 22)), "24"},
    };
    for (const auto& c : cases)
    {
        const std::string name = std::string(c.format) + " / " + c.script + " / " + c.step;
        picker->setDisplayFormat(QString::fromLatin1(c.format));
        picker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
        picker->setDateTime(QDateTime(QDate(2026, 12, 17), time));
        picker->setFocus();
        PlayIntoPicker(picker, QString::fromLatin1(c.script));
        const std::string step = c.step;
        if (step == "down")
            QTest::keyClick(picker, Qt::Key_Down);
        else if (step == "up")
            QTest::keyClick(picker, Qt::Key_Up);
        else if (step == "pagedown")
            QTest::keyClick(picker, Qt::Key_PageDown);
        else if (step == "button-up" || step == "button-down")
        {
            // The step buttons, at the right end: up above, down below.
            const QPoint at(picker->width() - 6, picker->height() * (step == "button-up" ? 1 : 3) / 4);
            ASSERT_EQ(picker->childAt(at), nullptr) << name; // the field's own, not its text
            QTest::mouseClick(picker, Qt::LeftButton, {}, at);
        }
        else
            wheel(step == "wheel-up" ? 120 : -120);
        EXPECT_EQ(picker->dateTime(), c.result) << name;
        EXPECT_EQ(Edit()->selectedText().toStdString(), c.selected) << name;
        EXPECT_EQ(Edit()->text(), picker->locale().toString(picker->dateTime(), picker->displayFormat()))
            << name;
    }
}

// A paste is one edit: the value changes once, and a clipboard text longer than any date is
// refused at once.
TEST_F(DateTimePickerTest, APasteIsOneEdit)
{
    picker->setDisplayFormat(QString::fromLatin1(kShortDate));
    picker->setDate(QDate(2026, 12, 17));
    picker->setFocus();
    int changes = 0;
    QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, [&changes] { ++changes; });
    QApplication::clipboard()->setText(QStringLiteral("05/06/2027"));
    PlayIntoPicker(picker, QStringLiteral("[17]"));
    QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker->date(), QDate(2027, 6, 5));
    EXPECT_EQ(Edit()->text().toStdString(), "05/06/2027");

    QApplication::clipboard()->setText(QStringLiteral("01/02/2025") + QString(200000, u'7'));
    PlayIntoPicker(picker, QStringLiteral("[05]"));
    changes = 0;
    // The thread's processor time: a busy machine does not stretch it as it stretches the clock.
    const auto threadMs = []
    {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    const int64_t start = threadMs();
    QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
    EXPECT_LT(threadMs() - start, 2000);
    EXPECT_EQ(changes, 0); // no date of the format: refused
    EXPECT_EQ(picker->date(), QDate(2027, 6, 5));
    EXPECT_EQ(Edit()->text().toStdString(), "05/06/2027");
}

// The text menu has the usual entries, and its edits go through the picker's editing.
TEST_F(DateTimePickerTest, TheTextMenuEditsAsTheKeysDo)
{
    picker->setDisplayFormat(QString::fromLatin1(kLongDate));
    picker->setDate(QDate(2026, 12, 17));
    picker->setFocus();
    // Opens the menu at the picker and answers its entries by text.
    auto open = [this]()
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), picker->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(picker, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        std::map<std::string, QAction*> entries;
        if (menu)
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    entries[action->text().toStdString()] = action;
        return entries;
    };
    auto run = [](QAction* action)
    {
        ASSERT_NE(action, nullptr);
        action->trigger();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    };

    PlayIntoPicker(picker, QStringLiteral("[17]"));
    std::map<std::string, QAction*> entries = open();
    std::vector<std::string> texts;
    for (const auto& [text, action] : entries)
        texts.push_back(text);
    ASSERT_EQ(texts, (std::vector<std::string>{"&Copy", "&Paste", "&Step up", "Cu&t", "Delete", "Select All",
                                               "Step &down"}));
    run(entries["Cu&t"]);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "17");
    EXPECT_EQ(Edit()->text().toStdString(), ",  December 2026");
    QTest::keyClicks(picker, QStringLiteral("28"));
    EXPECT_EQ(picker->date(), QDate(2026, 12, 28));

    QApplication::clipboard()->setText(QStringLiteral("05"));
    PlayIntoPicker(picker, QStringLiteral("[28]"));
    run(open()["&Paste"]);
    EXPECT_EQ(picker->date(), QDate(2026, 12, 5));
    EXPECT_EQ(Edit()->text().toStdString(), "Saturday, 5 December 2026");

    PlayIntoPicker(picker, QStringLiteral("[December]"));
    run(open()["Delete"]);
    QTest::keyClicks(picker, QStringLiteral("3"));
    EXPECT_EQ(picker->date(), QDate(2026, 3, 5));

    run(open()["Select All"]);
    EXPECT_EQ(Edit()->selectedText(), Edit()->text());
    run(open()["&Copy"]);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Thursday, 5 March 2026");

    // A read-only picker's menu only copies.
    picker->setReadOnly(true);
    PlayIntoPicker(picker, QStringLiteral("[2026]"));
    entries = open();
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_TRUE(entries["&Copy"]->isEnabled());
    for (const char* edit : {"Cu&t", "&Paste", "Delete", "&Step up", "Step &down"})
        EXPECT_FALSE(entries[edit]->isEnabled()) << edit;
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    picker->setReadOnly(false);
}

// A confirmation that uses the value asks the picker first. Where ending the typing changes the
// value shown (digits that made none go), the confirmation waits, also when the key or click that
// brought it ended the typing already: a click on a button, a shortcut, a mnemonic clicking a
// moment later. Digits that make a value are used as typed; a correction seen before is no reason
// to wait.
TEST_F(DateTimePickerTest, AConfirmationWaitsWhereTheValueShownChanges)
{
    auto* button = new QPushButton(QStringLiteral("&Go"), &window);
    window.layout()->addWidget(button);
    button->show();
    std::vector<bool> answers;
    QObject::connect(button, &QPushButton::clicked, [&] { answers.push_back(picker->Confirm()); });
    auto* action = new QAction(&window);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window.addAction(action);
    QObject::connect(action, &QAction::triggered, [&] { answers.push_back(picker->Confirm()); });
    picker->setDisplayFormat(QString::fromLatin1(kLongDate));

    const struct
    {
        const char* script;
        const char* confirm; // "click", "mnemonic", "shortcut", "elsewhere" (a click on the field first)
        bool answer;
        QDate used;
    } cases[] = {
        {"|2026 20", "click", false, QDate(2026, 12, 17)},
        {"|2026 20", "mnemonic", false, QDate(2026, 12, 17)},
        {"|2026 20", "shortcut", false, QDate(2026, 12, 17)},
        {"|17 <Del>", "click", false, QDate(2026, 12, 17)},
        {"|2026 20", "elsewhere", true, QDate(2026, 12, 17)},
        {"|2026 2025", "click", true, QDate(2025, 12, 17)},
        {"|17 5", "shortcut", true, QDate(2026, 12, 5)},
        {"|17 5", "mnemonic", true, QDate(2026, 12, 5)},
    };
    for (const auto& c : cases)
    {
        const std::string name = std::string(c.script) + " / " + c.confirm;
        picker->setDate(QDate(2026, 12, 17));
        picker->setFocus();
        PlayIntoPicker(picker, QString::fromLatin1(c.script));
        answers.clear();
        const std::string how = c.confirm;
        if (how == "elsewhere")
            QTest::mouseClick(next, Qt::LeftButton);
        if (how == "click" || how == "elsewhere")
            QTest::mouseClick(button, Qt::LeftButton);
        else if (how == "mnemonic")
            QTest::keyClick(picker, Qt::Key_G, Qt::AltModifier);
        else
            QTest::keyClick(picker, Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(WaitFor([&] { return !answers.empty(); })) << name; // a mnemonic clicks a moment later
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << name;
        EXPECT_EQ(picker->date(), c.used) << name;
        EXPECT_EQ(Edit()->text(), picker->locale().toString(picker->dateTime(), picker->displayFormat()))
            << name;
        // The value is seen now: the next confirmation goes on.
        EXPECT_TRUE(picker->Confirm()) << name;
    }
}

// A picker whose owner refuses dates beyond its limits gives back the date before the typing and
// tells the owner after the key; without it such a date becomes the nearest limit.
TEST_F(DateTimePickerTest, AnOwnerCanRefuseDatesBeyondTheLimits)
{
    picker->setDisplayFormat(QString::fromLatin1(kLongDate));
    ASSERT_TRUE(picker->SetMinDate(TDateTime::EncodeDate(1970, 1, 1)));
    ASSERT_TRUE(picker->SetMaxDate(TDateTime::EncodeDate(2038, 1, 1)));
    for (const bool refusing : {true, false})
    {
        int refusals = 0;
        picker->OnRefused = refusing ? std::function<void()>([&refusals] { ++refusals; }) : nullptr;
        const struct
        {
            const char* script;
            QDate refused; // where refusing; else the nearest limit
        } cases[] = {
            {"|2026 1969", QDate(1970, 1, 1)}, {"|2026 1900", QDate(1970, 1, 1)},
            {"|2026 0100", QDate(1970, 1, 1)}, {"|2026 0001", QDate(1970, 1, 1)},
            {"|2026 2039", QDate(2038, 1, 1)},
        };
        for (const auto& c : cases)
        {
            const std::string name = std::string(c.script) + (refusing ? " / refusing" : "");
            picker->setDate(QDate(2026, 12, 17));
            picker->setFocus();
            refusals = 0;
            PlayIntoPicker(picker, QString::fromLatin1(c.script));
            EXPECT_EQ(picker->date(), refusing ? QDate(2026, 12, 17) : c.refused) << name;
            EXPECT_EQ(Edit()->text(), picker->locale().toString(picker->dateTime(), picker->displayFormat()))
                << name;
            EXPECT_EQ(refusals, 0) << name; // told after the key
            QApplication::processEvents();
            EXPECT_EQ(refusals, refusing ? 1 : 0) << name;
        }
        picker->setDate(QDate(2026, 12, 17));
        refusals = 0;
        PlayIntoPicker(picker, QStringLiteral("|2026 1970"));
        QApplication::processEvents();
        EXPECT_EQ(picker->date(), QDate(1970, 12, 17));
        EXPECT_EQ(refusals, 0);
    }
}

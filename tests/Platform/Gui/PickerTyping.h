#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// Clicks into a date or time picker just inside the first character of the part of its text,
// which puts the caret before that character, as a user's click there does; then types.
inline void TypeIntoPicker(QDateTimeEdit* picker, const QString& part, const QString& typed)
{
    auto* edit = picker->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const QString shown = edit->text();
    const int at = static_cast<int>(shown.indexOf(part));
    ASSERT_GE(at, 0) << part.toStdString() << " in " << shown.toStdString();
    const QFontMetrics metrics = edit->fontMetrics();
    // The frame and margin, then a third into the character.
    const int x = 3 + metrics.horizontalAdvance(shown.left(at)) + metrics.horizontalAdvance(shown.at(at)) / 3;
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    ASSERT_EQ(edit->cursorPosition(), at) << part.toStdString() << " in " << shown.toStdString();
    QTest::keyClicks(picker, typed);
}

// Plays a script of steps, separated by blanks, into a date or time picker, as a user does:
// "|part" puts the caret before the part of the text and "part|" after it (with a click),
// "[part]" double-clicks the part (which selects it), "<Key>" presses a key (BS, Del, Home, End,
// Left, S-Left for Shift+Left, S-Home, C-a for Ctrl+A, C-BS for Ctrl+Backspace, Tab, Shift on its own), and
// anything else is typed.
inline void PlayIntoPicker(QDateTimeEdit* picker, const QString& script)
{
    auto* edit = picker->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const QFontMetrics metrics = edit->fontMetrics();
    // The frame and margin, then a part of the character at.
    auto x = [&](int at, int thirds)
    {
        const QString shown = edit->text();
        return 3 + metrics.horizontalAdvance(shown.left(at)) +
               metrics.horizontalAdvance(shown.at(at)) * thirds / 3;
    };
    auto find = [&](const QString& part)
    {
        const int at = static_cast<int>(edit->text().indexOf(part));
        EXPECT_GE(at, 0) << part.toStdString() << " in " << edit->text().toStdString();
        return at;
    };
    const struct
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"BS", Qt::Key_Backspace, {}},
        {"Del", Qt::Key_Delete, {}},
        {"Home", Qt::Key_Home, {}},
        {"End", Qt::Key_End, {}},
        {"Left", Qt::Key_Left, {}},
        {"S-Left", Qt::Key_Left, Qt::ShiftModifier},
        {"S-Home", Qt::Key_Home, Qt::ShiftModifier},
        {"C-a", Qt::Key_A, Qt::ControlModifier},
        {"C-BS", Qt::Key_Backspace, Qt::ControlModifier},
        {"Tab", Qt::Key_Tab, {}},
        {"Shift", Qt::Key_Shift, {}},
    };
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts))
    {
        const int y = edit->height() / 2;
        if (step.startsWith(u'|'))
        {
            const int at = find(step.mid(1));
            ASSERT_GE(at, 0);
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x(at, 1), y));
            ASSERT_EQ(edit->cursorPosition(), at) << step.toStdString();
        }
        else if (step.endsWith(u'|') && step.size() > 1)
        {
            const QString part = step.chopped(1);
            const int at = find(part);
            ASSERT_GE(at, 0);
            const int last = at + static_cast<int>(part.size()) - 1;
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x(last, 2), y));
            ASSERT_EQ(edit->cursorPosition(), last + 1) << step.toStdString();
        }
        else if (step.startsWith(u'[') && step.endsWith(u']'))
        {
            const QString part = step.mid(1, step.size() - 2);
            const int at = find(part);
            ASSERT_GE(at, 0);
            QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(x(at, 1), y));
            ASSERT_EQ(edit->selectedText(), part) << step.toStdString();
            // A click soon after would be a third one, which selects everything.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        }
        else if (step.startsWith(u'<') && step.endsWith(u'>'))
        {
            const QString name = step.mid(1, step.size() - 2);
            bool pressed = false;
            for (const auto& key : keys)
                if (name == QLatin1String(key.name))
                {
                    QTest::keyClick(picker, key.key, key.modifiers);
                    pressed = true;
                }
            ASSERT_TRUE(pressed) << step.toStdString();
        }
        else
            QTest::keyClicks(picker, step);
    }
}

// Waits, with a generous bound for a busy machine, until no button of the window is held down: a
// mnemonic (Alt+letter) holds its button down and clicks it a moment later. False when one stays
// down.
inline bool WaitForButtonsUp(const QWidget* window)
{
    return QTest::qWaitFor(
        [window]
        {
            for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
                if (button->isDown())
                    return false;
            return true;
        },
        10000);
}

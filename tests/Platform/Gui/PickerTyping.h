#pragma once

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

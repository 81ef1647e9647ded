#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

// Types the text into the widget a character at a time, as a keyboard of any layout does: each
// key carries its character (Qt Test's own typing takes Latin-1 characters only).
inline void TypeText(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        const int key = character.size() == 1 && character[0].unicode() < 0x80
                            ? character[0].toUpper().unicode()
                            : static_cast<int>(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
        QCoreApplication::sendEvent(widget, &release);
    }
}

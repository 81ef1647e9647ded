#pragma once

#include "EntryValidation.h"
#include "Form.h"
#include "Prompt.h"

#include <QTimer>
#include <QWindow>

#include <string>

// Shows the text in a warning box over the dialog once the dialog is on the screen, looked at
// every 20 ms as many times as given (then shown anyway), with the focus on the given control;
// nothing when the dialog was closed or hidden before that.
inline void AdviseWhenExposed(TForm* dialog, const std::string& text, const std::string& caption,
                              QWidget* focus, int looks)
{
    if (!dialog->isVisible())
        return;
    if (const QWindow* window = dialog->windowHandle();
        looks > 0 && (window == nullptr || !window->isExposed()))
    {
        QTimer::singleShot(20, dialog, [=] { AdviseWhenExposed(dialog, text, caption, focus, looks - 1); });
        return;
    }
    SetControlFocus(focus);
    Prompt::MessageBox(text, caption, MB_OK | MB_ICONWARNING, dialog->Handle());
}

// The same, after the show under way: for 2 s at most.
inline void AdviseWhenShown(TForm* dialog, const std::string& text, const std::string& caption,
                            QWidget* focus)
{
    QTimer::singleShot(0, dialog, [=] { AdviseWhenExposed(dialog, text, caption, focus, 100); });
}

#pragma once

#include <functional>

// The window registry's hooks on Qt: a posted window message is delivered from Qt's event queue,
// in posting order; ProcessMessages lets Qt handle its pending events without user input and
// leaves posted window messages to the main loop.
class WindowLayer
{
public:
    // Installs the hooks of the window registry and of the wait cursor. Needs a QApplication.
    static void Install();
    // Removes them and drops queued messages (tests, shut-down).
    static void Uninstall();

    // True while the session's tick runs (see SessionTickScope): no modal loop may start then.
    static bool InSessionTick();
    // Runs the function from the main loop once the current tick is over (at once when no tick
    // runs).
    static void RunAfterTick(std::function<void()> function);

    // Ends the program without questions (a signal to end it): every modal window, box and menu
    // open is closed as cancelled and every event loop, nested ones too, returns; from then on no
    // box, chooser or modal window is shown, each is answered as cancelled. The caller's main
    // function ends the session once its loop has returned.
    static void EndWithoutQuestions();
    // True once EndWithoutQuestions was called (until Uninstall).
    static bool Ending();
};

// Marks the session's tick (pump or feed): posted window messages wait for the main loop, and a
// message box asked for meanwhile is shown after the tick when it only informs (OK only).
class SessionTickScope
{
public:
    SessionTickScope();
    ~SessionTickScope();
    SessionTickScope(const SessionTickScope&) = delete;
    SessionTickScope& operator=(const SessionTickScope&) = delete;
};

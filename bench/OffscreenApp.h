#pragma once
// The application object of a benchmark that opens windows, on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.

#include <QApplication>

#include <cstdlib>
#include <string>

inline QApplication& OffscreenApp(const char* programName)
{
    static int argc = 1;
    static std::string name = programName;
    static char* argv[] = {name.data(), nullptr};
    static const bool offscreen = ::setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
    (void)offscreen;
    // Never destroyed: at the end of the process its windows and devices would otherwise go after
    // statics of the toolkit they still refer to.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

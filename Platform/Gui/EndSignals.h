#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// SIGTERM and SIGHUP (a desktop's logout or shut-down, kill, a closed terminal) end the program
// as its own exit does, without questions. Install comes first in main, before any thread or
// window: its handler only writes the signal's number into a pipe (write is async-signal-safe),
// and stays for the rest of the process, so that a second signal during the end neither ends the
// process midway nor meets the default action. A watcher reads the pipe from the event loop: at
// the first signal it calls its function once, there, and ignores the rest. A signal that came
// before the watcher existed waits in the pipe for it.
class EndSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers of SIGTERM and SIGHUP; false (recorded) when the pipe or a handler
    // cannot be set up. Once per process; later calls return the first one's result.
    static bool Install();

    // Watches the pipe (needs a QCoreApplication and Install); onEnd gets the signal's number.
    explicit EndSignals(std::function<void(int)> onEnd);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // The first signal read from the pipe, 0 while none came.
    int Received() const { return mReceived; }

private:
    void Read();

    std::function<void(int)> mOnEnd;
    QSocketNotifier* mNotifier = nullptr;
    int mReceived = 0;
};

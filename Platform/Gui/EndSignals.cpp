#include "EndSignals.h"

#include "MError.h"
#include "MSourcePath.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// The pipe's ends, set before the handlers are installed and never closed: the handler may run in
// any thread at any time, until the process ends.
std::atomic<int> sReadEnd{-1};
std::atomic<int> sWriteEnd{-1};
bool sInstalled = false;
bool sInstallResult = false;

extern "C" void OnEndSignal(int signal)
{
    const int saved = errno;
    const int fd = sWriteEnd.load(std::memory_order_relaxed);
    if (fd >= 0)
    {
        const unsigned char number = static_cast<unsigned char>(signal);
        // A full pipe holds a signal already: this one is not needed.
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = saved;
}
} // namespace

bool EndSignals::Install()
{
    if (sInstalled)
        return sInstallResult;
    sInstalled = true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "No pipe for the signals that end the program (%s): SIGTERM and SIGHUP end it at once",
               std::strerror(errno));
        return false;
    }
    sReadEnd.store(ends[0]);
    sWriteEnd.store(ends[1]);
    struct sigaction action
    {
    };
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // The other one waits while the handler runs; calls it interrupts go on.
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGHUP);
    action.sa_flags = SA_RESTART;
    bool installed = true;
    for (int signal : {SIGTERM, SIGHUP})
        if (::sigaction(signal, &action, nullptr) != 0)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                   "Cannot handle signal %d (%s): it ends the program at once", signal, std::strerror(errno));
            installed = false;
        }
    sInstallResult = installed;
    return installed;
}

EndSignals::EndSignals(std::function<void(int)> onEnd) : mOnEnd(std::move(onEnd))
{
    const int fd = sReadEnd.load();
    if (fd < 0)
        return;
    mNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, [this]() { Read(); });
}

EndSignals::~EndSignals() = default;

void EndSignals::Read()
{
    const int fd = sReadEnd.load();
    unsigned char numbers[64];
    ssize_t n = 0;
    int first = 0;
    // Emptied whole: the notifier fires again only for a new signal.
    while ((n = ::read(fd, numbers, sizeof numbers)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0 && first == 0)
            first = numbers[0];
    if (first == 0 || mReceived != 0)
        return;
    mReceived = first;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_NOTICE, "Signal %d (%s): the program ends without questions",
           first,
           first == SIGTERM  ? "SIGTERM"
           : first == SIGHUP ? "SIGHUP"
                             : "?");
    if (mOnEnd)
        mOnEnd(first);
}

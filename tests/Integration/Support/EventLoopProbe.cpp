// Loaded into the client program with LD_PRELOAD: stands in for the toolkit's event loop, reports
// on standard error how the process handles the file size limit's signal when the loop would
// start, and ends the process, so that a test sees what the program's start-up set. The probe
// links nothing of the tree, nor the toolkit.

#include <csignal>
#include <cstdio>
#include <unistd.h>

// QApplication::exec(), which the program's main function calls once its windows exist.
extern "C" int _ZN12QApplication4execEv()
{
    struct sigaction action
    {
    };
    ::sigaction(SIGXFSZ, nullptr, &action);
    std::fprintf(stderr, "probe: at the event loop SIGXFSZ is %s\n",
                 action.sa_handler == SIG_IGN ? "ignored" : "not ignored");
    std::fflush(stderr);
    ::_exit(0);
}

/*
 * Starts the work on its own thread, which first raises its nice value; destruction joins it.
 */
#include "LowPriorityThread.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

LowPriorityThread::LowPriorityThread(std::function<void()> work)
    : mThread(
          [work = std::move(work)]()
          {
              // On Linux the nice value is per thread: this lowers only the worker.
              const id_t self = static_cast<id_t>(gettid());
              // A nice value of -1 is valid, so only errno tells failure.
              errno = 0;
              const int current = getpriority(PRIO_PROCESS, self);
              if (errno == 0)
                  setpriority(PRIO_PROCESS, self, current + kNiceIncrement);
              work();
          })
{
}

LowPriorityThread::~LowPriorityThread()
{
    Join();
}

void LowPriorityThread::Join()
{
    // False after a first join, so the destructor may follow an explicit Join.
    if (mThread.joinable())
        mThread.join();
}

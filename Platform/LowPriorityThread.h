#pragma once

#include <functional>
#include <thread>

// A worker thread of lowered priority: before its work it raises its own nice value, so that the
// windows stay responsive while it writes files.
class LowPriorityThread
{
public:
    static constexpr int kNiceIncrement = 10;

    explicit LowPriorityThread(std::function<void()> work);
    // Waits for the work to end.
    ~LowPriorityThread();
    LowPriorityThread(const LowPriorityThread&) = delete;
    LowPriorityThread& operator=(const LowPriorityThread&) = delete;

    void Join();
    bool Joinable() const { return mThread.joinable(); }

private:
    std::thread mThread;
};

// Loaded into the test gateway with LD_PRELOAD: the program's wall clock (CLOCK_REALTIME through
// clock_gettime, gettimeofday and time) reads the real one plus a step in nanoseconds, which the
// test writes at any time into the 8-byte file named by TGW_WALL_CLOCK_STEP_FILE; the other clocks
// (CLOCK_MONOTONIC among them) are left as they are. So a test steps the wall clock of one process
// without touching the machine's.

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/time.h>
#include <unistd.h>

namespace
{
using ClockGetTime = int (*)(clockid_t, timespec*);

const volatile int64_t* Step()
{
    static const volatile int64_t* const step = []() -> const volatile int64_t*
    {
        const char* const path = std::getenv("TGW_WALL_CLOCK_STEP_FILE");
        if (path == nullptr)
            return nullptr;
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        void* const map = ::mmap(nullptr, sizeof(int64_t), PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        return map == MAP_FAILED ? nullptr : static_cast<const volatile int64_t*>(map);
    }
    ();
    return step;
}

ClockGetTime RealClockGetTime()
{
    static const auto real = reinterpret_cast<ClockGetTime>(::dlsym(RTLD_NEXT, "clock_gettime"));
    return real;
}

// The real wall clock plus the step, in nanoseconds (never before 1970).
int64_t SteppedWallNs()
{
    timespec now{};
    RealClockGetTime()(CLOCK_REALTIME, &now);
    int64_t ns = static_cast<int64_t>(now.tv_sec) * 1000000000ll + now.tv_nsec;
    if (const volatile int64_t* step = Step())
        ns += *step;
    return ns < 0 ? 0 : ns;
}
} // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* now)
{
    const int result = RealClockGetTime()(clock, now);
    if (result != 0 || (clock != CLOCK_REALTIME && clock != CLOCK_REALTIME_COARSE) || Step() == nullptr)
        return result;
    int64_t ns = static_cast<int64_t>(now->tv_sec) * 1000000000ll + now->tv_nsec + *Step();
    if (ns < 0)
        ns = 0;
    now->tv_sec = static_cast<time_t>(ns / 1000000000ll);
    now->tv_nsec = static_cast<long>(ns % 1000000000ll);
    return result;
}

extern "C" int gettimeofday(timeval* __restrict now, void* __restrict /*zone*/) noexcept
{
    const int64_t ns = SteppedWallNs();
    now->tv_sec = static_cast<time_t>(ns / 1000000000ll);
    now->tv_usec = static_cast<suseconds_t>(ns % 1000000000ll / 1000);
    return 0;
}

extern "C" time_t time(time_t* now) noexcept
{
    const auto seconds = static_cast<time_t>(SteppedWallNs() / 1000000000ll);
    if (now != nullptr)
        *now = seconds;
    return seconds;
}

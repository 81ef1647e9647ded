#include "EndSignals.h"
#include "QtTestApplication.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace
{
// The test process's own handlers come back after the test.
class KeptHandlers
{
public:
    KeptHandlers()
    {
        ::sigaction(SIGTERM, nullptr, &mTerm);
        ::sigaction(SIGHUP, nullptr, &mHup);
    }
    ~KeptHandlers()
    {
        ::sigaction(SIGTERM, &mTerm, nullptr);
        ::sigaction(SIGHUP, &mHup, nullptr);
    }

private:
    struct sigaction mTerm
    {
    };
    struct sigaction mHup
    {
    };
};
} // namespace

// A signal to end, even one that comes before anything watches, reaches the event loop once; the
// ones after it change nothing, and none ends the process.
TEST(EndSignalsTest, TheFirstSignalReachesTheLoopOnceAndNoneEndsTheProcess)
{
    KeptHandlers kept;
    ASSERT_TRUE(EndSignals::Install());
    ASSERT_EQ(::raise(SIGHUP), 0); // before the watcher: it waits in the pipe
    std::vector<int> ended;
    EndSignals watcher([&ended](int signal) { ended.push_back(signal); });
    EXPECT_EQ(watcher.Received(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&watcher]() { return watcher.Received() != 0; }, 10000));
    EXPECT_EQ(ended, std::vector<int>{SIGHUP});
    EXPECT_EQ(watcher.Received(), SIGHUP);

    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(::raise(SIGTERM), 0);
    QTest::qWait(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, std::vector<int>{SIGHUP});
    EXPECT_TRUE(EndSignals::Install()); // once per process
}

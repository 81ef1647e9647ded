/*
 * Checks when a selector blocks for its time-out and when it polls without blocking, and how the
 * mediator drives it. One test times the real selector; the others mostly use a subclass whose two
 * wait functions log a letter, so the choice reads as a string. Selectors are declared after their
 * mediator and so are destroyed before it.
 */
#include "MEventSocketSelect.h"

#include "MEventMediator.h"

#include "ProcessStateGuard.h"
#include <gtest/gtest.h>

#include <chrono>
#include <climits>

namespace
{
// Records which kind of wait each poll made, without waiting.
class CountingSelect : public MEventSocketSelect
{
public:
    CountingSelect(MEventMediator* mediator, int32_t threshold)
        : MEventSocketSelect(mediator, false, threshold, 1000)
    {
    }
    int Select() override
    {
        mKinds.push_back('W');
        return mResult;
    }
    int SelectNonBlock() override
    {
        mKinds.push_back('N');
        return mResult;
    }
    std::string mKinds;
    // Stands for the number of ready sockets: Poll gives true for 1 and false for 0.
    int mResult = 0;
};
} // namespace

TEST(MEventSocketSelect, IdlePollWaitsTheTimeOutUnlessToldNotTo)
{
    MEventMediator mediator;
    // A time-out long enough that a wait and none are told apart on a busy machine.
    MEventSocketSelect selector(&mediator, false, 0, 400000);
    EXPECT_EQ(mediator.GetSelector(), &selector);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(selector.Poll());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(390000));

    // The flag is a static member, so it outlives a single selector. One poll uses it up, as the
    // last check of this test shows.
    RestoreValue<bool> dontWait(MEventSocketSelect::mDontWaitNextTime, true);
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(selector.Poll());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::microseconds(300000));
    EXPECT_FALSE(MEventSocketSelect::mDontWaitNextTime);
}

TEST(MEventSocketSelect, ThresholdKeepsPollsNonBlockingAfterActivity)
{
    MEventMediator mediator;
    CountingSelect selector(&mediator, 3);
    selector.mResult = 1;
    EXPECT_TRUE(selector.Poll());
    selector.mResult = 0;
    // With a threshold of 3 the first three idle polls stay non-blocking and the fourth waits. The
    // leading N is the active poll.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(selector.Poll());
    EXPECT_EQ(selector.mKinds, "NNNNW");
}

TEST(MEventSocketSelect, TimeOutSplitAndSaturatingIdleCount)
{
    MEventMediator mediator;
    MEventSocketSelect selector(&mediator, false, 0, 2500000);
    EXPECT_EQ(selector.GetTimeoutSeconds(), 2);
    EXPECT_EQ(selector.GetTimeoutMicroseconds(), 500000);

    CountingSelect counting(&mediator, 0);
    // One more increment would overflow to a negative count, which lies below the threshold and
    // would select the non-blocking poll.
    counting.SetIdleCount(INT32_MAX);
    EXPECT_FALSE(counting.Poll());
    EXPECT_EQ(counting.GetIdleCount(), INT32_MAX);
    EXPECT_EQ(counting.mKinds, "W"); // still waiting, never turned non-blocking
}

TEST(MEventSocketSelect, MediatorSelectRewindsTheCursor)
{
    MEventMediator mediator;
    CountingSelect selector(&mediator, 0);
    selector.mResult = 2;
    EXPECT_TRUE(mediator.Select());
    EXPECT_EQ(mediator.GetCursor(), 0u);
    // A stopped mediator returns before it reaches the selector, so the log still holds a single
    // W.
    mediator.SetStop(true);
    EXPECT_FALSE(mediator.Select());
    EXPECT_EQ(selector.mKinds, "W");
}

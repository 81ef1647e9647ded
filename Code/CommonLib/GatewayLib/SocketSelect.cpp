/*
 * Turns three settings into the one selector on which the gateway's event loop waits for sockets.
 * InitSocketSelect has to run before GetSocketSelect gives anything but null, and it ends the
 * process on a value out of range before a selector is built.
 */
#include "SocketSelect.h"

#include "MEventSocketSelect.h"

#include <cstdlib>
#include <string>

SocketSelect::~SocketSelect()
{
    delete mSelect;
}

MEventSocketSelect* SocketSelect::CreateSocketSelect(MEventMediator& mediator, const ArgumentMgr&)
{
    return new MEventSocketSelect(&mediator, mNeverBlock.mValue, mIdleBeforeBlock.mValue, mDelayUs.mValue);
}

void SocketSelect::InitSocketSelect(MEventMediator& mediator, const ArgumentMgr& reader)
{
    int32_t delay = 1000;
    // The hook runs before the settings are read, because its result is passed on as the default
    // text of "Select Delay Us".
    SetDefaultSocketSelectWaitTime(delay);
    GetSetting(reader, "Select Never Block", mNeverBlock, "False", true, true);
    GetSetting(reader, "Select Nb Idle Before Block", mIdleBeforeBlock, "0", true, true);
    GetSetting(reader, "Select Delay Us", mDelayUs, std::to_string(delay), true, true);
    if (mIdleBeforeBlock.mValue < 0)
    {
        ReportBadSetting(118, reader, "SELECT_NB_IDLE_BEFORE_BLOCK", "Negative value!",
                         std::to_string(mIdleBeforeBlock.mValue));
        std::exit(1);
    }
    if (mDelayUs.mValue < 0)
    {
        ReportBadSetting(118, reader, "SELECT_DELAY_US", "Negative value!", std::to_string(mDelayUs.mValue));
        std::exit(1);
    }
    // The loop runs its timers (heartbeats every 2 seconds, time-outs, the kill delay) between two
    // waits: a longer wait would let an idle master fall silent to its slave.
    if (mDelayUs.mValue > kMaxDelayUs)
    {
        // Both bounds are accepted: 1000000 passes, 1000001 ends the process.
        const std::string error = "Value outside of the range! (0 to " + std::to_string(kMaxDelayUs) + ")";
        ReportBadSetting(118, reader, "SELECT_DELAY_US", error.c_str(), std::to_string(mDelayUs.mValue));
        std::exit(1);
    }
    // Called once the ranges are checked, so an override can rely on them. The destructor deletes
    // the result, so an override must return an object made with new.
    mSelect = CreateSocketSelect(mediator, reader);
}

#pragma once
// Runs a rule scheduler from the event loop: every poll fires the rules that are due, in time
// order, on the loop's thread. A due rule acts through its own callback or yields a message,
// which the event delivers as an input entry prefixed with a time stamp.

#include "MEvent.h"

#include "MScheduler.h"

#include <cstdint>
#include <string>

class MDescFormat;

class MEventScheduler : public MEvent, public MScheduler
{
public:
    MEventScheduler(int32_t id, MEventMediator* mediator);
    ~MEventScheduler() override = default;

    // 0 when nothing more is due, 6 when a rule yielded a message (one input entry).
    int PrepareInfo(bool) override;
    // The time stamp of the process clock's date-time followed by the message bytes.
    const char* GetActiveInfo(uint64_t& size) override;
    void GetDescFormat(MDescFormat& format, const std::string& prefix);

private:
    uint64_t mMessageSize = 0;
    const char* mMessage = nullptr;
    std::string mEntry;
    // The rule whose message was delivered last and the due time it had then: a rule found
    // again with the same due time was neither rescheduled nor removed by its owner.
    const MSchedulerXRule* mDeliveredRule = nullptr;
    int64_t mDeliveredDue = 0;
};

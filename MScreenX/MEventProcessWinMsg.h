#pragma once

#include "MEvent.h"

#include <cstdint>
#include <string>

// The event that keeps the window toolkit responsive under a pull-style mediator: it has an
// entry ready on every poll, so the mediator returns promptly and the session's pump, seeing
// this event's id, lets the toolkit process its pending window messages.
class MEventProcessWinMsg : public MEvent
{
public:
    MEventProcessWinMsg(int32_t id, MEventMediator* mediator);
    ~MEventProcessWinMsg() override = default;

    // Always 2: an input entry is ready, go on with the next event.
    int PrepareInfo(bool) override { return 2; }
    // The title as the entry's data.
    const char* GetActiveInfo(uint64_t& size) override;

    void SetProcessingData(bool processing) { mProcessing = processing; }
    bool GetProcessingData() const { return mProcessing; }

private:
    std::string mTitle;
    std::size_t mTitleLength;
    bool mProcessing;
};

#pragma once
// Interface of an event log: where the mediator records the entries of the loop.
// The implementations live in the event-log library.

#include "EventEntry.h"

class MEventLog
{
public:
    virtual ~MEventLog() = default;
    virtual bool ReadInfo(EventEntry& entry) = 0;
    virtual void WriteInfo(const EventEntry& entry) = 0;
    virtual void Flush(EVENT_DIRECTION direction) = 0;
    virtual void InitRecord() = 0;
    virtual void InitSuspend() = 0;
    virtual void ChangeDayLog() = 0;
    virtual void ChangeLog() = 0;
};

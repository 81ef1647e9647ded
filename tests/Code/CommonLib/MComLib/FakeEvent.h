/*
 * Stands in for a real event and a real log, so that a test decides what a mediator is told and
 * sees what it did. A test fills the two scripts; each poll or send takes one result from the
 * front, and the counters and recorded strings are read afterwards.
 */
#pragma once
// Scripted event and record log for driving a mediator in tests.

#include "MEvent.h"
#include "MEventLog.h"
#include "MEventMediator.h"

#include <deque>
#include <string>
#include <vector>

// Answers PrepareInfo from a script (then 0, or `repeat` forever) and SendInfo from another.
class FakeEvent : public MEvent
{
public:
    // The mediator is dereferenced as soon as in or out is set, so it may be null just when both
    // are false.
    FakeEvent(int32_t id, MEventMediator* mediator, bool in = true, bool out = false) : MEvent(id, mediator)
    {
        if (in)
            mediator->AddEventIn(this);
        if (out)
            mediator->AddEventOut(this);
    }

    int PrepareInfo(bool) override
    {
        ++mPolls;
        int result = mRepeat;
        if (!mScript.empty())
        {
            result = mScript.front();
            mScript.pop_front();
        }
        // Results 0, 1 and 7 leave the payload alone. Script {2, 0, 3} gives "data1", keeps it on
        // the second poll, then gives "data3", as the number is the poll count.
        if (result != 0 && result != 1 && result != 7)
            mData = mPayload + std::to_string(mPolls);
        return result;
    }
    int SendInfo(MEventLog* log) override
    {
        ++mSends;
        mSendLog = log;
        if (mSendScript.empty())
            return 0;
        const int result = mSendScript.front();
        mSendScript.pop_front();
        return result;
    }
    const char* GetActiveInfo(uint64_t& size) override
    {
        size = mData.size();
        return mData.data();
    }

    void SetNotCopied(bool on) { mEntryDataNotCopied = on; }

    std::deque<int> mScript;
    std::deque<int> mSendScript;
    int mRepeat = 0;
    int mPolls = 0;
    int mSends = 0;
    MEventLog* mSendLog = nullptr;
    std::string mPayload = "data";
    std::string mData;
};

class FakeLog : public MEventLog
{
public:
    bool ReadInfo(EventEntry&) override { return false; }
    void WriteInfo(const EventEntry& entry) override
    {
        // Id 0x42 is written in decimal, so its line starts with "66".
        mLines.push_back(std::to_string(entry.mId) + static_cast<char>(entry.mDirection) +
                         std::string(entry.mData, entry.mSize));
    }
    void Flush(EVENT_DIRECTION direction) override { mFlushes.push_back(static_cast<char>(direction)); }
    void InitRecord() override {}
    void InitSuspend() override {}
    void ChangeDayLog() override {}
    void ChangeLog() override {}

    std::vector<std::string> mLines;
    std::string mFlushes;
};

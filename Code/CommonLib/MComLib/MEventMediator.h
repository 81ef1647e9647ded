#pragma once
// Hub of the single-threaded event loop: polls input events into a buffer of entries, lets
// output events send in priority order and waits on their sockets through its selector.

#include "EventEntry.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MDescFormat;
class MEvent;
class MEventLog;
class MEventSocketSelect;

// Source of pending input entries handed out after each input pass, one at a time.
class MEventFlushInputSource
{
public:
    virtual ~MEventFlushInputSource() = default;
    // Sets entry to the next pending entry, or leaves it null when there is none.
    virtual void GetNextEntry(EventEntry*& entry) = 0;
};

// Settings of a mediator, copied by Init.
struct MEventMediatorSettings
{
    bool mLogOutgoing = false;
    bool mLogIncoming = true;
    uint32_t mMaxEntries = 200;
    uint32_t mMaxBytes = 16384;
    // Owned by the mediator once given to Init.
    MEventFlushInputSource* mFlushInput = nullptr;
    bool mNextEventOnBufferFull = true;
};

// Operation applied to every event of a list.
class MEventMediatorOperator
{
public:
    virtual ~MEventMediatorOperator() = default;
    virtual void Execute(MEvent* event) = 0;
};

class MEventMediator
{
public:
    static constexpr uint64_t kCursorNone = 4294967295ull;
    static constexpr uint64_t kBufferSlack = 131072;

    MEventMediator();
    virtual ~MEventMediator();
    MEventMediator(const MEventMediator&) = delete;
    MEventMediator& operator=(const MEventMediator&) = delete;

    // Status table of the events under the technical (and business) state titles.
    virtual void GetDescFormat(MDescFormat& out, const std::string& prefix);

    void Init(const MEventMediatorSettings& settings);
    void SetEventLog(MEventLog* log);
    MEventLog* GetEventLog() const { return mEventLog; }
    const MEventMediatorSettings& GetSettings() const { return mSettings; }

    void AddEventIn(MEvent* event);
    void RemoveEventIn(MEvent* event);
    void AddEventOut(MEvent* event);
    void RemoveEventOut(MEvent* event);
    void RefreshEventOut();
    MEvent* GetEventIn(const int32_t& id) const;
    MEvent* GetEventOut(const int32_t& id) const;
    const std::vector<MEvent*>& GetEventsIn() const { return mEventsIn; }
    const std::vector<MEvent*>& GetEventsOut() const { return mEventsOut; }
    void ForAllEventIn(MEventMediatorOperator& op);
    void ForAllEventOut(MEventMediatorOperator& op);
    void RefreshAllStatus(const char* text);

    MEvent* GetCurrentEventIn();
    void NextEventIn() { ++mCursor; }
    uint64_t GetCursor() const { return mCursor; }

    void BufferEntry(EventEntry& entry, bool copy);
    bool LogActiveInfo(MEvent* event);
    bool FillTheBuffer(MEvent* event);
    bool GetNextInfoIn();
    bool GetNextInfoOut();
    bool Select();
    bool KeepAlive();
    const EventEntry* GetFlushInputEntry() const;

    // Entries of the current input pass.
    const std::vector<EventEntry>& GetEntries() const { return mEntries; }
    uint64_t GetBytesBuffered() const { return mBytesBuffered; }
    uint64_t GetDataBufferSize() const { return mDataSize; }

    void SetSelector(MEventSocketSelect* selector) { mSelector = selector; }
    MEventSocketSelect* GetSelector() const { return mSelector; }
    bool& RefreshClockEachPass() { return mRefreshClockEachPass; }
    void SetStop(bool stop) { mStop = stop; }
    bool GetStop() const { return mStop; }

    void PrintEventDesc(std::string& out, const MEvent& event, char direction) const;
    void PrintEventInfoTec(char direction, MDescFormat& out, const MEvent& event) const;
    void PrintEventInfoBus(char direction, MDescFormat& out, const MEvent& event) const;

    // Current date-time of the process clock, as entries are stamped.
    static EventTime CurrentTime();

private:
    friend class MEvent;
    // Drops every reference to an event that is being destroyed.
    void ForgetEvent(MEvent* event);
    void RefreshClock();
    // Copies data into the data buffer; false (nothing written) when it does not fit.
    bool CopyData(EventEntry& entry);

    std::vector<MEvent*> mEventsIn;
    uint64_t mCursor = kCursorNone;
    std::vector<MEvent*> mEventsOut;
    MEventLog* mEventLog = nullptr;
    bool mRefreshClockEachPass = true;
    MEventSocketSelect* mSelector = nullptr;
    MEventMediatorSettings mSettings;
    std::vector<EventEntry> mEntries;
    uint64_t mBytesBuffered = 0;
    std::unique_ptr<char[]> mData;
    uint64_t mDataSize = 0;
    uint64_t mWrite = 0;
    // Also set by a gateway's console signal handler: one lock-free word.
    std::atomic<bool> mStop{false};
};

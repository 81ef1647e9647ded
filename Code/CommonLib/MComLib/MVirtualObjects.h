#pragma once
// The message splitter: takes a block of received bytes, asks a message source for the next
// message, recognises its type by a key at a fixed offset, points that type's view object at the
// bytes, checks the length, traces and counts it. Also a control view "Data" with a statistics
// command, and the counting error filter its reports go through.

#include "MControlFunction.h"
#include "MControlView.h"
#include "MError2.h"
#include "MTTimePoint.h"

#include <cstdint>
#include <string>
#include <vector>

class MDescFormat;
class MMsgData;

// A typed view of one message type over received bytes.
class MVirtualObject
{
public:
    virtual ~MVirtualObject() = default;
    // Points the view at length bytes; nothing is copied.
    virtual void Assign(const char* data, uint64_t length) = 0;
    // The size a message of this type needs, given the received length.
    virtual uint64_t GetSize(uint64_t received) const = 0;
    // The viewed message's fields, one entry each; fields beyond the received bytes show blanks.
    virtual void GetDescFormat(MDescFormat& out, const std::string& prefix) = 0;
    // The key as text, compared with the message's key bytes.
    virtual const char* GetMsgType() const = 0;
    virtual const char* GetTitle() const = 0;
};

// Logs the first occurrence, then every limit-th with a note of how many were seen.
class MErrorFilterCount : public MErrorFilterAlgo
{
public:
    explicit MErrorFilterCount(uint32_t limit);
    bool ReportError(bool& wantExtra, ERROR_LEVEL& level) override;
    void Reset() override;
    const char* GetExtraMessage(uint64_t& length) const override;

    uint32_t mSkip = 0;
    uint32_t mLimit;
    std::string mExtra;
};

class MVirtualObjects;

// One entry of a splitter's table.
struct ObjectList
{
    int32_t mKey;
    uint32_t mCount;
    const char* mKeyText;
    MVirtualObject* mObject;    // not owned
    MErrorFilterCount* mFilter; // owned by the splitter
};

// Byte, block and message counters with per-second windows and their peaks.
class MVirtualObjectsStatistic
{
public:
    explicit MVirtualObjectsStatistic(std::vector<ObjectList>& entries);
    // Counts one block of the given length (only while tracing).
    void SetStat(uint64_t blockLength);
    void ResetStat();
    // The statistics as one entry, then one entry per type with its count.
    bool Statistic(const std::string& value, MDescFormat& out);

    MDateTime mSecondStart{MDateTime::NoInit};
    uint32_t mBytesAtStart = 0, mBlocksAtStart = 0, mMessagesAtStart = 0;
    uint32_t mLastBytes = 0, mLastBlocks = 0, mLastMessages = 0;
    uint32_t mTotalBytes = 0, mTotalBlocks = 0, mTotalMessages = 0;
    MDateTime mPeakBytesTime{MDateTime::NoInit};
    uint32_t mPeakBytes = 0;
    MDateTime mPeakBlocksTime{MDateTime::NoInit};
    uint32_t mPeakBlocks = 0;
    MDateTime mPeakMessagesTime{MDateTime::NoInit};
    uint32_t mPeakMessages = 0;
    std::vector<ObjectList>& mEntriesRef;
};

class MVirtualObjects : public MControlView, public MVirtualObjectsStatistic
{
public:
    struct Pair
    {
        int32_t mKey;
        MVirtualObject* mObject;
    };

    // The pairs until the key 0; the table name must outlive the splitter.
    MVirtualObjects(const char* tableName, MMsgData& source, const std::vector<Pair>& pairs);
    MVirtualObjects(const MVirtualObjects&) = delete;
    MVirtualObjects& operator=(const MVirtualObjects&) = delete;
    ~MVirtualObjects() override;

    // The key of the recognised message, -1 unknown type, -2 no message, -3 shorter than the key.
    int32_t Assign(const char* block, uint64_t length);
    int32_t GetMsgFromData(const char* data, uint64_t length);
    virtual int32_t AssignVirtualObject();
    virtual uint64_t GetMinimumLen() const { return mKeyOffset + mKeyLength; }
    virtual const char* GetTitle() const { return mTableName; }
    virtual bool CanTraceObject() const;
    virtual int32_t GetNextMsg();
    bool ChangeVirtualObject(int32_t key, MVirtualObject* object);

    const ObjectList* GetCurrentEntry() const { return mCurrent; }
    const std::vector<ObjectList>& GetEntries() const { return mEntries; }
    const char* GetCurrentMessage(uint64_t& length) const
    {
        length = mMessageLength;
        return mMessage;
    }
    // The filter of reports of messages shorter than the key, shared by all splitters.
    static MErrorFilterCount& ShortKeyFilter();

protected:
    uint64_t mKeyOffset = 0;
    uint64_t mKeyLength = 0;
    char mReport[200] = {};
    const char* mTableName;
    MMsgData& mSource;
    const char* mBlock = nullptr;
    uint64_t mBlockLength = 0;
    const char* mMessage = nullptr;
    uint64_t mMessageLength = 0;
    ObjectList* mCurrent = nullptr;
    std::vector<ObjectList> mEntries;
    MTControlTriggerCall<MVirtualObjects>* mStatisticTrigger = nullptr;

private:
    bool StatisticControl(const std::string& value, MDescFormat& out) { return Statistic(value, out); }
};

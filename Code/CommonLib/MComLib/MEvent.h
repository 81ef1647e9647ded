#pragma once
// Base of every participant of the single-threaded event loop: an id, the mediator that
// polls it, its log switches and its pending technical message; also a titled control view.

#include "EventEntry.h"
#include "MControlView.h"
#include "MStates.h"

#include <cstdint>

class MEventLog;
class MEventMediator;

class MEvent : public MControlView
{
public:
    static constexpr uint64_t kTechnicalBufferSize = 2004;

    MEvent(int32_t id, MEventMediator* mediator);
    // Leaves the mediator's lists, so the mediator never polls a destroyed event.
    ~MEvent() override;

    virtual void KeepAlive() {}
    // Result codes: 0 next event, 1 remove me, 2/5 one 'I' entry then next event,
    // 3 one 'I' entry then ask again, 4 one 'J' entry then ask again,
    // 6 one 'I' entry and end the pass, 7 one 'T' entry and end the pass.
    virtual int PrepareInfo(bool) { return 0; }
    // Result codes: 2 data still waiting, 1 leave the output list, other nothing pending.
    virtual int SendInfo(MEventLog*) { return 0; }
    virtual const char* GetActiveInfo(uint64_t& size)
    {
        size = 0;
        return nullptr;
    }
    virtual const char* GetTechnicalActiveInfo(uint64_t& size);
    virtual bool set_UserConnect(bool) { return true; }
    virtual bool get_UserConnect() { return mUserConnect; }
    virtual bool Connect() { return true; }
    virtual bool Disconnect() { return true; }
    virtual void set_Actif(bool active) { mActive = active ? 1 : 0; }
    // Applies the status letters of the current technical and business state.
    virtual void RefreshStatus(const char* text);

    void RefreshEventLog();
    void set_DoLogEvent(bool on);
    void set_DoLogEventIn(bool on);
    void set_DoLogEventOut(bool on);

    // "Open" when active, "Close" otherwise.
    const char* GetStatus() const { return mActive ? "Open" : "Close"; }
    void SetPriorityOut(int32_t priority);
    int32_t GetPriorityOut() const { return mPriorityOut; }

    void SetTechnicalInfo(EnumTechnicalMsgType type);
    void SetTechnicalInfo(EnumTechnicalMsgType type, const char* text, uint64_t length);
    void SetTechnicalInfoData(const char* data, uint64_t length);
    void SetTechnicalInfoPtr(const char* data, uint64_t length);

    int32_t GetEventId() const { return mEventId; }
    int32_t GetEntryId() const { return mEntryId; }
    void SetEntryId(int32_t id) { mEntryId = id; }
    MEventMediator* GetMediator() const { return mMediator; }
    int32_t GetActive() const { return mActive; }
    bool IsActive() const { return mActive != 0; }
    bool GetEntryDataNotCopied() const { return mEntryDataNotCopied; }
    MEventLog* GetInputLog() const { return mInputLog; }
    MEventLog* GetOutputLog() const { return mOutputLog; }
    bool GetDoLogEventIn() const { return mLogIncoming; }
    bool GetDoLogEventOut() const { return mLogOutgoing; }
    MStatusByStates& GetStatusByStates() { return mStatus; }
    const MStatusByStates& GetStatusByStates() const { return mStatus; }
    uint64_t GetTechnicalLength() const { return mTechnicalLength; }

protected:
    MStatusByStates mStatus;
    uint64_t mTechnicalLength = 0;
    MEventMediator* mMediator;
    int32_t mEventId;
    int32_t mEntryId;
    bool mUserConnect = false;
    bool mLogIncoming = true;
    bool mLogOutgoing = true;
    MEventLog* mInputLog = nullptr;
    MEventLog* mOutputLog = nullptr;
    int32_t mPriorityOut = 0;
    bool mEntryDataNotCopied = false;
    int32_t mActive = 1;
    char mTechnical[kTechnicalBufferSize];
    const char* mExternalTechnical = nullptr;

private:
    friend class MEventMediator;
};

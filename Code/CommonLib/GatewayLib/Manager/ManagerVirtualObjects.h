#pragma once
// The manager's message table: a splitter whose entries are ten view objects, one per manager
// message type the gateway receives or knows, recognised by the first byte.

#include "MInterfaceFormat.h"
#include "MMsgFormat.h"
#include "MVirtualObjects.h"
#include "ManagerBaseObject.h"

#include <cstdint>
#include <string>

class MMsgData;

class MTitleFormat;

// A view of one manager message type over received bytes. Nothing is copied; the received
// length is kept so that nothing past it is read: the walks of a message shorter than its
// record run over a copy whose missing fields are blanks, and a reading walk writes back only
// the received bytes.
template <class T> class MTVirtualObject : public MVirtualObject
{
public:
    MTVirtualObject(char key, const char* title) : mKeyText{key, '\0'}, mTitle(title) {}

    // Points the view at a whole record.
    virtual MTVirtualObject& operator=(const char* data)
    {
        Assign(data, sizeof(T));
        return *this;
    }
    void Assign(const char* data, uint64_t length) override
    {
        mView = data;
        mLength = length;
    }
    uint64_t GetSize(uint64_t received) const override;
    void GetDescFormat(MDescFormat& out, const std::string& prefix) override
    {
        out.Initialise(prefix, true);
        ObjectIterator(out);
    }
    virtual void SetDescFormat(MDescFormat& format, const std::string& prefix)
    {
        format.Initialise(prefix, false);
        ObjectIterator(format);
    }
    // The viewed record's grid columns (the record is walked in place: columns address it).
    virtual void GetInterfaceFormat(MInterfaceFormat& format)
    {
        if (mView != nullptr)
            Record().ObjectIterator(format);
    }
    virtual void GetMsgFormat(MMsgFormat& format) { ObjectIterator(format); }
    virtual void SetMsgFormat(MMsgFormat& format) { ObjectIterator(format); }
    const char* GetMsgType() const override { return mKeyText; }
    const char* GetTitle() const override { return mTitle; }
    bool GetTime(void*) const { return false; }
    virtual uint64_t GetTitleMaxLen() const { return mTitleMaxLen; }
    // The walk of the viewed record: its bytes as they were received.
    virtual void ObjectIterator(MObjectFormat& format)
    {
        if (mView == nullptr)
            return;
        WalkManagerBytes<T>(format, mView, mLength);
    }
    // Manager messages have no column titles.
    virtual void GetTitleFormat(MTitleFormat&, const std::string&) {}

    // The record, or none when fewer bytes than the type's size were received.
    const T* Get() const
    {
        return mView != nullptr && mLength >= GetSize(mLength) ? reinterpret_cast<const T*>(mView) : nullptr;
    }
    uint64_t GetLength() const { return mLength; }

private:
    T& Record() const { return *reinterpret_cast<T*>(const_cast<char*>(mView)); }

    char mKeyText[2];
    const char* mTitle;
    const char* mView = nullptr;
    uint64_t mLength = 0;
    uint64_t mTitleMaxLen = 0;
};

template <class T> uint64_t MTVirtualObject<T>::GetSize(uint64_t) const
{
    return sizeof(T);
}

// A notice: the header and its text up to the first NUL or the received length.
template <> inline uint64_t MTVirtualObject<ManagerNotice>::GetSize(uint64_t received) const
{
    uint64_t text = 0;
    if (mView != nullptr)
    {
        while (41 + text < received && 41 + text < mLength && mView[41 + text] != '\0')
            ++text;
    }
    return 41 + text;
}

extern MTVirtualObject<ManagerAreYouThere> voAreYouThere;
extern MTVirtualObject<ManagerAreYouThereAck> voAreYouThereAck;
extern MTVirtualObject<ManagerHeartbeat> voHeartbeat;
extern MTVirtualObject<ManagerHeartbeatAck> voHeartbeatAck;
extern MTVirtualObject<ManagerLogon> voLogon;
extern MTVirtualObject<ManagerLogonAck> voLogonAck;
extern MTVirtualObject<ManagerRequestToBeMaster> voRequestToBeMaster;
extern MTVirtualObject<ManagerRequestToBeMasterAck> voRequestToBeMasterAck;
extern MTVirtualObject<ManagerRefresh> voRefresh;
extern MTVirtualObject<ManagerNotice> voNotice;

class ManagerVirtualObjects : public MVirtualObjects
{
public:
    explicit ManagerVirtualObjects(MMsgData& source);
    const char* GetTitle() const override { return "Monitor"; }
    // IN3 traces every message, IN2 all but heartbeats and their answers, IN1 none.
    bool CanTraceObject() const override;
};

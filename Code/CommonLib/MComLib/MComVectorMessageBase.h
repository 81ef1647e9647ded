#pragma once
// Interface of every outgoing message queue: messages in queue order and a read position,
// the index of the next message to send.

#include <cstddef>
#include <cstdint>
#include <string>

class MDescFormat;

class MComVectorMessageBase
{
public:
    MComVectorMessageBase();
    virtual ~MComVectorMessageBase() = default;
    MComVectorMessageBase(const MComVectorMessageBase&) = delete;
    MComVectorMessageBase& operator=(const MComVectorMessageBase&) = delete;

    virtual size_t GetNbElement() = 0;
    virtual void push_back(const std::string& message) = 0;
    virtual void push_back(const void* data, size_t length) = 0;
    // Room for a message written in place; null when the length is refused.
    virtual void* Reserve(size_t length) = 0;
    virtual void Emplace(const void* data, size_t length) = 0;
    virtual void push_back2(const void* first, size_t firstLength, const void* second,
                            size_t secondLength) = 0;
    virtual void pop_back() { Remove(1); }
    virtual void Remove(size_t count) = 0;
    virtual void clear() = 0;
    virtual bool StillMessageToSend() = 0;
    virtual void RemoveSentMessages() {}
    virtual void ConfirmationFromSlave(unsigned long long) {}
    virtual const char* GetMsg(size_t& length, size_t index) = 0;
    virtual size_t GetPos() const = 0;
    virtual void SetPos(size_t position) = 0;
    virtual bool SetNextPos() = 0;
    virtual bool SetPrevPos() = 0;
    virtual bool SetIdentifier(const int32_t&) { return true; }
    virtual bool GetConnect() { return mConnect; }
    virtual void SetConnect(bool connected, int32_t) { mConnect = connected; }
    // "Base ID[%2lX] Connect [%c]".
    virtual std::string GetDescription();
    virtual void GetDescFormat(MDescFormat& out, const std::string& path);
    virtual size_t GetFirstAvailableMsgSeqNo() { return 0; }
    virtual int32_t GetNonRegressionIdentifier() const { return mNonRegressionId; }
    virtual void SetNonRegressionIdentifier(int32_t id) { mNonRegressionId = id; }
    virtual void SetLastConfirmed(unsigned long long) {}

    void TracePushBackForNonRegression(const void* data, size_t length);
    void TracePushBack2ForNonRegression(const void* first, size_t firstLength, const void* second,
                                        size_t secondLength);

    int32_t GetId() const { return mId; }
    void SetId(int32_t id) { mId = id; }
    bool GetTracePushes() const { return mTracePushes; }
    void SetTracePushes(bool on) { mTracePushes = on; }

    // True when the trace is on with an outgoing-message category (OUT1 to OUT3).
    static bool OutgoingTraceOn();
    // Queued lengths are kept in 16 bits: a longer message is refused with an error record.
    static bool CheckLength16(size_t length);

protected:
    int32_t mId = 0;
    bool mConnect = false;
    int32_t mNonRegressionId = 0;
    bool mTracePushes;
};

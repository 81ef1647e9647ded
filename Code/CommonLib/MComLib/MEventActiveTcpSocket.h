#pragma once
// One TCP connection as an event of the loop: connects and reconnects over its address list,
// hands out one framed message per poll, sends its queue, and reports every connect and
// disconnect as a 69-byte technical message.

#include "EventEntry.h"
#include "MControlView.h"
#include "MEvent.h"
#include "MSocketAddressList.h"
#include "MTechnical_Message.h"

#include <cstdint>
#include <string>

class MComVectorMessageBase;
class MEventSocketSelect;
class MSocket;
class MSocketBufferingIn;
class MSocketBufferingOut;
class MSocketOptions;
class MSocketSet;

// Control listing a message queue.
template <class T> class MTControlFunction;

template <> class MTControlFunction<MComVectorMessageBase> : public MControl
{
public:
    MTControlFunction(const std::string& name, MComVectorMessageBase* queue)
        : MControl(name, false), mQueue(queue)
    {
    }
    void GetDescFormat(MDescFormat& out, const std::string& path) override;
    void SetData(const std::string&) override {}

private:
    MComVectorMessageBase* mQueue;
};

class MEventActiveTcpSocket : public MEvent
{
public:
    // Trigger of the "Disconnect" control.
    class ControlTriggerDisconnect : public MControlTrigger
    {
    public:
        explicit ControlTriggerDisconnect(MEventActiveTcpSocket* connection) : mConnection(connection) {}
        std::string Call(const std::string& value, MControlDescFormat& request) override;

    private:
        MEventActiveTcpSocket* mConnection;
    };

    static constexpr uint64_t msTechnicalSize = sizeof(MTechnical_Message);
    static constexpr uint64_t msBroken = 4294967295ull;

    // Client form: connects by itself over a copy of the address list.
    MEventActiveTcpSocket(int32_t id, MEventMediator* mediator, MSocketBufferingIn* in,
                          MSocketBufferingOut* out, MEventSocketSelect* selector,
                          const MSocketAddressList& addresses, bool addAsOutput, bool addAsInput);
    // One-address form, also for accepted connections (no address, bufferings with a socket).
    MEventActiveTcpSocket(int32_t id, MEventMediator* mediator, MSocketBufferingIn* in,
                          MSocketBufferingOut* out, MEventSocketSelect* selector, MSocketAddress* address,
                          MSocketAddressList::Attempts attempts, bool addAsOutput, bool addAsInput);
    ~MEventActiveTcpSocket() override;

    int PrepareInfo(bool wait) override;
    int SendInfo(MEventLog* log) override;
    const char* GetActiveInfo(uint64_t& size) override;
    const char* GetTechnicalActiveInfo(uint64_t& size) override;
    bool Disconnect() override;
    void set_Actif(bool on) override;

    virtual void OnOpen() { set_Actif(true); }
    virtual void OnClose() { set_Actif(false); }
    virtual int TryToReadMessage();
    virtual int SendConnect(bool raise);
    virtual int SendDisconnect(bool raise);
    virtual bool IsTechnicalMessageWaiting() const { return mTechnicalWaiting; }
    virtual bool& SetTechnicalMessageWaiting() { return mTechnicalWaiting; }
    virtual bool ConnectPopulate() { return true; }
    virtual void TryToReconnect(bool wait);
    virtual void ResetReportErrors();

    void SetReceiveBuffer(unsigned long long bytes);
    void SetSendBuffer(unsigned long long bytes);
    void PushBackControl(const void* data, unsigned long long length);
    void PopulateConnectionInfo(char* port, char* transport, char* host) const;
    void PopulateTechnicalMessage(MTechnical_Message* message, EnumTechnicalMsgType type,
                                  const char* errorCode);
    std::string GetDescription() const;
    void Pause();
    void Resume();
    void ResetAddress(MSocketAddress* address, MSocketAddressList::Attempts attempts);
    const MSocketAddress* GetAddress(size_t position, MSocketAddressList::Attempts* attempts) const;
    void AddFailoverAddresses(const std::vector<std::string>& hosts, const std::vector<MIpService>& services,
                              const std::vector<MSocketAddressList::Attempts>* attempts, size_t first);
    void ResetActiveAddress();
    void SetSocketOptions(const MSocketOptions& options);

    MSocket* GetSocket() const { return mSocket; }
    MSocketBufferingIn* GetBufferingIn() const { return mIn; }
    MSocketBufferingOut* GetBufferingOut() const { return mOut; }
    MSocketAddressList* GetAddressList() const { return mAddresses; }
    bool IsConnected() const { return mUserConnect; }
    bool IsPaused() const { return mPaused; }
    bool IsRegistered() const { return mRegistered; }
    bool IsInInputList() const { return mInInputList; }
    const char* GetLastErrorCode() const { return mLastErrorCode; }

    // Whether an address's service gives a port to connect to: a port number, a local service
    // name after '#', or a service name the system resolved.
    static bool ServicePasses(const MSocketAddress& address);

protected:
    // The socket of the event, else of the input buffering, else of the output buffering.
    MSocket* AnySocket() const;
    void RegisterSocket();
    // The steps of a connection made with an input buffering: the list starts again at its
    // primary, errors are reported, the socket is registered, the queue may send.
    void ConnectionMade();
    int BuildTechnicalMessage(EnumTechnicalMsgType type, bool raise);

    bool mTechnicalWaiting = false;
    MSocketAddressList* mAddresses = nullptr;
    ControlTriggerDisconnect* mTrigger = nullptr;
    unsigned long long mMessageSize = 0;
    const char* mMessageData = nullptr;
    MSocketSet* mReadSet = nullptr;
    MSocketSet* mWriteSet = nullptr;
    MSocketBufferingIn* mIn;
    MSocketBufferingOut* mOut;
    MSocket* mSocket = nullptr;
    bool mRegistered = false;
    bool mPaused = false;
    char mLastErrorCode[4] = {'0', '0', '0', '0'};
    bool mInInputList = false;

private:
    void InitObject(MEventSocketSelect* selector);
};

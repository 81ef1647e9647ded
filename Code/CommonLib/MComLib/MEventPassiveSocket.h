#pragma once
// An event of the loop that listens for TCP connections on a service address and/or a local
// address derived from one configured address, accepts one connection per poll and offers it
// to AddNewClient (the TCP server turns it into a client event).

#include "MEvent.h"

#include <cstdint>
#include <string>

class MEventSocketSelect;
class MSocket;
class MSocketAddress;
class MSocketOptions;
class MSocketSet;

class MEventPassiveSocket : public MEvent
{
public:
    // Listens once to check the address and ends the process (exit code 1) when it cannot,
    // unless trialListen is false (a server opened only later, in some states, checks nothing).
    MEventPassiveSocket(int32_t id, MEventMediator* mediator, const MSocketAddress& address,
                        MEventSocketSelect* selector, bool bindCheck, bool trialListen = true);
    ~MEventPassiveSocket() override;

    bool Connect() override;
    bool Disconnect() override;
    void set_Actif(bool on) override;
    // Accepts one connection: 0, or 4 with a log-only entry from GetActiveInfo.
    int PrepareInfo(bool) override;
    int SendInfo(MEventLog* log) override;
    const char* GetActiveInfo(uint64_t& size) override;
    // The base keeps no client: it closes the connection and only leaves a text.
    virtual bool AddNewClient(MSocket& socket);

    std::string GetDescription() const;
    void SetReceiveBuffer(unsigned long long bytes);
    void SetSendBuffer(unsigned long long bytes);
    void SetSocketOptions(const MSocketOptions& options);

    bool IsListening() const { return mUserConnect; }
    MSocket* GetServiceSocket() const { return mServiceSocket; }
    MSocket* GetLocalSocket() const { return mLocalSocket; }
    MSocketAddress* GetServiceAddress() const { return mServiceAddress; }
    MSocketAddress* GetLocalAddress() const { return mLocalAddress; }
    const MSocketAddress& GetConfiguredAddress() const { return *mAddress; }

protected:
    MEventSocketSelect* mSelector;
    MSocketSet* mReadSet = nullptr;
    MSocketSet* mWriteSet = nullptr;
    MSocketAddress* mAddress;
    MSocketAddress* mServiceAddress = nullptr;
    MSocketAddress* mLocalAddress = nullptr;
    MSocket* mServiceSocket;
    MSocket* mLocalSocket;
    MSocket* mSelectedSocket = nullptr;
    MSocket* mAcceptedSocket = nullptr;
    bool mBindCheck;
    std::string mInfo;

private:
    void Unregister();
    // Set by the base AddNewClient, which kept nothing: the accepted socket is deleted.
    bool mAcceptedNotKept = false;
};

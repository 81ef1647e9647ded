#pragma once
// A TCP server of the event loop: every accepted connection becomes a client event with its
// own input (and, for sending servers, output) buffering, kept in a fixed table of slots,
// with limits per table and per peer host, replacement and eviction, a client-count monitor
// and a "Disconnect" control. Only peers of its allow-list (127.0.0.1 unless its owner says
// otherwise) are accepted.

#include "MEventPassiveSocket.h"
#include "MonitorMsg.h"
#include "MonitorTControl.h"

#include <cstdint>
#include <string>
#include <vector>

class MComVectorMessageBase;
class MEventActiveTcpSocket;
class MSocketBufferingIn;
class MSocketBufferingOut;

class MEventServer : public MEventPassiveSocket
{
public:
    // The action behind the "Disconnect" control: drops the client whose id the argument
    // gives in hexadecimal.
    class ControlTriggerDisconnect : public MControlTrigger
    {
    public:
        explicit ControlTriggerDisconnect(MEventServer* server) : mServer(server) {}
        std::string Call(const std::string& value, MControlDescFormat& request) override;
        std::string operator()(const std::string& argument, MControlDescFormat& format);

    private:
        MEventServer* mServer;
    };

    MEventServer(int32_t id, MEventMediator* mediator, const MSocketAddress& address,
                 MEventSocketSelect* selector, int32_t firstClientId, MComVectorMessageBase* queue,
                 bool sendingClients, int32_t maxClients, int32_t maxConnectionsPerHost, bool bindCheck,
                 bool trialListen = true);
    ~MEventServer() override;

    // Sets the title and reads title + "_RECV_BUF" / "_SEND_BUF" (KiB) from the settings.
    void SetTitle(const std::string& title) override;
    // Deletes the clients, then gives the table n free slots.
    void set_MaxClient(int32_t n);
    bool Connect() override;
    bool Disconnect() override;
    void TryToConnect();
    int PrepareInfo(bool wait) override;
    int SendInfo(MEventLog* log) override;
    bool AddNewClient(MSocket& socket) override;

    void DeleteClient(MEventActiveTcpSocket** slot);
    bool DeleteClient(int32_t clientId);
    void DeleteAllClient();
    MEventActiveTcpSocket* get_EventTcpSocket(int32_t clientId) const;
    void CheckForDeadConnection();
    bool IsClientConnected();
    int GetFirstTcpSocketNotUsed() const;
    int GetClient(const std::string& host) const;
    bool CheckForAlreadyConnect(MSocket& socket) const;
    void set_CanSendMessage(bool canSend, int32_t clientId);
    void set_LastMessageSent(unsigned long long sequence, int32_t clientId);
    unsigned long long get_LastMessageSent(int32_t clientId) const;

    // Factory hooks for subclasses.
    virtual MComVectorMessageBase* GetComVectorMessage(MComVectorMessageBase* queue) { return queue; }
    virtual void RemoveComVectorMessage(MComVectorMessageBase*) {}
    virtual MSocketBufferingIn* get_MSocketBufferingIn(MSocket* socket, unsigned long long size,
                                                       unsigned char end, unsigned long long checkBytes,
                                                       unsigned long long startBytes);
    virtual MSocketBufferingOut* get_MSocketBufferingOut(MComVectorMessageBase* queue, MSocket* socket,
                                                         unsigned char start, unsigned char end, bool check,
                                                         unsigned long long perBatch);
    virtual MEventActiveTcpSocket* get_MEventActiveTcpSocket(int32_t id, MEventMediator* mediator,
                                                             MSocketBufferingIn* in, MSocketBufferingOut* out,
                                                             MEventSocketSelect* selector, bool sending);

    // The peers allowed to connect (dotted IPv4 texts); 127.0.0.1 alone by default.
    void SetAllowedPeers(const std::vector<std::string>& hosts);
    bool IsAllowedPeer(const MSocket& socket) const;

    int32_t GetClientCount() const { return mClientCount; }
    int32_t GetMaxClient() const { return int32_t(mClients.size()); }
    int32_t GetCurrentSlot() const { return mCurrentSlot; }
    int64_t GetReceiveBufferBytes() const { return mReceiveBufferBytes; }
    int64_t GetSendBufferBytes() const { return mSendBufferBytes; }

    bool mCanSendDefault = true;
    int32_t mInputBufferSize = 4096;
    unsigned char mEndDelimiter = 0x03;
    unsigned char mStartBytesSkipped = 1;
    unsigned char mStartDelimiter = 0x02;
    bool mCheckByte = false;
    int32_t mMessagesPerBatch = 25;
    bool mReplaceSameHost = false;
    bool mEvictWhenFull = false;
    bool mLogClientsOut = true;
    bool mLogClientsIn = true;
    bool mQueueLogging = false;
    int32_t mClientSendPriority = 0;

private:
    // The slot of a client id (id - first client id), or -1 outside the table.
    int SlotOf(int32_t clientId) const;
    // Slot 0 for id 0, else the slot of the id.
    MEventActiveTcpSocket* SelectClient(int32_t clientId) const;
    std::string PeerHost(const MEventActiveTcpSocket& client) const;
    int64_t ReadBufferSetting(const std::string& name) const;

    std::vector<MEventActiveTcpSocket*> mClients;
    int32_t mCurrentSlot = -1;
    int32_t mFirstClientId;
    MComVectorMessageBase* mQueue;
    int32_t mLastMessageSent = -1;
    bool mSendingClients;
    int32_t mMaxConnectionsPerHost;
    int32_t mClientCount = 0;
    MonitorTControl<MonitorMsgNbConnectionToServer, int32_t> mCountMonitor;
    int64_t mReceiveBufferBytes = 0;
    int64_t mSendBufferBytes = 0;
    ControlTriggerDisconnect* mDisconnectTrigger;
    std::vector<uint32_t> mAllowedPeers;
};

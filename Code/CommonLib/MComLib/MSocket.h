#pragma once
// The socket object of the framework: an IPv4 (or IPv6) TCP or UDP socket with its local and peer
// addresses, options, a connect that waits at most half a second (or is finished later by its
// owner), accept, non-blocking receive and send with byte accounting, and its connection
// statistics.

#include "MError.h"
#include "MSocketAddress.h"
#include "MSocketOptions.h"
#include "MSocketRecordSink.h"
#include "MSocketSet.h"
#include "MonitorControl.h"
#include "MonitorMsg.h"
#include "MonitorTControl.h"
#include "PlatformSocket.h"

#include <cstddef>
#include <cstdint>
#include <string>

class MSocket : public MonitorControl
{
public:
    // The handle of a socket object that never had a system socket.
    static constexpr SOCKET msNoHandle = 0x7FFFFFFF;
    // Accept's answer when nothing waits to be accepted.
    static MSocket* const msNothingToAccept;
    enum Type : int32_t
    {
        TypeNone = 0,
        TypeStream = 1,
        TypeDatagram = 2,
    };
    static constexpr uint32_t msMegaByte = 1048576;

    using Stat = ConnectionStat;

    MSocket();
    MSocket(SOCKET handle, MSocketAddress* peer, size_t receiveBuffer, size_t sendBuffer);
    MSocket(const MSocket&) = delete;
    MSocket& operator=(const MSocket&) = delete;
    virtual ~MSocket();

    // Publishes the socket's connection-new message once and its state when it changed.
    void SendUpdate(bool force) override;
    // Bytes received (> 0), 0 when nothing is there yet, -1 when the peer closed or on failure
    // (the socket is then closed).
    virtual int Recv(void* buffer, size_t length, MSocketAddress* from);
    // Bytes taken, 0 when the socket would block, -1 on failure (reported; the socket is closed).
    virtual int Send(const void* buffer, size_t length, MSocketAddress* to);

    bool Create(int family, int type);
    void Close();
    void Shutdown(int how);
    bool Bind(MSocketAddress* local);
    bool BindToVirtualAddress();
    bool Listen(int backlog);
    bool Connect(MSocketAddress* peer);
    bool ConnectTheSocket(MSocketAddress& peer);
    // How long a connect waits for its answer: 500 ms by default; 0 leaves a connect that is
    // still in progress pending (ConnectTheSocket false, IsConnectPending true) for FinishConnect.
    void SetConnectWait(int milliseconds) { mConnectWaitMs = milliseconds; }
    bool IsConnectPending() const { return mConnectPending; }
    // Waits at most the time for the pending connect: 1 connected, 0 still in progress (only when
    // this is not the last wait), -1 failed or, on the last wait, unanswered (recorded as a
    // connect failure, the socket closed).
    int FinishConnect(int waitMs, bool lastWait);
    bool SetConnectTheSocket();
    MSocket* Accept();

    bool SetStdOption(int nonBlocking);
    bool SetBroadcastOption();
    bool SetJoinMulticastOption(MSocketAddress* group);
    bool SetMulticastOption(MSocketAddress* group);

    bool CreatePassive(MSocketAddress* local, int backlog, MSocketAddress* remote);
    bool CreateActive(MSocketAddress* remote, MSocketAddress* local);
    bool ReconnectActive();

    static int Select(MSocketSet* read, MSocketSet* write, timeval* timeout);

    bool TestRecvmmsg() { return false; }
    int Recvmmsg(void*, unsigned);

    std::string GetDescription() const;
    std::string GetServiceDescription() const;
    // Host (32, blank-padded), transport (3) and port (5 digits) fields of a technical message,
    // without terminators, from the peer address or else the local one.
    void PopulateConnectionInfo(char* port, char* transport, char* host) const;

    void SendConnectionClose();
    void CheckSocketOptions();
    static bool CheckDefaultSocketOptions();

    SOCKET GetHandle() const { return mHandle; }
    bool IsOpen() const { return mOpen; }
    bool IsBound() const { return mBound; }
    int32_t GetType() const { return mType; }
    int32_t GetBacklog() const { return mBacklog; }
    MSocketAddress* GetLocalAddress() const { return mLocal; }
    MSocketAddress* GetPeerAddress() const { return mPeer; }
    // The address the socket talks to: the peer, else the local address.
    MSocketAddress* GetCurrentAddress() const { return mPeer ? mPeer : mLocal; }
    bool GetReportErrors() const { return mReportErrors; }
    void SetReportErrors(bool report) { mReportErrors = report; }
    // The records of the connection's life go to the sink (none: published as they come).
    void SetRecordSink(MSocketRecordSink* sink) { mRecordSink = sink; }
    bool OwnsPeer() const { return mOwnsPeer; }
    size_t GetReceiveBufferSize() const { return mReceiveBufferSize; }
    size_t GetSendBufferSize() const { return mSendBufferSize; }
    void SetReceiveBufferSize(size_t bytes) { mReceiveBufferSize = bytes; }
    void SetSendBufferSize(size_t bytes) { mSendBufferSize = bytes; }
    uint32_t GetChangeCounter() const { return mChangeCounter; }
    const Stat& GetStat() const { return mStat; }
    Stat& GetStat() { return mStat; }
    const MSocketOptions& GetSocketOptions() const { return mOptions; }
    void SetSocketOptions(const MSocketOptions& options) { mOptions = options; }

    // Local address client sockets bind to before connecting (port 0, 255.255.255.255: none).
    static MSocketAddress& GetClientBindAddress();
    // Hosts whose accepted connections are not announced, separated by blanks, ',' or ';'.
    static std::string mNoMessageAddress;
    static int32_t mTimeToLiveMulticast;
    static bool mLoopBackMulticast;

private:
    // A record of the connection's life: to the sink when there is one, else published.
    void Say(uint32_t line, const char* kind, ERROR_LEVEL level, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    bool ReportGate() const;
    bool LightGate() const;
    void ReportOptionFailure(const char* option);
    bool SetIntOption(int level, int option, int value, const char* name);
    bool CreateFor(const MSocketAddress& address);
    void TraceBytes(const char* what, const void* buffer, size_t length) const;
    void ResetStat();
    static bool IsNoMessageHost(const std::string& host);
    static Stat NewStat();
    // The local port as getsockname gives it, or an empty text.
    std::string LocalPort() const;

    SOCKET mHandle = msNoHandle;
    bool mOpen = false;
    MSocketAddress* mLocal = nullptr;
    MSocketAddress* mPeer = nullptr;
    MSocketAddress mMulticastInterface;
    int32_t mBacklog = 0;
    bool mReportErrors = true;
    MSocketRecordSink* mRecordSink = nullptr;
    bool mOwnsPeer = false;
    int32_t mType = TypeNone;
    size_t mReceiveBufferSize = 0;
    size_t mSendBufferSize = 0;
    MSocketOptions mOptions;
    bool mFirstUpdatePending = true;
    uint32_t mChangeCounter = 0;
    uint32_t mPublishedCounter = 0;
    Stat mStat;
    MonitorTControl<MonitorMsgConnectionStat, ConnectionStat> mStatMonitor;
    bool mBound = false;
    int mConnectWaitMs = 500;
    bool mConnectPending = false;
};

/*
 * Wraps one TCP or UDP socket: it opens, binds, listens, connects, accepts and moves bytes, and
 * publishes the socket's state to the monitor. CreateActive and CreatePassive choose the order of
 * the steps from the addresses given; a connect is started non-blocking and, if not done at once,
 * completed by FinishConnect either within the call or on later passes of the owner. Most failing
 * steps report and then close the socket, so a caller sees a false or -1 result together with a
 * closed socket. State changes bump mChangeCounter, which SendUpdate compares with
 * mPublishedCounter to decide whether the monitor needs a new message. Error codes are read
 * straight after the failing system call, because later calls may overwrite them.
 */
#include "MSocket.h"

#include "MComReport.h"
#include "MEGetStrError.h"
#include "MError.h"
#include "MMsgFormat.h"
#include "MonitorFunnel.h"
#include "MonitorSend.h"

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace
{
// The address family of an open socket, or AF_UNSPEC.
int GetSocketFamily(SOCKET handle)
{
    // sockaddr_storage is large enough for IPv4 and IPv6 alike, so the family can be read before
    // it is known which one the socket has.
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return AF_UNSPEC;
    return address.ss_family;
}

// Arguments in order: option name, socket description, error number, error text, raw handle.
const char* const sSetOptionFailed = "Cannot set option %s to socket %s : %d - %s [%d]";

// Zero and negative times return at once instead of sleeping.
void SleepMicroseconds(long long us)
{
    if (us > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(us));
}

// Bytes as text: a printable byte as itself, any other as [hex].
void AppendBytes(std::string& out, const void* buffer, size_t length)
{
    const unsigned char* p = static_cast<const unsigned char*>(buffer);
    // The longest form is "[ff]", four characters and the terminator. The hex is not zero-padded:
    // the bytes 0x41 0x0A come out as "A[a]".
    char hex[8];
    for (size_t i = 0; i < length; ++i)
    {
        if (p[i] >= 0x20 && p[i] < 0x7F)
            out += char(p[i]);
        else
        {
            std::snprintf(hex, sizeof(hex), "[%x]", p[i]);
            out += hex;
        }
    }
}
} // namespace

// A marker distinct from nullptr: Accept returns it when no connection is waiting, and nullptr on
// a real error. It points to no object, so callers must compare against it before using the
// result.
MSocket* const MSocket::msNothingToAccept = reinterpret_cast<MSocket*>(intptr_t(-1));
// Hosts whose accepted connections are not reported, in one string split at spaces, commas,
// semicolons and tabs; see IsNoMessageHost.
std::string MSocket::mNoMessageAddress;
// Shared by all sockets and read when SetMulticastOption runs, so a later change does not reach
// sockets already set up.
int32_t MSocket::mTimeToLiveMulticast = 5;
// False keeps multicast datagrams sent here from being looped back to members of the group on this
// host.
bool MSocket::mLoopBackMulticast = false;

// Starts the statistics with the current time, whereas ResetStat puts a zero time stamp in its
// place before a connect.
MSocket::Stat MSocket::NewStat()
{
    Stat stat;
    stat.TimeStamp.SetNow();
    stat.LastReceivedMessageId = "";
    return stat;
}

namespace
{
MTime TimeOfDayNow()
{
    MTime now;
    now.SetNow();
    return now;
}
} // namespace

// One address for the whole process, built on first use and returned by reference, so a change
// made through it applies to the later outgoing sockets that BindToVirtualAddress handles.
MSocketAddress& MSocket::GetClientBindAddress()
{
    static MSocketAddress sAddress(MIpService("0"), EnumTransport::tcp, nullptr);
    return sAddress;
}

MSocket::MSocket() : mMulticastInterface(std::string()), mStat(NewStat()), mStatMonitor(mStat, mStat)
{
    WSAStartupOnce();
    mStatMonitor.Bind(mId);
}

// Takes over a handle that is already open, as Accept gets it, and treats it as a stream. The peer
// is not owned until mOwnsPeer is set, which Accept does afterwards.
MSocket::MSocket(SOCKET handle, MSocketAddress* peer, size_t receiveBuffer, size_t sendBuffer)
    : mHandle(handle), mOpen(true), mPeer(peer), mMulticastInterface(std::string()),
      mReceiveBufferSize(receiveBuffer), mSendBufferSize(sendBuffer), mStat(NewStat()),
      mStatMonitor(mStat, mStat)
{
    WSAStartupOnce();
    mStatMonitor.Bind(mId);
    mType = TypeStream;
}

MSocket::~MSocket()
{
    // Close comes before the peer is deleted because its report reads the peer's settings and
    // description. The close message after that needs just mId.
    Close();
    if (mOwnsPeer)
        delete mPeer;
    SendConnectionClose();
}

// Gate for messages a retrying owner would repeat on each attempt: they pass if the socket reports
// errors or the full trace is on.
bool MSocket::ReportGate() const
{
    return mReportErrors || MComTraceFull();
}

// Looser than ReportGate: a trace level above 0 is enough to let the message through.
bool MSocket::LightGate() const
{
    return mReportErrors || MComTraceLevel() > 0;
}

void MSocket::ReportOptionFailure(const char* option)
{
    // Read before GetDescription and the other calls can change it; for the same reason callers
    // must come here directly after the failed setsockopt.
    const int error = WSAGetLastError();
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, sSetOptionFailed, option, GetDescription().c_str(),
           error, MEGetStrError(error), mHandle);
}

// Failure is final for the socket: it is reported and closed, so callers just pass the false on.
bool MSocket::SetIntOption(int level, int option, int value, const char* name)
{
    if (::setsockopt(mHandle, level, option, &value, sizeof(value)) == 0)
        return true;
    ReportOptionFailure(name);
    Close();
    return false;
}

bool MSocket::Create(int family, int type)
{
    // Set before the socket exists, since the later steps choose datagram or stream handling by
    // mType. Any type but SOCK_DGRAM counts as a stream.
    mType = type == SOCK_DGRAM ? TypeDatagram : TypeStream;
    const SOCKET handle = ::socket(family, type, 0);
    if (handle == INVALID_SOCKET)
    {
        const int error = WSAGetLastError();
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Cannot create socket: %d - %s", error,
               MEGetStrError(error));
        return false;
    }
    // Reached only with a valid handle; after a failure mHandle and mOpen keep their former
    // values.
    mHandle = handle;
    mOpen = true;
    ++mChangeCounter;
    return true;
}

bool MSocket::CreateFor(const MSocketAddress& address)
{
    return Create(address.GetFamily(),
                  address.GetTransport() == EnumTransport::udp ? SOCK_DGRAM : SOCK_STREAM);
}

// The line is passed in by the caller because __LINE__ in here would name this method instead of
// the place of the event. Without a record sink the text goes to MError; with one it is recorded
// under its kind and peer.
void MSocket::Say(uint32_t line, const char* kind, ERROR_LEVEL level, const char* format, ...)
{
    // Longer texts are cut to 1023 characters and still terminated.
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    if (mRecordSink == nullptr)
    {
        // Passed through "%s" so that a percent sign inside the finished text is not taken as a
        // format again.
        MError(M_SOURCE, line, level, "%s", text);
        return;
    }
    // One kind per record and peer: the peers of a socket are the few of its owner's list.
    std::string named = kind;
    if (mPeer)
        named += " " + mPeer->GetDescription();
    mRecordSink->Record(named, level, text);
}

void MSocket::Close()
{
    // Cleared even when the socket is already closed, so no owner goes on waiting for a connect
    // that was given up.
    mConnectPending = false;
    // Makes a second Close harmless: mHandle keeps its old number, which the system may have given
    // to another descriptor by then.
    if (!mOpen)
        return;
    // A peer with reporting switched off silences the message, as does mReportErrors being false;
    // the full trace overrides both.
    if (((!mPeer || mPeer->GetReport()) && mReportErrors) || MComTraceFull())
        Say(__LINE__, "closed", ERROR_LEVEL_INFO, "Close connection from %s", GetDescription().c_str());
    ++mChangeCounter;
    ::shutdown(mHandle, SD_BOTH);
    closesocket(mHandle);
    mOpen = false;
    mBound = false;
    ++mChangeCounter;
}

void MSocket::Shutdown(int how)
{
    ++mChangeCounter;
    ::shutdown(mHandle, how);
}

// Null means bind again to the address of an earlier call, which is how ReconnectActive uses it.
// Only the pointer is kept and the destructor does not delete it, so the address must outlive its
// use here.
bool MSocket::Bind(MSocketAddress* local)
{
    if (local)
        mLocal = local;
    int on = 1;
    // Has to be set before bind to have an effect; it lets a restarted program take a port whose
    // old connections are still in TIME_WAIT.
    if (::setsockopt(mHandle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0)
    {
        ReportOptionFailure("SO_REUSEADDR");
        Close();
        return false;
    }
    if (!mLocal || ::bind(mHandle, mLocal->GetSystemAddress(), mLocal->GetSystemAddressLength()) != 0)
    {
        // With no local address bind was not called and left no error code, so WSAEINVAL stands
        // in.
        const int error = mLocal ? WSAGetLastError() : WSAEINVAL;
        // A socket whose owner retries and has said why once reports only under the full trace.
        if (ReportGate())
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Cannot bind socket to %s : %d - %s",
                   mLocal ? mLocal->GetDescription().c_str() : "", error, MEGetStrError(error));
        Close();
        mBound = false;
        return false;
    }
    mBound = true;
    if (LightGate())
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Bind to %s", GetDescription().c_str());
    ++mChangeCounter;
    return true;
}

// Gives outgoing sockets the process-wide source address. Returning true without binding is
// normal: it leaves the choice of address and port to the system.
bool MSocket::BindToVirtualAddress()
{
    MSocketAddress& bindAddress = GetClientBindAddress();
    const uint32_t address = bindAddress.GetHostOrderAddress();
    // Port 0 together with no usable host address means nothing was configured. A port alone, or
    // an address alone, is enough to bind.
    if (bindAddress.GetPort() == 0 && (address == INADDR_ANY || address == INADDR_NONE))
        return true;
    // An address of the other family than the peer's cannot be bound to; the system chooses.
    if (bindAddress.GetFamily() != GetSocketFamily(mHandle))
        return true;
    if (::bind(mHandle, bindAddress.GetSystemAddress(), bindAddress.GetSystemAddressLength()) != 0)
    {
        const int error = WSAGetLastError();
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Cannot bind socket to %s : %d - %s",
               bindAddress.GetDescription().c_str(), error, MEGetStrError(error));
        Close();
        return false;
    }
    if (LightGate())
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Local Bind to %s",
               bindAddress.GetDescription().c_str());
    ++mChangeCounter;
    return true;
}

bool MSocket::Listen(int backlog)
{
    mBacklog = backlog;
    if (::listen(mHandle, backlog) != 0)
    {
        const int error = WSAGetLastError();
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Cannot listen on %s : %d - %s",
               GetDescription().c_str(), error, MEGetStrError(error));
        Close();
        return false;
    }
    ++mChangeCounter;
    return true;
}

void MSocket::ResetStat()
{
    mStat.TimeStamp = MDateTime(0, true);
    mStat.LastReceivedMessageId = "";
    mStat.MinRespTime = mStat.MaxRespTime = mStat.AvgRespTime = 0;
    mStat.NbSentMsg = mStat.NbSentMegaByte = mStat.NbReceivedMsg = mStat.NbReceivedMegaByte = 0;
    mStat.SentBytesRemainder = mStat.ReceivedBytesRemainder = 0;
}

// Null reconnects to the peer of the last call. False has two meanings: the attempt failed, or it
// is still under way, in which case mConnectPending is true and the owner must go on with
// FinishConnect.
bool MSocket::Connect(MSocketAddress* peer)
{
    if (peer)
        mPeer = peer;
    if (!mPeer)
        return false;
    if (!mOpen)
        CreateFor(*mPeer);
    // The counters describe one connection, so they are cleared before each attempt, including one
    // that then fails.
    ResetStat();
    return ConnectTheSocket(*mPeer);
}

// Also used by CreatePassive on a bound socket, where the non-blocking mode is what lets Accept
// return when nobody is waiting.
bool MSocket::SetConnectTheSocket()
{
    if (ioctlsocket_nonblocking(mHandle, 1) != 0)
    {
        const int error = WSAGetLastError();
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Cannot get option %s to socket %s : %d - %s",
               "O_NONBLOCK", GetDescription().c_str(), error, MEGetStrError(error));
        return false;
    }
    if (!SetIntOption(SOL_SOCKET, SO_REUSEADDR, 1, "SO_REUSEADDR"))
        return false;
    // Linger, keep-alive and TCP_NODELAY concern connections, so a datagram socket is done here.
    if (mType == TypeDatagram)
        return true;
    linger lingerValue{};
    // Linger on with a time of 0 makes closing abortive: unsent data is dropped and the connection
    // is reset instead of passing through TIME_WAIT.
    lingerValue.l_onoff = 1;
    lingerValue.l_linger = 0;
    if (::setsockopt(mHandle, SOL_SOCKET, SO_LINGER, &lingerValue, sizeof(lingerValue)) != 0)
    {
        ReportOptionFailure("SO_LINGER");
        Close();
        return false;
    }
    return SetIntOption(SOL_SOCKET, SO_KEEPALIVE, 1, "SO_KEEPALIVE") &&
           SetIntOption(IPPROTO_TCP, TCP_NODELAY, 1, "TCP_NODELAY");
}

bool MSocket::ConnectTheSocket(MSocketAddress& peer)
{
    // Taken once so that the failure messages of this attempt follow the same decision.
    const bool report = ReportGate();
    // An address without a host address or a port is never connected to a stand-in one: why is said.
    if (!peer.IsResolved())
    {
        if (report)
            Say(__LINE__, "connect failed", ERROR_LEVEL_ERROR, "Cannot connect to %s: %s",
                GetDescription().c_str(), peer.GetResolveProblem().c_str());
        Close();
        return false;
    }
    if (!SetConnectTheSocket())
        return false;
    // The socket is non-blocking by now, so success at this point is the exception, seen mostly
    // with local peers and datagram sockets.
    if (::connect(mHandle, peer.GetSystemAddress(), peer.GetSystemAddressLength()) == 0)
    {
        Say(__LINE__, "connected", ERROR_LEVEL_INFO, "Connected to %s", GetDescription().c_str());
        ++mChangeCounter;
        return true;
    }
    // Saved at once, since the message needs the system's own error text after other calls have
    // run.
    const int connectErrno = errno;
    const int error = WSAGetLastConnectError();
    // WSAEWOULDBLOCK stands for a connect that has started and is not finished; any other error
    // ends the attempt.
    if (error != WSAEWOULDBLOCK)
    {
        if (report)
            Say(__LINE__, "connect failed", ERROR_LEVEL_ERROR, "Cannot connect to %s: %d - %s",
                GetDescription().c_str(), error, std::strerror(connectErrno));
        Close();
        return false;
    }
    if (MComTraceFull())
        MComTrace("ConnectionWait " + MComEventTimeText());
    if (mConnectWaitMs == 0)
    {
        // The owner finishes the connect on its later passes.
        mConnectPending = true;
        return false;
    }
    // With lastWait true the result is 1 or -1, never 0, because a timeout then counts as a
    // failure.
    return FinishConnect(mConnectWaitMs, true) > 0;
}

// Returns 1 when connected, 0 when still waiting and -1 when failed and closed. 0 comes only from
// a timeout with lastWait false, so an owner can poll with a short wait on each pass and set
// lastWait when its patience ends.
int MSocket::FinishConnect(int waitMs, bool lastWait)
{
    // Cleared first and set again only if the wait goes on, so every final outcome leaves it
    // false.
    mConnectPending = false;
    const bool report = ReportGate();
    const bool trace = MComTraceFull();
    pollfd wait{mHandle, POLLIN | POLLOUT, 0};
    int ready;
    // A signal is not an outcome of the connect, so the poll is repeated; each repeat waits up to
    // waitMs anew.
    do
        ready = ::poll(&wait, 1, waitMs);
    while (ready < 0 && errno == EINTR);
    if (ready == 0 && !lastWait)
    {
        mConnectPending = true;
        return 0;
    }
    if (ready <= 0)
    {
        // Read before the trace and Close, which may change it. It is used only when poll itself
        // failed; a timeout is reported with error 0.
        const int selectError = WSAGetLastError();
        if (trace)
            MComTrace("ConnectionStop " + MComEventTimeText());
        Close();
        if (ready < 0)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Cannot select with sockets %d - %s",
                   selectError, MEGetStrError(selectError));
        else if (report)
            Say(__LINE__, "connect failed", ERROR_LEVEL_ERROR, "Cannot connect to %s: %d - %s",
                GetDescription().c_str(), 0, "Connection Timeout");
        return -1;
    }
    // A ready socket tells only that the connect has ended, and a refused one is ready too.
    // SO_ERROR holds the result: 0 for connected, otherwise the errno of the failure.
    int pending = 0;
    socklen_t length = sizeof(pending);
    if (::getsockopt(mHandle, SOL_SOCKET, SO_ERROR, &pending, &length) != 0)
    {
        const int readErrno = errno;
        Say(__LINE__, "connect failed", ERROR_LEVEL_ERROR, "Cannot connect to %s: %d - %s",
            GetDescription().c_str(), WSAErrorFromErrno(readErrno), std::strerror(readErrno));
        Close();
        return -1;
    }
    if (pending == 0)
    {
        if (trace)
            MComTrace("ConnectionOK " + MComEventTimeText());
        Say(__LINE__, "connected", ERROR_LEVEL_INFO, "Connected with delay to %s", GetDescription().c_str());
        ++mChangeCounter;
        return 1;
    }
    if (trace)
        MComTrace("ConnectionAbort " + MComEventTimeText());
    // The message gives the converted number but the text of the original errno, since strerror
    // knows only the latter.
    const int pendingError = WSAErrorFromErrno(pending);
    if (report)
        Say(__LINE__, "connect failed", ERROR_LEVEL_ERROR, "Cannot connect to %s: %d - %s",
            GetDescription().c_str(), pendingError, std::strerror(pending));
    Close();
    return -1;
}

// A nonBlocking of 1 switches the socket to non-blocking; any other value leaves the mode as it is
// and does not make it blocking.
bool MSocket::SetStdOption(int nonBlocking)
{
    // 0 leaves the system's default size. A refused size is reported but not fatal, unlike the
    // options further down, which close the socket.
    if (mReceiveBufferSize != 0)
    {
        const int size = int(mReceiveBufferSize);
        if (::setsockopt(mHandle, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size)) != 0)
            ReportOptionFailure("SO_RCVBUF");
    }
    if (mSendBufferSize != 0)
    {
        const int size = int(mSendBufferSize);
        if (::setsockopt(mHandle, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size)) != 0)
            ReportOptionFailure("SO_SNDBUF");
    }
    if (nonBlocking == 1 && ioctlsocket_nonblocking(mHandle, 1) != 0)
    {
        ReportOptionFailure("O_NONBLOCK");
        Close();
        return false;
    }
    // An unset option leaves keep-alive alone. CreateActive comes here after connecting a stream,
    // so a KeepAlive of false there undoes the SO_KEEPALIVE that SetConnectTheSocket turned on.
    if (!mOptions.KeepAlive.IsEmpty() &&
        !SetIntOption(SOL_SOCKET, SO_KEEPALIVE, mOptions.KeepAlive.Get() ? 1 : 0, "SO_KEEPALIVE"))
        return false;
    ++mChangeCounter;
    return true;
}

// On a stream socket this amounts to SO_REUSEADDR alone, because SO_BROADCAST concerns datagrams.
bool MSocket::SetBroadcastOption()
{
    if (mType == TypeDatagram)
    {
        if (!SetIntOption(SOL_SOCKET, SO_BROADCAST, 1, "SO_BROADCAST"))
            return false;
        ++mChangeCounter;
    }
    return SetIntOption(SOL_SOCKET, SO_REUSEADDR, 1, "SO_REUSEADDR");
}

// Joins an IPv4 group, then sets the sending side through SetMulticastOption. The interface is
// stored in mMulticastInterface first, because that method reads it to choose where datagrams
// leave.
bool MSocket::SetJoinMulticastOption(MSocketAddress* group)
{
    ip_mreq request{};
    request.imr_multiaddr = group->GetSockAddr().sin_addr;
    if (MComTraceLevel() >= 6)
        std::printf("Join Multicast [%s]\n", group->GetDescription().c_str());
    // Read on each join, so a changed environment takes effect for the next socket. With no usable
    // address or port in it, INADDR_ANY lets the system choose the interface.
    const char* setting = std::getenv("MULTICAST_BIND_ADDRESS");
    mMulticastInterface = MSocketAddress(std::string(setting ? setting : ""));
    const uint32_t address = mMulticastInterface.GetHostOrderAddress();
    if (mMulticastInterface.GetPort() != 0 || (address != INADDR_ANY && address != INADDR_NONE))
    {
        request.imr_interface = mMulticastInterface.GetSockAddr().sin_addr;
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Multicast address ");
    }
    else
        request.imr_interface.s_addr = htonl(INADDR_ANY);
    if (::setsockopt(mHandle, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof(request)) != 0)
    {
        ReportOptionFailure("IP_ADD_MEMBERSHIP");
        Close();
        return false;
    }
    return SetMulticastOption(group);
}

// Sets how datagrams leave: time to live, loopback and interface. CreatePassive calls it without a
// join, so mMulticastInterface then has the value it had before; group serves only the message.
bool MSocket::SetMulticastOption(MSocketAddress* group)
{
    // The option is passed as one byte, so only the low 8 bits count: 5 stays 5, and 261 would
    // also become 5.
    const unsigned char ttl = static_cast<unsigned char>(mTimeToLiveMulticast & 0xFF);
    if (::setsockopt(mHandle, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, 1) != 0)
    {
        ReportOptionFailure("IP_MULTICAST_TTL");
        Close();
        return false;
    }
    const unsigned char loop = mLoopBackMulticast ? 1 : 0;
    if (::setsockopt(mHandle, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, 1) != 0)
    {
        ReportOptionFailure("IP_MULTICAST_LOOP");
        Close();
        return false;
    }
    const uint32_t address = mMulticastInterface.GetHostOrderAddress();
    if (mMulticastInterface.GetPort() != 0 || (address != INADDR_ANY && address != INADDR_NONE))
    {
        const in_addr interface = mMulticastInterface.GetSockAddr().sin_addr;
        if (::setsockopt(mHandle, IPPROTO_IP, IP_MULTICAST_IF, &interface, sizeof(interface)) != 0)
        {
            ReportOptionFailure("IP_MULTICAST_IF");
            Close();
            return false;
        }
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Multicast Bind to %s for %s",
               mMulticastInterface.GetHost().c_str(), group ? group->GetDescription().c_str() : "");
    }
    ++mChangeCounter;
    return true;
}

// Opens the sending side. A local address, if given, decides family and transport; otherwise the
// remote one does. A UDP broadcast peer is not connected and a multicast one is joined instead, so
// those datagrams need their target passed to Send.
bool MSocket::CreateActive(MSocketAddress* remote, MSocketAddress* local)
{
    // With no address at all the result is an unbound, non-blocking IPv4 datagram socket.
    if (!remote && !local)
    {
        Create(AF_INET, SOCK_DGRAM);
        SetStdOption(1);
        ++mChangeCounter;
        return true;
    }
    CreateFor(local ? *local : *remote);
    // Broadcast and multicast concern datagrams only: a TCP peer whose address merely looks
    // like one is connected as any other.
    const bool udpRemote = remote && remote->GetTransport() == EnumTransport::udp;
    const bool broadcast = udpRemote && remote->IsBroadcast();
    const bool multicast = udpRemote && remote->IsMulticast();
    if (!local && broadcast)
        SetBroadcastOption();
    // Done before Bind so that SO_REUSEADDR is in place when the port is claimed.
    if (mType == TypeDatagram)
    {
        SetBroadcastOption();
        SetStdOption(1);
    }
    if (local)
    {
        if (!Bind(local))
            return false;
    }
    else if (!broadcast && !multicast && !BindToVirtualAddress())
        return false;
    if (remote)
    {
        // A connect that is still pending also returns false here, before the stream options below
        // are set; mConnectPending tells it from a failure.
        if (multicast)
            SetJoinMulticastOption(remote);
        else if (!broadcast && !Connect(remote))
            return false;
    }
    if (mType == TypeStream)
        SetStdOption(1);
    ++mChangeCounter;
    return true;
}

// Opens the receiving side. A stream with a local address ends up listening, a datagram socket is
// ready once bound, and a remote address alone is connected to.
bool MSocket::CreatePassive(MSocketAddress* local, int backlog, MSocketAddress* remote)
{
    if (!local && !remote)
        return false;
    // An open socket is reused as it is, so its type has to match the address already.
    if (!mOpen && !CreateFor(local ? *local : *remote))
        return false;
    // 0 leaves the mode untouched at this point; SetConnectTheSocket makes the socket non-blocking
    // later.
    if (!SetStdOption(0))
        return false;
    if (remote && remote->IsMulticast() && remote->GetTransport() == EnumTransport::udp)
        SetMulticastOption(remote);
    if (local)
    {
        // A socket that cannot bind or listen is a failure for the caller to retry, not a
        // success with a closed socket.
        if (!Bind(local))
            return false;
        if (!SetConnectTheSocket())
            return false;
        if (mType == TypeDatagram)
            return true;
        return Listen(backlog);
    }
    Connect(remote);
    ++mChangeCounter;
    return true;
}

// Repeats Bind and Connect with the remembered addresses. With no local address Bind closes the
// socket, and Connect then opens a fresh one for the peer, so Bind's false result is no reason to
// stop.
bool MSocket::ReconnectActive()
{
    Bind(nullptr);
    if (!Connect(nullptr))
        return false;
    SetStdOption(1);
    return true;
}

// Compares whole entries, so "host" does not match "hostA". In "hostA, hostB" the first entry
// spans 0 to 5, the next start 6 is the blank and gives an empty entry that is skipped, and 7
// begins "hostB".
bool MSocket::IsNoMessageHost(const std::string& host)
{
    const std::string& list = mNoMessageAddress;
    size_t start = 0;
    while (start < list.size())
    {
        size_t end = list.find_first_of(" ,;\t", start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start && list.compare(start, end - start, host) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Returns a new socket that the caller must delete, msNothingToAccept if nobody is waiting, or
// nullptr on an error.
MSocket* MSocket::Accept()
{
    sockaddr_in from{};
    socklen_t length = sizeof(from);
    SOCKET handle = ::accept(mHandle, reinterpret_cast<sockaddr*>(&from), &length);
    int error = handle == INVALID_SOCKET ? WSAGetLastError() : 0;
    if (handle == INVALID_SOCKET && error == WSAEWOULDBLOCK)
    {
        // One short pause of 10 ms and a second try: a connection arriving just now is still
        // taken, and a caller that loops does not spin.
        SleepMicroseconds(10000);
        // The system overwrites the length, so it is set again before the second call.
        length = sizeof(from);
        handle = ::accept(mHandle, reinterpret_cast<sockaddr*>(&from), &length);
        error = handle == INVALID_SOCKET ? WSAGetLastError() : 0;
    }
    if (handle == INVALID_SOCKET)
    {
        if (error == WSAEWOULDBLOCK)
            return msNothingToAccept;
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot accept with socket %s : %d - %s",
               GetDescription().c_str(), error, MEGetStrError(error));
        // The client gave up between arriving and being accepted. The listener itself still works,
        // so this counts as nothing to accept, though it is reported.
        return error == WSAECONNABORTED ? msNothingToAccept : nullptr;
    }
    MSocketAddress* peer = new MSocketAddress(from, EnumTransport::tcp);
    MSocket* socket = new MSocket(handle, peer, mReceiveBufferSize, mSendBufferSize);
    // Copied before SetStdOption, which reads KeepAlive from it.
    socket->mOptions = mOptions;
    socket->SetStdOption(1);
    socket->mOwnsPeer = true;
    // Decided before the message below, so a silenced host is not announced unless the trace level
    // is 2 or more. The flag stays with the peer and also quiets its close, receive and monitor
    // messages.
    if (IsNoMessageHost(peer->GetHost()))
        peer->SetReport(false);
    if (peer->GetReport() || MComTraceLevel() >= 2)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Accept from %s connected to %s",
               GetDescription().c_str(), socket->GetDescription().c_str());
    return socket;
}

void MSocket::TraceBytes(const char* what, const void* buffer, size_t length) const
{
    std::string line =
        "Socket[" + GetServiceDescription() + "] " + what + " Len[" + std::to_string(length) + "]: ";
    AppendBytes(line, buffer, length);
    MComTrace(line);
}

// Returns the number of bytes, 0 when nothing is there yet, or -1 once the socket is closed. With
// from given, the sender's address is stored there.
int MSocket::Recv(void* buffer, size_t length, MSocketAddress* from)
{
    ssize_t count;
    if (from)
    {
        sockaddr_storage sender{};
        socklen_t size = sizeof(sender);
        count = ::recvfrom(mHandle, buffer, uint32_t(length), 0, reinterpret_cast<sockaddr*>(&sender), &size);
        if (count >= 0)
            from->SetSystemAddress(sender);
    }
    else
        count = ::recv(mHandle, buffer, uint32_t(length), 0);
    if (count > 0)
    {
        if (MComTraceLevel() >= 6)
            TraceBytes("RECV", buffer, size_t(count));
        mStat.ReceivedBytesRemainder += uint32_t(count);
        // Carries at most one megabyte per call into the counter and keeps the rest, so small
        // reads add up without loss. A remainder of exactly msMegaByte waits for the next byte.
        if (mStat.ReceivedBytesRemainder > msMegaByte)
        {
            ++mStat.NbReceivedMegaByte;
            mStat.ReceivedBytesRemainder -= msMegaByte;
        }
        return int(count);
    }
    // The system's 0 means the other side has ended the stream. It becomes -1 because 0 from this
    // method means "try again later".
    if (count == 0)
    {
        Close();
        return -1;
    }
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK)
        return 0;
    if (mPeer && mPeer->GetReport())
        Say(__LINE__, "receive failed", ERROR_LEVEL_ERROR, "Cannot receive with socket %s : %d - %s",
            GetDescription().c_str(), error, MEGetStrError(error));
    Close();
    return -1;
}

// Returns the bytes taken, 0 if the send buffer is full, or -1 once closed. A stream may take
// fewer than length, and the caller must send the rest.
int MSocket::Send(const void* buffer, size_t length, MSocketAddress* to)
{
    // Traced before sending, so the trace shows the bytes offered, not how many were taken.
    if (MComTraceLevel() >= 6)
        TraceBytes("SEND", buffer, length);
    ssize_t count;
    // MSG_NOSIGNAL turns a write to a broken connection into an error code; otherwise SIGPIPE
    // would end the process by default.
    if (to)
        count = ::sendto(mHandle, buffer, uint32_t(length), MSG_NOSIGNAL, to->GetSystemAddress(),
                         to->GetSystemAddressLength());
    else
        count = ::send(mHandle, buffer, uint32_t(length), MSG_NOSIGNAL);
    if (count < 0)
    {
        const int error = WSAGetLastError();
        if (error == WSAEWOULDBLOCK)
            return 0;
        Say(__LINE__, "send failed", ERROR_LEVEL_ERROR, "Cannot send with socket %s : %d - %s",
            GetDescription().c_str(), error, MEGetStrError(error));
        Close();
        return -1;
    }
    mStat.SentBytesRemainder += uint32_t(count);
    if (mStat.SentBytesRemainder > msMegaByte)
    {
        ++mStat.NbSentMegaByte;
        mStat.SentBytesRemainder -= msMegaByte;
    }
    return int(count);
}

// Stands in for select on top of poll and watches for reading only. The set is changed in place,
// so it must be filled again before the next wait.
int MSocket::Select(MSocketSet* read, MSocketSet*, timeval* timeout)
{
    if (read && read->GetCount() > 0)
    {
        MFdSet* active = read->Get();
        read->AddWait();
        pollfd fds[MFdSet::msCapacity];
        const uint32_t count = active->fd_count;
        for (uint32_t i = 0; i < count; ++i)
            fds[i] = pollfd{active->fd_array[i], POLLIN, 0};
        // Microseconds are rounded up: 1500 gives (1500 + 999) / 1000 = 2 ms, and 1 gives 1 ms
        // instead of a poll that returns at once. A null timeout becomes -1, which waits without
        // limit.
        const int ms = timeout ? int(timeout->tv_sec * 1000 + (timeout->tv_usec + 999) / 1000) : -1;
        const int result = ::poll(fds, count, ms);
        // A signal that ends the wait early (a gateway's console signals) is an empty wait.
        if (result < 0 && errno == EINTR)
        {
            // The set is emptied on a signal or an error so that a caller does not take all its
            // sockets for ready.
            active->fd_count = 0;
            return 0;
        }
        if (result < 0)
        {
            const int error = WSAGetLastError();
            active->fd_count = 0;
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Cannot select with sockets %d - %s", error,
                   MEGetStrError(error));
            return -1;
        }
        // Like select: the active set keeps only the ready sockets.
        uint32_t kept = 0;
        // Any event counts, including error and hang-up, so the owner's next receive discovers the
        // broken connection.
        for (uint32_t i = 0; i < count; ++i)
            if (fds[i].revents != 0)
                active->fd_array[kept++] = fds[i].fd;
        active->fd_count = kept;
        return result;
    }
    // With no sockets to watch the call still lasts the given time, so an owner's loop keeps its
    // pace. A null timeout returns at once here.
    if (timeout)
        SleepMicroseconds(static_cast<long long>(timeout->tv_sec) * 1000000 + timeout->tv_usec);
    return 0;
}

int MSocket::Recvmmsg(void*, unsigned)
{
    Close();
    return -1;
}

// Gives "address: local - peer", or just the one that is set; with neither the text is empty.
std::string MSocket::GetDescription() const
{
    std::string text;
    if (mLocal)
    {
        text = "address: " + mLocal->GetDescription();
        if (mPeer)
            text += " - " + mPeer->GetDescription();
    }
    else if (mPeer)
        text = "address: " + mPeer->GetDescription();
    return text;
}

// Joins the services with a colon, such as "5000:6000" for local 5000 and peer 6000, as the short
// tag of the byte trace.
std::string MSocket::GetServiceDescription() const
{
    if (mLocal)
        return mPeer ? mLocal->GetService().str() + ":" + mPeer->GetService().str()
                     : mLocal->GetService().str();
    return mPeer ? mPeer->GetService().str() : std::string();
}

// Fills fixed-width fields without terminators: 5 characters of port, 3 of transport and 32 of
// host. The buffers must have at least that room, and they stay untouched when there is no current
// address.
void MSocket::PopulateConnectionInfo(char* port, char* transport, char* host) const
{
    const MSocketAddress* address = GetCurrentAddress();
    if (!address)
        return;
    const std::string& hostText = address->GetHost();
    // A longer host is cut at 32 characters, a shorter one is padded with blanks.
    const size_t hostLength = hostText.size() < 32 ? hostText.size() : 32;
    std::memcpy(host, hostText.data(), hostLength);
    std::memset(host + hostLength, ' ', 32 - hostLength);

    const char* name = EnumTransport::GetName(address->GetTransport());
    if (*name)
        std::memcpy(transport, name, 3);
    else
        std::memset(transport, ' ', 3);

    // Leading blanks and zeros go first, then the text counts up to a dot. "0080" leaves "80" and
    // is written as "00080"; nothing left gives "00000", and more than five characters are cut to
    // the first five.
    const char* service = address->GetService().c_str();
    while (*service == ' ' || *service == '0')
        ++service;
    size_t digits = 0;
    while (service[digits] && service[digits] != '.')
        ++digits;
    if (digits == 0)
        std::memcpy(port, "00000", 5);
    else if (digits >= 5)
        std::memcpy(port, service, 5);
    else
    {
        std::memset(port, '0', 5 - digits);
        std::memcpy(port + 5 - digits, service, digits);
    }
}

// Asks the system, because an outgoing socket usually has a port it did not choose. The result is
// empty if the socket has no readable address.
std::string MSocket::LocalPort() const
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (::getsockname(mHandle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return std::string();
    // The port sits at the same place in both families.
    return std::to_string(ntohs(address.ss_family == AF_INET6
                                    ? reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port
                                    : reinterpret_cast<const sockaddr_in*>(&address)->sin_port));
}

// Publishes the state if it changed since the last message, or in any case with force. The
// connection is first announced once under mId; the updates carry mReferenceId.
void MSocket::SendUpdate(bool force)
{
    // A silenced peer or a missing reference id holds back even a forced update. mPublishedCounter
    // is left alone, so the change goes out later once the condition is gone. A socket without a
    // peer is not held back.
    if (mPeer && (!mPeer->GetReport() || mReferenceId <= 0))
        return;
    if (mFirstUpdatePending)
    {
        MonitorMsgConnectionNew message;
        SetMonitorIdentity(message, 'E');
        message.ConnectionId = mId;
        message.Status.Set('N');
        message.StatusTimeChange = TimeOfDayNow();
        MonitorWriteAndSend(message);
        mFirstUpdatePending = false;
    }
    if (mChangeCounter == mPublishedCounter && !force)
        return;
    MonitorMsgConnectionStateUpdate message;
    message.Type.Set('F');
    message.ApplicationId = 0;
    message.ConnectionId = mReferenceId;
    message.EnteringService = "";
    // The letter for TCP depends on the role, so it is passed in: 'S' for the serving side, 'C'
    // for the connecting one. UDP is 'U' in either role and other transports are '?'.
    auto connectionType = [](const MSocketAddress& address, char tcp)
    {
        const unsigned char transport = address.GetTransport();
        return transport == EnumTransport::tcp ? tcp : transport == EnumTransport::udp ? 'U' : '?';
    };
    if (mLocal)
    {
        message.Status.Set(mOpen ? 'L' : 'C');
        message.ConnectionType.Set(connectionType(*mLocal, 'S'));
        message.ServerHost = mLocal->GetHost().c_str();
        message.ServerService = mLocal->GetService().c_str();
        message.ClientHost = mPeer ? mPeer->GetHost().c_str() : "";
        message.ClientService = mPeer ? mPeer->GetService().c_str() : "";
    }
    else if (mPeer)
    {
        message.Status.Set(mOpen ? 'O' : 'C');
        const std::string hostName = MSocketAddress::GetHostName(false);
        const std::string port = LocalPort();
        // An owned peer came from Accept, so this host is the server and the peer the client;
        // otherwise this side connected and the roles are swapped.
        if (mOwnsPeer)
        {
            message.ConnectionType.Set(connectionType(*mPeer, 'S'));
            message.ServerHost = hostName.c_str();
            message.ServerService = port.c_str();
            message.ClientHost = mPeer->GetHost().c_str();
            message.ClientService = mPeer->GetService().c_str();
        }
        else
        {
            message.ConnectionType.Set(connectionType(*mPeer, 'C'));
            message.ServerHost = mPeer->GetHost().c_str();
            message.ServerService = mPeer->GetService().c_str();
            message.ClientHost = hostName.c_str();
            message.ClientService = port.c_str();
        }
    }
    else
    {
        message.Status.Set('?');
        message.ConnectionType.Set('?');
        message.ServerHost = "";
        message.ServerService = "";
        message.ClientHost = "";
        message.ClientService = "";
    }
    message.StatusTimeChange = TimeOfDayNow();
    MonitorWriteAndSend(message);
    // Noted after the message was handed over, so changes up to here count as published and the
    // next unforced call stays silent until the counter moves.
    mPublishedCounter = mChangeCounter;
}

// Sent from the destructor and not from Close, because one object may close and reconnect many
// times; a mere Close reaches the monitor as status 'C' through SendUpdate.
void MSocket::SendConnectionClose()
{
    MonitorMsgConnectionClose message;
    message.Type.Set('G');
    message.ApplicationId = 0;
    message.ConnectionId = mId;
    message.StatusTimeChange = TimeOfDayNow();
    MonitorWriteAndSend(message);
}

namespace
{
// How the raw bytes of an option are checked and printed by FormatOption.
enum class OptionFormat
{
    Flag,
    Int,
    Linger,
    UChar,
};
struct SocketOptionRow
{
    // Used directly as the message format, so it must hold exactly one %s, which takes the value
    // or the error text.
    const char* label;
    int level;
    int option;
    OptionFormat format;
};
// SO_USELOOPBACK has no Linux twin and is left out.
const SocketOptionRow sock_opts[] = {
    {"SO_BROADCAST     %s", SOL_SOCKET, SO_BROADCAST, OptionFormat::Flag},
    {"SO_DEBUG         %s", SOL_SOCKET, SO_DEBUG, OptionFormat::Flag},
    {"SO_DONTROUTE     %s", SOL_SOCKET, SO_DONTROUTE, OptionFormat::Flag},
    {"SO_ERROR         %s", SOL_SOCKET, SO_ERROR, OptionFormat::Int},
    {"SO_KEEPALIVE     %s", SOL_SOCKET, SO_KEEPALIVE, OptionFormat::Flag},
    {"SO_LINGER        %s", SOL_SOCKET, SO_LINGER, OptionFormat::Linger},
    {"SO_OOBINLINE     %s", SOL_SOCKET, SO_OOBINLINE, OptionFormat::Flag},
    {"SO_RCVBUF        %s", SOL_SOCKET, SO_RCVBUF, OptionFormat::Int},
    {"SO_SNDBUF        %s", SOL_SOCKET, SO_SNDBUF, OptionFormat::Int},
    {"SO_RCVLOWAT      %s", SOL_SOCKET, SO_RCVLOWAT, OptionFormat::Int},
    {"SO_SNDLOWAT      %s", SOL_SOCKET, SO_SNDLOWAT, OptionFormat::Int},
    {"SO_RCVTIMEO      %s", SOL_SOCKET, SO_RCVTIMEO, OptionFormat::Int},
    {"SO_SNDTIMEO      %s", SOL_SOCKET, SO_SNDTIMEO, OptionFormat::Int},
    {"SO_REUSEADDR     %s", SOL_SOCKET, SO_REUSEADDR, OptionFormat::Flag},
    {"SO_TYPE          %s", SOL_SOCKET, SO_TYPE, OptionFormat::Int},
    {"IP_TOS           %s", IPPROTO_IP, IP_TOS, OptionFormat::Int},
    {"IP_TTL           %s", IPPROTO_IP, IP_TTL, OptionFormat::Int},
    {"TCP_NODELAY      %s", IPPROTO_TCP, TCP_NODELAY, OptionFormat::Flag},
    {"IP_MULTICAST_TTL %s", IPPROTO_IP, IP_MULTICAST_TTL, OptionFormat::UChar},
};
// Shared by CheckSocketOptions, which fills it, and FormatOption, which reads it. Both buffers are
// common to all sockets, so the options can be listed from one thread at a time only.
unsigned char val[32];
char strres[128];

// Turns the bytes in val into text in strres. The result is valid until the next call, and a size
// that does not fit the format is reported in place of a value.
const char* FormatOption(OptionFormat format, socklen_t length)
{
    int intValue = 0;
    std::memcpy(&intValue, val, sizeof(intValue));
    switch (format)
    {
    case OptionFormat::Flag:
        if (length != sizeof(int))
            std::snprintf(strres, sizeof(strres), "size (%d) not sizeof(int)", int(length));
        else
            std::snprintf(strres, sizeof(strres), "%s", intValue ? "on" : "off");
        break;
    case OptionFormat::Int:
        // The timeouts arrive as a timeval and are let through as well, but only the first
        // sizeof(int) bytes are printed: the low part of the seconds on a little-endian machine.
        if (length != sizeof(int) && length != sizeof(timeval))
            std::snprintf(strres, sizeof(strres), "size (%d) not sizeof(int)", int(length));
        else
            std::snprintf(strres, sizeof(strres), "%d", intValue);
        break;
    case OptionFormat::Linger:
    {
        linger value{};
        std::memcpy(&value, val, sizeof(value));
        if (length != sizeof(linger))
            std::snprintf(strres, sizeof(strres), "size (%d) not sizeof(struct linger)", int(length));
        else
            std::snprintf(strres, sizeof(strres), "l_onoff = %d, l_linger = %d", value.l_onoff,
                          value.l_linger);
        break;
    }
    case OptionFormat::UChar:
        // Systems may return one byte or an int; the first byte is printed in both cases.
        if (length != 1 && length != sizeof(int))
            std::snprintf(strres, sizeof(strres), "size (%d) not sizeof(unsigned char)", int(length));
        else
            std::snprintf(strres, sizeof(strres), "%d", int(val[0]));
        break;
    }
    return strres;
}
} // namespace

// Logs the current value of each option in the table. This is not quite without effect: reading
// SO_ERROR clears the socket's pending error.
void MSocket::CheckSocketOptions()
{
    for (const SocketOptionRow& row : sock_opts)
    {
        // Cleared for each row so a short value does not mix with bytes of the one before; the
        // length is reset too, since getsockopt overwrites it.
        std::memset(val, 0, sizeof(val));
        socklen_t length = sizeof(val);
        if (::getsockopt(mHandle, row.level, row.option, val, &length) != 0)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, row.label, "getsockopt error");
        else
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, row.label, FormatOption(row.format, length));
    }
}

// Tests only whether an IPv4 TCP socket can be created; no option is read. The temporary socket is
// closed by its destructor, which also sends a close message to the monitor.
bool MSocket::CheckDefaultSocketOptions()
{
    MSocket socket;
    if (!socket.Create(AF_INET, SOCK_STREAM))
        return false;
    socket.Shutdown(SD_BOTH);
    return true;
}

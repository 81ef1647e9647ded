/*
 * Keeps the clients of a listening TCP server in a fixed table, where a client's id is the first
 * client id plus its slot. Each poll reopens the listener if needed, then the base class accepts a
 * socket and calls AddNewClient, which checks the peer, clears dead clients, applies the limits,
 * finds a slot and builds the buffering and the client event. Removal of a client goes through
 * DeleteClient, which undoes those steps and empties the slot. Default send state, start position
 * and buffer sizes are stored here and applied to each client as it is accepted.
 */
#include "MEventServer.h"

#include "ArgumentMgr.h"
#include "MComVectorMessageBase.h"
#include "MControlFunction.h"
#include "MError.h"
#include "MEventActiveTcpSocket.h"
#include "MEventMediator.h"
#include "MSocket.h"
#include "MSocketAddress.h"
#include "MSocketBufferingIn.h"
#include "MSocketBufferingOut.h"
#include "MSourcePath.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>

namespace
{
// Largest KiB count whose byte count fits a signed 32-bit size.
constexpr int64_t kMaxBufferKiB = 2097151;
} // namespace

std::string MEventServer::ControlTriggerDisconnect::Call(const std::string& value,
                                                         MControlDescFormat& request)
{
    return (*this)(value, request);
}

std::string MEventServer::ControlTriggerDisconnect::operator()(const std::string& argument,
                                                               MControlDescFormat&)
{
    // Text after the number does not reject it: "1F" and "1F now" both select client 31, while
    // "xyz" yields no number at all.
    unsigned int id = 0;
    char rest = 0;
    // A hexadecimal number, as "%lX" reads it; anything else names no client.
    if (std::sscanf(argument.c_str(), " %X%c", &id, &rest) < 1)
        return "Client not found";
    if (mServer->DeleteClient(int32_t(id)))
        return "Client Disconnect";
    return "Client not found";
}

MEventServer::MEventServer(int32_t id, MEventMediator* mediator, const MSocketAddress& address,
                           MEventSocketSelect* selector, int32_t firstClientId, MComVectorMessageBase* queue,
                           bool sendingClients, int32_t maxClients, int32_t maxConnectionsPerHost,
                           bool bindCheck, bool trialListen)
    : MEventPassiveSocket(id, mediator, address, selector, bindCheck, trialListen),
      mClients(size_t(maxClients > 0 ? maxClients : 0), nullptr), mFirstClientId(firstClientId),
      mQueue(queue), mSendingClients(sendingClients), mMaxConnectionsPerHost(maxConnectionsPerHost),
      mCountMonitor(-1, mClientCount), mDisconnectTrigger(new ControlTriggerDisconnect(this))
{
    // Peers are held and compared in host byte order, as INADDR_LOOPBACK is defined.
    mAllowedPeers.push_back(INADDR_LOOPBACK);
    MControlView::SetTitle("TCPServer" + address.GetDescription());
    AddControl(new MControlFunction("Disconnect", mDisconnectTrigger));
    // The server joins the mediator's input events only when its address has a port and is not
    // 255.255.255.255.
    if (mediator != nullptr && address.GetPort() != 0 && address.GetHostOrderAddress() != 0xFFFFFFFFu)
        mediator->AddEventIn(this);
    // The one client count is bound to the ids of both listeners, whichever of them accepts.
    mCountMonitor.Bind(mServiceSocket->GetId());
    mCountMonitor.Bind(mLocalSocket->GetId());
}

MEventServer::~MEventServer()
{
    // The listener goes first, then the clients, which must be deleted while the table still
    // exists. Virtual calls made from here reach this class's versions, so a subclass's
    // RemoveComVectorMessage no longer runs for clients left until now.
    MEventPassiveSocket::Disconnect();
    DeleteAllClient();
    delete mDisconnectTrigger;
}

int64_t MEventServer::ReadBufferSetting(const std::string& name) const
{
    // A size in KiB as written: digits, blanks around them aside; none, empty or 0 leaves the
    // system's size. Any other text ("abc", "-1", "64k", past the bound) would be read as another
    // size without a word: the start ends, naming the setting.
    const std::string text = ArgumentMgr::GetEnvXml<std::string>(name.c_str(), "0", true);
    // Only outer blanks are trimmed, so "6 4" is refused below, while an empty or blank text
    // becomes "0".
    const size_t first = text.find_first_not_of(" \t\r\n");
    const std::string digits =
        first == std::string::npos ? "0" : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    int64_t kib = 0;
    bool usable = digits.find_first_not_of("0123456789") == std::string::npos;
    // Stopping as soon as the bound is passed keeps a very long row of digits from overflowing
    // kib.
    for (size_t i = 0; usable && i < digits.size(); ++i)
    {
        kib = kib * 10 + (digits[i] - '0');
        usable = kib <= kMaxBufferKiB;
    }
    if (!usable)
    {
        MError(
            M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
            "Setting %s [%s]: not a size in KB from 0 (the system's size) to %lld; the gateway cannot start",
            name.c_str(), text.c_str(), static_cast<long long>(kMaxBufferKiB));
        std::exit(1);
    }
    // 64 gives 65536 bytes; the largest value, 2097151, gives 2147482624, still under the signed
    // 32-bit limit of 2147483647.
    return kib * 1024;
}

void MEventServer::SetTitle(const std::string& title)
{
    // The constructor sets its title through MControlView directly, so the settings are read only
    // when this method is called. The new sizes reach clients accepted afterwards, not those
    // already in the table.
    MControlView::SetTitle(title);
    mReceiveBufferBytes = ReadBufferSetting(title + "_RECV_BUF");
    mSendBufferBytes = ReadBufferSetting(title + "_SEND_BUF");
}

void MEventServer::set_MaxClient(int32_t n)
{
    // The clients have to go first: assign overwrites the slots, and their pointers would be lost.
    DeleteAllClient();
    mClients.assign(size_t(n > 0 ? n : 0), nullptr);
}

bool MEventServer::Connect()
{
    if (!MEventPassiveSocket::Connect())
        return false;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "...with %d client and %d max connexion by client",
           int(mClients.size()), int(mMaxConnectionsPerHost));
    return true;
}

bool MEventServer::Disconnect()
{
    // The base class also gets here by virtual call, from set_Actif(false) and from a failed
    // accept, so both drop the clients as well as the listener. The next poll opens the listener
    // again through TryToConnect.
    MEventPassiveSocket::Disconnect();
    DeleteAllClient();
    return true;
}

void MEventServer::TryToConnect()
{
    // Runs at every poll and ignores the result, so a listener that could not be opened is tried
    // again at the next one.
    if (!mUserConnect)
        Connect();
}

int MEventServer::PrepareInfo(bool wait)
{
    TryToConnect();
    return MEventPassiveSocket::PrepareInfo(wait);
}

int MEventServer::SendInfo(MEventLog* log)
{
    TryToConnect();
    return MEventPassiveSocket::SendInfo(log);
}

void MEventServer::SetAllowedPeers(const std::vector<std::string>& hosts)
{
    mAllowedPeers.clear();
    for (const std::string& host : hosts)
    {
        in_addr address{};
        if (::inet_pton(AF_INET, host.c_str(), &address) == 1)
            mAllowedPeers.push_back(ntohl(address.s_addr));
        else
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Allowed peer \"%s\" is not an IPv4 address",
                   host.c_str());
    }
}

bool MEventServer::IsAllowedPeer(const MSocket& socket) const
{
    // A socket without a known peer address is refused.
    const MSocketAddress* peer = socket.GetPeerAddress();
    if (peer == nullptr)
        return false;
    const uint32_t address = peer->GetHostOrderAddress();
    for (uint32_t allowed : mAllowedPeers)
    {
        if (allowed == address)
            return true;
    }
    return false;
}

std::string MEventServer::PeerHost(const MEventActiveTcpSocket& client) const
{
    // The output side is asked first and the input side serves clients without one; with no socket
    // or peer address the host is empty.
    MSocket* socket = nullptr;
    if (client.GetBufferingOut() != nullptr && client.GetBufferingOut()->mSocket != nullptr)
        socket = client.GetBufferingOut()->mSocket;
    else if (client.GetBufferingIn() != nullptr)
        socket = client.GetBufferingIn()->mSocket;
    if (socket == nullptr || socket->GetPeerAddress() == nullptr)
        return std::string();
    return socket->GetPeerAddress()->GetHost();
}

int MEventServer::GetFirstTcpSocketNotUsed() const
{
    for (size_t i = 0; i < mClients.size(); ++i)
    {
        if (mClients[i] == nullptr)
            return int(i);
    }
    return -1;
}

int MEventServer::GetClient(const std::string& host) const
{
    for (size_t i = 0; i < mClients.size(); ++i)
    {
        if (mClients[i] != nullptr && PeerHost(*mClients[i]) == host)
            return int(i);
    }
    return -1;
}

bool MEventServer::CheckForAlreadyConnect(MSocket& socket) const
{
    // -1 means no limit per host. With a limit of 2, the second client found from the same host
    // returns true, so a third connection counts as too many. A limit of 0 acts like 1, because
    // the test is made only after a client has been counted.
    if (mMaxConnectionsPerHost == -1 || socket.GetPeerAddress() == nullptr)
        return false;
    const std::string& host = socket.GetPeerAddress()->GetHost();
    int32_t count = 0;
    for (const MEventActiveTcpSocket* client : mClients)
    {
        if (client != nullptr && PeerHost(*client) == host && ++count >= mMaxConnectionsPerHost)
            return true;
    }
    return false;
}

void MEventServer::CheckForDeadConnection()
{
    for (MEventActiveTcpSocket*& client : mClients)
    {
        // A disconnected client stays while a technical message is still waiting, and keeps its
        // slot until then.
        if (client != nullptr && !client->IsConnected() && !client->IsTechnicalMessageWaiting())
            DeleteClient(&client);
    }
}

bool MEventServer::IsClientConnected()
{
    // This query also cleans up: disconnected clients met before the first connected one are
    // deleted, without the check for waiting messages that CheckForDeadConnection makes. Slots
    // after that first one are not looked at.
    for (MEventActiveTcpSocket*& client : mClients)
    {
        if (client == nullptr)
            continue;
        if (client->IsConnected())
            return true;
        DeleteClient(&client);
    }
    return false;
}

bool MEventServer::AddNewClient(MSocket& socket)
{
    const std::string listening =
        mSelectedSocket != nullptr ? mSelectedSocket->GetDescription() : std::string();
    // Every refusal returns false before the socket is handed to any buffering, so PrepareInfo can
    // delete it.
    if (!IsAllowedPeer(socket))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
               "Passive TCPIP [%s] peer not allowed, refused connection from [%s]", listening.c_str(),
               socket.GetDescription().c_str());
        return false;
    }
    // Done before the limits are checked, so that dead clients use up neither the host's allowance
    // nor a slot.
    CheckForDeadConnection();
    if (CheckForAlreadyConnect(socket))
    {
        if (!mReplaceSameHost)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
                   "Passive TCPIP [%s] client already connected or reached max connection, refused "
                   "connection from "
                   "[%s]",
                   listening.c_str(), socket.GetDescription().c_str());
            return false;
        }
        // Only the client in the lowest slot for this host makes room; others from the same host
        // stay.
        const int slot = GetClient(socket.GetPeerAddress()->GetHost());
        if (slot >= 0)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Force Disconnect from %s to %s", listening.c_str(),
                   mClients[size_t(slot)]->GetDescription().c_str());
            DeleteClient(&mClients[size_t(slot)]);
        }
    }
    mCurrentSlot = GetFirstTcpSocketNotUsed();
    if (mCurrentSlot < 0)
    {
        // When eviction is on, slot 0 is always the one given up, whatever its client's age. An
        // empty table has nothing to evict and refuses.
        if (!mEvictWhenFull || mClients.empty())
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
                   "Passive TCPIP [%s] max client reached, refused connection from [%s]", listening.c_str(),
                   socket.GetDescription().c_str());
            return false;
        }
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Force Disconnect from %s to %s", listening.c_str(),
               mClients[0]->GetDescription().c_str());
        DeleteClient(&mClients[0]);
        mCurrentSlot = GetFirstTcpSocketNotUsed();
    }
    const int32_t clientId = mFirstClientId + mCurrentSlot;

    MSocketBufferingOut* out = nullptr;
    if (mSendingClients)
    {
        // The hook may give each client a queue of its own; DeleteClient hands it back through
        // RemoveComVectorMessage.
        MComVectorMessageBase* queue = GetComVectorMessage(mQueue);
        out = get_MSocketBufferingOut(queue, &socket, mStartDelimiter, mEndDelimiter, mCheckByte,
                                      (unsigned long long)mMessagesPerBatch);
        // -1 means no position was set, and the queue keeps the one it has.
        if (mLastMessageSent >= 0 && out->GetQueue() != nullptr)
            out->GetQueue()->SetPos(size_t(mLastMessageSent));
        out->mSendQueueEnabled = mCanSendDefault;
        if (out->GetQueue() != nullptr)
            out->GetQueue()->SetConnect(true, clientId);
        out->mLogControl = mQueueLogging;
        out->GetControlQueue().SetNonRegressionIdentifier(clientId);
    }
    // Input and output buffering share the one accepted socket.
    MSocketBufferingIn* in = get_MSocketBufferingIn(&socket, (unsigned long long)mInputBufferSize,
                                                    mEndDelimiter, mCheckByte ? 1 : 0, mStartBytesSkipped);
    MEventActiveTcpSocket* client =
        get_MEventActiveTcpSocket(clientId, mMediator, in, out, mSelector, mSendingClients);
    mClients[size_t(mCurrentSlot)] = client;
    if (mSendingClients)
        client->SetPriorityOut(mClientSendPriority);
    client->SendConnect(true);
    // 0 leaves the system's size in place.
    if (mReceiveBufferBytes != 0)
        client->SetReceiveBuffer((unsigned long long)mReceiveBufferBytes);
    if (mSendBufferBytes != 0)
        client->SetSendBuffer((unsigned long long)mSendBufferBytes);
    client->SetTitle(GetTitle() + client->GetTitle());
    if (mSendingClients)
        client->set_DoLogEventOut(mLogClientsOut);
    client->GetStatusByStates() = mStatus;
    client->set_DoLogEventIn(mLogClientsIn);

    // Hosts listed as quiet (their accept cleared the report flag) are taken in silently.
    if (socket.GetPeerAddress() != nullptr && socket.GetPeerAddress()->GetReport())
    {
        // A longer text is cut to fit. The id is printed in hexadecimal, the form the "Disconnect"
        // control reads: first id 256 and slot 3 show as 103. Storing the text in mInfo is what
        // makes PrepareInfo return 4.
        char text[512];
        std::snprintf(text, sizeof(text), "New Client [%03X] accept from %s connected to %s",
                      unsigned(clientId), listening.c_str(), socket.GetDescription().c_str());
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s", text);
        mInfo = text;
    }
    ++mClientCount;
    return true;
}

void MEventServer::DeleteClient(MEventActiveTcpSocket** slot)
{
    if (slot == nullptr || *slot == nullptr)
        return;
    MEventActiveTcpSocket* client = *slot;
    // The client leaves the mediator before anything is torn down, so that the loop no longer
    // holds an event about to be deleted.
    if (mMediator != nullptr)
    {
        if (mSendingClients)
            mMediator->RemoveEventOut(client);
        mMediator->RemoveEventIn(client);
    }
    if (MSocketBufferingOut* out = client->GetBufferingOut())
    {
        MComVectorMessageBase* queue = out->GetQueue();
        // The queue is told of the disconnect while it is still attached, then handed back, then
        // cleared from the buffering, so that the client's own Disconnect and destructor do not
        // find a queue that may be gone. An override of RemoveComVectorMessage must accept null,
        // since the queue is not tested for it.
        if (queue != nullptr)
            queue->SetConnect(false, client->GetEventId());
        RemoveComVectorMessage(queue);
        out->SetQueue(nullptr);
    }
    client->Disconnect();
    delete client;
    *slot = nullptr;
    --mClientCount;
}

int MEventServer::SlotOf(int32_t clientId) const
{
    // The subtraction is done in 64 bits so that extreme ids cannot overflow. With first id 256,
    // id 259 gives slot 3, and 255 gives -1.
    const int64_t slot = int64_t(clientId) - mFirstClientId;
    return slot >= 0 && slot < int64_t(mClients.size()) ? int(slot) : -1;
}

bool MEventServer::DeleteClient(int32_t clientId)
{
    const int slot = SlotOf(clientId);
    if (slot < 0 || mClients[size_t(slot)] == nullptr)
        return false;
    DeleteClient(&mClients[size_t(slot)]);
    return true;
}

void MEventServer::DeleteAllClient()
{
    for (MEventActiveTcpSocket*& client : mClients)
        DeleteClient(&client);
}

MEventActiveTcpSocket* MEventServer::get_EventTcpSocket(int32_t clientId) const
{
    const int slot = SlotOf(clientId);
    return slot < 0 ? nullptr : mClients[size_t(slot)];
}

MEventActiveTcpSocket* MEventServer::SelectClient(int32_t clientId) const
{
    if (clientId == 0)
        return mClients.empty() ? nullptr : mClients[0];
    return get_EventTcpSocket(clientId);
}

void MEventServer::set_CanSendMessage(bool canSend, int32_t clientId)
{
    // The value becomes the default for clients accepted later, even when the id matches no
    // present client.
    mCanSendDefault = canSend;
    MEventActiveTcpSocket* client = SelectClient(clientId);
    if (client != nullptr && client->GetBufferingOut() != nullptr)
        client->GetBufferingOut()->mSendQueueEnabled = canSend;
}

void MEventServer::set_LastMessageSent(unsigned long long sequence, int32_t clientId)
{
    // The stored position is one below the sequence: 5 is kept as 4, and both 0 and 1 as 0. It
    // also becomes the start position for the queues of clients accepted later.
    mLastMessageSent = int32_t(sequence == 0 ? 0 : sequence - 1);
    MEventActiveTcpSocket* client = SelectClient(clientId);
    if (client != nullptr && client->GetBufferingOut() != nullptr &&
        client->GetBufferingOut()->GetQueue() != nullptr)
        client->GetBufferingOut()->GetQueue()->SetPos(size_t(uint32_t(mLastMessageSent)));
}

unsigned long long MEventServer::get_LastMessageSent(int32_t clientId) const
{
    // The live queue position wins; the stored value answers only when the client or its output
    // buffering is absent. A buffering without a queue gives 0.
    MEventActiveTcpSocket* client = SelectClient(clientId);
    if (client != nullptr && client->GetBufferingOut() != nullptr)
    {
        MComVectorMessageBase* queue = client->GetBufferingOut()->GetQueue();
        return queue != nullptr ? queue->GetPos() : 0;
    }
    return (unsigned long long)(int64_t(mLastMessageSent));
}

MSocketBufferingIn* MEventServer::get_MSocketBufferingIn(MSocket* socket, unsigned long long size,
                                                         unsigned char end, unsigned long long checkBytes,
                                                         unsigned long long startBytes)
{
    return new MSocketBufferingIn(socket, size, end, checkBytes, startBytes);
}

MSocketBufferingOut* MEventServer::get_MSocketBufferingOut(MComVectorMessageBase* queue, MSocket* socket,
                                                           unsigned char start, unsigned char end, bool check,
                                                           unsigned long long perBatch)
{
    // AddNewClient uses this result without a null test, so an override has to return an object.
    return new MSocketBufferingOut(queue, socket, start, end, check, perBatch, 65536, false);
}

MEventActiveTcpSocket* MEventServer::get_MEventActiveTcpSocket(int32_t id, MEventMediator* mediator,
                                                               MSocketBufferingIn* in,
                                                               MSocketBufferingOut* out,
                                                               MEventSocketSelect* selector, bool sending)
{
    // The same holds here: the result goes into the slot and is used at once, so an override may
    // not return null.
    return new MEventActiveTcpSocket(id, mediator, in, out, selector, nullptr, 0, sending, true);
}

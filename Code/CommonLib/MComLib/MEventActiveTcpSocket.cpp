/*
 * Runs one TCP connection by polling: PrepareInfo reads or reconnects for the input side, SendInfo
 * sends the queue or reconnects for an event that is not in the input list. Both branch on
 * mUserConnect, which InitObject, a successful connect and Disconnect set. Connects and
 * disconnects become technical messages in the inherited buffer, and mTechnicalWaiting marks one
 * that still has to be fetched through GetTechnicalActiveInfo. The event owns its two bufferings,
 * the socket they share and its address list, while the read and write sets belong to the
 * selector.
 */
#include "MEventActiveTcpSocket.h"

#include "MComVectorMessageBase.h"
#include "MControlFunction.h"
#include "MEventMediator.h"
#include "MEventSocketSelect.h"
#include "MSocket.h"
#include "MSocketBufferingIn.h"
#include "MSocketBufferingOut.h"
#include "MSocketOptions.h"

#include <cstdio>
#include <cstring>

namespace
{
// Exactly 24 characters, padded with spaces and without a terminating zero.
// PopulateTechnicalMessage copies as many bytes as the message's text field holds, so both arrays
// must be at least that long.
const char sConnectText[24] = {'C', 'o', 'n', 'n', 'e', 'c', 't', ' ', 't', 'o', ' ', 'a',
                               'd', 'd', 'r', 'e', 's', 's', ' ', ':', ' ', ' ', ' ', ' '};
const char sDisconnectText[24] = {'D', 'i', 's', 'c', 'o', 'n', 'n', 'e', 'c', 't', ' ', 'f',
                                  'r', 'o', 'm', ' ', 'a', 'd', 'd', 'r', 'e', 's', 's', ' '};
} // namespace

void MTControlFunction<MComVectorMessageBase>::GetDescFormat(MDescFormat& out, const std::string& path)
{
    if (mQueue)
        mQueue->GetDescFormat(out, path + "." + mName);
}

// The description is read after the disconnect, so the reply describes the socket as it is then.
std::string MEventActiveTcpSocket::ControlTriggerDisconnect::Call(const std::string&, MControlDescFormat&)
{
    const bool done = mConnection->Disconnect();
    return mConnection->GetDescription() + (done ? " Disconnected" : " Disconnect failed");
}

bool MEventActiveTcpSocket::ServicePasses(const MSocketAddress& address)
{
    size_t length = 0;
    address.GetService().get_local(length);
    return address.GetService().IsNumeric() || length != 0 || address.GetPort() != 0;
}

MEventActiveTcpSocket::MEventActiveTcpSocket(int32_t id, MEventMediator* mediator, MSocketBufferingIn* in,
                                             MSocketBufferingOut* out, MEventSocketSelect* selector,
                                             const MSocketAddressList& addresses, bool addAsOutput,
                                             bool addAsInput)
    : MEvent(id, mediator), mIn(in), mOut(out)
{
    mEntryDataNotCopied = true;
    // Only the first address decides whether the event joins the mediator's lists. If its service
    // gives no port, the event is still built but is not added for polling here.
    const MSocketAddress* first = addresses.GetAddress(1, nullptr);
    if (first && ServicePasses(*first))
    {
        if (addAsOutput)
            mediator->AddEventOut(this);
        if (addAsInput)
        {
            mediator->AddEventIn(this);
            mInInputList = true;
        }
    }
    mTrigger = new ControlTriggerDisconnect(this);
    AddControl(new MControlFunction("Disconnect", mTrigger));
    // The event works on its own copy, so later changes to the caller's list do not reach it.
    mAddresses = new MSocketAddressList(addresses);
    InitObject(selector);
}

MEventActiveTcpSocket::MEventActiveTcpSocket(int32_t id, MEventMediator* mediator, MSocketBufferingIn* in,
                                             MSocketBufferingOut* out, MEventSocketSelect* selector,
                                             MSocketAddress* address, MSocketAddressList::Attempts attempts,
                                             bool addAsOutput, bool addAsInput)
    : MEvent(id, mediator), mIn(in), mOut(out)
{
    // A missing address also passes, since an accepted connection has none. Such an event keeps
    // mAddresses null, so once disconnected its next poll returns 1 and it leaves the loop instead
    // of reconnecting.
    if (mediator && (!address || ServicePasses(*address)))
    {
        if (out && addAsOutput)
            mediator->AddEventOut(this);
        if (addAsInput)
        {
            mediator->AddEventIn(this);
            mInInputList = true;
        }
    }
    if (address)
        mAddresses = new MSocketAddressList(*address, attempts);
    InitObject(selector);
}

// Finds out from the bufferings whether the event starts connected. When a new socket has to be
// made, it is given to both bufferings before their Init and the event starts disconnected, so the
// first poll tries to connect.
void MEventActiveTcpSocket::InitObject(MEventSocketSelect* selector)
{
    mReadSet = selector ? selector->GetSocketReadSet() : nullptr;
    mWriteSet = selector ? selector->GetSocketWriteSet() : nullptr;
    if (mIn && !mIn->mSocket)
    {
        mSocket = new MSocket;
        mIn->mSocket = mSocket;
        mIn->Init();
        if (mOut)
        {
            mOut->mSocket = mSocket;
            mOut->Init();
        }
        mUserConnect = false;
    }
    else if (mOut && !mOut->mSocket)
    {
        mSocket = new MSocket;
        mOut->mSocket = mSocket;
        mOut->Init();
        if (mIn)
        {
            mIn->mSocket = mSocket;
            mIn->Init();
        }
        mUserConnect = false;
    }
    else
    {
        // The bufferings came with a socket, as for an accepted connection, so it is taken over
        // and the event counts as connected at once. It is not yet in the read set; SendConnect or
        // RegisterSocket does that.
        mSocket = mIn ? mIn->mSocket : (mOut ? mOut->mSocket : nullptr);
        mUserConnect = true;
    }
    // Replaces the title set by the base constructor; id 26 gives "Client#01A".
    char title[32];
    std::snprintf(title, sizeof(title), "Client#%03X", static_cast<unsigned>(mEventId));
    SetTitle(title);
    if (mIn)
        mIn->AddControlView(this);
    if (mOut && mOut->GetQueue())
        AddControl(new MTControlFunction<MComVectorMessageBase>("com", mOut->GetQueue()));
}

MEventActiveTcpSocket::~MEventActiveTcpSocket()
{
    // Disconnect comes first because it uses the bufferings and the socket, and takes the socket
    // out of the selector's sets before it is deleted. The mediator is left afterwards, in the
    // base destructor.
    MEventActiveTcpSocket::Disconnect();
    // The bufferings close the shared socket when destroyed; it is deleted last.
    delete mIn;
    delete mOut;
    delete mSocket;
    delete mAddresses;
    delete mTrigger;
}

MSocket* MEventActiveTcpSocket::AnySocket() const
{
    if (mSocket)
        return mSocket;
    if (mIn && mIn->mSocket)
        return mIn->mSocket;
    return mOut ? mOut->mSocket : nullptr;
}

// The order of the tests matters. A waiting technical message goes first, even when paused, so a
// disconnect is reported before any new connection is tried. Without a connection or an address
// list, 1 asks for removal. After a successful attempt the connect message is announced by the
// return code 7 itself, which is why it is not raised as waiting.
int MEventActiveTcpSocket::PrepareInfo(bool wait)
{
    if (mTechnicalWaiting)
        return 7;
    if (mPaused)
        return 0;
    if (mUserConnect)
        return mIn ? TryToReadMessage() : 0;
    if (!mAddresses)
        return 1;
    TryToReconnect(wait);
    return mUserConnect ? SendConnect(false) : 0;
}

int MEventActiveTcpSocket::TryToReadMessage()
{
    mMessageData = mIn->GetCommMessage(mMessageSize, mReadSet);
    // The size doubles as a failure signal: 4294967295 means the connection is lost. Disconnect
    // raises the waiting flag, and SendDisconnect(false) then rebuilds the message with the flag
    // cleared, so the returned 7 is its only announcement.
    if (mMessageSize == msBroken)
    {
        Disconnect();
        return SendDisconnect(false);
    }
    // Code 3 makes the loop ask again after this message, so further messages already received can
    // follow in the same pass; 0 moves on to the next event.
    return mMessageData ? 3 : 0;
}

// Gives the result of the last TryToReadMessage, so it has to be called before the next poll
// replaces it.
const char* MEventActiveTcpSocket::GetActiveInfo(uint64_t& size)
{
    size = mMessageSize;
    return mMessageData;
}

const char* MEventActiveTcpSocket::GetTechnicalActiveInfo(uint64_t& size)
{
    mTechnicalWaiting = false;
    // Completes the close that set_Actif(false) left at 2 while the disconnect message was
    // waiting.
    if (mActive == 2)
        mActive = 0;
    return MEvent::GetTechnicalActiveInfo(size);
}

void MEventActiveTcpSocket::RegisterSocket()
{
    if (mReadSet)
        mReadSet->Register(*mSocket);
    // Describes the read side only, and is set even without a read set. Pause and Disconnect clear
    // it.
    mRegistered = true;
    if (mOut && mWriteSet)
        mWriteSet->Register(*mSocket);
}

void MEventActiveTcpSocket::TryToReconnect(bool)
{
    if (mPaused || !mAddresses)
        return;
    // The output buffering is cleared and initialised again before each attempt, so control data
    // pushed while disconnected does not survive into the new connection.
    if (mOut)
    {
        mOut->ControlClear();
        mOut->Init();
    }
    MSocketAddress* address = mAddresses->GetNextAddress();
    if (!address)
        return;
    MSocket* socket = AnySocket();
    if (socket)
        socket->SetReportErrors(address->GetReport());
    bool connected = false;
    // With an input buffering the connection is made through it alone; if that fails, the output
    // buffering is not tried on its own. An output-only event connects in the second branch and
    // never enters the read set.
    if (mIn)
    {
        if (mIn->CreateActive(address, nullptr))
        {
            ConnectionMade();
            return;
        }
    }
    else if (mOut && mOut->CreateActive(address, nullptr))
    {
        mAddresses->SuccessfullConnection();
        mSocket->SetReportErrors(true);
        if (mWriteSet)
            mWriteSet->Register(*mSocket);
        if (mOut->GetQueue())
            mOut->GetQueue()->SetConnect(true, mEventId);
        mUserConnect = true;
        connected = true;
    }
    if (connected)
        MEventSocketSelect::mDontWaitNextTime = true;
    else
        address->SetReport(false);
}

void MEventActiveTcpSocket::ConnectionMade()
{
    mAddresses->SuccessfullConnection();
    mSocket->SetReportErrors(true);
    RegisterSocket();
    mUserConnect = true;
    if (mOut && mOut->GetQueue())
        mOut->GetQueue()->SetConnect(true, mEventId);
    MEventSocketSelect::mDontWaitNextTime = true;
}

int MEventActiveTcpSocket::BuildTechnicalMessage(EnumTechnicalMsgType type, bool raise)
{
    MSocket* socket = AnySocket();
    const MSocketAddress* current = socket ? socket->GetCurrentAddress() : nullptr;
    // An address with reporting off yields no message: 0 is returned and the buffer and waiting
    // flag stay as they were. Without a socket or a current address the message is still built.
    if (current && !current->GetReport())
        return 0;
    MTechnical_Message* message = reinterpret_cast<MTechnical_Message*>(mTechnical);
    PopulateTechnicalMessage(message, type, mLastErrorCode);
    // Also clears the flag when raise is false, since the caller then passes on the returned 7
    // itself.
    mTechnicalWaiting = raise;
    // Points at the event's own buffer, so nothing is copied and only the length is set, to the
    // size of the message structure.
    SetTechnicalInfoPtr(mTechnical, msTechnicalSize);
    return 7;
}

int MEventActiveTcpSocket::SendConnect(bool raise)
{
    // ConnectionMade has registered the socket already; this covers a connected event that is not
    // in the read set, such as one that took over an existing socket.
    if (!mRegistered && mIn)
        RegisterSocket();
    return BuildTechnicalMessage(EnumTechnicalMsgType::Connect, raise);
}

int MEventActiveTcpSocket::SendDisconnect(bool raise)
{
    return BuildTechnicalMessage(EnumTechnicalMsgType::Disconnect, raise);
}

void MEventActiveTcpSocket::PopulateConnectionInfo(char* port, char* transport, char* host) const
{
    if (MSocket* socket = AnySocket())
        socket->PopulateConnectionInfo(port, transport, host);
}

void MEventActiveTcpSocket::PopulateTechnicalMessage(MTechnical_Message* message, EnumTechnicalMsgType type,
                                                     const char* errorCode)
{
    if (type == EnumTechnicalMsgType::Disconnect)
    {
        message->mType = 'D';
        std::memcpy(message->mText, sDisconnectText, sizeof(message->mText));
        // BuildTechnicalMessage passes mLastErrorCode itself as errorCode, so source and target
        // can be the same bytes, which memmove allows and memcpy does not. The code is four
        // characters without a terminating zero, and errorCode must hold at least four.
        std::memmove(mLastErrorCode, errorCode, sizeof(mLastErrorCode));
        std::memcpy(message->mErrorCode, mLastErrorCode, sizeof(message->mErrorCode));
    }
    else if (type == EnumTechnicalMsgType::Connect)
    {
        message->mType = 'C';
        std::memcpy(message->mText, sConnectText, sizeof(message->mText));
        // A connect ignores errorCode and resets the last code, so an old error does not show up
        // in a later disconnect message.
        std::memcpy(mLastErrorCode, "0000", sizeof(mLastErrorCode));
        std::memcpy(message->mErrorCode, "0000", sizeof(message->mErrorCode));
    }
    PopulateConnectionInfo(message->mPort, message->mTransport, message->mHost);
}

bool MEventActiveTcpSocket::Disconnect()
{
    // A repeated call does nothing and raises no second message.
    if (!mUserConnect)
        return true;
    // The message is built while the socket is still open, since the port, transport and host come
    // from it.
    SendDisconnect(true);
    if (mIn)
    {
        // The socket leaves each set before it is closed, as select fails on a closed descriptor.
        if (mReadSet && mSocket)
            mReadSet->Unregister(*mSocket);
        mRegistered = false;
        mIn->Close();
    }
    if (mOut)
    {
        if (mWriteSet && mSocket)
            mWriteSet->Unregister(*mSocket);
        if (mOut->mSocket)
            mOut->mSocket->Close();
        if (mOut->GetQueue())
            mOut->GetQueue()->SetConnect(false, mEventId);
    }
    mUserConnect = false;
    return true;
}

int MEventActiveTcpSocket::SendInfo(MEventLog* log)
{
    if (mTechnicalWaiting)
    {
        // An event in the input list gets its message out through PrepareInfo, so sending waits
        // until then. An output-only event has no such poll, so the flag is just dropped: it
        // connects in one call, and the next call clears the flag and starts sending.
        if (mInInputList)
            return 0;
        mTechnicalWaiting = false;
    }
    if (mUserConnect)
    {
        if (!mOut)
            return 0;
        const int result = mOut->SendMessages(log, mEventId);
        if (result < 0)
        {
            Disconnect();
            SendDisconnect(true);
            return 0;
        }
        return result > 0 ? 2 : 0;
    }
    // Reconnecting is left to PrepareInfo when the event is in the input list, so each pass makes
    // no second attempt here.
    if (mInInputList)
        return 0;
    if (!mAddresses)
        return 1;
    TryToReconnect(true);
    if (mUserConnect)
        SendConnect(true);
    return 0;
}

void MEventActiveTcpSocket::set_Actif(bool on)
{
    // Activating opens nothing itself; it resets the address list, and the next poll connects if
    // needed.
    if (on)
    {
        if (mAddresses)
            mAddresses->ResetAddressList();
        mActive = 1;
        return;
    }
    Disconnect();
    // State 2 keeps IsActive true while the disconnect message still has to be fetched. An
    // output-only event goes straight to 0.
    mActive = mInInputList && mTechnicalWaiting ? 2 : 0;
}

void MEventActiveTcpSocket::ResetReportErrors()
{
    if (mAddresses)
        mAddresses->ResetReportErrors();
}

void MEventActiveTcpSocket::SetReceiveBuffer(unsigned long long bytes)
{
    if (mSocket)
        mSocket->SetReceiveBufferSize(size_t(bytes));
}

void MEventActiveTcpSocket::SetSendBuffer(unsigned long long bytes)
{
    if (mSocket)
        mSocket->SetSendBufferSize(size_t(bytes));
}

void MEventActiveTcpSocket::PushBackControl(const void* data, unsigned long long length)
{
    if (mOut)
        mOut->PushBackControl(data, length);
}

std::string MEventActiveTcpSocket::GetDescription() const
{
    MSocket* socket = AnySocket();
    return socket ? socket->GetDescription() : std::string("No Client");
}

// Stops reading and new connection attempts but keeps the connection. The write set is left alone,
// so SendInfo still sends.
void MEventActiveTcpSocket::Pause()
{
    if (mPaused)
        return;
    mPaused = true;
    if (mUserConnect && mRegistered)
    {
        if (mIn && mReadSet && mSocket)
            mReadSet->Unregister(*mSocket);
        mRegistered = false;
    }
}

void MEventActiveTcpSocket::Resume()
{
    if (!mPaused)
        return;
    // The mRegistered test keeps a socket that is already in the read set from being added again.
    if (mIn && mReadSet && mSocket && !mRegistered)
    {
        mReadSet->Register(*mSocket);
        mRegistered = true;
    }
    mPaused = false;
}

void MEventActiveTcpSocket::ResetAddress(MSocketAddress* address, MSocketAddressList::Attempts attempts)
{
    // The old list goes first, so address must not point into it, and pointers obtained from
    // GetAddress are no longer valid. A live connection is not touched; the new list counts from
    // the next attempt.
    delete mAddresses;
    mAddresses = address ? new MSocketAddressList(*address, attempts) : nullptr;
}

const MSocketAddress* MEventActiveTcpSocket::GetAddress(size_t position,
                                                        MSocketAddressList::Attempts* attempts) const
{
    return mAddresses ? mAddresses->GetAddress(position, attempts) : nullptr;
}

void MEventActiveTcpSocket::AddFailoverAddresses(const std::vector<std::string>& hosts,
                                                 const std::vector<MIpService>& services,
                                                 const std::vector<MSocketAddressList::Attempts>* attempts,
                                                 size_t first)
{
    // An event built without addresses gets a list here, and from then on it reconnects after a
    // loss instead of asking to be removed.
    if (!mAddresses)
        mAddresses = new MSocketAddressList;
    mAddresses->AddMultiple(hosts, services, attempts, first);
}

void MEventActiveTcpSocket::ResetActiveAddress()
{
    // Position 1 is the primary, so the search starts over there without dropping the current
    // connection.
    if (mAddresses)
        mAddresses->SetActiveAddress(1);
}

void MEventActiveTcpSocket::SetSocketOptions(const MSocketOptions& options)
{
    if (mSocket)
        mSocket->SetSocketOptions(options);
}

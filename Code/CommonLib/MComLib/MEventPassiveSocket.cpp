/*
 * Turns one configured address into up to two listening sockets, a service one and a local one,
 * and takes connections from them as the event loop polls. The constructor derives the addresses
 * and may listen once as a trial; Connect opens the sockets and enters them in the selector's read
 * and write sets; PrepareInfo accepts from a socket the read set marks active and hands it to
 * AddNewClient. mUserConnect records that a listener was opened, and Unregister has to run before
 * the sockets are closed. mInfo carries the resulting text to GetActiveInfo.
 */
#include "MEventPassiveSocket.h"

#include "MBaseArgument.h"
#include "MError.h"
#include "MEventLog.h"
#include "MEventSocketSelect.h"
#include "MSocket.h"
#include "MSocketAddress.h"
#include "MSocketSet.h"
#include "MSourcePath.h"
#include "MTTimePoint.h"

#include <cstdlib>

namespace
{
// A listening address that names no host listens on the loopback address only; one given as
// 0.0.0.0 by its setting listens on every address of this host.
std::string ListenHost(const MSocketAddress& address)
{
    const std::string& host = address.GetHost();
    if (!address.HostGiven() || host.empty() || host == "255.255.255.255")
        return MSocketAddress::mIpHostLocalHost;
    return host;
}
} // namespace

MEventPassiveSocket::MEventPassiveSocket(int32_t id, MEventMediator* mediator, const MSocketAddress& address,
                                         MEventSocketSelect* selector, bool bindCheck, bool trialListen)
    : MEvent(id, mediator), mSelector(selector), mAddress(new MSocketAddress(address)),
      mServiceSocket(new MSocket), mLocalSocket(new MSocket), mBindCheck(bindCheck)
{
    // Without a selector both sets stay null; Connect can still listen, but PrepareInfo then never
    // accepts, since it needs the read set.
    if (selector != nullptr)
    {
        mReadSet = selector->GetSocketReadSet();
        mWriteSet = selector->GetSocketWriteSet();
    }
    const MIpService& service = mAddress->GetService();
    const std::string host = ListenHost(*mAddress);
    if (service.IsNumeric())
    {
        // Leading blanks are skipped and the digits up to the first other character are kept, so "
        // 5001 x" becomes "5001".
        const char* text = service.c_str();
        while (*text == ' ' || *text == '\t')
            ++text;
        std::string digits;
        while (*text >= '0' && *text <= '9')
            digits += *text++;
        mServiceAddress = new MSocketAddress(MIpService(digits), mAddress->GetTransport(), &host);
    }
    // A local part gives a second listener beside the numeric one, or the only one; with neither,
    // Connect opens nothing and still returns true.
    size_t localLength = 0;
    service.get_local(localLength);
    if (localLength != 0)
        mLocalAddress =
            new MSocketAddress(service, mAddress->GetTransport(), &MSocketAddress::mIpHostLocalHost);

    // This trial runs inside the constructor, so Connect and Disconnect resolve to this class's
    // versions even when a subclass is being built. It is skipped when only help was asked for.
    if ((mServiceAddress != nullptr || mLocalAddress != nullptr) && !MBaseArgument::mHelpRequired &&
        trialListen)
    {
        if (!Connect())
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Can't connect %s. Exiting.",
                   mAddress->GetDescription().c_str());
            std::exit(1);
        }
        if (mBindCheck && mServiceAddress != nullptr && !mServiceSocket->IsBound())
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Can't bind %s. Exiting.",
                   mAddress->GetDescription().c_str());
            std::exit(1);
        }
        // The trial listener is closed again; a later Connect opens the one that serves.
        Disconnect();
    }
}

MEventPassiveSocket::~MEventPassiveSocket()
{
    // Listening sockets leave the selector's sets before they go.
    if (mUserConnect)
        Unregister();
    delete mServiceSocket;
    delete mLocalSocket;
    delete mServiceAddress;
    delete mLocalAddress;
    delete mAddress;
}

bool MEventPassiveSocket::Connect()
{
    if (mServiceAddress != nullptr)
    {
        if (!mServiceSocket->CreatePassive(mServiceAddress, 5, nullptr))
            return false;
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Start server on service %s",
               mServiceAddress->GetDescription().c_str());
        // Set before the registrations, so that Disconnect and the destructor know there is
        // something to unregister.
        mUserConnect = true;
        if (mReadSet != nullptr)
            mReadSet->Register(*mServiceSocket);
        if (mWriteSet != nullptr)
            mWriteSet->Register(*mServiceSocket);
    }
    if (mLocalAddress != nullptr)
    {
        if (!mLocalSocket->CreatePassive(mLocalAddress, 5, nullptr))
            return false;
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Start server on LOCAL service %s",
               mLocalAddress->GetDescription().c_str());
        mUserConnect = true;
        if (mReadSet != nullptr)
            mReadSet->Register(*mLocalSocket);
        if (mWriteSet != nullptr)
            mWriteSet->Register(*mLocalSocket);
    }
    return true;
}

void MEventPassiveSocket::Unregister()
{
    // Takes each open listener out of both sets. The IsOpen tests mean that a socket closed
    // earlier would be passed over and stay in the sets.
    for (MSocketSet* set : {mReadSet, mWriteSet})
    {
        if (set == nullptr)
            continue;
        if (mServiceAddress != nullptr && mServiceSocket->IsOpen())
            set->Unregister(*mServiceSocket);
        if (mLocalAddress != nullptr && mLocalSocket->IsOpen())
            set->Unregister(*mLocalSocket);
    }
}

bool MEventPassiveSocket::Disconnect()
{
    if (mUserConnect)
    {
        // Has to come before the Close calls, because Unregister skips sockets that are no longer
        // open.
        Unregister();
        mUserConnect = false;
    }
    mServiceSocket->Close();
    mLocalSocket->Close();
    return true;
}

void MEventPassiveSocket::set_Actif(bool on)
{
    // Switching off closes the listeners; switching on opens nothing here and leaves that to a
    // later Connect.
    if (!on)
        Disconnect();
    MEvent::set_Actif(on);
}

int MEventPassiveSocket::PrepareInfo(bool)
{
    // One call serves one listener: the service socket goes first, and the local one is looked at
    // only when the service socket has nothing active.
    MSocket* listening = nullptr;
    if (mReadSet != nullptr && mServiceAddress != nullptr && mServiceSocket->IsOpen() &&
        mReadSet->IsActive(*mServiceSocket))
        listening = mServiceSocket;
    else if (mReadSet != nullptr && mLocalAddress != nullptr && mLocalSocket->IsOpen() &&
             mReadSet->IsActive(*mLocalSocket))
        listening = mLocalSocket;
    if (listening == nullptr)
        return 0;
    mSelectedSocket = listening;
    mAcceptedSocket = listening->Accept();
    if (mAcceptedSocket == MSocket::msNothingToAccept)
    {
        mAcceptedSocket = nullptr;
        // Drops the ready mark, so that this listener is not tried again until the read set marks
        // it active once more.
        mReadSet->SetActive(*listening, false);
        return 0;
    }
    if (mAcceptedSocket == nullptr)
    {
        // The description includes the sockets' own texts, so it is taken while they are still
        // open. Disconnect is virtual: in a subclass a failed accept runs the override too.
        const std::string description = GetDescription();
        Disconnect();
        if (mAddress->GetReport())
        {
            mInfo = "Disconnect from " + description;
            return 4;
        }
        return 0;
    }
    // Cleared so that a text left by an earlier connection cannot be reported for this one.
    mInfo.clear();
    MSocket* accepted = mAcceptedSocket;
    // Reset for each connection, because an override of AddNewClient that keeps its socket does
    // not touch the flag.
    mAcceptedNotKept = false;
    const bool kept = AddNewClient(*accepted);
    // Read before the delete below, which may take the peer address with it.
    const bool report = accepted->GetPeerAddress() != nullptr && accepted->GetPeerAddress()->GetReport();
    // Ownership is settled here: a refused socket, or one the base AddNewClient closed, is
    // deleted; otherwise it now belongs to whoever AddNewClient gave it to. A refusal ends with 0,
    // while the base case can still report its text.
    if (!kept || mAcceptedNotKept)
    {
        delete accepted;
        mAcceptedSocket = nullptr;
        if (!kept)
            return 0;
    }
    return report && !mInfo.empty() ? 4 : 0;
}

int MEventPassiveSocket::SendInfo(MEventLog* log)
{
    // Polls as PrepareInfo does, but writes the text straight to the log, so the caller gets 0
    // whatever happened.
    if (PrepareInfo(false) == 4 && log != nullptr)
    {
        EventEntry entry;
        entry.mData = GetActiveInfo(entry.mSize);
        if (entry.mData != nullptr)
        {
            const MDateTime now;
            entry.mId = GetEventId();
            entry.mTime = EventTime{now.GetValue(), now.IsValid()};
            entry.mDirection = EVENT_DIRECTION::OUT_LOG_ONLY;
            log->WriteInfo(entry);
        }
    }
    return 0;
}

const char* MEventPassiveSocket::GetActiveInfo(uint64_t& size)
{
    // With no text the result is null and size is left as the caller had it.
    if (mInfo.empty())
        return nullptr;
    size = mInfo.size();
    return mInfo.c_str();
}

bool MEventPassiveSocket::AddNewClient(MSocket& socket)
{
    mInfo = "Default Server connection";
    socket.Close();
    // Returning true with this flag set makes PrepareInfo delete the socket and yet deliver the
    // text; false would drop the text.
    mAcceptedNotKept = true;
    return true;
}

std::string MEventPassiveSocket::GetDescription() const
{
    std::string text;
    if (mServiceAddress != nullptr)
        text += mServiceSocket->GetDescription() + mServiceAddress->GetDescription();
    if (mLocalAddress != nullptr)
        text += mLocalSocket->GetDescription() + mLocalAddress->GetDescription();
    return text;
}

void MEventPassiveSocket::SetReceiveBuffer(unsigned long long bytes)
{
    mServiceSocket->SetReceiveBufferSize(size_t(bytes));
    mLocalSocket->SetReceiveBufferSize(size_t(bytes));
}

void MEventPassiveSocket::SetSendBuffer(unsigned long long bytes)
{
    mServiceSocket->SetSendBufferSize(size_t(bytes));
    mLocalSocket->SetSendBufferSize(size_t(bytes));
}

void MEventPassiveSocket::SetSocketOptions(const MSocketOptions& options)
{
    mServiceSocket->SetSocketOptions(options);
    mLocalSocket->SetSocketOptions(options);
}

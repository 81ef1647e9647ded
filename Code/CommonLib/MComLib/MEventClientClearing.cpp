#include "MEventClientClearing.h"

#include "MError.h"
#include "MGlobalTime.h"
#include "MSocket.h"
#include "MSocketBufferingIn.h"
#include "MSocketBufferingOut.h"
#include "MTimeDuration.h"

#include <chrono>

namespace
{
int64_t SteadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

MSocketBufferingIn* MakeBufferingIn()
{
    return new MSocketBufferingIn(nullptr, 8192, 0x03, 0, 1);
}

MSocketBufferingOut* MakeBufferingOut(MComVectorMessageBase* queue)
{
    return new MSocketBufferingOut(queue, nullptr, 0x02, 0x03, false, 5, 65536, false);
}

bool FirstAddressPolls(const MSocketAddressList& addresses)
{
    const MSocketAddress* first = addresses.GetAddress(1, nullptr);
    return first != nullptr && MEventActiveTcpSocket::ServicePasses(*first);
}
} // namespace

MEventClientClearing::MEventClientClearing(int32_t id, MEventMediator* mediator, MEventSocketSelect* selector,
                                           const MSocketAddressList& addresses, MTimeDuration* delay)
    : MEventActiveTcpSocketWithTime(id, mediator, MakeBufferingIn(), MakeBufferingOut(&mSendQueue), selector,
                                    addresses, delay, true, true),
      mBufferingIn(GetBufferingIn()), mBufferingOut(GetBufferingOut())
{
    mReconnected = false;
    // A client sends for a whole session: what went out is let go, the queue keeps its first block.
    mSendQueue.RemoveSentMessages();
    if (mAddresses)
        mAddresses->SetInOrder(true);
    if (mSocket)
        mSocket->SetConnectWait(0);
    if (!FirstAddressPolls(addresses))
        MError("Code/CommonLib/MComLib/MEventClientClearing", 21, ERROR_LEVEL_INFO,
               "A problem occured while initializing ClearingClient address/service.");
}

// The base disconnects and deletes the bufferings; the queue they send from goes last.
MEventClientClearing::~MEventClientClearing() = default;

void MEventClientClearing::TryToReconnect(bool)
{
    if (mPaused || !mAddresses || !mIn || !mSocket || mAddresses->IsEmpty())
        return;
    const int64_t now = SteadyNowNs();
    if (mConnecting)
    {
        const bool overdue = now - mConnectStartNs >= kConnectBoundMs * 1'000'000;
        const int state = mSocket->FinishConnect(0, overdue);
        if (state == 0)
            return;
        mConnecting = false;
        if (state > 0)
        {
            mSocket->SetStdOption(1);
            ConnectionMade();
            mReconnected = true;
        }
        else
            mConnectingAddress->SetReport(false);
        // The next host, if any in this round, is tried at the next poll.
        return;
    }
    if (mAddresses->NextStartsRound())
    {
        const int64_t delay = mDelay ? mDelay->GetCount() : 0;
        if (mRoundStarted && now - mRoundStartNs <= delay)
            return;
        mRoundStarted = true;
        mRoundStartNs = now;
    }
    SetLastCall(MGlobalTime::msEventTimeNow);
    if (mOut)
    {
        mOut->ControlClear();
        mOut->Init();
    }
    MSocketAddress* address = mAddresses->GetNextAddress();
    mSocket->SetReportErrors(address->GetReport());
    if (mIn->CreateActive(address, nullptr))
    {
        ConnectionMade();
        mReconnected = true;
        return;
    }
    if (mSocket->IsConnectPending())
    {
        mConnecting = true;
        mConnectingAddress = address;
        mConnectStartNs = now;
        return;
    }
    address->SetReport(false);
}

void MEventClientClearing::AbandonConnect()
{
    if (!mConnecting)
        return;
    mConnecting = false;
    if (mSocket)
        mSocket->Close();
}

bool MEventClientClearing::Disconnect()
{
    AbandonConnect();
    return MEventActiveTcpSocketWithTime::Disconnect();
}

void MEventClientClearing::set_Actif(bool on)
{
    AbandonConnect();
    // Activated anew, the first host is tried at once.
    if (on)
        mRoundStarted = false;
    MEventActiveTcpSocketWithTime::set_Actif(on);
}

const MSocketAddress* MEventClientClearing::GetTriedAddress(size_t& position) const
{
    if (!mAddresses || mAddresses->IsEmpty())
        return nullptr;
    if (mUserConnect && mSocket)
    {
        // The list starts again at its primary once connected: the peer names the host.
        for (size_t i = 1; i <= mAddresses->GetSize(); ++i)
            if (mAddresses->GetAddress(i, nullptr) == mSocket->GetPeerAddress())
            {
                position = i;
                return mSocket->GetPeerAddress();
            }
    }
    position = mConnecting ? mAddresses->GetActiveIndex() + 1 : mAddresses->GetNextPosition();
    return mAddresses->GetAddress(position, nullptr);
}

/*
 * Keeps one client connection alive over a list of addresses without blocking its caller. Each
 * TryToReconnect call moves the work on by one step: it checks a connect still pending, else a
 * lookup still awaited, else it takes the next address and hands it to Attempt. mConnecting and
 * mLookingUp record which wait is in progress and are never both set, and AbandonConnect clears
 * both. Lookup answers reach the address list through LookUpDecided and TakeAnswer, whose vectors
 * share the list's indexes.
 */
#include "MEventClientClearing.h"

#include "MError.h"
#include "MGlobalTime.h"
#include "MSocket.h"
#include "MSocketBufferingIn.h"
#include "MSocketBufferingOut.h"
#include "MSourcePath.h"
#include "MTimeDuration.h"

#include <chrono>

namespace
{
// Steady time is not moved by changes to the system date, so differences between two readings can
// be compared with the bounds and the round delay.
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

// Positions count from 1 here, so this is the head of the list; a null address counts as not
// passing.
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
    {
        mAddresses->SetInOrder(true);
        // Both vectors are sized only here and are indexed unchecked with the list's own index, so
        // the list must not grow afterwards.
        mLookUps.resize(mAddresses->GetSize());
        mNameStates.resize(mAddresses->GetSize(), NameState::NotSaid);
    }
    if (mSocket)
        mSocket->SetConnectWait(0);
    // This only reports: the object is built all the same and goes on trying its addresses.
    if (!FirstAddressPolls(addresses))
        MError("Code/CommonLib/MComLib/MEventClientClearing", 21, ERROR_LEVEL_INFO,
               "A problem occured while initializing ClearingClient address/service.");
}

// The base disconnects and deletes the bufferings; the queue they send from goes last.
MEventClientClearing::~MEventClientClearing() = default;

// The argument is ignored, as no call waits. The order of the tests matters: a new address may be
// taken only when neither a connect nor a lookup is under way.
void MEventClientClearing::TryToReconnect(bool)
{
    if (mPaused || !mAddresses || !mIn || !mSocket || mAddresses->IsEmpty())
        return;
    const int64_t now = SteadyNowNs();
    if (mConnecting)
    {
        // With 1500 ms the bound is 1,500,000,000 ns: a poll 1.4 s after the start passes false,
        // one at 1.5 s passes true. FinishConnect then gives 0 while still pending, a positive
        // value once connected and a negative one on failure.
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
    if (mLookingUp)
    {
        if (!LookUpDecided(mLookUpIndex, now))
            return;
        mLookingUp = false;
        MSocketAddress* address = mAddresses->AddressAt(mLookUpIndex);
        if (address->IsResolved())
            Attempt(address, now);
        // Else the next host, if any in this round, is tried at the next poll.
        return;
    }
    if (mAddresses->NextStartsRound())
    {
        const int64_t delay = mDelay ? mDelay->GetCount() : 0;
        // The delay is compared in nanoseconds and runs from the start of the round, not its end.
        // With 2 s, a round begun at 10 s lets the next begin at the first poll after 12 s; a
        // round that itself took longer is followed at once.
        if (mRoundStarted && now - mRoundStartNs <= delay)
            return;
        mRoundStarted = true;
        mRoundStartNs = now;
        // All names are looked up together at the start, so a later host's answer may be ready
        // when its turn comes.
        StartLookUps(now);
    }
    SetLastCall(MGlobalTime::msEventTimeNow);
    if (mOut)
    {
        mOut->ControlClear();
        mOut->Init();
    }
    MSocketAddress* address = mAddresses->GetNextAddress();
    if (address->NeedsLookup())
    {
        mLookingUp = true;
        // Read after GetNextAddress, so that it is the index of the address just taken; later
        // polls find the lookup by it.
        mLookUpIndex = mAddresses->GetActiveIndex();
        // A quick resolver has answered already; else the answer is awaited on later polls.
        if (!LookUpDecided(mLookUpIndex, now))
            return;
        mLookingUp = false;
        if (!address->IsResolved())
            return;
    }
    Attempt(address, now);
}

// Has three outcomes: connected at once, pending (later polls finish it), or failed. A failure
// turns the address's report flag off, so the next attempt at it passes false to SetReportErrors.
void MEventClientClearing::Attempt(MSocketAddress* address, int64_t nowNs)
{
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
        mConnectStartNs = nowNs;
        return;
    }
    address->SetReport(false);
}

void MEventClientClearing::StartLookUps(int64_t nowNs)
{
    for (size_t i = 0; i < mLookUps.size(); ++i)
    {
        const MSocketAddress* address = mAddresses->AddressAt(i);
        if (address != nullptr && address->NeedsLookup())
            mLookUps[i].Start(address->GetHost(), address->GetTransport(), nowNs);
    }
}

// The answer is taken before the time is checked, so one that arrives late still counts. For a
// lookup started at 0 s, a poll at 1.9 s returns false and one at 2 s decides without an answer.
bool MEventClientClearing::LookUpDecided(size_t index, int64_t nowNs)
{
    MHostLookup& lookUp = mLookUps[index];
    MHostLookup::Answer answer;
    if (lookUp.Take(answer))
    {
        TakeAnswer(index, answer);
        return true;
    }
    if (!lookUp.IsRunning())
    {
        // The list was taken up in the middle of a round: this host's lookup starts now.
        const MSocketAddress* address = mAddresses->AddressAt(index);
        lookUp.Start(address->GetHost(), address->GetTransport(), nowNs);
        return false;
    }
    if (nowNs - lookUp.GetStartNs() < kLookUpBoundMs * 1'000'000)
        return false;
    // The lookup goes on by itself; a later round takes its answer or starts another.
    answer.reason = "no answer from the name server within " + std::to_string(kLookUpBoundMs / 1000) + " s";
    // Marked transient so that TakeAnswer keeps an address found by an earlier lookup.
    answer.transient = true;
    TakeAnswer(index, answer);
    return true;
}

// The state in mNameStates limits the records to changes. Failure, failure, success, success gives
// one error and one information record; a success as the very first answer gives none.
void MEventClientClearing::TakeAnswer(size_t index, const MHostLookup::Answer& answer)
{
    MSocketAddress* address = mAddresses->AddressAt(index);
    NameState& said = mNameStates[index];
    if (answer.found)
    {
        address->TakeLookedUpAddress(answer.address);
        if (said == NameState::GivesNoAddress)
        {
            char text[INET6_ADDRSTRLEN] = {};
            const sockaddr* system = address->GetSystemAddress();
            if (address->IsIpv6())
                ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(system)->sin6_addr, text,
                            sizeof text);
            else
                ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(system)->sin_addr, text,
                            sizeof text);
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
                   "The host of %s gives an address again (%s): it is tried",
                   address->GetDescription().c_str(), text);
        }
        said = NameState::GivesAddress;
        // The next return leaves the state as it was, so a later failure that does count is still
        // recorded.
        return;
    }
    // A name server that does not answer takes no address away: the one it gave before is tried.
    if (answer.transient && address->IsResolved())
        return;
    address->SetLookUpFailure(answer.reason);
    if (said != NameState::GivesNoAddress)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Cannot connect to address: %s: %s; the name is looked up again at each round over the list",
               address->GetDescription().c_str(), address->GetResolveProblem().c_str());
    said = NameState::GivesNoAddress;
}

void MEventClientClearing::SetRecordSink(MSocketRecordSink* sink)
{
    if (mSocket)
        mSocket->SetRecordSink(sink);
}

void MEventClientClearing::AbandonConnect()
{
    // Only the wait is dropped; the lookup itself is not stopped. The socket is closed only if a
    // connect was pending, so an established connection is left alone here.
    mLookingUp = false;
    if (!mConnecting)
        return;
    mConnecting = false;
    if (mSocket)
        mSocket->Close();
}

bool MEventClientClearing::Disconnect()
{
    // Done before the base disconnects, so that no later poll tries to finish a connect that was
    // given up.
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

// When null is returned, position is left unchanged.
const MSocketAddress* MEventClientClearing::GetTriedAddress(size_t& position) const
{
    if (!mAddresses || mAddresses->IsEmpty())
        return nullptr;
    // Addresses are matched by pointer, not by value: the peer address must be the list's own
    // object to be found.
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
    // The active index counts from 0 and positions from 1: index 2 is position 3.
    position = mConnecting || mLookingUp ? mAddresses->GetActiveIndex() + 1 : mAddresses->GetNextPosition();
    return mAddresses->GetAddress(position, nullptr);
}

/*
 * Runs the slave's end of the link to a master gateway. The event wraps the connection:
 * PrepareInfo reads from it, swallows heartbeats, sets the gateway's time and passes each Data
 * message on under the event id in its header, which GetActiveInfo then strips. MMapSlaveLink
 * handles the link's own messages and answers the master's offer with the position to resume from.
 * That answer is preceded by StartCheck, after which Data messages are compared with the slave's
 * own queue until its end is reached, and are passed on from there. If the two logs cannot be
 * joined, the process exits with status 1.
 */
#include "SlaveLink.h"

#include "BaseGateway.h"
#include "GatewayStatus.h"
#include "MComVectorMessageBase.h"
#include "MError.h"
#include "MEventActiveTcpSocket.h"
#include "MGlobalTime.h"
#include "MMasterSlaveLinkMgr.h"
#include "MSourcePath.h"
#include "MTimeTraits.h"
#include "MTrace.h"
#include "MasterSlaveLinkMessages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ML = MasterSlaveLink;

MSlaveLinkEventClient::MSlaveLinkEventClient(int32_t id, MEvent* connection, BaseGateway& gateway)
    : MEvent(id, &gateway.GetEventMediator()), mConnection(connection), mOwnId(id),
      mManager(&gateway.GetMasterSlaveLinkMgr()), mGateway(gateway)
{
    // A 'C' and nine digits fill the array exactly, so it has no terminating zero and is sent by
    // its size.
    std::memcpy(mConfirm, "C000000000", 10);
    SetTitle("ClientMasterSlave");
    SetTechnicalStatus(mStatus, TechSlave, 'A');
    SetTechnicalStatus(mStatus, TechLinkedSlave, 'A');
    mMediator->AddEventIn(this);
    mMediator->AddEventOut(this);
    if (mConnection != nullptr)
    {
        // PrepareInfo and SendInfo drive the connection from here on, so the mediator must not
        // poll it as well.
        mMediator->RemoveEventIn(mConnection);
        mMediator->RemoveEventOut(mConnection);
    }
    set_DoLogEvent(true);
}

MSlaveLinkEventClient::~MSlaveLinkEventClient()
{
    // After RemoveIo the pointer is null and the connection is the caller's, so nothing is
    // deleted.
    delete mConnection;
}

void MSlaveLinkEventClient::KeepAlive()
{
    mManager->SlaveKeepAlive(mOwnId);
}

// Loops until there is something for the gateway: heartbeats and entries under check are consumed
// inside, and their effects stay in the members. The connection's own result is passed on, except
// that technical information from the master gives 7 and event 4094 gives 5.
int MSlaveLinkEventClient::PrepareInfo(bool wait)
{
    // Whatever does not come from a Data message is reported under the link's own id; a Data
    // message replaces it further down.
    mEntryId = mOwnId;
    if (mConnection == nullptr)
        return 0;
    mManager->SlaveLinkPolled(mOwnId);
    for (;;)
    {
        const int result = mConnection->PrepareInfo(wait);
        if (result != 2 && result != 3)
        {
            // Remembers that this technical information is the connection's, so that
            // GetTechnicalActiveInfo fetches it there and not from the stored copy.
            if (result == 7)
                mConnectionTechnicalPending = true;
            return result;
        }
        uint64_t size = 0;
        const char* data = mConnection->GetActiveInfo(size);
        // Any message counts as a sign of life, a heartbeat or an entry under check included.
        mManager->SlaveKeepAlive(mOwnId);
        if (size > 0 && data[0] == ML::kHeartBeat)
        {
            // The master sends a HeartBeat after two seconds without sending, and what it holds
            // for the slave right behind it: a single one may come after a stall of the master
            // with entries behind it, two in a row say that it had nothing more to send. Two in
            // a row well after the request, while entries of the slave's own are still awaited,
            // say that the master does not hold them.
            if (IsChecking())
            {
                // Heartbeats 2 and 4 seconds after the request: the first sets the flag, the
                // second is past the 3 seconds and ends the process. A Data message between them
                // clears the flag and the count starts over.
                if (mCheckHeartBeat && MMasterSlaveLinkMgr::msNowNs() - mCheckSinceNs >= kCheckSilenceNs)
                    RefuseToFollow("its master holds " + std::to_string(mCheckNext + mCheckOffset) +
                                   " entries, this gateway's log " + std::to_string(mCheckEnd));
                mCheckHeartBeat = true;
            }
            continue;
        }
        if (size == 0 || data[0] != ML::kData)
            return result;
        // ReadDataHeader is given no size, so a whole header must be assured first. A shorter Data
        // message ends the process.
        if (size < ML::kHeaderLength)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
                   "Length of msg from Master is incorrect (Actual: %i, Minimum expected: %i)",
                   static_cast<int>(size), static_cast<int>(ML::kHeaderLength));
            std::exit(1);
        }
        ML::TraceMessage(data, size, true);
        mCheckHeartBeat = false;
        const ML::DataHeader header = ML::ReadDataHeader(data);
        if (IsChecking())
        {
            // Entries under check are not passed on and leave the gateway's time alone, as the
            // slave already holds them. They are still confirmed if the master's confirmation is
            // required.
            CheckOwnEntry(data, size, header);
            if (mConfirmationRequired)
            {
                mConfirmPending = true;
                mNumberToConfirm = header.mSeqNumber;
            }
            continue;
        }
        // A time outside the dates the clock holds (a damaged packet) leaves the gateway's time
        // as it is: the clock's arithmetic is only defined within them.
        if (MDateTimeTraits::InRange(header.mTime))
            MGlobalTime::SetTimeNow(header.mTime);
        else
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
                   "Time of msg from Master out of range (%lld), gateway time kept",
                   static_cast<long long>(header.mTime));
        // One number is kept, the latest: several messages read before the next SendInfo are
        // covered by a single Confirm.
        if (mConfirmationRequired)
        {
            mConfirmPending = true;
            mNumberToConfirm = header.mSeqNumber;
        }
        mEntryId = header.mEventId;
        // Direction 'T' carries technical information. It is stored without the header, and the
        // connection's pending flag is cleared so that GetTechnicalActiveInfo hands out this copy.
        if (header.mDirection != 'T')
            return header.mEventId == 4094 ? 5 : result;
        SetTechnicalInfoData(data + ML::kHeaderLength, size - ML::kHeaderLength);
        mTechnicalStored = true;
        mConnectionTechnicalPending = false;
        return 7;
    }
}

// Data messages are returned without their header; others, such as an offer, are returned whole.
// Without a connection the result is null and size is left untouched, so test the pointer first.
const char* MSlaveLinkEventClient::GetActiveInfo(uint64_t& size)
{
    const char* data = mConnection != nullptr ? mConnection->GetActiveInfo(size) : nullptr;
    if (data != nullptr && size >= ML::kHeaderLength && data[0] == ML::kData)
    {
        size -= ML::kHeaderLength;
        return data + ML::kHeaderLength;
    }
    return data;
}

// Looks first at the connection's pending information, then at the copy stored by PrepareInfo,
// then at the base class. Each flag is cleared on reading, so the same information is handed out
// once.
const char* MSlaveLinkEventClient::GetTechnicalActiveInfo(uint64_t& size)
{
    if (mConnectionTechnicalPending && mConnection != nullptr)
    {
        mConnectionTechnicalPending = false;
        const char* data = mConnection->GetTechnicalActiveInfo(size);
        mUserConnect = mConnection->get_UserConnect();
        return data;
    }
    if (mTechnicalStored)
    {
        mTechnicalStored = false;
        size = mTechnicalLength;
        return mTechnical;
    }
    return MEvent::GetTechnicalActiveInfo(size);
}

int MSlaveLinkEventClient::SendInfo(MEventLog* log)
{
    if (!IsActive() || mConnection == nullptr)
        return 0;
    if (mConfirmPending)
    {
        // The number overwrites the nine characters behind the 'C'. The Confirm is queued before
        // the connection's SendInfo below, so that this same call can send it.
        ML::WriteNumber9(mConfirm + 1, mNumberToConfirm);
        PushBackControl(mConfirm, sizeof mConfirm);
        mConfirmPending = false;
        if (MTrace::mTraceLevel >= 5)
        {
            std::printf("Slave out Confirm %u\n", mNumberToConfirm);
            std::fflush(stdout);
        }
    }
    return mConnection->SendInfo(log);
}

// Positions are the slave's own, counted from 0: from 150 to 250 compares 150 to 249. With from
// equal to end, as for an empty log, IsChecking is false at once and the first Data message is
// passed on.
void MSlaveLinkEventClient::StartCheck(MComVectorMessageBase& own, uint64_t from, uint64_t end,
                                       int64_t offset)
{
    mCheckQueue = &own;
    mCheckFrom = from;
    mCheckNext = from;
    mCheckEnd = end;
    mCheckOffset = offset;
    mCheckSinceNs = MMasterSlaveLinkMgr::msNowNs();
    mCheckHeartBeat = false;
}

// Compares one Data message with the slave's entry at mCheckNext. Positions count from 0 and
// packet numbers from 1, so position 150 with an offset of 20 must meet the master's number 171.
// Bytes 4 to 7, which differ between gateways, are left out of the comparison; the length tests
// come first so that both memcmp calls stay within the two messages.
void MSlaveLinkEventClient::CheckOwnEntry(const char* data, uint64_t size, const ML::DataHeader& header)
{
    const uint64_t position = mCheckNext;
    MComVectorMessageBase* own = mCheckQueue;
    size_t length = 0;
    const char* mine = own != nullptr ? own->GetMsg(length, position) : nullptr;
    // Equal entries: same direction, connection, time and bytes; the packet numbers count from
    // each gateway's own start, which the offset accounts for.
    const bool same =
        mine != nullptr && length == size && length >= ML::kHeaderLength &&
        header.mSeqNumber == static_cast<uint64_t>(static_cast<int64_t>(position) + mCheckOffset + 1) &&
        std::memcmp(mine, data, 4) == 0 && std::memcmp(mine + 8, data + 8, size - 8) == 0;
    // RefuseToFollow does not return, so mCheckNext advances past equal entries alone. When it
    // reaches mCheckEnd, IsChecking turns false and the next Data message is replayed.
    if (!same)
        RefuseToFollow("its entry " + std::to_string(position + 1) + " is not the master's entry " +
                       std::to_string(header.mSeqNumber));
    if (++mCheckNext == mCheckEnd)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
               "Slave log checked against its master: its last %llu entries are the master's, following from "
               "%llu",
               static_cast<unsigned long long>(mCheckEnd - mCheckFrom),
               static_cast<unsigned long long>(mCheckEnd));
}

void MSlaveLinkEventClient::RefuseToFollow(const std::string& why)
{
    const std::string& log = mGateway.GetEventLogSettings().mFileName;
    // Without its log the slave asks for the master's stream from its start, which a ring queue
    // that has gone round no longer holds.
    const char* whole = mMasterHoldsStart
                            ? "it then takes the master's stream whole"
                            : "it then takes the master's stream whole once the master holds it "
                              "from its start, as with a swap-file queue (SWAP_FILE_NAME of "
                              "MASTER_ADDR_SERVICE): this master's ring queue no longer does";
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
           "This gateway's event log is not a prefix of its master's (%s): it holds entries its master "
           "never had, and cannot follow it. Move this gateway's event log files (%s*) aside and start it "
           "again as slave: %s",
           why.c_str(), log.c_str(), whole);
    // std::exit does not unwind the stack, so the connection is closed explicitly first.
    Disconnect();
    std::exit(1);
}

// Used where moving the log aside would not help, because the master no longer holds its stream
// from the start; RefuseToFollow covers a log that differs from the master's.
void MSlaveLinkEventClient::CannotReachBack(const std::string& why)
{
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
           "%s: its master's ring queue no longer holds the entries this gateway needs to follow it, and "
           "would not hold them for an empty event log either. Start the master with a swap-file queue "
           "(SWAP_FILE_NAME of MASTER_ADDR_SERVICE), which holds its stream from its start, then start this "
           "gateway again as slave",
           why.c_str());
    Disconnect();
    std::exit(1);
}

bool MSlaveLinkEventClient::Disconnect()
{
    // Having no connection counts as being disconnected.
    return mConnection != nullptr ? mConnection->Disconnect() : true;
}

// Switches the link and its connection together, and resets the entry id so that no replayed
// connection's id stays behind.
void MSlaveLinkEventClient::set_Actif(bool active)
{
    MEvent::set_Actif(active);
    mEntryId = mOwnId;
    // Closed (the gateway is no longer slave), the link is not polled: that is no stop.
    if (!active)
        mManager->SlaveLinkClosed(mOwnId);
    if (mConnection != nullptr)
    {
        mConnection->set_Actif(active);
        mUserConnect = mConnection->get_UserConnect();
    }
}

void MSlaveLinkEventClient::RefreshStatus(const char* text)
{
    // While disabled, a refresh forces the link inactive whatever the connection's state.
    // SetEnable relies on this to apply its new value at once.
    if (mEnabled)
        MEvent::RefreshStatus(text);
    else
        set_Actif(false);
}

void MSlaveLinkEventClient::PushBackControl(const void* data, unsigned long long length)
{
    // The cast gives null for a missing connection and for one of another type; nothing is queued
    // then.
    if (auto* connection = dynamic_cast<MEventActiveTcpSocket*>(mConnection))
        connection->PushBackControl(data, length);
}

void MSlaveLinkEventClient::SetEnable(bool enable)
{
    mEnabled = enable;
    RefreshStatus(nullptr);
}

// Hands the connection and its ownership to the caller. The event stays usable, as its methods
// test for null.
MEvent* MSlaveLinkEventClient::RemoveIo()
{
    MEvent* connection = mConnection;
    mConnection = nullptr;
    return connection;
}

MMapSlaveLink::MMapSlaveLink(MMasterSlaveLinkMgr& manager, MSlaveLinkEventClient* event,
                             MComVectorMessageBase& queue)
    : MMapMessage("SlaveLink"), mEvent(event), mQueue(queue), mManager(manager)
{
}

void MMapSlaveLink::SendMsgToMaster(const void* data, unsigned long long length)
{
    ML::TraceMessage(static_cast<const char*>(data), length, false);
    if (mEvent != nullptr)
        mEvent->PushBackControl(data, length);
}

void MMapSlaveLink::OnAcceptedConnect(bool sisci) const
{
    // Also called with false, so each accepted offer states anew whether the shared-memory channel
    // is in use.
    mManager.ActivateSlaveSisci(sisci);
    mManager.SlaveAddTimeOutSchedule();
}

void MMapSlaveLink::SetGatewayNeedConfirmation()
{
    if (mEvent != nullptr)
        mEvent->SetNeedConfirmation(true);
}

void MMapSlaveLink::SendTerminate()
{
    const std::string terminate = ML::MakeCommon(ML::kTerminate, 0);
    SendMsgToMaster(terminate.data(), terminate.size());
}

void MMapSlaveLink::ExecuteTechnical(const TechnicalInfoData* data, uint32_t length)
{
    // The length is tested before the first byte is read. Information that does not begin with 'D'
    // has no effect here.
    if (length > 0 && data != nullptr && data[0] == 'D')
        mManager.ActivateSlaveSisci(false);
}

void MMapSlaveLink::Execute(const char* data, uint32_t length)
{
    // Messages that arrive while the link is inactive are dropped before they are traced.
    if (mEvent == nullptr || !mEvent->IsActive())
        return;
    ML::TraceMessage(data, length, true);
    if (length == 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Received empty message");
        return;
    }
    const char type = data[0];
    switch (type)
    {
    case ML::kAcknowledge:
        // ProcessConnect reads at fixed positions, so the shorter form of the offer must be
        // complete.
        if (length < ML::kConnectLength)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
                   "Offer of %u bytes from master is too short, ignored", length);
            return;
        }
        ProcessConnect(data, length);
        return;
    case ML::kConfirm:
    case ML::kHeartBeat:
        return;
    case ML::kError:
        // The error code is the character at position 10, so the length is tested before it is
        // read.
        if (length < ML::kErrorLength)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
                   "Error message of %u bytes from master is too short, ignored", length);
            return;
        }
        // Asked from within the slave's own log, the master holds fewer entries than that: the log
        // is not a prefix of the master's.
        if (data[10] == '3' && mEvent->IsChecking())
            mEvent->RefuseToFollow("its master holds fewer than " +
                                   std::to_string(mEvent->GetCheckRequest()) +
                                   " entries, this gateway's log " + std::to_string(mEvent->GetCheckEnd()));
        // Any other error from the master is final: it is logged by name and the process ends.
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Exiting after reception of error message: %s",
               ML::LinkMsgErrorName(data[10]));
        mEvent->Disconnect();
        std::exit(1);
    default:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
               "Message of unknown type received (%c) with len of %d. Message ignored.", type,
               static_cast<int>(length));
    }
}

// Finds the slave's position to resume from and turns it into the master's numbering by adding
// shift. With 250 entries, a minimum and offset of 0 and nothing dropped from the slave's queue,
// it asks for 150 over TCP and has entries 151 to 250 compared.
void MMapSlaveLink::ProcessConnect(const char* offer, uint32_t length)
{
    const int32_t slave = static_cast<int32_t>(mQueue.GetNbElement());
    // Type at 0, minimum sequence at 1, offset at 10; the longer form adds the node id at 19 and
    // the segment id at 23.
    const int32_t minSeq = ML::ReadNumber9(offer + 1);
    const int32_t offset = ML::ReadNumber9(offer + 10);
    // The master's position of the slave's position 0.
    int32_t shift = 0;
    // The offset comes into play when the master's oldest position lies beyond the slave's count.
    // With 50 entries, a minimum of 300 and an offset of 280, the slave's end is the master's 330,
    // so the two still join. With a minimum of 340 they do not, and the process ends.
    if (minSeq > slave)
    {
        shift = offset;
        if (minSeq > slave + offset)
        {
            char why[256];
            std::snprintf(why, sizeof why, "%s Ask %d/%d Offset=%d", ML::LinkMsgErrorName('1'), minSeq, slave,
                          offset);
            mEvent->CannotReachBack(why);
        }
    }
    // An empty log asks from 0, or from the offset once the master's queue has moved on.
    const bool masterHoldsStart = minSeq <= 0 || minSeq <= offset;
    mEvent->SetMasterHoldsStart(masterHoldsStart);
    SisciConfig& config = mManager.GetSisciConfig();
    bool sisci = false;
    // Shared memory needs the long offer, a slave configured for it and the same 8-byte segment
    // id. Otherwise the link goes on over TCP with a log line, not an error.
    if (length == ML::kConnectSisciLength)
    {
        if (!mManager.mSisci)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "SISCI Slave not configured, ignoring Master SISCI");
        else if (std::memcmp(offer + 23, config.mSegmentId, 8) != 0)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
                   "SISCI Slave SegmentId mismatch (%u/%u), ignoring Master SISCI",
                   ML::ReadSegmentId(offer + 23), ML::ReadSegmentId(config.mSegmentId));
        else
        {
            std::memcpy(config.mRemoteNodeId, offer + 19, 4);
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Using SISCI for master slave");
            sisci = true;
        }
    }
    // Over TCP the stream resumes a little before the slave's end, where both must hold the same
    // entries: those are compared, not replayed again. (The shared-memory channel resumes at the
    // slave's end.)
    int64_t from = slave;
    if (!sisci)
    {
        from = slave > kCheckWindow ? slave - kCheckWindow : 0;
        const int64_t ownFirst = static_cast<int64_t>(mQueue.GetFirstAvailableMsgSeqNo());
        // The window is cut to what both sides still hold: first the slave's own oldest entry,
        // then the master's. With 50 entries, a minimum of 300 and a shift of 280, from rises from
        // 0 to 20 and the request is 300.
        if (from < ownFirst)
            from = ownFirst;
        if (from + shift < minSeq)
            from = minSeq - shift;
        // The slave has entries, but none is left to compare: 250 entries against a minimum of
        // 250, for example. An empty log passes, as it has nothing to compare.
        if (slave > 0 && from >= slave)
        {
            std::string why = "its master no longer holds this gateway's last entry " +
                              std::to_string(slave) + ", which cannot be compared";
            // Moving the log aside helps if the master still serves its stream from the start.
            // Neither call returns, and the second puts the reason at the start of its message,
            // hence the capital.
            if (masterHoldsStart)
                mEvent->RefuseToFollow(why);
            why[0] = 'I';
            mEvent->CannotReachBack(why);
        }
    }
    const int32_t request = static_cast<int32_t>(from) + shift;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Slave request=%d (Master MinSeq=%d Offset=%d Slave=%d)",
           request, minSeq, offset, slave);
    if (from < slave)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
               "Slave compares its entries %lld to %d with its master's before it follows it",
               static_cast<long long>(from + 1), slave);
    // Must precede the answer, so that the first Data message already meets the check. With shared
    // memory from equals slave and nothing is compared.
    mEvent->StartCheck(mQueue, static_cast<uint64_t>(from), static_cast<uint64_t>(slave), shift);
    const std::string answer = ML::AddSisciFields(ML::MakeConnectWithOffset(request, offer + 10),
                                                  mManager.GetLocalNodeId(), config.mSegmentId);
    // The channel and the timeout schedule are set up before the answer goes out, since the master
    // may act on it at once.
    OnAcceptedConnect(sisci);
    // The answer is built with the SISCI fields in either case; over TCP the shorter length leaves
    // them off.
    SendMsgToMaster(answer.data(), sisci ? ML::kConnectSisciLength : ML::kConnectLength);
}

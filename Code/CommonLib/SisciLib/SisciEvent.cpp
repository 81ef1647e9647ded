/*
 * Runs one end of a shared-memory link as a polled state machine. PrepareInfo advances the local
 * segment (create, prepare, map, make available) and the remote one (connect, map). Segment
 * callbacks only push reasons into two rings, which the polls drain one entry at a time.
 * CheckConnectionChange derives the link state from both sides and creates or deletes the In and
 * Out buffers with it. Messages pass through these buffers while the link is up; when one fails,
 * Disconnect takes down both segments and later polls build them again.
 */
#include "SisciEvent.h"

#include "MComVectorMessageBase.h"
#include "MError.h"
#include "MEventMediator.h"
#include "MEventSocketSelect.h"
#include "MSocketSet.h"
#include "MSourcePath.h"
#include "SisciBuffering.h"
#include "SisciMgr.h"

#include <cstdio>
#include <cstring>

namespace
{
// Reads exactly length characters, with no terminator needed. A character that is no digit counts
// as 0 but keeps its place, so "12 4" reads as 1204.
uint32_t Digits(const char* text, size_t length)
{
    uint32_t value = 0;
    for (size_t i = 0; i < length; ++i)
        value = value * 10 + (text[i] >= '0' && text[i] <= '9' ? uint32_t(text[i] - '0') : 0);
    return value;
}

// Writes from the right with leading zeros and no terminator. Digits beyond the width are lost:
// 12345 in a field of 4 becomes "2345".
void Fill(char* field, size_t width, uint32_t value)
{
    for (size_t i = width; i-- > 0;)
    {
        field[i] = char('0' + value % 10);
        value /= 10;
    }
}

// A number as exactly four characters, clamped to -999 .. 9999.
void FourCharacters(char* out, int64_t value)
{
    if (value > 9999)
        value = 9999;
    if (value < -999)
        value = -999;
    if (value >= 0)
    {
        Fill(out, 4, uint32_t(value));
        return;
    }
    // The sign takes one of the four characters, so -5 becomes "-005"; this is why the lower limit
    // is -999.
    out[0] = '-';
    Fill(out + 1, 3, uint32_t(-value));
}

// The segment id's text form: the number without leading zeros, empty for 0.
std::string IdText(uint32_t id)
{
    return id == 0 ? std::string() : std::to_string(id);
}

constexpr uint64_t kMinimumSegment = SisciMsgSide::kHeaderSize + 8; // header and one empty frame
} // namespace

// The fields are fixed-width digit text without a terminator, so code that reads or logs them has
// to pass the width, 4 or 8, itself.
SisciConfig SisciConfig::Make(uint32_t adapterNo, uint32_t segmentId, uint32_t remoteNodeId, uint32_t sizeKb,
                              uint32_t interruptNo)
{
    SisciConfig config{};
    Fill(config.mAdapterNo, 4, adapterNo);
    Fill(config.mSegmentId, 8, segmentId);
    Fill(config.mRemoteNodeId, 4, remoteNodeId);
    Fill(config.mSizeKb, 8, sizeKb);
    Fill(config.mInterruptNo, 8, interruptNo);
    return config;
}

uint32_t SisciConfig::Value4(const char* text)
{
    return Digits(text, 4);
}

uint32_t SisciConfig::Value8(const char* text)
{
    // Joins two groups of four digits: "00012048" gives 1 * 10000 + 2048 = 12048.
    return Digits(text, 4) * 10000 + Digits(text + 4, 4);
}

// Only opens the SISCI descriptor; the segments are built by later PrepareInfo calls. Each failure
// returns before the event is added to the mediator and before mLocalState becomes LocalOpen, so
// ProcessLocal's setup steps have nothing to start from.
SisciEvent::SisciEvent(int32_t id, MEventMediator* mediator, MEventSocketSelect* selector,
                       MComVectorMessageBase* queue, SisciMgr& manager, const SisciConfig& config,
                       bool output, bool input)
    : MEvent(id, mediator), mConfig(config), mHandles(new SisciHandles), mSelector(selector), mQueue(queue),
      mManager(manager), mTimePart(nullptr, false)
{
    // Position 0 is the link mark: '?' for no change, 'C' for up, 'D' for down. Positions 1 to 4
    // hold the callback reason and 5 to 8 the node id, both written by SetTechnical.
    std::memcpy(mTechMsg, "?00000000", sizeof(mTechMsg));
    mEntryDataNotCopied = true;
    UpdateConfigFields();
    if (!mManager.mInitialized)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "SCI not initialized");
        return;
    }
    if (!SizeUsable())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s size of %s KiB is not usable", mLocalName.c_str(),
               std::string(mConfig.mSizeKb, 8).c_str());
        return;
    }
    sci_error_t error = SCI_ERR_OK;
    mManager.Interface().Open(&mHandles->mDesc, 0, &error);
    if (error != SCI_ERR_OK)
    {
        Report(ERROR_LEVEL_ERROR, "%s SCIOpen failed: %x-%s", mLocalName, error);
        return;
    }
    mLocalState = LocalOpen;
    mRemoteState = RemoteDisconnected;
    if (mediator != nullptr)
    {
        if (input)
            mediator->AddEventIn(this);
        if (output)
            mediator->AddEventOut(this);
    }
}

// Segments go first, as they belong to the open descriptor, which is closed after them. mHandles
// is deleted last because it holds the descriptor and also the rings that the segment callbacks
// write to.
SisciEvent::~SisciEvent()
{
    DisconnectLocalSegment();
    DisconnectRemoteSegment();
    delete mHandles->mIn;
    delete mHandles->mOut;
    mHandles->mIn = nullptr;
    mHandles->mOut = nullptr;
    if (mLocalState > LocalNotOpen)
    {
        sci_error_t error = SCI_ERR_OK;
        mManager.Interface().Close(mHandles->mDesc, 0, &error);
        if (error != SCI_ERR_OK)
            Report(ERROR_LEVEL_ERROR, "%s SCIClose failed: %x-%s", mLocalName, error);
    }
    delete mHandles;
}

// The format must take a string, a hexadecimal number and a string, in this order: the segment
// name, the error code and its text.
void SisciEvent::Report(int level, const char* format, const std::string& name, sci_error_t error) const
{
    MError(M_SOURCE, __LINE__, ERROR_LEVEL(level), format, name.c_str(), unsigned(error),
           SisciMgr::GetSisciErrorStr(error));
}

void SisciEvent::UpdateConfigFields()
{
    mAdapterNo = SisciConfig::Value4(mConfig.mAdapterNo);
    mRemoteNodeId = SisciConfig::Value4(mConfig.mRemoteNodeId);
    mSegmentId = SisciConfig::Value8(mConfig.mSegmentId);
    // The product is formed in 64 bits so that SizeUsable can see a size too large for mLocalSize.
    // 4194304 KiB gives 4294967296, one more than 32 bits hold, and would be 0 after the cast
    // below.
    mSizeBytes = uint64_t(SisciConfig::Value8(mConfig.mSizeKb)) * 1024;
    mLocalSize = uint32_t(mSizeBytes);
    mLocalName = "SISCI Local Segment[" + IdText(mSegmentId) + "]";
    mRemoteName = "SISCI Remote Segment[" + IdText(mSegmentId) + "]";
}

bool SisciEvent::SizeUsable() const
{
    // As the size is a multiple of 1024, 0 KiB is refused, 1 KiB is the smallest size accepted and
    // 4194303 KiB the largest.
    return mSizeBytes <= UINT32_MAX && mSizeBytes >= kMinimumSegment;
}

void SisciEvent::SetTechnical(int32_t reason, uint32_t nodeId)
{
    FourCharacters(mTechMsg + 1, reason);
    FourCharacters(mTechMsg + 5, nodeId);
}

// Returns 7 for a connection change, 3 when mActiveMessage holds a message and 0 for nothing to
// report. Changes come before messages, and a change found on the local side ends the poll, so the
// remote side then waits for the next one.
int SisciEvent::PrepareInfo(bool)
{
    // set_Actif(false) left 2 here after taking down a live link; the change is reported once and
    // the event is then inactive.
    if (mActive == 2)
    {
        mActive = 0;
        return 7;
    }
    if (mPendingChange)
    {
        mPendingChange = false;
        return 7;
    }
    if (ProcessLocal())
        return 7;
    if (ProcessRemote())
        return 7;
    if (!mConnected)
        return 0;
    ProcessIrq();
    bool tookBlock = false;
    mActiveMessage = mHandles->mIn->GetComMessage(mActiveSize, tookBlock);
    // Taking a block acknowledged it, which frees the peer's send side. The interrupt tells the
    // peer so, even when the block yields no message here.
    if (tookBlock && mRemoteInterrupt)
        TriggerIrq();
    if (mActiveMessage != nullptr)
        return 3;
    if (mActiveSize == MSocketBufferingIn::msBroken)
    {
        // The link-down message goes out at the next poll.
        mPendingChange = Disconnect() && mTechMsg[0] == 'D';
        return 0;
    }
    return 0;
}

// Returns 2 when something was sent, otherwise 0. A result of 0 from SendMessages leaves the link
// up, while a negative one takes it down and leaves the report to the next PrepareInfo through
// mPendingChange.
int SisciEvent::SendInfo(MEventLog* log)
{
    if (!mConnected)
        return 0;
    const int result = mHandles->mOut->SendMessages(log, GetEventId());
    if (result < 0)
    {
        Disconnect();
        mPendingChange = mTechMsg[0] == 'D';
        return 0;
    }
    if (result == 0)
        return 0;
    if (mRemoteInterrupt)
        TriggerIrq();
    return 2;
}

const char* SisciEvent::GetActiveInfo(uint64_t& size)
{
    // Hands out what the last GetComMessage call delivered, so it is meaningful after PrepareInfo
    // has returned 3.
    size = mActiveSize;
    return mActiveMessage;
}

// Setup runs through as many states as it can in one call. A failed step returns with the state
// reached so far, and the next poll resumes there. After setup, one callback event is taken from
// the ring; the result is true only if it changed the connection.
bool SisciEvent::ProcessLocal()
{
    sci_error_t error = SCI_ERR_OK;
    SisciInterface& sci = mManager.Interface();
    if (mLocalState == LocalOpen)
    {
        UpdateConfigFields();
        if (!SizeUsable())
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s size of %s KiB is not usable",
                   mLocalName.c_str(), std::string(mConfig.mSizeKb, 8).c_str());
            return false;
        }
        // The indices are reset before CreateSegment, because from that call on the callback may
        // push into this ring. Events of an earlier segment are dropped with it.
        mHandles->mLocalRing.mRead.store(0);
        mHandles->mLocalRing.mWrite.store(0);
        sci.CreateSegment(mHandles->mDesc, &mHandles->mLocalSegment, mSegmentId, mLocalSize,
                          LocalSegmentCallback, &mHandles->mLocalRing, 0, &error);
        if (error != SCI_ERR_OK)
        {
            Report(ERROR_LEVEL_ERROR, "%s SCICreateSegment failed: %x-%s", mLocalName, error);
            return false;
        }
        mLocalState = LocalCreated;
    }
    if (mLocalState == LocalCreated)
    {
        sci.PrepareSegment(mHandles->mLocalSegment, mAdapterNo, 0, &error);
        if (error != SCI_ERR_OK)
        {
            Report(ERROR_LEVEL_ERROR, "%s SCIPrepareSegment failed: %x-%s", mLocalName, error);
            return false;
        }
        mLocalState = LocalPrepared;
    }
    if (mLocalState == LocalPrepared)
    {
        volatile void* address = sci.MapLocalSegment(mHandles->mLocalSegment, &mHandles->mLocalMap, 0,
                                                     mLocalSize, nullptr, 0, &error);
        if (error != SCI_ERR_OK || address == nullptr)
        {
            Report(ERROR_LEVEL_ERROR, "%s SCIMapLocalSegment failed %x-%s", mLocalName, error);
            return false;
        }
        // Zeroed header words mean no block and no acknowledgement. This has to happen before
        // SetSegmentAvailable, after which a peer can connect and write here.
        std::memset(const_cast<void*>(address), 0, mLocalSize);
        mHandles->mLocalSide = static_cast<volatile SisciMsgSide*>(address);
        // The state is set before the interrupt is created, so a failure there does not block the
        // link: the next poll continues from LocalMapped without an interrupt, and mLocalInterrupt
        // stays false.
        mLocalState = LocalMapped;
        const uint32_t interruptNo = SisciConfig::Value8(mConfig.mInterruptNo);
        if (interruptNo != 0)
        {
            uint32_t number = interruptNo;
            sci.CreateInterrupt(mHandles->mDesc, &mHandles->mLocalInterrupt, mAdapterNo, &number,
                                InterruptCallback, &mInterruptWord, 0, &error);
            if (error != SCI_ERR_OK)
            {
                Report(ERROR_LEVEL_ERROR, "%s SCICreateInterrupt failed: %x-%s", mLocalName, error);
                return false;
            }
            if (mIrqFd != -1 && mSelector != nullptr)
                mSelector->GetSocketReadSet()->Register(mIrqFd);
            mLocalInterrupt = true;
        }
    }
    if (mLocalState == LocalMapped)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s, available size %d bytes", mLocalName.c_str(),
               int(mLocalSize));
        sci.SetSegmentAvailable(mHandles->mLocalSegment, mAdapterNo, 0, &error);
        if (error != SCI_ERR_OK)
        {
            Report(ERROR_LEVEL_ERROR, "%s SCISetSegmentAvailable failed: %x-%s", mLocalName, error);
            return false;
        }
        mLocalState = LocalAvailable;
    }
    if (mLocalState < LocalCreated)
        return false;
    SisciLocalRing& ring = mHandles->mLocalRing;
    const uint64_t read = ring.mRead.load(std::memory_order_relaxed);
    // Acquire pairs with the release store in LocalSegmentCallback, so an entry counted by mWrite
    // is fully written. The indices only grow and the slot is the remainder: read 130 uses slot 2.
    if (read >= ring.mWrite.load(std::memory_order_acquire))
        return false;
    const SisciLocalRing::Entry entry = ring.mEntries[read % 128];
    // The entry was copied first, since advancing mRead lets the callback reuse its slot.
    ring.mRead.store(read + 1, std::memory_order_release);
    SetTechnical(entry.mReason, entry.mNodeId);
    const char* name = mLocalName.c_str();
    // CheckConnectionChange accepts only LocalClientConnected as up, so the other states set here
    // end a live link. Reason 4 is logged and leaves the state alone.
    switch (entry.mReason)
    {
    case 1:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s New client from RemoteNodeId[%d]", name,
               int(entry.mNodeId));
        mLocalState = LocalClientConnected;
        break;
    case 2:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s Close connection from RemoteNodeId[%d]", name,
               int(entry.mNodeId));
        mLocalState = LocalClientLost;
        break;
    case 3:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s SISCI link not operational", name);
        mLocalState = LocalClientLost;
        break;
    case 4:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s SISCI link operational", name);
        break;
    case 5:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s, Lost connection from remote SISCI host", name);
        mLocalState = LocalClientLost;
        break;
    case 6:
    case 7:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "%s SISCI FATAL error, link is unrecoverable", name);
        mLocalState = LocalFatal;
        break;
    default:
        break;
    }
    return CheckConnectionChange();
}

bool SisciEvent::ProcessRemote()
{
    sci_error_t error = SCI_ERR_OK;
    if (mRemoteState == RemoteDisconnected)
    {
        // mTimePart decides whether this poll may try to connect. After a refused or failed
        // attempt the state is still RemoteDisconnected, so a later poll tries again.
        if (!mTimePart.CanDoEvent(false))
            return false;
        mHandles->mRemoteRing.mRead.store(0);
        mHandles->mRemoteRing.mWrite.store(0);
        mManager.Interface().ConnectSegment(mHandles->mDesc, &mHandles->mRemoteSegment, mRemoteNodeId,
                                            mSegmentId, mAdapterNo, RemoteSegmentCallback,
                                            &mHandles->mRemoteRing, 0, 0, &error);
        // Success here only means the request is under way. The connection counts once the
        // callback delivers reason 1, which maps the segment.
        if (error == SCI_ERR_OK)
            mRemoteState = RemoteConnecting;
        else if (error == SCI_ERR_NO_SUCH_SEGMENT)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot connect to %s - No such segment",
                   mRemoteName.c_str());
        else
            Report(ERROR_LEVEL_ERROR, "%s SCIConnectSegment failed: %x-%s", mRemoteName, error);
        return false;
    }
    if (mRemoteState < RemoteConnecting)
        return false;
    SisciRemoteRing& ring = mHandles->mRemoteRing;
    const uint64_t read = ring.mRead.load(std::memory_order_relaxed);
    if (read >= ring.mWrite.load(std::memory_order_acquire))
        return false;
    const int32_t reason = ring.mEntries[read % 128];
    ring.mRead.store(read + 1, std::memory_order_release);
    // The remote callback stores no node id, so the configured one is reported.
    SetTechnical(reason, mRemoteNodeId);
    const char* name = mRemoteName.c_str();
    switch (reason)
    {
    case 1:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s Connected", name);
        if (!MapRemoteSegment())
            return false;
        break;
    case 2:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s Disconnected", name);
        DisconnectRemoteSegment();
        break;
    case 3:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s SISCI link not operational", name);
        // Unlike reasons 2 and 5, this keeps the segment connected and mapped, so reason 4 can set
        // RemoteConnected again without a new ConnectSegment.
        mRemoteState = RemoteNotOperational;
        break;
    case 4:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s SISCI link operational", name);
        mRemoteState = RemoteConnected;
        break;
    case 5:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s Lost connection from remote SISCI host", name);
        DisconnectRemoteSegment();
        break;
    case 6:
    case 7:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "%s SISCI FATAL error, link is unrecoverable", name);
        mRemoteState = RemoteFatal;
        break;
    default:
        break;
    }
    return CheckConnectionChange();
}

bool SisciEvent::MapRemoteSegment()
{
    sci_error_t error = SCI_ERR_OK;
    SisciInterface& sci = mManager.Interface();
    // The size is asked of the segment itself, not taken from the configuration. SisciBufferingOut
    // subtracts the 24 header bytes from it, so anything below 32 would leave no room for the
    // smallest frame of 8 bytes.
    mRemoteSize = sci.GetRemoteSegmentSize(mHandles->mRemoteSegment);
    if (mRemoteSize < kMinimumSegment)
    {
        // No room for a frame after the header: the peer's segment is not usable.
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s size %llu bytes is too small", mRemoteName.c_str(),
               static_cast<unsigned long long>(mRemoteSize));
        DisconnectRemoteSegment();
        return false;
    }
    volatile void* address = sci.MapRemoteSegment(mHandles->mRemoteSegment, &mHandles->mRemoteMap, 0,
                                                  size_t(mRemoteSize), nullptr, 0, &error);
    if (error != SCI_ERR_OK || address == nullptr)
    {
        Report(ERROR_LEVEL_ERROR, "%s SCIMapRemoteSegment failed %x-%s", mRemoteName, error);
        return false;
    }
    mHandles->mRemoteSide = static_cast<volatile SisciMsgSide*>(address);
    mRemoteState = RemoteConnected;
    // The remote interrupt is wanted only if the own one exists, and the same configured number
    // serves both, so the two ends must agree on it. A failure is only logged: mRemoteInterrupt
    // stays false and the link works by polling alone.
    if (mLocalInterrupt)
    {
        const uint32_t interruptNo = SisciConfig::Value8(mConfig.mInterruptNo);
        sci.ConnectInterrupt(mHandles->mDesc, &mHandles->mRemoteInterrupt, mRemoteNodeId, mAdapterNo,
                             interruptNo, 1, 0, &error);
        if (error != SCI_ERR_OK)
            Report(ERROR_LEVEL_ERROR, "%s SCIConnectInterrupt failed %x-%s", mRemoteName, error);
        else
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s Connected to remote IRQ %u",
                   mRemoteName.c_str(), unsigned(interruptNo));
            mRemoteInterrupt = true;
        }
    }
    return true;
}

// Returns true only when the link goes up or down, not while it stays as it is. It is up when a
// client is connected to the local segment and the remote state is RemoteConnected, whichever of
// the two comes last.
bool SisciEvent::CheckConnectionChange()
{
    bool changed = false;
    if (mLocalState == LocalClientConnected)
    {
        const bool up = mRemoteState == RemoteConnected;
        if (mConnected != up)
        {
            mConnected = up;
            changed = true;
            if (up)
            {
                // Both mappings exist by now, so the buffers can take their addresses. They keep
                // these pointers, which is why a new connection gets new buffers with sequence
                // numbers starting over.
                mHandles->mIn = new SisciBufferingIn(mManager, mHandles->mLocalSide, mHandles->mRemoteSide,
                                                     mLocalSize, mHandles->mLocalMap);
                mHandles->mOut = get_MSocketBufferingOut(mHandles->mLocalSide, mHandles->mRemoteSide,
                                                         mRemoteSize, mHandles->mRemoteMap, mQueue, 0);
                mTechMsg[0] = 'C';
            }
        }
    }
    else if (mConnected)
    {
        mConnected = false;
        changed = true;
    }
    if (changed && !mConnected)
    {
        // The link was up until this call, so both buffers exist. Clearing the pointers lets the
        // destructor delete them again without effect.
        delete mHandles->mIn;
        delete mHandles->mOut;
        mHandles->mIn = nullptr;
        mHandles->mOut = nullptr;
        mTechMsg[0] = 'D';
    }
    if (changed)
    {
        SetTechnicalInfoPtr(mTechMsg, sizeof(mTechMsg));
        return true;
    }
    // Clears an older 'C' or 'D', so that callers testing the mark after Disconnect see only a
    // change made by that very call.
    mTechMsg[0] = '?';
    return false;
}

// The caller owns the result; CheckConnectionChange or the destructor deletes it.
MSocketBufferingOut* SisciEvent::get_MSocketBufferingOut(volatile SisciMsgSide* own,
                                                         volatile SisciMsgSide* peer, uint64_t peerSize,
                                                         sci_map_t peerMap, MComVectorMessageBase* queue,
                                                         unsigned long long batch)
{
    auto* out = new SisciBufferingOut(mManager, own, peer, peerSize, peerMap, queue, batch);
    out->GetControlQueue().SetNonRegressionIdentifier(GetEventId());
    return out;
}

// The segments go down before the check because the link state is derived from theirs. Once the
// local side has left LocalClientConnected, a live link is bound to be seen as lost and its
// buffers are deleted.
bool SisciEvent::Disconnect()
{
    DisconnectLocalSegment();
    DisconnectRemoteSegment();
    CheckConnectionChange();
    return true;
}

// Undoes the setup in reverse order, relying on the order of the state values: a segment that got
// only as far as LocalPrepared skips the unmapping and is just removed. Errors are logged and the
// teardown goes on, ending in LocalOpen, from where ProcessLocal starts again.
void SisciEvent::DisconnectLocalSegment()
{
    sci_error_t error = SCI_ERR_OK;
    SisciInterface& sci = mManager.Interface();
    if (mLocalState >= LocalAvailable)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s, unavailable (Force disconnect)",
               mLocalName.c_str());
        sci.SetSegmentUnavailable(mHandles->mLocalSegment, mAdapterNo, 0, &error);
        if (error != SCI_ERR_OK)
            Report(ERROR_LEVEL_ERROR, "%s Force Disconnect: SegmentUnavailable failed with %x-%s", mLocalName,
                   error);
        mLocalState = LocalMapped;
    }
    if (mLocalState == LocalMapped)
    {
        if (mLocalInterrupt)
        {
            sci_error_t ignored = SCI_ERR_OK;
            sci.RemoveInterrupt(mHandles->mLocalInterrupt, 0, &ignored);
            mIrqFd = -1;
        }
        error = SCI_ERR_OK;
        sci.UnmapSegment(mHandles->mLocalMap, 0, &error);
        if (error != SCI_ERR_OK)
            Report(ERROR_LEVEL_ERROR, "%s SCIUnmapSegment failed: %x-%s", mLocalName, error);
        mHandles->mLocalSide = nullptr;
    }
    if (mLocalState >= LocalCreated)
    {
        error = SCI_ERR_OK;
        sci.RemoveSegment(mHandles->mLocalSegment, 0, &error);
        if (error != SCI_ERR_OK)
            Report(ERROR_LEVEL_ERROR, "%s SCIRemoveSegment failed: %x-%s", mLocalName, error);
        mLocalState = LocalOpen;
    }
}

// Releases the interrupt, then the mapping, then the connection. A segment still in
// RemoteConnecting was never mapped and is only disconnected. Back in RemoteDisconnected,
// ProcessRemote makes a new attempt.
void SisciEvent::DisconnectRemoteSegment()
{
    sci_error_t error = SCI_ERR_OK;
    SisciInterface& sci = mManager.Interface();
    if (mRemoteInterrupt)
    {
        sci.DisconnectInterrupt(mHandles->mRemoteInterrupt, 0, &error);
        if (error != SCI_ERR_OK)
            Report(ERROR_LEVEL_ERROR, "%s SCIDisconnectInterrupt failed %x-%s", mRemoteName, error);
        mRemoteInterrupt = false;
    }
    if (mRemoteState >= RemoteConnected)
    {
        error = SCI_ERR_OK;
        sci.UnmapSegment(mHandles->mRemoteMap, 0, &error);
        if (error != SCI_ERR_OK)
            Report(ERROR_LEVEL_ERROR, "%s SCIUnmapSegment failed %x-%s", mRemoteName, error);
        mHandles->mRemoteSide = nullptr;
    }
    if (mRemoteState >= RemoteConnecting)
    {
        error = SCI_ERR_OK;
        sci.DisconnectSegment(mHandles->mRemoteSegment, 0, &error);
        if (error != SCI_ERR_OK)
            Report(ERROR_LEVEL_ERROR, "%s SCIDisconnectSegment failed %x-%s", mRemoteName, error);
        else
            mRemoteState = RemoteDisconnected;
    }
}

// Only resets the ready flag. Whether data has arrived is decided by the block number in the
// segment, not by the interrupt.
void SisciEvent::ProcessIrq()
{
    if (mIrqFd != -1 && mSelector != nullptr && mSelector->GetSocketReadSet()->IsActive(mIrqFd))
        mSelector->GetSocketReadSet()->SetActive(mIrqFd, false);
}

void SisciEvent::TriggerIrq()
{
    if (!mRemoteInterrupt)
        return;
    sci_error_t error = SCI_ERR_OK;
    mManager.Interface().TriggerInterrupt(mHandles->mRemoteInterrupt, 0, &error);
    if (error != SCI_ERR_OK)
        Report(ERROR_LEVEL_ERROR, "%s SCITriggerInterrupt failed %x-%s", mRemoteName, error);
}

void SisciEvent::set_Actif(bool on)
{
    if (on)
    {
        mActive = 1;
        return;
    }
    Disconnect();
    // If the link was up, Disconnect left 'D' and the value 2 makes the next PrepareInfo report
    // the loss. If it was already down, the mark is '?' and there is nothing to report.
    mActive = mTechMsg[0] != '?' ? 2 : 0;
}

// Only records the event, leaving state changes and SISCI calls to the polling code. This is the
// ring's single writer, and ProcessLocal its single reader.
sci_callback_action_t SisciEvent::LocalSegmentCallback(void* arg, sci_local_segment_t,
                                                       sci_segment_cb_reason_t reason, uint32_t nodeId,
                                                       uint32_t, sci_error_t)
{
    auto* ring = static_cast<SisciLocalRing*>(arg);
    const uint64_t write = ring->mWrite.load(std::memory_order_relaxed);
    // With 128 entries unread the ring is full and the new event is dropped, so an unread one is
    // never overwritten. Acquire on mRead makes sure the reader has finished with a slot before it
    // is reused.
    if (write - ring->mRead.load(std::memory_order_acquire) < 128)
    {
        ring->mEntries[write % 128] = SisciLocalRing::Entry{reason, nodeId};
        ring->mWrite.store(write + 1, std::memory_order_release);
    }
    return reason == 5 ? SCI_CALLBACK_CANCEL : SCI_CALLBACK_CONTINUE;
}

// Follows the same ring protocol as LocalSegmentCallback, with ProcessRemote as the reader and the
// bare reason as the entry.
sci_callback_action_t SisciEvent::RemoteSegmentCallback(void* arg, sci_remote_segment_t,
                                                        sci_segment_cb_reason_t reason, sci_error_t)
{
    auto* ring = static_cast<SisciRemoteRing*>(arg);
    const uint64_t write = ring->mWrite.load(std::memory_order_relaxed);
    if (write - ring->mRead.load(std::memory_order_acquire) < 128)
    {
        ring->mEntries[write % 128] = reason;
        ring->mWrite.store(write + 1, std::memory_order_release);
    }
    return SCI_CALLBACK_CONTINUE;
}

// Nothing is done here because blocks are found by polling the sequence number.
sci_callback_action_t SisciEvent::InterruptCallback(void*, sci_local_interrupt_t, sci_error_t)
{
    return SCI_CALLBACK_CONTINUE;
}

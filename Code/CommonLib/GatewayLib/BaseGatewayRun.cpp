// The gateway's run: replay of its event log, recording, suspension, midnight and kill.

#include "BaseGateway.h"

#include "MBaseArgument.h"
#include "MError.h"
#include "MError2.h"
#include "MEventLog.h"
#include "MEventScheduler.h"
#include "MEventSocketSelect.h"
#include "MGlobalTime.h"
#include "MMasterSlaveLinkMgr.h"
#include "MSchedulerTimeOut.h"
#include "MSourcePath.h"
#include "MTraceDescFormat.h"
#include "MTraceMsg.h"
#include "WatcherLinkMgr.h"

namespace
{
// Formats whatever the process clock holds, which during replay is the time of an entry and not
// the real time.
std::string ProcessTimeText()
{
    return MDateTime().GetText('/', ':');
}
} // namespace

void BaseGateway::RefreshClock()
{
    MGlobalTime::Refresh();
}

void BaseGateway::ResetClockToRealTime()
{
    MGlobalTime::Refresh();
    MGlobalTime::msSet = false;
    MGlobalTime::SetTimeNow(MRealDateTimeClock::Now());
}

// Replay and suspend do not count as running. That keeps MidnightProcess and ChangeLog from
// switching log files in those states, and SwitchTechnicalState from changing how the polls treat
// the clock.
bool BaseGateway::IsTechnicalStateRunning()
{
    const uint64_t state = MTechnicalState::mState;
    return state == TechMaster || state == TechSlave || state == TechStandAlone || state == TechLinkedSlave;
}

// RECORD goes live at once; the other two modes replay the event log first. What follows the
// replay is decided in a fixed order: a kill ends the run, then a suspend time suspends, and only
// then does the mode choose between ending and going live.
void BaseGateway::Run()
{
    // The maximum date stands for "no suspend time": RetreiveBaseGatewaySettings stores it when
    // the setting reads as zero.
    const int64_t never = MDateTime::msMaxDate.GetValue();
    if (mLogState.mValue == EVENT_MODE::RECORD)
        DoRunningMode("InitialLogMode=RECORD");
    else
    {
        if (mSuspendTime.GetValue() < never)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Gateway will enter Suspend mode on %s",
                   mSuspendTime.GetText('/', ':').c_str());
        Replay();
        TakePendingSignalText();
        // A kill state set by now ends the run before a live state is entered or anything is
        // recorded.
        if (mKillState.load() != 0)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s Gateway is terminating ...",
                   mApplicationName.c_str());
            return;
        }
        // Tested before the mode, so a gateway in REPLAY mode that has a suspend time does not end
        // here: it suspends and goes on to the recording loop.
        if (mSuspendTime.GetValue() < never)
            DoSuspendMode("GatewaySuspendTime reached");
        else if (mLogState.mValue == EVENT_MODE::REPLAY)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s Gateway is terminating, replay is done",
                   mApplicationName.c_str());
            return;
        }
        else
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s Gateway is changing mode from replay to record",
                   mApplicationName.c_str());
            DoRunningMode("Reached end of log file");
        }
    }
    // Reached by suspended and live gateways alike; both are then served by the loop in Record.
    AfterRecovery();
    LogVersionAndParameters();
    Record();
    TakePendingSignalText();
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s Gateway is terminating ...", mApplicationName.c_str());
    MError2::Reset();
}

// Chooses one of four loop instances up front, so the forwarding and trace tests are not repeated
// for each entry. The choice holds for the whole loop: a trace level raised from 0 later does not
// bring in the trace code of ProcessMessage.
void BaseGateway::Replay()
{
    // Replayed records carry the times of the replayed entries; after the replay they happen now.
    MError::msStampRealTime = false;
    const bool forward = !IsStandAlone();
    const bool trace = MTrace::mTraceLevel > 0;
    if (forward)
        trace ? TReplay<true, true>() : TReplay<true, false>();
    else
        trace ? TReplay<false, true>() : TReplay<false, false>();
    MError::msStampRealTime = true;
}

void BaseGateway::Record()
{
    const bool forward = !IsStandAlone();
    const bool trace = MTrace::mTraceLevel > 0;
    if (forward)
        trace ? TRecord<true, true>() : TRecord<true, false>();
    else
        trace ? TRecord<false, true>() : TRecord<false, false>();
}

// Each pass selects, handles incoming batches until none is left, and only then looks at the stop
// flag, so entries already taken in are processed before the gateway ends.
template <bool Forward, bool Trace> void BaseGateway::TRecord()
{
    for (;;)
    {
        TakePendingSignalText();
        mEventMediator.Select();
        if (mEventMediator.GetNextInfoIn())
        {
            do
            {
                // Raised in a pass that had input or output to deal with; an idle pass leaves it
                // alone.
                MEventSocketSelect::mDontWaitNextTime = true;
                for (const EventEntry& entry : mEventMediator.GetEntries())
                    ProcessMessage<Forward, Trace>(entry);
                mEventMediator.GetNextInfoOut();
            } while (mEventMediator.GetNextInfoIn());
        }
        else if (mEventMediator.GetNextInfoOut())
            MEventSocketSelect::mDontWaitNextTime = true;
        if (mEventMediator.GetStop())
        {
            // The kill state goes from 0 (none) to 1 (asked) to 2 (processed). With a kill delay
            // of 30 seconds, the first stop finds 1, ProcessKillRequest clears the stop flag and
            // the loop goes on; when the rule sets the flag again the state is 2 and the loop
            // returns. With no delay the flag stays set and the next pass returns.
            int32_t requested = 1;
            if (mKillState.load() == 1)
            {
                TakePendingSignalText();
                ProcessKillRequest();
                // Moves on only from 1, so another value stored in the meantime is not
                // overwritten.
                mKillState.compare_exchange_strong(requested, 2);
                continue;
            }
            return;
        }
    }
}

// Without a log, or with an empty one, this returns before the first-time resync, which then stays
// pending for DoRunningMode or DoSuspendMode to carry out.
template <bool Forward, bool Trace> void BaseGateway::TReplay()
{
    if (mEventLog == nullptr)
        return;
    RefreshClock();
    EventEntry entry;
    if (!mEventLog->ReadInfo(entry))
        return;
    const int64_t suspend = mSuspendTime.GetValue();
    while (!mEventMediator.GetStop())
    {
        // Only these two directions are executed again. Other entries, such as the start-up lines
        // written by LogVersionAndParameters, are read and passed over.
        if (entry.mDirection == EVENT_DIRECTION::TECHNIC || entry.mDirection == EVENT_DIRECTION::IN)
        {
            if (mFirstTimeResyncPending)
            {
                // The clock must stand at the first entry's time before the resync, because the
                // resync initialises the scheduler, which has to start from the log's time.
                MGlobalTime::SetTimeNow(entry.mTime.mValue);
                DoFirstTimeResync();
            }
            ProcessMessage<Forward, Trace>(entry);
            // Tested after the entry is handled, so the one that reaches the suspend time is still
            // processed. With a suspend time of 18:00:00 and entries at 17:59:59 and 18:00:02,
            // both are executed and the replay ends after the second.
            if (entry.mTime.mValue >= suspend)
                return;
        }
        if (!mEventLog->ReadInfo(entry))
            return;
    }
}

// Shared by replay and recording, so a handler sees the same clock for an entry in both. The clock
// is set first, then the entry goes to the master/slave link, then to the trace, and last to the
// handler mapped to its identifier.
template <bool Forward, bool Trace> void BaseGateway::ProcessMessage(const EventEntry& entry)
{
    // The records of an entry carry its time (on a slave, its master's); those made between
    // entries, by the polls, happen now.
    struct EntryStamp
    {
        // Restores the earlier value rather than true, since during a replay it is already false
        // and has to stay so between entries.
        bool mBefore = MError::msStampRealTime;
        EntryStamp() { MError::msStampRealTime = false; }
        ~EntryStamp() { MError::msStampRealTime = mBefore; }
    } stamp;
    MGlobalTime::SetTimeNow(entry.mTime.mValue);
    if constexpr (Forward)
    {
        if ((entry.mDirection == EVENT_DIRECTION::TECHNIC || entry.mDirection == EVENT_DIRECTION::IN) &&
            mMasterSlaveLinkMgr->GetQueue() != nullptr && !mMasterSlaveLinkMgr->IsExcluded(entry.mId))
            mMasterSlaveLinkMgr->Forward(entry);
    }
    if constexpr (Trace)
    {
        MTrace::DoCheckTraceSwitch(MDateTime(entry.mTime.mValue, entry.mTime.mValid));
        // The level is read again because the Trace parameter only tells that tracing was on when
        // the loop began. Either of the bits 0x20 and 0x40 is enough to show the message.
        if (MTrace::mTraceLevel > 0 && (MTrace::mTraceLevelBitTrace & 0x60) != 0)
            ShowMsg(entry.mData, entry.mSize, entry.mId, entry.mDirection);
    }
    if (MMapMessage* handler = mMapContainer.GetMap(entry.mId))
    {
        // Every direction other than IN takes the technical path, not just TECHNIC.
        if (entry.mDirection == EVENT_DIRECTION::IN)
            handler->Execute(entry.mData, static_cast<uint32_t>(entry.mSize));
        else
            handler->ExecuteTechnical(entry.mData, static_cast<uint32_t>(entry.mSize));
    }
    else if (mReportUnknownIdentifiers && entry.mDirection != EVENT_DIRECTION::TECHNIC)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Unknown Identifier Id=[%03X] Len=[%d]",
               static_cast<unsigned>(entry.mId), static_cast<int>(entry.mSize));
}

// The template's body is in this source file, so other sources can link only against the instances
// named here.
template void BaseGateway::ProcessMessage<false, false>(const EventEntry&);
template void BaseGateway::ProcessMessage<true, false>(const EventEntry&);
template void BaseGateway::ProcessMessage<false, true>(const EventEntry&);
template void BaseGateway::ProcessMessage<true, true>(const EventEntry&);

void BaseGateway::DoReplayMode(const char*)
{
    const MRealDateTime start;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "GatewayStartTime is %s", start.GetText('/', ':').c_str());
    ResetClockToRealTime();
    // A daily log has a known start date, so the resync is done here at that date. Otherwise the
    // clock starts at 0 and the resync waits for the first entry that TReplay executes.
    if (mDailyEventLog)
    {
        MGlobalTime::SetTimeNow(mStartDailyLogDate.GetValue());
        DoFirstTimeResync();
    }
    else
        MGlobalTime::SetTimeNow(0);
    SetTechnicalState(TechReplay, "");
    RefreshClock();
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Replay mode, GatewayTime is %s", ProcessTimeText().c_str());
}

bool BaseGateway::DoRunningMode(const char* reason)
{
    ResetClockToRealTime();
    // Still pending when nothing was replayed. It has to come before the check below, as it is
    // what calls InitialiseScheduler.
    if (mFirstTimeResyncPending)
        DoFirstTimeResync();
    if (!mSchedulerInitialised)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "BaseGateway::InitialiseScheduler not called");
        std::exit(1);
    }
    // StandAlone, Master, Slave, LinkedSlave by the initial state's index; another letter
    // goes live as StandAlone.
    static constexpr uint64_t kLiveState[] = {TechStandAlone, TechMaster, TechSlave, TechLinkedSlave};
    const size_t index = InitialTechnicalState::FromCode(mInitialTechnicalState.Get());
    const uint64_t state = index < InitialTechnicalState::Count ? kLiveState[index] : TechStandAlone;
    SetTechnicalState(state, reason);
    if (mWatcherLinkMgr != nullptr)
        mWatcherLinkMgr->DoRunningMode();
    if (mEventLog != nullptr)
        mEventLog->InitRecord();
    // Marks today's file as the current one, so midnight rules that fire late on the same day do
    // not switch it again.
    mEventLogDay = MDate();
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s mode, gateway time is %s", mInitialTechnicalState.Name(),
           ProcessTimeText().c_str());
    return true;
}

void BaseGateway::DoSuspendMode(const char* reason)
{
    if (mEventLog != nullptr)
        mEventLog->InitSuspend();
    RefreshClock();
    std::string why = reason != nullptr ? reason : "";
    // The log ended too early: if its last entry is at 17:40 and the suspend time is 18:00, the
    // clock is moved on to 18:00 so that the gateway suspends at the time asked for.
    if (MGlobalTime::msDateTime < mSuspendTime.GetValue())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Gateway did not reach suspend time, setting time to %s",
               mSuspendTime.GetText('/', ':').c_str());
        MGlobalTime::SetTimeNow(mSuspendTime.GetValue());
        RefreshClock();
        if (mFirstTimeResyncPending)
            DoFirstTimeResync();
        why = "Reached end of log file";
    }
    SetTechnicalState(TechSuspend, why.c_str());
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Suspend mode, gateway time is %s",
           ProcessTimeText().c_str());
}

// Runs once, as the flag is cleared on entry. Callers set the process clock beforehand, because
// the trace switch, the scheduler and its rule states are all brought up to that time.
void BaseGateway::DoFirstTimeResync()
{
    mFirstTimeResyncPending = false;
    RefreshClock();
    if (MTrace::mTraceLevel > 0)
        MTrace::DoCheckTraceSwitch(MDateTime());
    MError::msAllowUpdateTimestamp = true;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "FirstTimeResync, gatewaytime is %s",
           ProcessTimeText().c_str());
    // The result is not used here; DoRunningMode tests mSchedulerInitialised before it goes live.
    InitialiseScheduler();
    if (MScheduler* scheduler = GetScheduler())
        scheduler->RefreshAllStatus("DoFirstTimeResync");
    if (MTrace::mTraceLevel > 0 && (MTrace::mTraceLevelBitTrace & 0x8000) != 0)
        ShowCurrentSchedule("");
}

bool BaseGateway::MidnightProcess(const char*)
{
    if (mEventLog != nullptr)
    {
        // The rule fires once for each midnight it missed while the gateway was down or
        // replaying; recording began in today's file, so only a new day changes the file.
        const MDate today;
        if (IsTechnicalStateRunning() && today != mEventLogDay)
        {
            mEventLogDay = today;
            mEventLog->ChangeDayLog();
        }
        // Outside the day check, so the purge runs at each firing of the rule, including those for
        // missed midnights.
        if (!IsStandAlone() && mDailyEventLog)
            mMasterSlaveLinkMgr->PurgeMasterSlave();
    }
    DoMidnightProcess();
    return true;
}

void BaseGateway::ChangeLog()
{
    if (IsTechnicalStateRunning() && mEventLog != nullptr)
        mEventLog->ChangeLog();
}

// Returns true when the gateway has to end. A kill just asked for is processed first and answered
// with false, so the end is reported by a later call that finds the stop flag set and the state at
// 2.
bool BaseGateway::ProcessNoMessages()
{
    if (!mEventMediator.GetStop())
        return false;
    if (mKillState.load() == 1)
    {
        ProcessKillRequest();
        mKillState.store(2);
        return false;
    }
    return true;
}

void BaseGateway::ProcessKillRequest()
{
    RefreshClock();
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Time Process Kill: %s",
           MTime().GetString(':', true).c_str());
    OnKillRequest();
    // A suspended gateway does not wait for the delay.
    if (mKillDelay.mValue == 0 || MTechnicalState::mState == TechSuspend)
    {
        KillApplication("");
        return;
    }
    // Withdraws the stop so that the loop keeps serving while the delay runs; the rule added below
    // sets it again through KillApplication.
    mEventMediator.SetStop(false);
    MTimeDuration delay;
    delay.Set(mKillDelay.mValue, TimeUnitSecond);
    MSchedulerTimeOut* rule = new MSchedulerTimeOut(
        "KAP", delay, new MTCallBack<BaseGateway, const char*>(this, &BaseGateway::KillApplication), "");
    AddSchedulerEntry(rule, '-', true);
    for (uint64_t state : {TechMaster, TechSlave, TechStandAlone, TechSuspend, TechLinkedSlave})
    {
        // The list is indexed by state and may be too short. With 3 items and state 5 it grows to
        // 6, the new items hold 'c', and item 5 then becomes 'A'.
        if (rule->mStatusByStates.mTechnical.size() <= state)
            rule->mStatusByStates.mTechnical.resize(state + 1, 'c');
        rule->mStatusByStates.mTechnical[state] = 'A';
    }
    // The rule was added before its states were filled in, so the statuses are refreshed once they
    // are complete.
    if (MScheduler* scheduler = GetScheduler())
        scheduler->RefreshAllStatus("BaseGateway Deconnection time out");
}

// Called directly when there is no delay and by the "KAP" rule when there is one. It only sets the
// stop flag; the running loop sees it and returns.
bool BaseGateway::KillApplication(const char*)
{
    RefreshClock();
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Time Execute Kill %s",
           MTime().GetString(':', true).c_str());
    mEventMediator.SetStop(true);
    return true;
}

bool BaseGateway::OnManualKillRequestCallBack(const std::string&, MDescFormat&)
{
    MError::mpSignalMsg = "Receive Manual Kill application";
    // In replay the request leaves its text but neither the kill state nor the stop flag changes.
    if (MTechnicalState::mState != TechReplay)
    {
        int32_t none = 0;
        // Only the first request counts: one that finds the state at 1 or 2 changes nothing, so it
        // neither restarts nor shortens a running delay.
        if (mKillState.compare_exchange_strong(none, 1))
            mEventMediator.SetStop(true);
    }
    return true;
}

bool BaseGateway::SwitchTechnicalState(const char*)
{
    // A slave runs on its master's time: its polls leave the clock where the last entry set it.
    // Master and stand-alone polls take the real clock.
    if (IsTechnicalStateRunning())
        mEventMediator.RefreshClockEachPass() = !IsSlave(MTechnicalState::mState);
    return true;
}

void BaseGateway::LogVersionAndParameters()
{
    if (mEventLog == nullptr)
        return;
    // Writes straight to the event log, without passing through ProcessMessage, so no handler sees
    // these lines and they are not forwarded.
    auto write = [this](const std::string& line)
    {
        RefreshClock();
        EventEntry entry;
        entry.mId = kStartUpLinesId;
        entry.mTime.mValue = MGlobalTime::msDateTime;
        entry.mTime.mValid = true;
        entry.mDirection = EVENT_DIRECTION::IN_LOG_ONLY;
        entry.mSize = line.size();
        entry.mData = line.data();
        mEventLog->WriteInfo(entry);
    };
    write("Starting " + MBaseArgument::GetHelpDescriptionHeader() + " on Host [" + MErrorInit::mHostName +
          "]");
    write("Current Date: " + ProcessTimeText());
    write("Command-line arguments: " + MBaseArgument::mArguments);
    for (const std::string& parameter : MBaseArgument::mParameters)
        write("Argument: " + parameter);
    mEventLog->Flush(EVENT_DIRECTION::IN_LOG_ONLY);
}

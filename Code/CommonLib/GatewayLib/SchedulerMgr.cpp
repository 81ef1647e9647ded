/*
 * Holds a gateway's technical and business states and ties them to the events and rules that
 * depend on them. InitialiseTechnicalState and AddBusinessState fill two static tables;
 * InitSchedulerMgr then creates the event scheduler and registers the refresh listeners, choosing
 * them by whether any business state exists yet. Console text passes through FindState and, for
 * technical states, ValidateTechnicalState before it reaches the same setters that program code
 * calls. The message scheduler exists from construction, the event scheduler only from
 * InitSchedulerMgr on, so just the latter is tested for null.
 */
#include "SchedulerMgr.h"

#include "GatewayStatus.h"
#include "MControlFunction.h"
#include "MEventMediator.h"
#include "MEventScheduler.h"
#include "MMapMessage.h"
#include "MTrace.h"
#include "MTraceDescFormat.h"

#include <cstring>

const char* const ListMGatewayTechnicalState[7] = {"Initializing", "Replay",  "Master",     "Slave",
                                                   "StandAlone",   "Suspend", "LinkedSlave"};
// Each letter stands at the index of its state in ListMGatewayTechnicalState: 'A' at 4 is
// StandAlone, 'P' at 5 is Suspend and 'L' at 6 is LinkedSlave. A new or moved state must change
// both.
const char* const MGatewayTechnicalStateLetters = "IRMSAPL";

namespace
{
const char* const kDescriptions[7] = {
    "Initializing",         "Replay",  "Running [Master]",     "Running [Slave]",
    "Running [StandAlone]", "Suspend", "Running [LinkedSlave]"};

// The mediator's status refresh as a state listener that lets the next ones run.
class MediatorRefresh : public MCallBack<const char*>
{
public:
    explicit MediatorRefresh(MEventMediator& mediator) : mMediator(mediator) {}
    bool operator()(const char* reason) override
    {
        mMediator.RefreshAllStatus(reason);
        return true;
    }

private:
    MEventMediator& mMediator;
};

// Grows the table as needed, so indexes may be filled in any order: index 3 on an empty table
// gives four entries, with 0 to 2 left blank. A null name or description keeps the text already
// there.
void FillState(MStateDefs& table, uint64_t index, const char* name, const char* description)
{
    if (table.size() <= index)
        table.resize(index + 1, MStateDef("", ""));
    MStateDef& def = table[index];
    if (name != nullptr)
    {
        // strncpy writes no terminator when the source has 40 or more characters, so the last byte
        // is set by hand. The description below is handled alike at 255.
        std::strncpy(def.mTitle, name, 40);
        def.mTitle[40] = '\0';
    }
    if (description != nullptr)
    {
        std::strncpy(def.mDescription, description, 255);
        def.mDescription[255] = '\0';
    }
}

// "StateName,ReasonText" against a table: the index, or a reply text.
bool FindState(const MStateDefs& table, const std::string& value, uint64_t& index, std::string& reason,
               std::string& reply)
{
    // Only the first comma separates the two parts, so the reason may hold commas itself:
    // "Master,manual, test" gives "Master" and "manual, test".
    const size_t comma = value.find(',');
    if (comma == std::string::npos)
    {
        reply = "Invalid format [StateName,ReasonText]";
        return false;
    }
    // Cut to 40 characters like the stored titles; a longer state name would otherwise never equal
    // its own table entry.
    const std::string name = value.substr(0, std::min<size_t>(comma, 40));
    reason = value.substr(comma + 1);
    for (index = 0; index < table.size(); ++index)
    {
        // The comparison is exact and case-sensitive, and the lowest index wins if two entries
        // share a title.
        if (name == table[index].mTitle)
            return true;
    }
    reply = "Unknown state name";
    return false;
}
} // namespace

class SchedulerMgr::StateTrigger : public MControlTrigger
{
public:
    enum Kind
    {
        Buss,
        Tech,
        Help
    };
    StateTrigger(SchedulerMgr& owner, Kind kind) : mOwner(owner), mKind(kind) {}
    std::string Call(const std::string& value, MControlDescFormat& request) override
    {
        switch (mKind)
        {
        case Buss:
            return mOwner.SetBussControl(value);
        case Tech:
            return mOwner.SetTechControl(value);
        // HelpControl writes its text into the request itself, so there is no reply text to add.
        default:
            mOwner.HelpControl(request);
            return "";
        }
    }

private:
    SchedulerMgr& mOwner;
    Kind mKind;
};

SchedulerMgr::SchedulerMgr(MMapAction& actions, MEventMediator& mediator, bool skipMediator)
    : mStandAlone(skipMediator), mView("State"), mSetBuss(new StateTrigger(*this, StateTrigger::Buss)),
      mSetTech(new StateTrigger(*this, StateTrigger::Tech)),
      mHelp(new StateTrigger(*this, StateTrigger::Help)), mActions(actions), mMediator(mediator),
      mMsgScheduler(new MMsgScheduler(actions))
{
    mView.AddControl(new MControlFunction("SetBuss", mSetBuss));
    mView.AddControl(new MControlFunction("SetTech", mSetTech));
    mView.AddControl(new MControlFunction("Help", mHelp));
}

SchedulerMgr::~SchedulerMgr()
{
    delete mEventScheduler;
    delete mSetBuss;
    delete mSetTech;
    delete mHelp;
    delete mMsgScheduler;
    // The state classes are static and outlive this object, while the callbacks that
    // InitSchedulerMgr gave them point at the schedulers just deleted.
    MTechnicalState::Clear();
    MBusinessState::Clear();
}

// Must run before a "SetTech" command can succeed, because FindState searches this table and an
// empty one matches no name.
void SchedulerMgr::InitialiseTechnicalState()
{
    for (uint64_t i = 0; i < 7; ++i)
        FillState(MTechnicalState::mStateDef, i, ListMGatewayTechnicalState[i], kDescriptions[i]);
}

void SchedulerMgr::AddBusinessState(uint64_t index, const char* name, const char* description)
{
    FillState(MBusinessState::mStateDef, index, name, description);
}

void SchedulerMgr::InitSchedulerMgr(MEventMediator& mediator, MMapContainer& handlers)
{
    mEventScheduler = new MEventScheduler(kSchedulerEventId, &mediator);
    mEventScheduler->MEvent::SetTitle("Scheduler");
    MStatusByStates& status = mEventScheduler->GetStatusByStates();
    // Initializing, Replay and Suspend are not listed, so in those states the scheduler keeps the
    // status it was created with.
    for (uint64_t state : {TechMaster, TechSlave, TechLinkedSlave, TechStandAlone})
        SetTechnicalStatus(status, state, 'A');
    handlers.AddMap(kSchedulerEventId, &mActions);
    // The callbacks are typed on MScheduler, so the event scheduler is first converted to that
    // base; the pointer is used for all its registrations below.
    MScheduler* eventRules = mEventScheduler;
    MTechnicalState::mCallBacks.Add(
        new MTCallBack<MScheduler, const char*>(eventRules, &MScheduler::RefreshAllStatus));
    MTechnicalState::mCallBacks.Add(
        new MTCallBack<MScheduler, const char*>(mMsgScheduler, &MScheduler::RefreshAllStatus));
    // Decided once, here: if the table is still empty, business states added later get no
    // listeners, and a change of business state then refreshes neither the mediator nor the
    // schedulers.
    if (MBusinessState::mStateDef.empty())
    {
        // A stand-alone gateway without business states leaves its events as they are.
        if (!mStandAlone)
            MTechnicalState::mCallBacks.Add(new MediatorRefresh(mediator));
    }
    else
    {
        MTechnicalState::mCallBacks.Add(new MediatorRefresh(mediator));
        MBusinessState::mCallBacks.Add(new MediatorRefresh(mediator));
        MBusinessState::mCallBacks.Add(
            new MTCallBack<MScheduler, const char*>(eventRules, &MScheduler::RefreshAllStatus));
        MBusinessState::mCallBacks.Add(
            new MTCallBack<MScheduler, const char*>(mMsgScheduler, &MScheduler::RefreshAllStatus));
    }
    eventRules->SetTrace(true);
    mMsgScheduler->SetTrace(true);
}

// Applies the state without checking the transition; SetTechControl does that check before it
// calls. The trace dump comes after Set, so it describes the schedule under the new state.
void SchedulerMgr::SetTechnicalState(uint64_t state, const char* reason)
{
    MTechnicalState::Set(state, reason);
    if (MTrace::mTraceLevel >= 2)
    {
        mMediator.GetDescFormat(TraceDescFormat, "");
        if (mEventScheduler != nullptr)
            mEventScheduler->GetDescFormat(TraceDescFormat, "");
        mMsgScheduler->GetDescFormat(TraceDescFormat, "");
    }
}

void SchedulerMgr::SetBusinessState(uint64_t index, const char* reason)
{
    MBusinessState::Set(index, reason);
}

// Judges the request against the current state. Master (2) needs Slave (3) or LinkedSlave (6),
// Slave needs Master, and LinkedSlave is accepted from whatever state is current. A request for
// StandAlone (4), for example, falls to the default and is refused with message (1).
bool SchedulerMgr::ValidateTechnicalState(uint64_t requested, std::string* refusal)
{
    const uint64_t current = MTechnicalState::mState;
    const char* message = nullptr;
    switch (requested)
    {
    case TechMaster:
        if (!IsSlave(current))
            message = "(3)Gateway must be in Slave/LinkedSlave mode to allow switching to master mode";
        break;
    case TechSlave:
        if (current != TechMaster)
            message = "(4)Gateway must be in master mode to allow switching to slave mode";
        break;
    case TechLinkedSlave:
        break;
    default:
        message = "(1)You can only switch to master or slave modes";
        break;
    }
    // On acceptance the text is emptied, so a caller's string never keeps an older refusal.
    // Callers that want just the verdict may pass null.
    if (refusal != nullptr)
        *refusal = message != nullptr ? message : "";
    return message == nullptr;
}

MScheduler* SchedulerMgr::GetScheduler()
{
    return mEventScheduler;
}

// Names the rule after its action, or after the identifier when no action is known: 65 gives
// "Sched(A)". An event rule added before InitSchedulerMgr goes to the message scheduler, since
// there is no event scheduler to take it.
MSchedulerXRule* SchedulerMgr::AddSchedulerEntry(MSchedulerXRule* rule, unsigned char identifier,
                                                 bool onEvent)
{
    if (const MAction* action = mActions.HasAction(identifier) ? mActions.GetAction(identifier) : nullptr)
    {
        rule->SetName(action->mDescription);
        rule->SetMsg(action->GetMessageString().c_str());
    }
    else
        rule->SetName((std::string("Sched(") + static_cast<char>(identifier) + ")").c_str());
    if (onEvent && mEventScheduler != nullptr)
    {
        MScheduler* eventRules = mEventScheduler;
        // Ties the action's identifier to Reschedule on the event scheduler; rules of the message
        // scheduler get no such callback.
        mActions.AddScheduleAction(
            identifier, new MTCallBack<MScheduler, const char*>(eventRules, &MScheduler::Reschedule));
        eventRules->Add(rule);
    }
    else
        mMsgScheduler->Add(rule);
    return rule;
}

void SchedulerMgr::ShowCurrentSchedule(const std::string& prefix)
{
    if (mEventScheduler != nullptr)
        mEventScheduler->GetDescFormat(TraceDescFormat, prefix);
}

std::string SchedulerMgr::SetBussControl(const std::string& value)
{
    uint64_t index = 0;
    std::string reason, reply;
    if (!FindState(MBusinessState::mStateDef, value, index, reason, reply))
        return reply;
    // Business states have no transition rule: a name found in the table is applied from whatever
    // state is current.
    SetBusinessState(index, reason.c_str());
    return "Success to change business state";
}

std::string SchedulerMgr::SetTechControl(const std::string& value)
{
    uint64_t index = 0;
    std::string reason, reply;
    if (!FindState(MTechnicalState::mStateDef, value, index, reason, reply))
        return reply;
    // The reply string doubles as the refusal text. "Master,manual" sent in Slave finds index 2
    // and passes; sent in StandAlone it returns message (3) and the state stays unchanged.
    if (!ValidateTechnicalState(index, &reply))
        return reply;
    SetTechnicalState(index, reason.c_str());
    return "Success to change technical state";
}

void SchedulerMgr::HelpControl(MDescFormat& out)
{
    mMediator.GetDescFormat(out, "");
    if (mEventScheduler != nullptr)
        mEventScheduler->GetDescFormat(out, "");
    mMsgScheduler->GetDescFormat(out, "");
}

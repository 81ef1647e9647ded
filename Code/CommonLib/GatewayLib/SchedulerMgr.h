#pragma once
// Owner of a gateway's two schedulers and of its technical and business states: fills the
// technical-state table, wires the listeners, binds scheduler rules to actions, and offers the
// console controls "SetBuss", "SetTech" and "Help" in the view "State".

#include "MControlView.h"
#include "MMapAction.h"
#include "MStates.h"

#include <cstdint>
#include <string>

class MEventMediator;
class MEventScheduler;
class MMapContainer;
class MSchedulerXRule;

// The seven technical states of a gateway, by index.
enum EnumMGatewayTechnicalState : uint64_t
{
    TechInitializing = 0,
    TechReplay = 1,
    TechMaster = 2,
    TechSlave = 3,
    TechStandAlone = 4,
    TechSuspend = 5,
    TechLinkedSlave = 6,
};

// Letters "IRMSAPL" and names of the technical states.
extern const char* const ListMGatewayTechnicalState[7];
extern const char* const MGatewayTechnicalStateLetters;

class SchedulerMgr
{
public:
    static constexpr int32_t kSchedulerEventId = 4094;

    SchedulerMgr(MMapAction& actions, MEventMediator& mediator, bool skipMediator);
    SchedulerMgr(const SchedulerMgr&) = delete;
    SchedulerMgr& operator=(const SchedulerMgr&) = delete;
    virtual ~SchedulerMgr();

    void InitSchedulerMgr(MEventMediator& mediator, MMapContainer& handlers);
    static void InitialiseTechnicalState();
    static void AddBusinessState(uint64_t index, const char* name, const char* description);
    void SetTechnicalState(uint64_t state, const char* reason);
    void SetBusinessState(uint64_t index, const char* reason);
    // The rule of the console's "SetTech": null text (accepted) or the refusal message.
    static bool ValidateTechnicalState(uint64_t requested, std::string* refusal);
    static bool IsSlave(uint64_t state) { return state == TechSlave || state == TechLinkedSlave; }
    static uint64_t GetTechnicalState() { return MTechnicalState::mState; }

    // The event scheduler's rules; null before InitSchedulerMgr.
    MScheduler* GetScheduler();
    MEventScheduler* GetEventScheduler() const { return mEventScheduler; }
    MMsgScheduler& GetMsgScheduler() { return *mMsgScheduler; }
    // Binds the rule to an action and adds it to one scheduler, which owns it from then on.
    MSchedulerXRule* AddSchedulerEntry(MSchedulerXRule* rule, unsigned char identifier, bool onEvent);
    void ShowCurrentSchedule(const std::string& prefix);
    bool IsStandAlone() const { return mStandAlone; }
    void SetStandAlone(bool standAlone) { mStandAlone = standAlone; }

    // The console controls; each returns the reply text.
    std::string SetBussControl(const std::string& value);
    std::string SetTechControl(const std::string& value);
    void HelpControl(MDescFormat& out);

private:
    class StateTrigger;

    bool mStandAlone;
    MControlView mView;
    StateTrigger* mSetBuss;
    StateTrigger* mSetTech;
    StateTrigger* mHelp;
    MMapAction& mActions;
    MEventMediator& mMediator;
    MEventScheduler* mEventScheduler = nullptr;
    MMsgScheduler* mMsgScheduler;
};

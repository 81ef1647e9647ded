#pragma once

#include "MStates.h"
#include "MTTimePoint.h"

#include <cstdint>
#include <string>

class MDescFormat;

// Base of every timed rule of a scheduler: a name, the next time it is due, the time it last
// fired and an open or closed status that follows the technical and business states. A rule
// fires only while it is open; after firing it reschedules itself or asks to be deleted.
class MSchedulerXRule
{
public:
    // Longest rule description line.
    static constexpr size_t kDescLength = 311;

    explicit MSchedulerXRule(const char* name = "");
    MSchedulerXRule(const MSchedulerXRule&) = delete;
    MSchedulerXRule& operator=(const MSchedulerXRule&) = delete;
    virtual ~MSchedulerXRule() = default;

    virtual void SetName(const char* name) { mName = name != nullptr ? name : ""; }
    virtual const char* GetName() const { return mName.c_str(); }
    // The process clock's current date-time.
    virtual MDateTime GetTime();
    // False before the next time; otherwise the last time becomes now.
    virtual bool IsTriggered(const MDateTime& now);
    virtual std::string GetString() const { return mName; }
    virtual void SetMsg(const char* /*message*/) {}
    // The message the owner processes when the rule fires, or none.
    virtual const char* GetMsgSchedule(uint64_t& length) = 0;
    // Closes the rule when it closes on firing; keeps the next time; true keeps the rule.
    virtual bool Reschedule();
    // Recomputes the open flag from the status letters of the current states.
    virtual void RefreshStatus(const char* reason);
    // Adds the rule's one-line description.
    virtual void GetDescFormat(MDescFormat& format, const std::string& name);

    const char* GetStatus() const { return mOpen ? "Open" : "Close"; }
    // The one-line description: name, 'O' or 'C', next and last time, GetString.
    std::string GetDescLine() const;

    // Default letters: open as master and stand-alone (technical states 2 and 4).
    MStatusByStates mStatusByStates;
    bool mOpen;
    std::string mName;
    MDateTime mLastTime;
    MDateTime mNextTime;
    bool mCloseOnFire;
};

// A rule on the real clock: the reading is taken once per scheduler pass and shared by all
// such rules of the pass.
class MSchedulerRealTimeRule : public MSchedulerXRule
{
public:
    using MSchedulerXRule::MSchedulerXRule;

    MDateTime GetTime() override;

    // The shared reading; the null value makes the next rule read the real clock again.
    static MRealDateTime mRealDateTime;
};

// A rule that hands its owner a message text when it fires.
class MSchedulerRuleMsg : public MSchedulerXRule
{
public:
    MSchedulerRuleMsg(const char* name, const char* message);

    std::string GetString() const override;
    void SetMsg(const char* message) override { mMsg = message != nullptr ? message : ""; }
    const char* GetMsgSchedule(uint64_t& length) override
    {
        length = mMsg.size();
        return mMsg.c_str();
    }

    std::string mMsg;
};

// A rule due every day at a local time of day.
class MSchedulerOnceADay : public MSchedulerRuleMsg
{
public:
    // Due today at the time of day (at once when that moment has passed).
    MSchedulerOnceADay(const char* name, const MTime& timeOfDay, bool closeOnFire, const char* message);

    std::string GetString() const override;
    // Closes the rule when it closes on firing and moves the next time one day forward.
    bool Reschedule() override;

    MTime mTimeOfDay;
};

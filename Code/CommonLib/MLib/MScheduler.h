#pragma once

#include "MSchedulerXRule.h"

#include <cstdint>
#include <string>
#include <vector>

class MDescFormat;

// Keeps a process's timed rules in firing order (open rules first, then by next time) and hands
// its owner the next rule to fire. The scheduler owns its rules.
class MScheduler
{
public:
    MScheduler();
    MScheduler(const MScheduler&) = delete;
    MScheduler& operator=(const MScheduler&) = delete;
    ~MScheduler();

    // Appends the rule (no reordering) and reports a next time off the resolution.
    MSchedulerXRule* Add(MSchedulerXRule* rule);
    // Unlinks the rule without deleting it.
    void Remove(MSchedulerXRule* rule);
    // Unlinks and deletes a rule of the list.
    void Del(MSchedulerXRule* rule);
    // Unlinks and deletes the first rule whose message is exactly the text.
    void Del(const char* message);
    // Fires the rule of that message again: rescheduled and reinserted, or deleted.
    bool Reschedule(const char* message);
    bool RescheduleRule(MSchedulerXRule* rule);
    void Sort();
    void RefreshStatus(MSchedulerXRule* rule);
    bool RefreshAllStatus(const char* reason);
    // The first rule when it is open; it does not look at the time.
    MSchedulerXRule* GetRuleToTrig() const;
    // Fires a rule of the list: rescheduled and reinserted at its place, or deleted.
    void TrigRule(MSchedulerXRule* rule);

    // The rule table: state titles, one status row per rule, then the description lines.
    void GetDescFormat(MDescFormat& format, const std::string& name) const;
    static void PrintScheduleDesc(std::string& text, const MSchedulerXRule* rule);
    static void PrintScheduleInfoTec(MDescFormat& format, const MSchedulerXRule* rule);
    static void PrintScheduleInfoBus(MDescFormat& format, const MSchedulerXRule* rule);
    void Trace(MSchedulerXRule* rule, const char* name) const;
    void Trace(const char* name) const;

    // Of two rules, whether a fires before b.
    static bool Before(const MSchedulerXRule* a, const MSchedulerXRule* b);

    const std::vector<MSchedulerXRule*>& GetRules() const { return mRules; }
    void SetTrace(bool trace) { mTrace = trace; }
    void SetResolution(const MTime& resolution) { mResolution = resolution; }

    std::vector<MSchedulerXRule*> mRules;
    bool mTrace;
    MTime mResolution; // a span: next times are rounded to a multiple of it

private:
    bool IsTraceOn() const;
    // Index of the rule in the list, or the list size.
    size_t Find(const MSchedulerXRule* rule) const;
    size_t FindMessage(const char* message) const;
    void Round(MSchedulerXRule* rule) const;
    void Insert(MSchedulerXRule* rule);
    static void ClearRealClock();
};

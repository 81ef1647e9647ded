/*
 * Maintains a vector of owned rules in firing order and moves each rule to its new place after it
 * fires. An owner adds rules, calls Sort, then repeatedly takes GetRuleToTrig and passes the
 * result to TrigRule, which reschedules, rounds and reinserts the rule or deletes it. Insert uses
 * a binary search and GetRuleToTrig looks only at the front, so both rely on the list being
 * sorted. Anything that changes a rule's mOpen or mNextTime while it is listed must be followed by
 * Sort.
 */
#include "MScheduler.h"

#include "MDescFormat.h"
#include "MTrace.h"
#include "MTraceDescFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace
{
// The column widths match the row format in PrintScheduleDesc: 20 characters for the name, 6 for
// the status.
constexpr const char* kTableHead = " Name                 | Status |";
constexpr int kScheduleFamily = 7;
} // namespace

MScheduler::MScheduler() : mTrace(false), mResolution(kNanoPerMicro, true) {}

MScheduler::~MScheduler()
{
    for (MSchedulerXRule* rule : mRules)
        delete rule;
}

// Strict ordering for the sort and the binary search: an open rule due at 500 precedes a closed
// one due at 100, and two equal rules compare false both ways.
bool MScheduler::Before(const MSchedulerXRule* a, const MSchedulerXRule* b)
{
    if (a->mOpen != b->mOpen)
        return a->mOpen;
    return a->mNextTime < b->mNextTime;
}

bool MScheduler::IsTraceOn() const
{
    return mTrace && MTrace::mTraceLevel > 0 &&
           (MTrace::mTraceBit[kScheduleFamily] & static_cast<uint32_t>(MTrace::mTraceLevelBitTrace)) >=
               0x8000;
}

size_t MScheduler::Find(const MSchedulerXRule* rule) const
{
    return static_cast<size_t>(std::find(mRules.begin(), mRules.end(), rule) - mRules.begin());
}

size_t MScheduler::FindMessage(const char* message) const
{
    const size_t length = std::strlen(message);
    for (size_t i = 0; i < mRules.size(); ++i)
    {
        uint64_t ruleLength = 0;
        const char* text = mRules[i]->GetMsgSchedule(ruleLength);
        // Lengths are compared first, so a prefix does not match and the rule's text needs no
        // terminator.
        if (text != nullptr && ruleLength == length && std::memcmp(text, message, length) == 0)
            return i;
    }
    return mRules.size();
}

void MScheduler::ClearRealClock()
{
    MSchedulerRealTimeRule::mRealDateTime = MRealDateTime::msNull;
}

void MScheduler::Round(MSchedulerXRule* rule) const
{
    // A resolution under one microsecond gives 0 here and leaves the time unrounded. Larger ones
    // are capped at UINT32_MAX to fit the 32-bit argument.
    const int64_t micro = mResolution.GetValue() / kNanoPerMicro;
    if (micro < 1)
        return;
    rule->mNextTime.RoundTo(static_cast<uint32_t>(std::min<int64_t>(micro, UINT32_MAX)), TimeUnitMicroSecond,
                            TimeRoundingNearest);
}

void MScheduler::Insert(MSchedulerXRule* rule)
{
    // Before the first rule that does not fire before it.
    const auto at = std::lower_bound(mRules.begin(), mRules.end(), rule, Before);
    // Among rules with equal keys the new one lands in front, whereas Sort keeps their existing
    // order.
    mRules.insert(at, rule);
}

MSchedulerXRule* MScheduler::Add(MSchedulerXRule* rule)
{
    if (rule == nullptr)
        return nullptr;
    mRules.push_back(rule);
    Trace(rule, "Add");
    const int64_t next = rule->mNextTime.GetValue() / kNanoPerMicro;
    const int64_t resolution = mResolution.GetValue() / kNanoPerMicro;
    // With a resolution of 1000 and a next time of 1500 the remainder is 500, so the rule is
    // reported, even with tracing off, but keeps its time.
    if (resolution > 0 && next % resolution != 0)
    {
        rule->GetDescFormat(TraceDescFormat, "Add");
        if (tttt != nullptr)
            *tttt << "MScheduler::Add:  not rounded " << next << " % " << resolution << "\n";
    }
    return rule;
}

void MScheduler::Remove(MSchedulerXRule* rule)
{
    const size_t i = Find(rule);
    if (rule == nullptr || i == mRules.size())
        return;
    // From here the caller owns the rule and has to delete it.
    mRules.erase(mRules.begin() + static_cast<std::ptrdiff_t>(i));
    Trace(rule, "Remove");
}

void MScheduler::Del(MSchedulerXRule* rule)
{
    const size_t i = Find(rule);
    if (rule == nullptr || i == mRules.size())
        return;
    Trace(rule, "Del");
    mRules.erase(mRules.begin() + static_cast<std::ptrdiff_t>(i));
    delete rule;
}

void MScheduler::Del(const char* message)
{
    if (message == nullptr || message[0] == '\0')
        return;
    const size_t i = FindMessage(message);
    if (i == mRules.size())
        return;
    MSchedulerXRule* rule = mRules[i];
    Trace(rule, "Del");
    mRules.erase(mRules.begin() + static_cast<std::ptrdiff_t>(i));
    delete rule;
}

bool MScheduler::Reschedule(const char* message)
{
    // False means only a null or empty message; an unknown message and a deleted rule both return
    // true.
    if (message == nullptr || message[0] == '\0')
        return false;
    ClearRealClock();
    const size_t i = FindMessage(message);
    if (i == mRules.size())
        return true;
    MSchedulerXRule* rule = mRules[i];
    Trace(rule, "Reschedule");
    // The rule leaves the list before its time changes, so the remaining rules stay sorted for
    // Insert.
    mRules.erase(mRules.begin() + static_cast<std::ptrdiff_t>(i));
    if (!rule->Reschedule())
    {
        delete rule;
        return true;
    }
    Round(rule);
    Insert(rule);
    return true;
}

bool MScheduler::RescheduleRule(MSchedulerXRule* rule)
{
    if (rule == nullptr)
        return true;
    ClearRealClock();
    // The result is not used: the rule stays listed even when it has no further run, unlike in
    // Reschedule by message.
    rule->Reschedule();
    Round(rule);
    Sort();
    Trace(rule, "RescheduleRule");
    return true;
}

void MScheduler::Sort()
{
    std::stable_sort(mRules.begin(), mRules.end(), Before);
}

void MScheduler::RefreshStatus(MSchedulerXRule* rule)
{
    if (rule == nullptr)
        return;
    ClearRealClock();
    rule->RefreshStatus("");
    Sort();
    Trace("RefreshStatus");
}

bool MScheduler::RefreshAllStatus(const char* reason)
{
    ClearRealClock();
    for (MSchedulerXRule* rule : mRules)
        rule->RefreshStatus(reason != nullptr ? reason : "");
    // One sort after the loop is enough, and it keeps the vector unchanged while it is being
    // iterated.
    Sort();
    Trace("RefreshAllStatus");
    return true;
}

MSchedulerXRule* MScheduler::GetRuleToTrig() const
{
    // Open rules sort first, so a closed front rule means that none is open.
    if (mRules.empty() || !mRules.front()->mOpen)
        return nullptr;
    return mRules.front();
}

void MScheduler::TrigRule(MSchedulerXRule* rule)
{
    const size_t i = Find(rule);
    if (rule == nullptr || i == mRules.size())
        return;
    mRules.erase(mRules.begin() + static_cast<std::ptrdiff_t>(i));
    // A false result ends the rule's life, so callers must not use the pointer after TrigRule
    // without checking that it is still listed.
    if (!rule->Reschedule())
    {
        Trace(rule, "TrigDeleted");
        delete rule;
        return;
    }
    Round(rule);
    Insert(rule);
}

void MScheduler::PrintScheduleDesc(std::string& text, const MSchedulerXRule* rule)
{
    char cells[64];
    // Longer names are cut to 20 characters and shorter ones padded, which keeps the columns
    // aligned.
    std::snprintf(cells, sizeof cells, " %-20.20s | %-6s |", rule->mName.c_str(), rule->GetStatus());
    text = cells;
}

void MScheduler::PrintScheduleInfoTec(MDescFormat& format, const MSchedulerXRule* rule)
{
    std::string row;
    PrintScheduleDesc(row, rule);
    rule->mStatusByStates.mTechnical.GetFormatStatus(format, row);
}

void MScheduler::PrintScheduleInfoBus(MDescFormat& format, const MSchedulerXRule* rule)
{
    std::string row;
    PrintScheduleDesc(row, rule);
    rule->mStatusByStates.mBusiness.GetFormatStatus(format, row);
}

void MScheduler::GetDescFormat(MDescFormat& format, const std::string& name) const
{
    if (mRules.empty())
        return;
    MTechnicalState::mStateDef.GetTitles(format, kTableHead, MTechnicalState::mState);
    for (const MSchedulerXRule* rule : mRules)
        PrintScheduleInfoTec(format, rule);
    // The second table appears only when business states are defined.
    if (!MBusinessState::mStateDef.empty())
    {
        format.Add("", "");
        MBusinessState::mStateDef.GetTitles(format, kTableHead, MBusinessState::mState);
        for (const MSchedulerXRule* rule : mRules)
            PrintScheduleInfoBus(format, rule);
    }
    format.Add("", "");
    for (MSchedulerXRule* rule : mRules)
        rule->GetDescFormat(format, name);
}

void MScheduler::Trace(MSchedulerXRule* rule, const char* name) const
{
    if (rule != nullptr && IsTraceOn())
        rule->GetDescFormat(TraceDescFormat, name != nullptr ? name : "");
}

void MScheduler::Trace(const char* name) const
{
    if (IsTraceOn())
        GetDescFormat(TraceDescFormat, name != nullptr ? name : "");
}

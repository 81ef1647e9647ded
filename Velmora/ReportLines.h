#pragma once

#include "BroadcastTradeAllocation.h"

#include <cstdint>
#include <string>
#include <string_view>

// The lines of the clearing report files, as plain functions of a row, its received give-up
// G (null when none) and the price decimals d. Each appends one line and its CR LF to out.
namespace ReportLines
{
constexpr std::size_t kBsiRecordWidth = 290;
constexpr std::size_t kBsiEdgeWidth = 21;
constexpr std::size_t kTrexRecordWidth = 185;
constexpr std::size_t kTrexGiveUpWidth = 242;

// The 4th to 6th characters of a firm code, right-aligned in three with the fill character.
std::string FirmDigits(std::string_view firm, char fill);
// The code's first three characters without leading '0', then from its 6th character on up
// to the end or the first blank.
std::string TraderShortCode(std::string_view trader);

// BSI header (line number 0) and trailer (line number m), both dated "yyyymmdd".
void AppendBsiHeader(std::string& out, std::string_view date);
void AppendBsiTrailer(std::string& out, int32_t lineNumber, std::string_view date);
// Gives the BSI record at record (its first character) the number n.
void NumberBsiRecord(char* record, int32_t n);
// BSI record number n.
void AppendBsiRecord(std::string& out, int32_t n, const BroadcastTradeAllocation& row,
                     const BroadcastTradeAllocation* giveUp, int decimals);
// Trex record, with the give-up extension for a Give-Up row or a row with a received give-up.
void AppendTrexRecord(std::string& out, const BroadcastTradeAllocation& row,
                      const BroadcastTradeAllocation* giveUp, int decimals);

// The records of one report, the same lines as the functions above. The dates and times of a
// report's rows repeat: each distinct delivery date is converted once, and so is each day of
// the executions, whose times of day then come from the counts. Builders may work on several
// threads at once: their conversions, which share the process's time caches, take turns.
class Builder
{
public:
    explicit Builder(int decimals);

    void AppendBsiRecord(std::string& out, int32_t n, const BroadcastTradeAllocation& row,
                         const BroadcastTradeAllocation* giveUp);
    void AppendTrexRecord(std::string& out, const BroadcastTradeAllocation& row,
                          const BroadcastTradeAllocation* giveUp);

private:
    // Local date "YYYYMMDD" and time "HHMMSSmmm" of an execution and its BSI trade date (one
    // day later from 19:00:00.000 on); each, when invalid, is left out.
    struct Execution
    {
        bool valid = false;
        char date[8];
        char time[9];
        bool tradeDateValid = false;
        char tradeDate[8];
    };
    // A local day [start, start + 24 h) of one UTC offset, followed by a day of the same kind,
    // with the texts of its date and of the next.
    struct Day
    {
        int64_t start = -1;
        int64_t end = -1;
        char date[8];
        char nextDate[8];
    };
    // A delivery date and its text.
    struct Date
    {
        bool known = false;
        int64_t value = 0;
        bool valid = false;
        char text[8];
    };
    static constexpr int kDays = 4;
    static constexpr int kDates = 8;

    const Execution& ExecutionOf(const MDateTime& execution);
    // "YYYYMMDD" of a date, null when it is invalid.
    const char* DateOf(const MDate& date);
    // Learns the day of a valid instant, unless it or the next one changes its UTC offset.
    void LearnDay(int64_t value);

    // 7 - d: the price's decimals to drop.
    int mShift;
    Execution mExecution;
    Day mDays[kDays];
    int mNextDay = 0;
    // The UTC day of the last instant whose local day could not be learned.
    int64_t mUnlearnedDay = -1;
    Date mDates[kDates];
    int mNextDate = 0;
};
} // namespace ReportLines

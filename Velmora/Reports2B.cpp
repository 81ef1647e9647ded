#include "Reports2B.h"

#include "IniLookup.h"
#include "MError.h"
#include "MSourcePath.h"
#include "MTTimePoint.h"
#include "MemIniFile.h"
#include "Prompt.h"
#include "ReportLines.h"
#include "ReportSettings.h"
#include "TradeAllocationIndexes.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
using TradeAllocationIndex::ClassModelEquityOption;
using TradeAllocationIndex::ClearingTypeAllocation;
using TradeAllocationIndex::ClearingTypeGiveUp;
using TradeAllocationIndex::StatusCancelAccepted;
constexpr int32_t kLastLiveSequence = 999;
constexpr int64_t kRetryDelay = int64_t{60} * 1000000000;
constexpr std::size_t kFlushSize = 256 * 1024;

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteAll(int fd, const std::string& data)
{
    const char* from = data.data();
    std::size_t left = data.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, from, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        from += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string SequenceText(int32_t sequence)
{
    std::string text = std::to_string(sequence);
    if (text.size() < 3)
        text.insert(0, 3 - text.size(), '0');
    return text;
}

// The first Give-Up row in key order of each identifier, learnt during a walk of the store in
// key order. An identifier asked for before its Give-Up row came is remembered, so that the
// walk knows a line went out without the give-up it shows.
class GiveUpIndex
{
public:
    // Room for about a tenth of rows without growing.
    explicit GiveUpIndex(std::size_t rows) : mSlots(std::bit_ceil(std::max<std::size_t>(rows / 5, 1024))) {}

    // Adds a Give-Up row; true when a line asked for its identifier before.
    bool Add(int32_t identifier, const BroadcastTradeAllocation* row)
    {
        bool added = false;
        Slot& slot = SlotOf(identifier, added);
        if (slot.row != nullptr)
            return false;
        slot.row = row;
        return !added;
    }
    // The received give-up of an Allocation row among the rows added so far, or null.
    const BroadcastTradeAllocation* Find(const BroadcastTradeAllocation& row)
    {
        if (row.ClearingType.Get() != ClearingTypeAllocation)
            return nullptr;
        bool added = false;
        return SlotOf(row.PreviousAllocationIdentifier.Get(), added).row;
    }

private:
    struct Slot
    {
        bool used = false;
        int32_t identifier = 0;
        const BroadcastTradeAllocation* row = nullptr;
    };

    // The slot of an identifier, taken (and added set) when it had none. Open addressing in a
    // table at most half full.
    Slot& SlotOf(int32_t identifier, bool& added)
    {
        if (2 * (mUsed + 1) > mSlots.size())
            Grow();
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t i = Hash(identifier) & mask;; i = (i + 1) & mask)
        {
            Slot& slot = mSlots[i];
            if (slot.used && slot.identifier == identifier)
                return slot;
            if (!slot.used)
            {
                slot.used = true;
                slot.identifier = identifier;
                ++mUsed;
                added = true;
                return slot;
            }
        }
    }
    // Identifiers of a session run on one by one: kept in their order, the slots of a Give-Up
    // row and of the row that received it a few rows later lie together (the high half folded
    // in, so that a pattern in it does not pile them up).
    static std::size_t Hash(int32_t identifier)
    {
        const auto value = static_cast<uint32_t>(identifier);
        return value ^ (value >> 16);
    }
    void Grow()
    {
        std::vector<Slot> old(2 * mSlots.size());
        old.swap(mSlots);
        const std::size_t mask = mSlots.size() - 1;
        for (const Slot& slot : old)
            if (slot.used)
            {
                std::size_t i = Hash(slot.identifier) & mask;
                while (mSlots[i].used)
                    i = (i + 1) & mask;
                mSlots[i] = slot;
            }
    }

    std::vector<Slot> mSlots;
    std::size_t mUsed = 0;
};

// Asks for the cache lines of a row of the store (the fields of a report lie in its first
// 576 bytes) ahead of their use.
void Prefetch(const ClientStore::TradeMap::value_type* entry)
{
    const char* from = reinterpret_cast<const char*>(entry);
    const std::size_t size = std::min<std::size_t>(sizeof(*entry), 576);
    for (std::size_t offset = 0; offset < size; offset += 64)
        __builtin_prefetch(from + offset);
}

// The store's nodes come from an arena in the order the rows arrived, which is mostly key
// order: the node as far past the next row as that one is past this one, eight times over, is
// likely a row soon to come. The lines of its tree links and its key are fetched ahead, so that
// the walk of the tree finds them at hand; a wrong guess costs only the fetch.
void PrefetchAhead(const ClientStore::TradeMap::value_type* row,
                   const ClientStore::TradeMap::value_type* next)
{
    const auto here = reinterpret_cast<std::uintptr_t>(row);
    const auto there = reinterpret_cast<std::uintptr_t>(next);
    const std::uintptr_t ahead = there + 8 * (there - here);
    __builtin_prefetch(reinterpret_cast<const char*>(ahead - 64));
    __builtin_prefetch(reinterpret_cast<const char*>(ahead));
}

bool PassesClassModel(const BroadcastTradeAllocation& row, int32_t classModel)
{
    const bool equityOption = row.ClassModel.Get() == ClassModelEquityOption;
    return classModel == 1 ? equityOption : classModel == 2 ? !equityOption : true;
}

// One report's walk of the store in key order, writing its lines as it goes. What a line
// depends on further on is learnt on the way: the Give-Up rows, and on live data the first
// row of the class model that waits for the clearing house. Keys from that row on are not
// reported yet: a key past it counted as reported would make the next delta skip the rows in
// between. When a line written before turns out to depend on what came later (an Allocation
// row before its Give-Up row, a cancel at or past the waiting row), the report is written
// again by a second walk that knows both from the start.
class ReportWalk
{
public:
    struct Options
    {
        const TypeFirmIdentification* firm;
        int decimals;
        int32_t classModel;
        bool live;
        bool global;
        bool bsi;
        bool forced;
        BaseKey last;
        std::string date;
    };

    ReportWalk(const ClientStore::TradeMap& rows, Options options)
        : mRows(rows), mOptions(std::move(options)), mGiveUps(rows.size())
    {
        mOut.reserve(kFlushSize + 2 * ReportLines::kTrexGiveUpWidth);
    }

    // Writes the report into fd; false when a write failed. The first walk learns.
    bool Write(int fd, bool learning);
    bool NeedsSecondWalk() const { return mAgain; }
    // The highest key of the report that counts as reported.
    const BaseKey& Highest() const { return mHighest; }

private:
    // A cancel key of a line written before the waiting row was known, and whether it was the
    // change that put the line in the report.
    struct EarlyCancel
    {
        BaseKey cancel;
        bool decided;
    };

    bool BelowBound(const BaseKey& key) const { return mBound == nullptr || key < *mBound; }
    void Raise(const BaseKey& key)
    {
        if (mHighest < key)
            mHighest = key;
    }
    // The waiting row is known: the cancels of the lines before it are settled.
    void SetBound(const BaseKey& key);
    // Writes the lines made so far; nothing more once a write failed.
    void Flush(int fd, bool& ok)
    {
        ok = ok && WriteAll(fd, mOut);
        mOut.clear();
    }

    const ClientStore::TradeMap& mRows;
    const Options mOptions;
    GiveUpIndex mGiveUps;
    const BaseKey* mBound = nullptr;
    std::vector<EarlyCancel> mEarlyCancels;
    bool mAgain = false;
    BaseKey mHighest;
    std::string mOut;
};

bool ReportWalk::Write(int fd, bool learning)
{
    const Options& o = mOptions;
    ReportLines::Builder lines(o.decimals);
    mOut.clear();
    mHighest = BaseKey();
    if (o.bsi)
        ReportLines::AppendBsiHeader(mOut, o.date);
    int32_t records = 0;
    bool ok = true;
    bool stopped = false;
    const auto end = mRows.end();
    for (auto at = mRows.begin(), next = at; at != end; at = next)
    {
        // The next row's memory is fetched while this one is written.
        next = std::next(at);
        if (next != end)
        {
            Prefetch(&*next);
            PrefetchAhead(&*at, &*next);
        }
        const auto& entry = *at;
        const BaseKey& key = entry.first;
        const BroadcastTradeAllocation& row = entry.second;
        if (learning && row.ClearingType.Get() == ClearingTypeGiveUp &&
            mGiveUps.Add(key.Identifier.Get(), &row))
            mAgain = true;
        if (stopped || !PassesClassModel(row, o.classModel))
            continue;
        if (!row.CanBeInQUARLOReport(o.firm))
        {
            if (o.live && row.IsWaitingForQLRH())
            {
                if (learning && mBound == nullptr)
                    SetBound(key);
                // Past it only the Give-Up rows are still to learn.
                stopped = !o.forced;
                if (stopped && !learning)
                    break;
            }
            continue;
        }
        if (learning && mAgain)
            continue; // written again anyway
        const BaseKey& cancel = row.CancelSequence;
        const bool early = o.live && learning && mBound == nullptr;
        bool decidedByCancel = false;
        if (o.global)
        {
            if (row.ClearingStatus.Get() == StatusCancelAccepted)
                continue;
        }
        else if (o.live)
        {
            const bool keyNew = o.last < key;
            const bool cancelNew = o.last < cancel;
            if (keyNew == cancelNew)
                continue;
            // A change at or past the waiting row waits for a later report.
            if (!BelowBound(keyNew ? key : cancel))
                continue;
            decidedByCancel = !keyNew;
        }
        const BroadcastTradeAllocation* giveUp = mGiveUps.Find(row);
        if (o.bsi)
            lines.AppendBsiRecord(mOut, ++records, row, giveUp);
        else
            lines.AppendTrexRecord(mOut, row, giveUp);
        if (o.live)
        {
            // Keys before the waiting row are below it.
            if (BelowBound(key))
                Raise(key);
            if (BaseKey() < cancel)
            {
                if (early)
                    mEarlyCancels.push_back({cancel, decidedByCancel});
                else if (BelowBound(cancel))
                    Raise(cancel);
            }
        }
        if (mOut.size() >= kFlushSize)
            Flush(fd, ok);
    }
    if (learning && mBound == nullptr)
        for (const EarlyCancel& early : mEarlyCancels)
            Raise(early.cancel);
    if (o.bsi)
        ReportLines::AppendBsiTrailer(mOut, records + 1, o.date);
    Flush(fd, ok);
    return ok;
}

void ReportWalk::SetBound(const BaseKey& key)
{
    mBound = &key;
    for (const EarlyCancel& early : mEarlyCancels)
    {
        if (early.cancel < key)
            Raise(early.cancel);
        else if (early.decided)
            mAgain = true;
    }
    mEarlyCancels.clear();
}
} // namespace

void Reports2B::GenerateScheduledReports(const ReportContext& context)
{
    if (mManualRunning || !context.live)
        return;
    const std::string& next = context.settings.GetNextSchedule();
    if (next.empty())
        return;
    const MDateTime now;
    if (now.GetTimeString(0, false) < next || now.GetValue() < mRetryAfter)
        return;
    if (GenerateReport(context, context.settings.GetSchedule().ReportGeneration, true, false))
    {
        mRetryAfter = 0;
        context.settings.UpdateNextSchedule();
    }
    else
        mRetryAfter = now.GetValue() + kRetryDelay;
}

bool Reports2B::GenerateReport(const ReportContext& context, int32_t generation, bool scheduled, bool forced,
                               int32_t reportType)
{
    // A manual report keeps the scheduler out until its last box is answered.
    const bool wasRunning = mManualRunning;
    if (!scheduled)
        mManualRunning = true;
    struct Restore
    {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{mManualRunning, wasRunning};

    ReportSettings& settings = context.settings;
    const ScheduleData& schedule = settings.GetSchedule();
    if (!IsDirectory(schedule.ReportPath))
    {
        Report(context,
               "The report directory: " + schedule.ReportPath +
                   " does not exist or it has not been defined in QUARLO reports' settings",
               scheduled, true);
        return false;
    }
    std::string prefix = schedule.ReportPath;
    if (prefix.back() != '/')
        prefix += '/';
    const std::string firm = ReportLines::FirmDigits(context.userFirm.c_str(), '0');
    prefix += "D" + firm + "s";
    // The firm comes from the server: only letters and digits go into a file name.
    const bool firmOk = std::all_of(firm.begin(), firm.end(),
                                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });

    // Exclusive creation: an existing report keeps its file and the next number is taken.
    std::string name;
    int fd = -1;
    if (!context.live)
    {
        name = prefix + "999";
        if (firmOk)
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    else
    {
        for (int32_t sequence = settings.GetLastReportSequence() + 1; firmOk; ++sequence)
        {
            name = prefix + SequenceText(sequence);
            if (sequence > kLastLiveSequence)
                break;
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0)
            {
                settings.SetLastReportSequence(sequence);
                break;
            }
            if (errno != EEXIST)
                break;
        }
        if (!firmOk)
            name = prefix + SequenceText(settings.GetLastReportSequence() + 1);
    }
    if (fd < 0)
    {
        Report(context, "Cannot create a report file: " + name, scheduled, true);
        return false;
    }

    const bool bsi = (reportType == kSettingsReportType ? schedule.ReportType : reportType) == kBsiReportType;
    if (!WriteReport(context, fd, generation, bsi, forced))
    {
        ::unlink(name.c_str());
        Report(context, "Cannot write a report file: " + name, scheduled, true);
        return false;
    }
    if (context.live)
        settings.StoreLastReportSequence(context.ini);
    if (!scheduled)
        Report(context, "Report: " + name + " has been created", false, false);
    return true;
}

bool Reports2B::WriteReport(const ReportContext& context, int fd, int32_t generation, bool bsi, bool forced)
{
    ReportSettings& settings = context.settings;
    const bool live = context.live;
    const BaseKey last = live ? GetLastTradeBaseKey(context.ini, settings.GetUserReportSection()) : BaseKey();
    ReportWalk walk(context.rows,
                    {&context.userFirm, settings.GetRequiredDecimals(context.ini),
                     settings.GetSchedule().ClassModel, live, generation == ReportGenerationGlobal, bsi,
                     forced, last, MDateTime().GetDateString(0)});
    bool ok = walk.Write(fd, true);
    if (walk.NeedsSecondWalk())
        ok = ::lseek(fd, 0, SEEK_SET) == 0 && ::ftruncate(fd, 0) == 0 && walk.Write(fd, false);
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        return false;
    if (live && last < walk.Highest())
        SetLastTradeBaseKey(context.ini, settings.GetUserReportSection(), walk.Highest());
    return true;
}

void Reports2B::Report(const ReportContext& context, const std::string& text, bool scheduled,
                       bool failed) const
{
    if (scheduled)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s", text.c_str());
        if (context.publishErrors)
            context.publishErrors();
        return;
    }
    if (failed)
        Prompt::MessageBox(text, "Report generation failed", MB_OK | MB_ICONERROR, context.owner);
    else
        Prompt::MessageBox(text, "Report generation", MB_OK | MB_ICONINFORMATION, context.owner);
}

BaseKey Reports2B::GetLastTradeBaseKey(IniLookup& ini, const std::string& section)
{
    const std::string text =
        ini.ReturnIni("Reporting")->GetKeyValue(section, "LastTradeBaseKey", std::string());
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return BaseKey();
    int session = 0;
    int identifier = 0;
    if (!MemIniFile::ToInteger(text.substr(0, comma), session) ||
        !MemIniFile::ToInteger(text.substr(comma + 1), identifier))
        return BaseKey();
    return BaseKey(std::max(session, 0), std::max(identifier, 0));
}

void Reports2B::SetLastTradeBaseKey(IniLookup& ini, const std::string& section, const BaseKey& key)
{
    ini.ReturnIni("Reporting")
        ->SetKeyValue(section, "LastTradeBaseKey",
                      std::to_string(key.Session.Get()) + "," + std::to_string(key.Identifier.Get()));
}

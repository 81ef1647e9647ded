#include "Reports2B.h"

#include "IniLookup.h"
#include "MError.h"
#include "MSourcePath.h"
#include "MTTimePoint.h"
#include "MemIniFile.h"
#include "Prompt.h"
#include "ReportLines.h"
#include "ReportSettings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
constexpr unsigned char kClearingTypeAllocation = 0;
constexpr unsigned char kClearingTypeGiveUp = 1;
constexpr unsigned char kStatusCancelAccepted = 5;
constexpr unsigned char kClassModelEquityOption = 2;
constexpr int32_t kLastLiveSequence = 999;
constexpr int64_t kRetryDelay = int64_t{60} * 1000000000;
constexpr std::size_t kFlushSize = 64 * 1024;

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

// The first Give-Up row in key order of each identifier, for the give-up search of a report.
class GiveUpIndex
{
public:
    void Add(int32_t identifier, const BroadcastTradeAllocation* row) { mRows.emplace_back(identifier, row); }
    // Rows were added in key order: a stable sort keeps the first of each identifier first.
    void Seal()
    {
        std::stable_sort(mRows.begin(), mRows.end(),
                         [](const Entry& a, const Entry& b) { return a.first < b.first; });
    }
    // The received give-up of an Allocation row, or null.
    const BroadcastTradeAllocation* Find(const BroadcastTradeAllocation& row) const
    {
        if (row.ClearingType.Get() != kClearingTypeAllocation)
            return nullptr;
        const int32_t previous = row.PreviousAllocationIdentifier.Get();
        const auto found = std::lower_bound(mRows.begin(), mRows.end(), previous,
                                            [](const Entry& entry, int32_t id) { return entry.first < id; });
        return found != mRows.end() && found->first == previous ? found->second : nullptr;
    }

private:
    using Entry = std::pair<int32_t, const BroadcastTradeAllocation*>;
    std::vector<Entry> mRows;
};

bool PassesClassModel(const BroadcastTradeAllocation& row, int32_t classModel)
{
    const bool equityOption = row.ClassModel.Get() == kClassModelEquityOption;
    return classModel == 1 ? equityOption : classModel == 2 ? !equityOption : true;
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
    const int decimals = settings.GetRequiredDecimals(context.ini);
    const int32_t classModel = settings.GetSchedule().ClassModel;
    const bool live = context.live;
    const bool global = generation == ReportGenerationGlobal;
    const TypeFirmIdentification* firm = &context.userFirm;
    const BaseKey last = live ? GetLastTradeBaseKey(context.ini, settings.GetUserReportSection()) : BaseKey();

    // One walk of the store's tree: the give-up index, the rows of the class model in key order
    // (pointers only, no copy), and on live data the first row that waits for the clearing
    // house. Keys from that row on are not reported yet: a key past it counted as reported
    // would make the next delta skip the rows in between.
    GiveUpIndex giveUps;
    std::vector<const ClientStore::TradeMap::value_type*> candidates;
    candidates.reserve(context.rows.size());
    const BaseKey* bound = nullptr;
    for (const auto& entry : context.rows)
    {
        const BroadcastTradeAllocation& row = entry.second;
        if (row.ClearingType.Get() == kClearingTypeGiveUp)
            giveUps.Add(entry.first.Identifier.Get(), &row);
        if (!PassesClassModel(row, classModel))
            continue;
        candidates.push_back(&entry);
        if (live && bound == nullptr && !row.CanBeInQUARLOReport(firm) && row.IsWaitingForQLRH())
            bound = &entry.first;
    }
    giveUps.Seal();
    const auto belowBound = [&](const BaseKey& key) { return bound == nullptr || key < *bound; };

    const std::string date = MDateTime().GetDateString(0);
    std::string out;
    out.reserve(kFlushSize + 2 * ReportLines::kTrexGiveUpWidth);
    ReportLines::Builder lines(decimals);
    if (bsi)
        ReportLines::AppendBsiHeader(out, date);
    int32_t records = 0;
    BaseKey highest;
    bool ok = true;
    for (const auto* entry : candidates)
    {
        const BaseKey& key = entry->first;
        const BroadcastTradeAllocation& row = entry->second;
        if (!row.CanBeInQUARLOReport(firm))
        {
            if (!forced && live && row.IsWaitingForQLRH())
                break;
            continue;
        }
        const BaseKey& cancel = row.CancelSequence;
        if (global)
        {
            if (row.ClearingStatus.Get() == kStatusCancelAccepted)
                continue;
        }
        else if (live)
        {
            const bool keyNew = last < key;
            const bool cancelNew = last < cancel;
            if (keyNew == cancelNew)
                continue;
            // A change at or past the waiting row waits for a later report.
            if (!belowBound(keyNew ? key : cancel))
                continue;
        }
        const BroadcastTradeAllocation* giveUp = giveUps.Find(row);
        if (bsi)
            lines.AppendBsiRecord(out, ++records, row, giveUp);
        else
            lines.AppendTrexRecord(out, row, giveUp);
        if (live)
        {
            if (highest < key && belowBound(key))
                highest = key;
            if (highest < cancel && belowBound(cancel))
                highest = cancel;
        }
        if (out.size() >= kFlushSize)
        {
            ok = ok && WriteAll(fd, out);
            out.clear();
        }
    }
    if (bsi)
        ReportLines::AppendBsiTrailer(out, records + 1, date);
    ok = ok && WriteAll(fd, out);
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        return false;
    if (live && last < highest)
        SetLastTradeBaseKey(context.ini, settings.GetUserReportSection(), highest);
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

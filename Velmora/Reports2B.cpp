#include "Reports2B.h"

#include "IniLookup.h"
#include "MError.h"
#include "MSourcePath.h"
#include "MTTimePoint.h"
#include "MemIniFile.h"
#include "Prompt.h"
#include "ReportBookkeeping.h"
#include "ReportLines.h"
#include "ReportSettings.h"
#include "TradeAllocationIndexes.h"
#include "WholeFile.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <utility>
#include <vector>

struct Reports2B::Scratch
{
    struct GiveUpSlot
    {
        int32_t identifier = 0;
        const BroadcastTradeAllocation* row = nullptr; // null: a free slot
    };
    using GiveUpRow = std::pair<int32_t, const BroadcastTradeAllocation*>;

    // Buffers of lines, of each run's rows and Give-Up rows, and of the give-up index.
    std::vector<std::string> lines;
    std::vector<std::vector<const ClientStore::TradeMap::value_type*>> runRows;
    std::vector<std::vector<GiveUpRow>> runGiveUps;
    std::vector<GiveUpSlot> giveUpSlots;
};

namespace
{
using TradeAllocationIndex::ClassModelEquityOption;
using TradeAllocationIndex::ClearingTypeAllocation;
using TradeAllocationIndex::ClearingTypeGiveUp;
using TradeAllocationIndex::StatusCancelAccepted;
constexpr int32_t kLastLiveSequence = 999;
constexpr int64_t kRetryDelay = int64_t{60} * 1000000000;
// The start of the names of a historical report's temporary file, where the file system cannot
// make a file without a name. A live report's are the bookkeeping's own.
constexpr const char* kTemporaryPrefix = ".report-";
constexpr const char* kLastTradeBaseKey = ReportBookkeeping::kLastTradeBaseKey;
constexpr const char* kPendingReport = ReportBookkeeping::kPendingReport;
// The mark of a report under way: this version, the temporary name of its file, the file's
// identity (inode, size and modification time in nanoseconds), the LastTradeBaseKey, LastSequence
// and LastReportDate it records, and the file's name, each ended by ';' but the name. Recorded,
// synced, before the file takes its name, removed with the bookkeeping of the report once it has.
// While the mark is there, what is seen tells the report's fate, never what is missing: the file
// of that identity under the name, it was made; the temporary still there, it was not; neither,
// nobody can tell (its folder unseen, nobody can tell yet). The identity leaves out the device,
// which a share mounted again may change; an inode number freed by a collector may be given to
// another file, but not with the same size and modification time to the nanosecond.
// Version 2 marks, of the previous client, lack the identity; older clients recorded
// "inode,size,session,identifier,writer pid,writer start,name" instead, after the bookkeeping of
// the report.
constexpr const char* kMarkVersion = "3";
constexpr const char* kMarkVersionWithoutIdentity = "2";

// What a report file is known by: it keeps all three from its write to its name and after.
struct FileIdentity
{
    unsigned long long inode = 0;
    long long size = 0;
    long long modified = 0; // nanoseconds since 1970
};

FileIdentity IdentityOf(const struct stat& info)
{
    return {static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

bool operator==(const FileIdentity& a, const FileIdentity& b)
{
    return a.inode == b.inode && a.size == b.size && a.modified == b.modified;
}

// A mark of a report under way, as recorded.
struct PendingMark
{
    std::string temporary;   // the temporary name in the report's folder
    bool identified = false; // false for a mark of version 2
    FileIdentity identity;
    BaseKey key;
    int32_t sequence = -1;
    std::string date;
    std::string name;
};

std::string MarkText(const PendingMark& mark)
{
    return std::string(kMarkVersion) + ";" + mark.temporary + ";" + std::to_string(mark.identity.inode) +
           "," + std::to_string(mark.identity.size) + "," + std::to_string(mark.identity.modified) + ";" +
           std::to_string(mark.key.Session.Get()) + "," + std::to_string(mark.key.Identifier.Get()) + ";" +
           std::to_string(mark.sequence) + ";" + mark.date + ";" + mark.name;
}

// A whole decimal number of the type, without sign unless it may be negative; false otherwise.
template <typename Number> bool ReadNumber(const std::string& text, Number& value)
{
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789-") != std::string::npos)
        return false;
    try
    {
        std::size_t used = 0;
        if constexpr (std::is_same_v<Number, unsigned long long>)
        {
            if (text[0] == '-')
                return false;
            value = std::stoull(text, &used);
        }
        else if constexpr (std::is_same_v<Number, long long>)
            value = std::stoll(text, &used);
        else
            value = std::stoi(text, &used);
        return used == text.size();
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// False when the text is no mark of version 2 or 3.
bool ReadMark(const std::string& text, PendingMark& mark)
{
    const std::size_t first = text.find(';');
    if (first == std::string::npos)
        return false;
    const std::string version = text.substr(0, first);
    mark.identified = version == kMarkVersion;
    if (!mark.identified && version != kMarkVersionWithoutIdentity)
        return false;
    std::vector<std::string> parts;
    std::size_t from = first + 1;
    for (int i = 0; i < (mark.identified ? 5 : 4); ++i)
    {
        const std::size_t end = text.find(';', from);
        if (end == std::string::npos)
            return false;
        parts.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    if (!mark.identified)
        parts.insert(parts.begin() + 1, std::string());
    mark.name = text.substr(from);
    mark.temporary = parts[0];
    mark.date = parts[4];
    if (mark.identified)
    {
        const std::string& identity = parts[1];
        const std::size_t comma = identity.find(',');
        const std::size_t second = comma == std::string::npos ? comma : identity.find(',', comma + 1);
        if (second == std::string::npos || !ReadNumber(identity.substr(0, comma), mark.identity.inode) ||
            !ReadNumber(identity.substr(comma + 1, second - comma - 1), mark.identity.size) ||
            !ReadNumber(identity.substr(second + 1), mark.identity.modified))
            return false;
    }
    const std::size_t comma = parts[2].find(',');
    int session = 0;
    int identifier = 0;
    int sequence = 0;
    if (mark.name.empty() || mark.temporary.empty() || mark.temporary.find('/') != std::string::npos ||
        mark.temporary == "." || mark.temporary == ".." || comma == std::string::npos ||
        !MemIniFile::ToInteger(parts[2].substr(0, comma), session) ||
        !MemIniFile::ToInteger(parts[2].substr(comma + 1), identifier) ||
        !MemIniFile::ToInteger(parts[3], sequence) || mark.date.size() != 8 ||
        mark.date.find_first_not_of("0123456789") != std::string::npos)
        return false;
    mark.key = BaseKey(session, identifier);
    mark.sequence = sequence;
    return true;
}

std::string FolderOfReport(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameInFolder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

BaseKey ReadLastTradeBaseKey(const BaseIniFile& ini, const std::string& section)
{
    const std::string text = ini.GetKeyValue(section, kLastTradeBaseKey, std::string());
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

void WriteLastTradeBaseKey(BaseIniFile& ini, const std::string& section, const BaseKey& key)
{
    ini.SetKeyValue(section, kLastTradeBaseKey,
                    std::to_string(key.Session.Get()) + "," + std::to_string(key.Identifier.Get()));
}

// The writer of a pending report: its process id and its start time in clock ticks since boot
// (field 22 of /proc/<pid>/stat), so that a reused process id is not taken for the writer.
unsigned long long ProcessStartTicks(long pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* file = std::fopen(path.c_str(), "re");
    if (!file)
        return 0;
    char buffer[1024];
    const std::size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[got] = '\0';
    // The command name in brackets may hold blanks: count the fields after its last ')'.
    const char* at = std::strrchr(buffer, ')');
    if (!at)
        return 0;
    for (int field = 2; field < 22 && at; ++field)
        at = std::strchr(at + 1, ' ');
    return at ? std::strtoull(at + 1, nullptr, 10) : 0;
}

// True while another process that is still running writes the pending report: it is under way,
// not left by a killed client, and only its writer settles it.
bool WrittenByAnotherLiveProcess(long pid, unsigned long long start)
{
    if (pid <= 0 || pid == static_cast<long>(::getpid()))
        return false;
    return start != 0 && ProcessStartTicks(pid) == start;
}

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

using Entry = ClientStore::TradeMap::value_type;

using GiveUpSlot = Reports2B::Scratch::GiveUpSlot;
using GiveUpRow = Reports2B::Scratch::GiveUpRow;

// The first Give-Up row in key order of each identifier: open addressing in a table at most
// half full, filled before any line is made and only read while lines are made.
class GiveUpIndex
{
public:
    // Works in the given slots.
    explicit GiveUpIndex(std::vector<GiveUpSlot>& slots) : mSlots(slots) {}

    // Empties the index, with room for the given count of Give-Up rows.
    void Reset(std::size_t giveUps)
    {
        mSlots.assign(std::bit_ceil(std::max<std::size_t>(2 * giveUps + 2, 1024)), GiveUpSlot());
    }

    // Adds a Give-Up row unless its identifier has one already (rows come in key order).
    void Add(int32_t identifier, const BroadcastTradeAllocation* row)
    {
        GiveUpSlot& slot = mSlots[SlotOf(identifier)];
        if (slot.row == nullptr)
            slot = {identifier, row};
    }
    // The received give-up of an Allocation row, or null.
    const BroadcastTradeAllocation* Find(const BroadcastTradeAllocation& row) const
    {
        if (row.ClearingType.Get() != ClearingTypeAllocation)
            return nullptr;
        return mSlots[SlotOf(row.PreviousAllocationIdentifier.Get())].row;
    }

private:
    // The slot of an identifier, or the free slot where it would go.
    std::size_t SlotOf(int32_t identifier) const
    {
        const std::size_t mask = mSlots.size() - 1;
        std::size_t i = Hash(identifier) & mask;
        while (mSlots[i].row != nullptr && mSlots[i].identifier != identifier)
            i = (i + 1) & mask;
        return i;
    }
    // Identifiers of a session run on one by one: kept in their order, the slots of a Give-Up
    // row and of the row that received it a few rows later lie together (the high half folded
    // in, so that a pattern in it does not pile them up).
    static std::size_t Hash(int32_t identifier)
    {
        const auto value = static_cast<uint32_t>(identifier);
        return value ^ (value >> 16);
    }

    std::vector<GiveUpSlot>& mSlots;
};

// Asks for the cache lines of a row of the store (the fields of a report lie in its first
// 576 bytes) ahead of their use.
void Prefetch(const Entry* entry)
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
void PrefetchAhead(const Entry* row, const Entry* next)
{
    const auto here = reinterpret_cast<std::uintptr_t>(row);
    const auto there = reinterpret_cast<std::uintptr_t>(next);
    const std::uintptr_t ahead = there + 8 * (there - here);
    __builtin_prefetch(reinterpret_cast<const char*>(ahead - 64));
    __builtin_prefetch(reinterpret_cast<const char*>(ahead));
}

// The cores the process may run on, at least one.
std::size_t UsableCores()
{
    cpu_set_t cores;
    if (::sched_getaffinity(0, sizeof(cores), &cores) == 0)
        return std::max(CPU_COUNT(&cores), 1);
    return std::max(std::thread::hardware_concurrency(), 1u);
}

bool PassesClassModel(const BroadcastTradeAllocation& row, int32_t classModel)
{
    const bool equityOption = row.ClassModel.Get() == ClassModelEquityOption;
    return classModel == 1 ? equityOption : classModel == 2 ? !equityOption : true;
}

// One report, written from the store's rows in key order. A line depends on rows further on:
// the first Give-Up row of the identifier an Allocation row received, and on live data the
// first row of the class model that waits for the clearing house. Keys from that row on are
// not reported yet (a key past it counted as reported would make the next delta skip the rows
// in between), and an ordinary report stops there.
//
// The rows are cut into runs at the store's cuts, and up to four threads take the runs in key
// order. A first pass walks the runs and learns their Give-Up rows and waiting rows; a second
// makes the runs' lines knowing both. The thread that finds the next run to write made writes
// it, and the runs made after it, in key order; lines are held for a few runs ahead only.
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

    // Works in scratch, the memory kept from one report to the next.
    ReportWalk(const ClientStore& store, Reports2B::Scratch& scratch, Options options);

    // Writes the report into fd; false (errno set) when a write failed.
    bool Write(int fd);
    // The highest key of the report that counts as reported.
    const BaseKey& Highest() const { return mHighest; }
    // The waiting row an ordinary report stopped at; null when it stopped at none.
    const BaseKey* StoppedAt() const { return mOptions.forced ? nullptr : mBound; }

private:
    struct Run
    {
        Run(ClientStore::TradeMap::const_iterator first, ClientStore::TradeMap::const_iterator end)
            : from(first), to(end)
        {
        }

        ClientStore::TradeMap::const_iterator from;
        ClientStore::TradeMap::const_iterator to;
        // Learnt by the first pass: the run's rows, its Give-Up rows in key order and its first
        // waiting row.
        std::vector<const Entry*>* rows = nullptr;
        std::vector<GiveUpRow>* giveUps = nullptr;
        const BaseKey* waiting = nullptr;
        // Made by the second: the lines (BSI records numbered from 1 in the run), their count
        // and the highest key below the waiting row they report.
        std::string out;
        int32_t records = 0;
        BaseKey highest;
        bool made = false;
    };
    // Runs made and not yet written: this many per thread at most.
    static constexpr std::size_t kRunsAheadPerThread = 2;
    static constexpr unsigned kMaxThreads = 4;
    static constexpr std::size_t kFetchAhead = 4;

    void Learn(Run& run) const;
    void Make(Run& run) const;
    bool BelowBound(const BaseKey& key) const { return mBound == nullptr || key < *mBound; }
    // Both passes on the calling thread and on up to mThreads - 1 threads more; rethrows on
    // the calling thread what one of them threw.
    void RunThreads(int fd);
    // Notes what the thread threw, and hands out no more runs.
    void Fail();
    // First pass on one thread: learns the next runs.
    void LearnRuns();
    // Waits for every thread's first pass; the last one adds up what the runs learnt and
    // starts the second.
    void LearntAll();
    void AddLearnt();
    // Second pass on one thread: makes the next run it may, and writes what is next to write.
    void MakeAndWrite(int fd);
    // Writes the made runs that are next, unless another thread does; under the lock held by
    // lock, which it lets go while it writes.
    void WriteMade(int fd, std::unique_lock<std::mutex>& lock);
    // Room for one line: the widest of the layout.
    std::size_t LineRoom() const
    {
        return (mOptions.bsi ? ReportLines::kBsiRecordWidth : ReportLines::kTrexGiveUpWidth) + 2;
    }
    // Numbers the BSI records of a run from base + 1 on.
    static void Renumber(std::string& out, int32_t records, int32_t base);

    const ClientStore::TradeMap& mRows;
    const Options mOptions;
    std::vector<Run> mRuns;
    unsigned mThreads = 1;
    GiveUpIndex mGiveUps;
    const BaseKey* mBound = nullptr;

    // Under mLock in the passes: what the threads share.
    std::mutex mLock;
    // Threads taking part, threads whose first pass ended, and whether the second has begun.
    std::size_t mParticipants = 0;
    std::size_t mArrived = 0;
    bool mKnown = false;
    std::condition_variable mWrittenMore;
    std::size_t mWaiting = 0;
    std::size_t mNext = 0;
    std::size_t mWritten = 0;
    bool mWriting = false;
    bool mOk = true;
    int mWriteError = 0;
    std::exception_ptr mError;
    int32_t mRecords = 0;
    BaseKey mHighest;
    // Buffers of runs written, for the next runs: new pages cost more than the lines made in
    // them, so the buffers are kept for the next report too.
    std::vector<std::string>& mSpare;
};

ReportWalk::ReportWalk(const ClientStore& store, Reports2B::Scratch& scratch, Options options)
    : mRows(store.TradeAllocations()), mOptions(std::move(options)), mGiveUps(scratch.giveUpSlots),
      mSpare(scratch.lines)
{
    std::vector<BaseKey> cuts = store.TradeAllocationCuts();
    std::sort(cuts.begin(), cuts.end());
    auto from = mRows.begin();
    for (const BaseKey& cut : cuts)
    {
        const auto to = mRows.lower_bound(cut);
        if (to == from)
            continue;
        mRuns.emplace_back(from, to);
        from = to;
    }
    if (from != mRows.end() || mRuns.empty())
        mRuns.emplace_back(from, mRows.end());
    if (scratch.runGiveUps.size() < mRuns.size())
        scratch.runGiveUps.resize(mRuns.size());
    if (scratch.runRows.size() < mRuns.size())
        scratch.runRows.resize(mRuns.size());
    for (std::size_t i = 0; i < mRuns.size(); ++i)
    {
        mRuns[i].giveUps = &scratch.runGiveUps[i];
        mRuns[i].giveUps->clear();
        mRuns[i].rows = &scratch.runRows[i];
        mRuns[i].rows->clear();
    }
    mThreads = static_cast<unsigned>(std::min<std::size_t>({mRuns.size(), kMaxThreads, UsableCores()}));
}

void ReportWalk::RunThreads(int fd)
{
    const auto guarded = [this, fd]
    {
        try
        {
            LearnRuns();
        }
        catch (...)
        {
            Fail();
        }
        LearntAll();
        try
        {
            MakeAndWrite(fd);
        }
        catch (...)
        {
            Fail();
        }
    };
    std::vector<std::thread> threads;
    try
    {
        for (unsigned i = 1; i < mThreads; ++i)
            threads.emplace_back(guarded);
    }
    catch (const std::system_error&)
    {
        // Fewer threads: the others do the work.
    }
    {
        std::lock_guard lock(mLock);
        mParticipants = threads.size() + 1;
    }
    guarded();
    for (std::thread& thread : threads)
        thread.join();
    if (mError)
        std::rethrow_exception(mError);
}

void ReportWalk::Fail()
{
    std::lock_guard lock(mLock);
    if (!mError)
        mError = std::current_exception();
    mOk = false;
    mNext = mRuns.size();
    mWrittenMore.notify_all();
}

void ReportWalk::LearnRuns()
{
    for (;;)
    {
        std::size_t index;
        {
            std::lock_guard lock(mLock);
            if (mNext == mRuns.size())
                return;
            index = mNext++;
        }
        Learn(mRuns[index]);
    }
}

void ReportWalk::LearntAll()
{
    std::unique_lock lock(mLock);
    if (++mArrived < mParticipants || mParticipants == 0)
    {
        mWrittenMore.wait(lock, [this] { return mKnown; });
        return;
    }
    // The last thread to end its learning adds up what the runs learnt.
    try
    {
        if (mOk)
            AddLearnt();
    }
    catch (...)
    {
        if (!mError)
            mError = std::current_exception();
        mOk = false;
    }
    mNext = mOk ? 0 : mRuns.size();
    mKnown = true;
    mWrittenMore.notify_all();
}

void ReportWalk::AddLearnt()
{
    std::size_t giveUps = 0;
    for (const Run& run : mRuns)
        giveUps += run.giveUps->size();
    mGiveUps.Reset(giveUps);
    for (Run& run : mRuns)
    {
        for (const auto& [identifier, row] : *run.giveUps)
            mGiveUps.Add(identifier, row);
        if (mBound == nullptr)
            mBound = run.waiting;
    }
    // The buffers of the runs made ahead, taken here rather than by the threads.
    std::size_t most = 0;
    for (const Run& run : mRuns)
        most = std::max(most, run.rows->size());
    mSpare.resize(std::max(mSpare.size(), std::min(mRuns.size(), kRunsAheadPerThread * mThreads)));
    for (std::string& spare : mSpare)
        spare.reserve(most * LineRoom());
}

void ReportWalk::Learn(Run& run) const
{
    const Options& o = mOptions;
    for (auto at = run.from, next = at; at != run.to; at = next)
    {
        next = std::next(at);
        if (next != run.to)
        {
            __builtin_prefetch(&next->second.ClearingType);
            PrefetchAhead(&*at, &*next);
        }
        const BroadcastTradeAllocation& row = at->second;
        run.rows->push_back(&*at);
        if (row.ClearingType.Get() == ClearingTypeGiveUp)
            run.giveUps->emplace_back(at->first.Identifier.Get(), &row);
        if (o.live && run.waiting == nullptr && PassesClassModel(row, o.classModel) &&
            !row.CanBeInQUARLOReport(o.firm) && row.IsWaitingForQLRH())
            run.waiting = &at->first;
    }
}

void ReportWalk::Make(Run& run) const
{
    const Options& o = mOptions;
    ReportLines::Builder lines(o.decimals);
    const std::vector<const Entry*>& rows = *run.rows;
    run.out.reserve(rows.size() * LineRoom());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        // Rows a few ahead are fetched while this one is made.
        if (i + kFetchAhead < rows.size())
            Prefetch(rows[i + kFetchAhead]);
        const BaseKey& key = rows[i]->first;
        const BroadcastTradeAllocation& row = rows[i]->second;
        // An ordinary report stops at the waiting row.
        if (!o.forced && !BelowBound(key))
            break;
        if (!PassesClassModel(row, o.classModel) || !row.CanBeInQUARLOReport(o.firm))
            continue;
        const BaseKey& cancel = row.CancelSequence;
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
        }
        const BroadcastTradeAllocation* giveUp = mGiveUps.Find(row);
        if (o.bsi)
            lines.AppendBsiRecord(run.out, ++run.records, row, giveUp);
        else
            lines.AppendTrexRecord(run.out, row, giveUp);
        if (o.live)
        {
            if (BelowBound(key) && run.highest < key)
                run.highest = key;
            if (BaseKey() < cancel && BelowBound(cancel) && run.highest < cancel)
                run.highest = cancel;
        }
    }
}

void ReportWalk::MakeAndWrite(int fd)
{
    const std::size_t ahead = kRunsAheadPerThread * mThreads;
    std::unique_lock lock(mLock);
    for (;;)
    {
        while (mNext < mRuns.size() && mNext >= mWritten + ahead)
        {
            ++mWaiting;
            mWrittenMore.wait(lock);
            --mWaiting;
        }
        if (mNext == mRuns.size())
            return;
        Run& run = mRuns[mNext++];
        if (!mSpare.empty())
        {
            run.out = std::move(mSpare.back());
            mSpare.pop_back();
        }
        lock.unlock();
        Make(run);
        lock.lock();
        run.made = true;
        WriteMade(fd, lock);
    }
}

void ReportWalk::WriteMade(int fd, std::unique_lock<std::mutex>& lock)
{
    if (mWriting)
        return; // the thread writing now writes this run too
    mWriting = true;
    while (mOk && mWritten < mRuns.size() && mRuns[mWritten].made)
    {
        Run& run = mRuns[mWritten];
        const int32_t base = mRecords;
        mRecords += run.records;
        lock.unlock();
        if (mOptions.bsi && base > 0)
            Renumber(run.out, run.records, base);
        const bool ok = WriteAll(fd, run.out);
        const int error = ok ? 0 : errno;
        run.out.clear();
        lock.lock();
        if (mHighest < run.highest)
            mHighest = run.highest;
        mSpare.push_back(std::move(run.out));
        ++mWritten;
        if (!ok)
        {
            // Nothing more is made; the writing thread's errno is kept for the caller.
            mWriteError = error;
            mOk = false;
            mNext = mRuns.size();
        }
        if (mWaiting > 0)
            mWrittenMore.notify_all();
    }
    mWriting = false;
}

void ReportWalk::Renumber(std::string& out, int32_t records, int32_t base)
{
    const std::size_t size = ReportLines::kBsiRecordWidth + 2;
    for (int32_t i = 0; i < records; ++i)
        ReportLines::NumberBsiRecord(out.data() + i * size, base + i + 1);
}

bool ReportWalk::Write(int fd)
{
    const Options& o = mOptions;
    std::string edge;
    if (o.bsi)
        ReportLines::AppendBsiHeader(edge, o.date);
    if (!WriteAll(fd, edge))
        return false;
    RunThreads(fd);
    if (!mOk)
    {
        errno = mWriteError != 0 ? mWriteError : EIO;
        return false;
    }
    edge.clear();
    if (o.bsi)
        ReportLines::AppendBsiTrailer(edge, mRecords + 1, o.date);
    return WriteAll(fd, edge);
}
} // namespace

namespace
{
std::function<void(const std::string&)>& NamedHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}
} // namespace

void Reports2B::SetNamedHook(std::function<void(const std::string& name)> hook)
{
    NamedHook() = std::move(hook);
}

Reports2B::Reports2B() = default;
Reports2B::~Reports2B() = default;

void Reports2B::ReleaseScratch()
{
    mScratch.reset();
}

std::size_t Reports2B::KeptScratchBytes() const
{
    if (!mScratch)
        return 0;
    const Scratch& scratch = *mScratch;
    std::size_t bytes = sizeof(Scratch) + scratch.lines.capacity() * sizeof(std::string) +
                        scratch.runRows.capacity() * sizeof(scratch.runRows[0]) +
                        scratch.runGiveUps.capacity() * sizeof(scratch.runGiveUps[0]) +
                        scratch.giveUpSlots.capacity() * sizeof(GiveUpSlot);
    for (const std::string& line : scratch.lines)
        bytes += line.capacity();
    for (const auto& rows : scratch.runRows)
        bytes += rows.capacity() * sizeof(rows[0]);
    for (const auto& giveUps : scratch.runGiveUps)
        bytes += giveUps.capacity() * sizeof(GiveUpRow);
    return bytes;
}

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

    const bool made = MakeReport(context, generation, scheduled, forced, reportType);
    // Every lock of the files is let go by now: the boxes may wait for the user, while other
    // sessions of the user report and this one's day starts.
    for (const Box& box : std::exchange(mBoxes, {}))
    {
        MessageBoxRequest request;
        request.owner = context.owner;
        request.text = box.text;
        request.caption = box.kind == Told::Failed ? "Report generation failed" : "Report generation";
        request.flags = MB_OK | (box.kind == Told::Failed    ? MB_ICONERROR
                                 : box.kind == Told::Warning ? MB_ICONWARNING
                                                             : MB_ICONINFORMATION);
        // The texts name report files and folders, apart from which they are plain ASCII.
        request.fileSystemText = true;
        Prompt::MessageBox(request);
    }
    return made;
}

bool Reports2B::MakeReport(const ReportContext& context, int32_t generation, bool scheduled, bool forced,
                           int32_t reportType)
{
    ReportSettings& settings = context.settings;
    const ScheduleData& schedule = settings.GetSchedule();
    if (!IsDirectory(schedule.ReportPath))
    {
        Report(context,
               "The report directory: " + schedule.ReportPath +
                   " does not exist or it has not been defined in QUARLO reports' settings",
               scheduled, Told::Failed);
        return false;
    }
    // Every session of the user reports from the one bookkeeping, whatever its folder: from
    // reading it to naming the report and recording it, no other session of the user makes a
    // report, and each starts from the bookkeeping as the file holds it, with the report that a
    // killed client left half recorded settled first.
    std::optional<ReportBookkeeping> bookkeeping;
    if (context.live)
    {
        bookkeeping.emplace(*context.ini.ReturnIni("Reporting"), settings.GetUserReportSection());
        std::string why;
        if (!bookkeeping->Begin(why))
        {
            Report(context, "Cannot make a report: " + why, scheduled, Told::Failed);
            return false;
        }
        std::string said;
        const Settlement settled = Settle(*bookkeeping, said);
        if (settled == Settlement::Unsettled)
        {
            Report(context, said, scheduled, Told::Failed);
            return false;
        }
        if (settled == Settlement::Untold)
            Report(context, said, scheduled, Told::Warning);
        // What killed sessions of the user left in the folder: none of them is at work now.
        RemoveUnlockedTemporaries(schedule.ReportPath + "/" + bookkeeping->TemporaryPrefix());
        // The next number follows the last one the file names for the same day.
        BaseIniFile& ini = bookkeeping->Ini();
        const std::string& section = settings.GetUserReportSection();
        int stored = -1;
        if (ini.GetKeyValue(section, ReportBookkeeping::kLastReportDate, std::string()) ==
                settings.GetLastReportDate() &&
            MemIniFile::ToInteger(ini.GetKeyValue(section, ReportBookkeeping::kLastSequence, std::string()),
                                  stored) &&
            stored > settings.GetLastReportSequence())
            settings.SetLastReportSequence(stored);
    }
    std::string prefix = schedule.ReportPath;
    if (prefix.back() != '/')
        prefix += '/';
    const std::string firm = ReportLines::FirmDigits(context.userFirm.c_str(), '0');
    prefix += "D" + firm + "s";
    // The firm comes from the server: only letters and digits go into a file name.
    const bool firmOk = std::all_of(firm.begin(), firm.end(),
                                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });

    // The first free name: an existing report keeps its file and the next number is taken.
    std::string name;
    int32_t sequence = 0;
    std::string refused;   // why no name could be taken
    bool pastLast = false; // the day's sequence numbers are used up
    if (!context.live)
    {
        name = prefix + "999";
        // A second historical report of the firm keeps the first one.
        if (firmOk && !NameIsFree(name, refused))
        {
            Report(context,
                   "Cannot create a report file: " + name +
                       (refused.empty() ? ": " + std::string(std::strerror(EEXIST)) : refused),
                   scheduled, Told::Failed);
            return false;
        }
    }
    else
    {
        // The stored sequence comes from a file: one the three-digit name cannot follow on
        // is refused instead of making a wrong name.
        const int32_t last = settings.GetLastReportSequence();
        if (last < -1 || last > kLastLiveSequence)
        {
            const std::string text = "Cannot create a report file: the last report sequence " +
                                     std::to_string(last) + " is outside -1 to " +
                                     std::to_string(kLastLiveSequence);
            // Recorded also when a box says it: the file holds what no client writes.
            if (!scheduled)
                MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s", text.c_str());
            Report(context, text, scheduled, Told::Failed);
            return false;
        }
        sequence = last + 1;
        if (firmOk)
            name = FreeName(prefix, sequence, refused, pastLast);
        else
            name = prefix + SequenceText(sequence);
    }
    if (!firmOk)
    {
        Report(context, "Cannot create a report file: " + name, scheduled, Told::Failed);
        return false;
    }
    if (name.empty() || pastLast)
    {
        Report(context, pastLast ? NumbersUsedUp(prefix) : "Cannot create a report file: " + name + refused,
               scheduled, Told::Failed);
        return false;
    }

    // The report is written whole into a file without a name, which takes its name only when
    // whole on disk and recorded: a killed client leaves no part of a report under a name.
    WholeFile file;
    if (!file.Open(name, bookkeeping ? bookkeeping->TemporaryPrefix() : std::string(kTemporaryPrefix)))
    {
        const int error = errno;
        Report(context, "Cannot create a report file: " + name + ": " + std::strerror(error), scheduled,
               Told::Failed);
        return false;
    }
    const bool bsi = (reportType == kSettingsReportType ? schedule.ReportType : reportType) == kBsiReportType;
    const BaseKey last =
        context.live ? GetLastTradeBaseKey(context.ini, settings.GetUserReportSection()) : BaseKey();
    BaseKey highest;
    std::string stoppedAt;
    if (!WriteReport(context, file.Fd(), generation, bsi, forced, last, highest, stoppedAt) ||
        ::fsync(file.Fd()) != 0)
    {
        const int error = errno;
        Report(context, "Cannot write a report file: " + name + ": " + std::strerror(error), scheduled,
               Told::Failed);
        return false;
    }
    if (!context.live)
    {
        const int error = file.Create(name);
        if (error != 0)
        {
            Report(context, "Cannot create a report file: " + name + ": " + std::strerror(error), scheduled,
                   Told::Failed);
            return false;
        }
    }
    else if (!RecordAndName(context, *bookkeeping, file, name, sequence, last, highest, scheduled))
        return false;
    if (!scheduled)
    {
        std::string text = "Report: " + name + " has been created";
        if (!stoppedAt.empty())
            text += "\n\nIt stops at the " + stoppedAt +
                    ", which waits for the clearing house: that trade allocation and the changes after it go "
                    "into a later report.";
        Report(context, text, false, Told::Done);
    }
    return true;
}

std::string Reports2B::NumbersUsedUp(const std::string& prefix)
{
    return "Cannot create a report file: the report numbers of the day are used up, " + prefix +
           SequenceText(kLastLiveSequence) + " being the last name a report of the day can take (" +
           NameInFolder(prefix) + "000 to " + NameInFolder(prefix) + SequenceText(kLastLiveSequence) +
           "). Reports can be made again tomorrow, when the numbers start again at 000.";
}

std::string Reports2B::FreeName(const std::string& prefix, int32_t& sequence, std::string& refused,
                                bool& pastLast)
{
    for (;; ++sequence)
    {
        if (sequence > kLastLiveSequence)
        {
            pastLast = true;
            return std::string();
        }
        const std::string name = prefix + SequenceText(sequence);
        refused.clear();
        if (NameIsFree(name, refused))
            return name;
        if (!refused.empty())
            return std::string();
    }
}

bool Reports2B::NameIsFree(const std::string& name, std::string& refused)
{
    struct stat info;
    if (::lstat(name.c_str(), &info) == 0)
        return false;
    if (errno == ENOENT)
        return true;
    refused = ": " + std::string(std::strerror(errno));
    return false;
}

namespace
{
// Whether the mark that the bookkeeping holds, as last taken from the file, may name the
// temporary: also when the file could not be read, or holds a mark that cannot be read.
bool MarkMayName(const ReportBookkeeping& bookkeeping, const std::string& temporary)
{
    if (!bookkeeping.KeysFromFile())
        return true;
    const std::string text =
        bookkeeping.Ini().GetKeyValue(bookkeeping.Section(), kPendingReport, std::string());
    if (text.empty())
        return false;
    PendingMark mark;
    return !ReadMark(text, mark) || mark.temporary == temporary;
}

std::function<void(const std::string&)>& MarkedHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}
} // namespace

void Reports2B::SetMarkedHook(std::function<void(const std::string& name)> hook)
{
    MarkedHook() = std::move(hook);
}

bool Reports2B::RecordAndName(const ReportContext& context, ReportBookkeeping& bookkeeping, WholeFile& file,
                              std::string& name, int32_t sequence, const BaseKey& last,
                              const BaseKey& highest, bool scheduled)
{
    ReportSettings& settings = context.settings;
    BaseIniFile& ini = bookkeeping.Ini();
    const std::string& section = bookkeeping.Section();
    // The file is seen under its temporary name, on disk, before the mark names it: while the
    // mark is there, the name and the file's identity tell whether the file took its own.
    const std::string temporary = file.TemporaryName();
    struct stat info;
    if (temporary.empty() || ::fstat(file.Fd(), &info) != 0)
    {
        const int error = errno;
        Report(context, "Cannot write a report file: " + name + ": " + std::strerror(error), scheduled,
               Told::Failed);
        return false;
    }
    SyncFolderOf(temporary);
    PendingMark mark;
    mark.temporary = NameInFolder(temporary);
    mark.identified = true;
    mark.identity = IdentityOf(info);
    mark.key = last < highest ? highest : last;
    mark.date = MDateTime().GetDateString(0);
    // While a mark on disk names the temporary, the temporary stays: after a failed write of the
    // bookkeeping, unless the file, read again, holds no mark of it.
    const auto keepWhileMarked = [&]
    {
        if (MarkMayName(bookkeeping, mark.temporary))
            file.Leave();
    };
    std::string why;
    for (;;)
    {
        // First the mark, synced: a client killed before the file has its name leaves the
        // temporary, and the next settle gives the records back to the next delta report.
        mark.sequence = sequence;
        mark.name = name;
        ini.SetKeyValue(section, kPendingReport, MarkText(mark));
        if (!bookkeeping.Write(why))
        {
            keepWhileMarked();
            Report(context,
                   "Cannot write a report file: " + name + ": its bookkeeping cannot be written to " +
                       ini.GetFileName() + ": " + why,
                   scheduled, Told::Failed);
            return false;
        }
        if (MarkedHook())
            MarkedHook()(name);
        const int error = file.Create(name);
        if (error == 0)
            break;
        std::string refused;
        bool pastLast = false;
        std::string next;
        if (error == EEXIST)
        {
            // Taken meanwhile by another program: the next free name.
            int32_t nextSequence = sequence + 1;
            next = FreeName(name.substr(0, name.size() - 3), nextSequence, refused, pastLast);
            sequence = nextSequence;
        }
        if (next.empty())
        {
            // Not made: the mark goes first, then the file. Should the mark stay, so does the
            // file, which tells the next settle that the report was not made.
            ini.DeleteKey(section, kPendingReport);
            if (!bookkeeping.Write(why))
                keepWhileMarked();
            Report(context,
                   pastLast ? NumbersUsedUp(name.substr(0, name.size() - 3))
                            : "Cannot create a report file: " + name + ": " + std::strerror(error) +
                                  (refused.empty() ? std::string()
                                                   : "; the next name cannot be looked at" + refused),
                   scheduled, Told::Failed);
            return false;
        }
        name = next;
    }
    if (NamedHook())
        NamedHook()(name);
    // Made: its bookkeeping takes the mark's place.
    if (last < highest)
        SetLastTradeBaseKey(context.ini, section, highest);
    settings.SetLastReportSequence(sequence);
    settings.StoreLastReportSequence(context.ini);
    ini.DeleteKey(section, kPendingReport);
    if (!bookkeeping.Write(why))
    {
        // The mark stays in the file: the next report of the user, or its next login, settles it.
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "The bookkeeping of the report file %s cannot be written to %s: %s; it is settled before "
               "the next report",
               name.c_str(), ini.GetFileName().c_str(), why.c_str());
        if (scheduled && context.publishErrors)
            context.publishErrors();
    }
    return true;
}

Reports2B::Settlement Reports2B::SettlePendingReport(IniLookup& lookup, const std::string& section,
                                                     std::string& said)
{
    said.clear();
    ReportBookkeeping bookkeeping(*lookup.ReturnIni("Reporting"), section);
    std::string why;
    if (!bookkeeping.Begin(why))
    {
        said = "Cannot settle the report bookkeeping: " + why + "; it is settled before the next report";
        return Settlement::NotLooked;
    }
    return Settle(bookkeeping, said);
}

namespace
{
std::string KeyText(const BaseKey& key)
{
    return std::to_string(key.Session.Get()) + ":" + std::to_string(key.Identifier.Get());
}

// What becomes of the records of a report under way whose fate nobody can tell: those of report
// keys after `after` (the bookkeeping's) up to `upTo` (the mark's).
std::string RecordsOfUntoldReport(const BaseKey& after, const BaseKey& upTo)
{
    if (!(after < upTo))
        return "Nothing is lost: it held no record past report key " + KeyText(after) +
               ", where the next delta report starts as before.";
    return "Nothing is lost: its records, those of report keys after " + KeyText(after) + " up to " +
           KeyText(upTo) +
           ", go into the next delta report; should the file have been made, they are reported twice and "
           "are found by their keys.";
}

// 0 when the folder can be seen, else why not.
int FolderUnseen(const std::string& folder)
{
    struct stat seen;
    if (::stat(folder.c_str(), &seen) != 0)
        return errno;
    return S_ISDIR(seen.st_mode) ? 0 : ENOTDIR;
}

// Looks at a name without following it: 0, or the errno.
int LookAt(const std::string& path, struct stat& info)
{
    return ::lstat(path.c_str(), &info) == 0 ? 0 : errno;
}

// A report under way whose fate cannot be seen yet: what hides it, and what the user can do.
std::string CannotTellYet(const std::string& name, const std::string& what, int error, const BaseKey& after,
                          const BaseKey& upTo)
{
    return "Cannot tell yet whether the report file " + name + " was made: " + what + " cannot be seen (" +
           std::strerror(error) +
           "). No report on live data is made until it can be told: make the folder available again "
           "(mount it, give it back its name or its rights). Should it be gone for good, create it empty: "
           "the report is then one nobody can tell of. " +
           RecordsOfUntoldReport(after, upTo);
}
} // namespace

Reports2B::Settlement Reports2B::Settle(ReportBookkeeping& bookkeeping, std::string& said)
{
    said.clear();
    BaseIniFile& ini = bookkeeping.Ini();
    const std::string& section = bookkeeping.Section();
    const std::string pending = ini.GetKeyValue(section, kPendingReport, std::string());
    if (pending.empty())
        return Settlement::Settled;
    enum class Fate
    {
        Made,
        NotMade,
        Untold
    };
    Fate fate = Fate::Untold;
    PendingMark mark;
    std::string name;
    // The temporary file to remove once the mark is gone.
    std::string leftover;
    // The records of the report: report keys after `after` up to `upTo`.
    BaseKey after = ReadLastTradeBaseKey(ini, section);
    BaseKey upTo;
    std::string untold;
    if (ReadMark(pending, mark))
    {
        name = mark.name;
        upTo = mark.key;
        const std::string folder = FolderOfReport(name);
        const std::string temporary = folder + "/" + mark.temporary;
        if (const int unseen = FolderUnseen(folder))
        {
            said = CannotTellYet(name, "its folder " + folder, unseen, after, upTo);
            return Settlement::Unsettled;
        }
        struct stat left;
        struct stat named;
        const int leftError = LookAt(temporary, left);
        const int namedError = leftError == 0 || leftError == ENOENT ? LookAt(name, named) : 0;
        if ((leftError != 0 && leftError != ENOENT) || (namedError != 0 && namedError != ENOENT))
        {
            said = leftError != 0 && leftError != ENOENT
                       ? CannotTellYet(name, "its temporary file " + temporary, leftError, after, upTo)
                       : CannotTellYet(name, "the file", namedError, after, upTo);
            return Settlement::Unsettled;
        }
        // The temporary, still there: the file never took its name, unless it took it as a second
        // name and the client ended before it removed the first.
        const bool leftThere =
            leftError == 0 &&
            (!mark.identified || static_cast<unsigned long long>(left.st_ino) == mark.identity.inode);
        bool namedOurs = false;
        if (namedError == 0)
            namedOurs = mark.identified ? IdentityOf(named) == mark.identity
                                        // Without the identity: the temporary's file, or, with the
                                        // temporary gone, the file of the name.
                                        : !leftThere || named.st_ino == left.st_ino;
        if (leftThere)
            leftover = temporary;
        fate = namedOurs ? Fate::Made : leftThere ? Fate::NotMade : Fate::Untold;
        if (fate == Fate::Untold)
        {
            const std::string seen =
                namedError == 0
                    ? "the file of that name is not the one the client wrote, and its temporary file " +
                          mark.temporary + " is not in " + folder +
                          " any more, as another program may have moved, removed or replaced them. "
                    : "neither it nor its temporary file " + mark.temporary + " is in " + folder +
                          ", as another program may have moved or removed them. ";
            untold = "Cannot tell whether the report file " + name + " was made: " + seen +
                     RecordsOfUntoldReport(after, upTo);
        }
        if (fate != Fate::NotMade)
        {
            // The bookkeeping it recorded, which no later report can have passed: none is made
            // before this one is settled. A report nobody can tell of keeps its records for the
            // next delta report, and its number, which its file may have taken.
            if (fate == Fate::Made && ReadLastTradeBaseKey(ini, section) < mark.key)
                WriteLastTradeBaseKey(ini, section, mark.key);
            const std::string date =
                ini.GetKeyValue(section, ReportBookkeeping::kLastReportDate, std::string());
            int stored = -1;
            if (date < mark.date ||
                (date == mark.date &&
                 (!MemIniFile::ToInteger(
                      ini.GetKeyValue(section, ReportBookkeeping::kLastSequence, std::string()), stored) ||
                  stored < mark.sequence)))
            {
                ini.SetKeyValue(section, ReportBookkeeping::kLastSequence, std::to_string(mark.sequence));
                ini.SetKeyValue(section, ReportBookkeeping::kLastReportDate, mark.date);
            }
        }
    }
    else
    {
        // A mark of an older client: inode,size,session,identifier,writer pid,writer start,name,
        // recorded after the bookkeeping of its report.
        std::vector<std::string> parts;
        std::size_t from = 0;
        for (int i = 0; i < 6; ++i)
        {
            const std::size_t comma = pending.find(',', from);
            if (comma == std::string::npos)
                break;
            parts.push_back(pending.substr(from, comma - from));
            from = comma + 1;
        }
        name = pending.substr(std::min(from, pending.size()));
        unsigned long long inode = 0;
        long long size = 0;
        int session = 0;
        int identifier = 0;
        long long writer = 0;
        unsigned long long writerStart = 0;
        if (parts.size() != 6 || name.empty() || !ReadNumber(parts[0], inode) ||
            !ReadNumber(parts[1], size) || !ReadNumber(parts[2], session) ||
            !ReadNumber(parts[3], identifier) || !ReadNumber(parts[4], writer) ||
            !ReadNumber(parts[5], writerStart))
        {
            said = "The report bookkeeping in " + ini.GetFileName() + ", section [" + section +
                   "], holds a " + kPendingReport + " that cannot be read (" + pending +
                   "). No report of the user on live data is made while it is there. Look in the report "
                   "folder whether that report was made; then, with no session of the user running, remove "
                   "the key " +
                   kPendingReport + " from that section: the next delta report holds the records after " +
                   kLastTradeBaseKey + "=" + std::to_string(after.Session.Get()) + "," +
                   std::to_string(after.Identifier.Get()) + ".";
            return Settlement::Unsettled;
        }
        // An older client of the user that is making this report right now names it itself.
        if (WrittenByAnotherLiveProcess(static_cast<long>(writer), writerStart))
            return Settlement::Settled;
        // Its bookkeeping is recorded already: the records of the report are those after the key
        // before it.
        upTo = after;
        after = BaseKey(std::max(session, 0), std::max(identifier, 0));
        const std::string folder = FolderOfReport(name);
        if (const int unseen = FolderUnseen(folder))
        {
            said = CannotTellYet(name, "its folder " + folder, unseen, after, upTo);
            return Settlement::Unsettled;
        }
        struct stat info;
        if (const int error = ::stat(name.c_str(), &info) == 0 ? 0 : errno)
        {
            if (error != ENOENT)
            {
                said = CannotTellYet(name, "the file", error, after, upTo);
                return Settlement::Unsettled;
            }
            fate = Fate::Untold;
            untold = "Cannot tell whether the report file " + name + " was made: it is not in " + folder +
                     ", as another program may have moved it, or the client ended before it made it. " +
                     RecordsOfUntoldReport(after, upTo);
        }
        else
            fate = static_cast<unsigned long long>(info.st_ino) == inode && info.st_size == size
                       ? Fate::Made
                       : Fate::NotMade;
        // That client ended between the bookkeeping and the file's name, or nobody can tell: the
        // records of that report go to the next one.
        if (fate != Fate::Made)
            WriteLastTradeBaseKey(ini, section, after);
    }
    ini.DeleteKey(section, kPendingReport);
    std::string why;
    if (!bookkeeping.Write(why))
    {
        said = "Cannot settle the report bookkeeping of the report file " + name + " in " +
               ini.GetFileName() + ": " + why + "; it is settled before the next report";
        return Settlement::Unsettled;
    }
    // Only once the mark is gone: until then the temporary file tells that the report was not made.
    if (!leftover.empty())
        ::unlink(leftover.c_str());
    if (fate == Fate::NotMade)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
               "The report file %s was not made: its records go to the next delta report", name.c_str());
    if (fate != Fate::Untold)
        return Settlement::Settled;
    said = untold;
    return Settlement::Untold;
}

bool Reports2B::WriteReport(const ReportContext& context, int fd, int32_t generation, bool bsi, bool forced,
                            const BaseKey& last, BaseKey& highest, std::string& stoppedAt)
{
    ReportSettings& settings = context.settings;
    if (!mScratch)
        mScratch = std::make_unique<Scratch>();
    ReportWalk walk(context.store, *mScratch,
                    {&context.userFirm, settings.GetRequiredDecimals(context.ini),
                     settings.GetSchedule().ClassModel, context.live, generation == ReportGenerationGlobal,
                     bsi, forced, last, MDateTime().GetDateString(0)});
    if (!walk.Write(fd))
        return false;
    highest = walk.Highest();
    stoppedAt.clear();
    if (const BaseKey* stop = walk.StoppedAt())
    {
        const auto found = context.store.TradeAllocations().find(*stop);
        stoppedAt = "trade allocation " + KeyText(*stop);
        if (found != context.store.TradeAllocations().end())
        {
            const BroadcastTradeAllocation& row = found->second;
            stoppedAt += std::string(" (") + row.ClassSymbol.c_str() + ", " +
                         row.ClearingStatus.Name(row.ClearingStatus.Get()) + ")";
        }
    }
    return true;
}

void Reports2B::Report(const ReportContext& context, const std::string& text, bool scheduled, Told kind)
{
    if (scheduled)
    {
        // A report not made is an error, as the manual report's box says; so is one whose
        // records may be reported twice.
        MError(M_SOURCE, __LINE__, kind == Told::Done ? ERROR_LEVEL_INFO : ERROR_LEVEL_ERROR, "%s",
               text.c_str());
        if (context.publishErrors)
            context.publishErrors();
        return;
    }
    // Shown once the report's locks are let go.
    mBoxes.push_back({text, kind});
}

BaseKey Reports2B::GetLastTradeBaseKey(IniLookup& ini, const std::string& section)
{
    return ReadLastTradeBaseKey(*ini.ReturnIni("Reporting"), section);
}

void Reports2B::SetLastTradeBaseKey(IniLookup& ini, const std::string& section, const BaseKey& key)
{
    WriteLastTradeBaseKey(*ini.ReturnIni("Reporting"), section, key);
}

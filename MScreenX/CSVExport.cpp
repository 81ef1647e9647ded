/*
 * Builds the name and text of CSV exports, writes them to disk on background threads, and works
 * out when scheduled exports fall due. An export gathers its text in memory, and Execute writes it
 * under a temporary name, syncs it and only then gives it its final name. Start hands an export to
 * a detached thread, counted under one process-wide mutex so that WaitForAll can wait for the
 * count to reach zero. The schedule is a sorted set of six-digit times of day, edited in a copy by
 * the model and followed by the manager, which compares times as plain strings. That works because
 * LocalStamp and FormatTime both pad to fixed width.
 */
#include "CSVExport.h"

#include "BaseIniFile.h"
#include "ExecutablePath.h"
#include "FileSystemText.h"
#include "MError.h"
#include "MSourcePath.h"
#include "Prompt.h"
#include "WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <mutex>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

LocalStamp LocalStamp::Now()
{
    // The clock is read once, so date and time belong to the same second even at midnight.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    char time[16];
    std::strftime(date, sizeof date, "%Y%m%d", &local);
    std::strftime(time, sizeof time, "%H%M%S", &local);
    return {date, time};
}

std::string CSVExportTitle(const BaseIniFile& ini, const std::string& section, const std::string& windowTitle)
{
    return ini.GetKeyValue(section, "WindowTitle", windowTitle);
}

// The directory is in-out: an empty, missing or non-directory path is replaced by the program's
// own directory, and the caller sees that. Title "P/L: EUR" with stamp 20240131 and 093005 gives
// "P_L_ EUR_20240131093005.csv".
std::string CSVExportFileName(std::string& directory, const std::string& title, const LocalStamp& stamp)
{
    struct stat info
    {
    };
    if (directory.empty() || ::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        directory = ExecutablePath::Directory();
    std::string name = directory;
    if (name.empty() || (name.back() != '/' && name.back() != '\\'))
        name += '/';
    static constexpr char invalid[] = "\\/:*?\"<>|";
    std::string fromTitle;
    // strchr also finds the terminating zero of its string, so a zero character in the title needs
    // the extra test to count as no match.
    for (const char c : title)
        fromTitle += std::strchr(invalid, c) && c != '\0' ? '_' : c;
    // The title is 8-bit text: its letters go into the name in the file system's encoding.
    return name + Latin1ToFileSystem(fromTitle) + "_" + stamp.Date + stamp.Time + ".csv";
}

// ---------------------------------------------------------------------------------------------

namespace
{
// Guards gRunning, the number of exports started and not yet finished; gRunningDone is signalled
// when it falls to zero.
std::mutex gRunningMutex;
std::condition_variable gRunningDone;
int gRunning = 0;

// Gives the written file the name fileName, or the first of its "_1", "_2", ... names that is
// free; an existing file is never replaced. 0 with fileName set to the name given, or the errno.
int GiveName(WholeFile& file, std::string& fileName)
{
    // "a.csv" splits into "a" and ".csv", so the second try is "a_1.csv". A name without that
    // ending, or one that is nothing but ".csv", has an empty extension and takes the suffix at
    // its very end.
    const std::string base = fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".csv") == 0
                                 ? fileName.substr(0, fileName.size() - 4)
                                 : fileName;
    const std::string extension = fileName.substr(base.size());
    for (int suffix = 0; suffix < 1000; ++suffix)
    {
        const std::string name = suffix == 0 ? fileName : base + "_" + std::to_string(suffix) + extension;
        const int error = file.Create(name);
        if (error == 0)
        {
            fileName = name;
            return 0;
        }
        // Only a name already taken leads to another try; any other error would meet the next name
        // as well. After suffix 999 the search ends with EEXIST.
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}
} // namespace

// Quotes the cell that runs from the given position to the end of the text, leaving what stands
// before it alone. Only a cell holding a semicolon, quote, CR or LF is changed: a"b becomes
// "a""b". An empty cell stays empty.
void QuoteCSVCell(std::string& text, size_t from)
{
    if (from >= text.size() || text.find_first_of(";\"\r\n", from) == std::string::npos)
        return;
    std::string quoted;
    quoted.reserve(text.size() - from + 8);
    quoted += '"';
    for (size_t i = from; i < text.size(); ++i)
    {
        if (text[i] == '"')
            quoted += '"';
        quoted += text[i];
    }
    quoted += '"';
    text.replace(from, std::string::npos, quoted);
}

void FreeTextBlock(std::string& block)
{
    // The whole pages inside the text are given back at once; the heap's own words at either end
    // of its room stay as they are.
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    if (block.capacity() >= kFreedPagesFrom)
    {
        // The start is rounded up and the end down to a page boundary, so no page shared with
        // other heap data is dropped. With 4096-byte pages, data at 0x1010 and a capacity of
        // 0x3000 give the range 0x2000 to 0x4000. The text there is lost, so this must come just
        // before the string is discarded.
        const auto from = (reinterpret_cast<std::uintptr_t>(block.data()) + page - 1) & ~(page - 1);
        const auto to = (reinterpret_cast<std::uintptr_t>(block.data()) + block.capacity()) & ~(page - 1);
        if (to > from)
            ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    }
    std::string().swap(block);
}

TExportDataToCSV::TExportDataToCSV(std::string fileName) : mFileName(std::move(fileName)) {}

// Blocks go into the file as they are, without the line-end conversion of AddLine, and after all
// text from AddLine, whatever the order of the calls.
void TExportDataToCSV::AddBlocks(std::vector<std::string> blocks)
{
    for (std::string& block : blocks)
        mBlocks.push_back(std::move(block));
}

void TExportDataToCSV::AddLine(const std::string& line)
{
    for (size_t i = 0; i < line.size(); ++i)
    {
        // A lone LF becomes CR LF, while an existing CR LF stays. Only this call's characters are
        // looked at, so an LF at the start of a line gets a CR whatever the text before it ended
        // with. No line end is added.
        if (line[i] == '\n' && (i == 0 || line[i - 1] != '\r'))
            mText += '\r';
        mText += line[i];
    }
}

std::string TExportDataToCSV::Execute()
{
    // One start of the temporary names for every export into a folder: the next export sweeps
    // what a killed one left, and a running one's is locked.
    WholeFile file;
    if (!file.Open(mFileName, ".csv-export-"))
        return Fail("create", errno);
    // The file size limit refuses the export as a full disk does, before a byte is written.
    std::size_t size = mText.size();
    for (const std::string& block : mBlocks)
        size += block.size();
    bool written = WithinFileSizeLimit(size) && WriteAllAt(file.Fd(), mText.data(), mText.size(), 0);
    off_t offset = static_cast<off_t>(mText.size());
    // Each block is freed once it has been handled, so memory shrinks as the file grows.
    for (std::size_t i = 0; written && i < mBlocks.size(); ++i)
    {
        written = WriteAllAt(file.Fd(), mBlocks[i].data(), mBlocks[i].size(), offset);
        offset += static_cast<off_t>(mBlocks[i].size());
        FreeTextBlock(mBlocks[i]);
    }
    int error = written ? 0 : errno;
    // Synced before GiveName, so the final name never appears on content that failed to reach the
    // disk.
    if (error == 0 && ::fsync(file.Fd()) != 0)
        error = errno;
    FreeTextBlock(mText);
    for (std::string& block : mBlocks)
        FreeTextBlock(block);
    std::vector<std::string>().swap(mBlocks);
    if (error != 0)
    {
        file.Drop();
        return Fail("write", error);
    }
    std::string fileName = mFileName;
    // The name given may carry a suffix, so the caller must use the returned name, not the one
    // asked for.
    error = GiveName(file, fileName);
    if (error != 0)
    {
        file.Drop();
        return Fail("create", error);
    }
    return fileName;
}

// Records the error, frees the content and tells the failure handler, if one is set, on the thread
// running Execute. The empty result is what Execute returns for a failure.
std::string TExportDataToCSV::Fail(const char* what, int error)
{
    const std::string reason = std::strerror(error);
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "CSV export: cannot %s %s: %s", what, mFileName.c_str(),
           reason.c_str());
    FreeTextBlock(mText);
    for (std::string& block : mBlocks)
        FreeTextBlock(block);
    std::vector<std::string>().swap(mBlocks);
    if (mOnFailure)
        mOnFailure(mFileName, reason);
    return {};
}

// Takes ownership: the object must come from new and must not be touched by the caller afterwards,
// as the thread deletes it.
void TExportDataToCSV::Start(TExportDataToCSV* thread)
{
    {
        std::lock_guard lock(gRunningMutex);
        // Counted before the thread exists, so a WaitForAll right after Start cannot miss it.
        ++gRunning;
    }
    std::thread(
        [thread]()
        {
            // One step below normal priority for this thread only.
            const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
            // getpriority may return -1 as a valid nice value, so only errno tells an error.
            errno = 0;
            const int nice = ::getpriority(PRIO_PROCESS, tid);
            if (errno == 0)
                ::setpriority(PRIO_PROCESS, tid, nice + 1);
            thread->Execute();
            // Deleted before the count drops, so once WaitForAll returns the finished exports'
            // objects are gone.
            delete thread;
            std::lock_guard lock(gRunningMutex);
            if (--gRunning == 0)
                gRunningDone.notify_all();
        })
        .detach();
}

void TExportDataToCSV::WaitForAll()
{
    std::unique_lock lock(gRunningMutex);
    gRunningDone.wait(lock, [] { return gRunning == 0; });
}

// ---------------------------------------------------------------------------------------------

void CSVExportManager::Init(const std::set<std::string>* schedule, const LocalStamp& now)
{
    mSchedule = schedule;
    mDay = now.Date;
    mNext.clear();
    if (!mSchedule)
        return;
    // Strictly later than now: with times 090000 and 120000, starting at 120000 leaves nothing for
    // today. An empty mNext means just that.
    const auto next = mSchedule->upper_bound(now.Time);
    if (next != mSchedule->end())
        mNext = *next;
}

// A due time stays due on every call until Update moves past it. Without a schedule mNext is empty
// and the answer is false.
bool CSVExportManager::CanExport(const LocalStamp& now)
{
    if (mSchedule && now.Date != mDay)
    {
        // A new day: its schedule runs again from the first time.
        mDay = now.Date;
        mNext = mSchedule->empty() ? std::string() : *mSchedule->begin();
    }
    return !mNext.empty() && now.Time >= mNext;
}

// To be called after CanExport returned true: with mNext empty, the search below would start again
// at the day's first time.
void CSVExportManager::Update(const LocalStamp& now)
{
    const std::string previous = mNext;
    mNext.clear();
    if (now.Date != mDay)
    {
        Init(mSchedule, now);
        return;
    }
    if (!mSchedule)
        return;
    // Steps on from the time just served, not from the clock, so a time passed meanwhile is still
    // exported. After 090000 is served at 090005, 090001 comes next and is due at once.
    const auto next = mSchedule->upper_bound(previous);
    if (next != mSchedule->end())
        mNext = *next;
}

// ---------------------------------------------------------------------------------------------

std::string ScheduleCSVExportModel::FormatTime(int32_t seconds)
{
    char text[16];
    // 34205 gives "093005"; the hour wraps, so 86400 gives "000000".
    std::snprintf(text, sizeof text, "%02d%02d%02d", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text;
}

// A time already present returns false and does not mark the schedule changed.
bool ScheduleCSVExportModel::AddSingle(const std::string& time)
{
    const bool added = mSchedule.insert(time).second;
    mChanged = mChanged || added;
    return added;
}

bool ScheduleCSVExportModel::AddMultiple(int32_t start, int32_t end, int32_t step, bool startIncluded,
                                         bool endIncluded)
{
    if (start >= end)
    {
        Prompt::MessageBox({0, "Ending time cannot be the same or prior to starting time",
                            "Time Range Validation Error", MB_OK | MB_ICONERROR});
        return false;
    }
    std::vector<std::string> times;
    if (startIncluded)
        times.push_back(FormatTime(start));
    // The ending time is left to endIncluded. From 32400 to 36000 by 1800 with both ends included
    // gives 090000, 093000 and 100000. A step of zero or less would never reach the end, so it
    // adds no times between.
    if (step > 0)
        for (int32_t time = start + step; time < end; time += step)
            times.push_back(FormatTime(time));
    if (endIncluded)
        times.push_back(FormatTime(end));
    if (times.empty())
    {
        // Only a step that reaches past the ending time leaves the range without a time.
        Prompt::MessageBox({0,
                            "No time falls within the range: the repeat interval is not shorter than "
                            "the time from starting to ending time\n\n"
                            "Tick Start Included or End Included, or repeat more often.",
                            "Time Range Validation Error", MB_OK | MB_ICONERROR});
        return false;
    }
    for (const std::string& time : times)
        AddSingle(time);
    return true;
}

// The index counts in time order. Returns the index to select next: the entry that moved into the
// gap, or the new last one, so removing 2 of 0 to 2 gives 1. It is -1 for an empty list or a bad
// index.
int ScheduleCSVExportModel::Remove(int index)
{
    if (index < 0 || index >= static_cast<int>(mSchedule.size()))
        return -1;
    mSchedule.erase(std::next(mSchedule.begin(), index));
    mChanged = true;
    if (mSchedule.empty())
        return -1;
    return std::min(index, static_cast<int>(mSchedule.size()) - 1);
}

void ScheduleCSVExportModel::RemoveAll()
{
    mSchedule.clear();
    mChanged = true;
}

// The window's schedule is replaced only after the user confirms; on false it is left as it was.
bool ScheduleCSVExportModel::OK(std::set<std::string>& windowSchedule)
{
    if (!OKEnabled())
        return false;
    const int answer = Prompt::MessageBox({0,
                                           "You are about to change the schedule definition\n\n"
                                           "Press OK button to proceed with the modification.",
                                           "CSV Schedule Modification", MB_OKCANCEL | MB_ICONINFORMATION});
    if (answer != IDOK)
        return false;
    windowSchedule = mSchedule;
    return true;
}

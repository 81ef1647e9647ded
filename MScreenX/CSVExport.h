#pragma once
// CSV export of a data window: the file name, the writer thread and the schedule.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

// A local date "yyyymmdd" and time of day "hhnnss", compared as texts.
struct LocalStamp
{
    std::string Date;
    std::string Time;
    static LocalStamp Now();
};

class BaseIniFile;

// The title of the export file: "WindowTitle" of the window's section, the window title when the
// key is absent.
std::string CSVExportTitle(const BaseIniFile& ini, const std::string& section,
                           const std::string& windowTitle);

// The export file: directory (the executable's when the given one is not an existing
// directory; "/" appended when missing), the title with the nine invalid file-name characters
// replaced by "_" (its letters in the file system's encoding), "_", the stamp "yyyymmddhhnnss"
// and ".csv". The directory argument becomes the fallback for later exports.
std::string CSVExportFileName(std::string& directory, const std::string& title, const LocalStamp& stamp);

// Frees a long text at once: its pages go back to the system even where the heap would keep them
// (a text of a megabyte or so sits among smaller allocations, and the heap keeps the pages of such
// room for its next use). Texts below kFreedPagesFrom bytes are simply freed.
inline constexpr std::size_t kFreedPagesFrom = std::size_t(256) << 10;
void FreeTextBlock(std::string& block);

// Writes collected lines, held as one text, to one file on a worker thread of lowered priority. The text
// goes whole into a new file of mode 0600 beside the file (a WholeFile: nameless, or hidden under a
// temporary name), which takes the file's name only once it is written and synced, so that no program
// finds a cut file under that name; a name already taken (two exports within one second) gets "_1",
// "_2", ... before ".csv", and no file is replaced. A failure leaves no file, goes to the error log with
// its reason, and reaches the failure handler; an export killed midway leaves none either, or only a
// temporary that a later export into the folder removes.
class TExportDataToCSV
{
public:
    // Told the file name meant and the system's reason when the export fails. Called on the thread
    // that runs Execute (the worker thread): the handler hands the news to the GUI thread itself.
    using FailureHandler = std::function<void(const std::string& fileName, const std::string& reason)>;

    explicit TExportDataToCSV(std::string fileName);
    TExportDataToCSV(const TExportDataToCSV&) = delete;
    TExportDataToCSV& operator=(const TExportDataToCSV&) = delete;

    // Appends a line; a line feed not preceded by a carriage return becomes CRLF.
    void AddLine(const std::string& line);
    // The file's text as collected so far, lines ending in CRLF.
    std::string& Text() { return mText; }
    // Text that follows the collected text in the file, in blocks written in order.
    void AddBlocks(std::vector<std::string> blocks);
    // Hands the object to a detached worker thread, which frees it when done.
    static void Start(TExportDataToCSV* thread);
    void SetOnFailure(FailureHandler handler) { mOnFailure = std::move(handler); }
    // The thread body; returns the name written, empty on failure.
    std::string Execute();
    // Waits until every running export has finished (called at exit).
    static void WaitForAll();

private:
    std::string Fail(const char* what, int error);

    std::string mFileName;
    std::string mText;
    std::vector<std::string> mBlocks;
    FailureHandler mOnFailure;
};

// Makes the cell that ends the text, from byte "from" on, one field of a ";"-separated line: a
// cell holding ";", a double quote, CR or LF goes between double quotes with each double quote
// doubled; any other cell stays as it is.
void QuoteCSVCell(std::string& text, size_t from);

// Collects the lines of a grid: rows 0 (titles) .. rows - 1, columns 1 .. columns - 1, each cell
// followed by ";", each line ended by CRLF. cell(row, column, out) appends the cell's text, which
// is quoted as QuoteCSVCell says.
template <typename Cell>
void CollectCSVLines(TExportDataToCSV& thread, int64_t rows, int64_t columns, Cell&& cell)
{
    std::string& text = thread.Text();
    for (int64_t row = 0; row < rows; ++row)
    {
        for (int64_t column = 1; column < columns; ++column)
        {
            const size_t from = text.size();
            cell(row, column, text);
            QuoteCSVCell(text, from);
            text += ';';
        }
        text += "\r\n";
        // Once a few rows show the line length, the text takes its expected size at once
        // instead of growing by copies.
        if (row == 64 && rows > 128)
            text.reserve(text.size() + text.size() / 65 * static_cast<size_t>(rows - 65) * 9 / 8);
    }
}

// The next due time of a window's scheduled export.
class CSVExportManager
{
public:
    void Init(const std::set<std::string>* schedule, const LocalStamp& now);
    // Due when next is reached; on a new date the day's schedule starts again from its first time.
    bool CanExport(const LocalStamp& now);
    void Update(const LocalStamp& now);
    const std::string& GetNext() const { return mNext; }

private:
    const std::set<std::string>* mSchedule = nullptr;
    std::string mNext;
    std::string mDay;
};

// The working copy and rules of the schedule dialog.
class ScheduleCSVExportModel
{
public:
    explicit ScheduleCSVExportModel(std::set<std::string> schedule) : mSchedule(std::move(schedule)) {}

    // A time "hhnnss"; duplicates are ignored. True when it was new.
    bool AddSingle(const std::string& time);
    // Times from start to end (seconds of the day) every step seconds. False, after a
    // "Time Range Validation Error" message, when start is not before end or the range holds
    // no time.
    bool AddMultiple(int32_t start, int32_t end, int32_t step, bool startIncluded, bool endIncluded);
    // Removes the item at index; returns the index to select, -1 for none.
    int Remove(int index);
    void RemoveAll();
    bool RemoveAllEnabled() const { return !mSchedule.empty(); }
    bool OKEnabled() const { return mChanged && !mSchedule.empty(); }
    // Asks for confirmation; true when the window's schedule was replaced.
    bool OK(std::set<std::string>& windowSchedule);

    static std::string FormatTime(int32_t seconds);
    const std::set<std::string>& GetSchedule() const { return mSchedule; }

private:
    std::set<std::string> mSchedule;
    bool mChanged = false;
};

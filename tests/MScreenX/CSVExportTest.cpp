#include "CSVExport.h"
#include "BaseIniFile.h"
#include "ExecutablePath.h"
#include "KilledAtSystemCalls.h"
#include "MGUIPublishError.h"
#include "ScriptedPromptResponder.h"
#include "SmallDisk.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// Keeps the error records while it lives.
class Records : public MPublishErrorBase
{
public:
    Records() : mPrevious(MError::pPublishError) { MError::pPublishError = this; }
    ~Records() override { MError::pPublishError = mPrevious; }
    void Publish(ERROR_LEVEL, const char* message) override { texts.emplace_back(message); }
    std::vector<std::string> texts;

private:
    MPublishErrorBase* mPrevious;
};

// The names in a folder, the small disk's filler left out.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != ".filler")
            names.push_back(entry.path().filename().string());
    return names;
}
} // namespace

TEST(CSVExport, FileName)
{
    TempDir dir;
    const LocalStamp stamp{"20240303", "140509"};
    std::string directory = dir.Path();
    EXPECT_EQ(CSVExportFileName(directory, "Agreements: all", stamp),
              dir.Path() + "/Agreements_ all_20240303140509.csv");
    EXPECT_EQ(CSVExportFileName(directory, "a/b\\c:d*e?f\"g<h>i|", stamp),
              dir.Path() + "/a_b_c_d_e_f_g_h_i__20240303140509.csv");
    directory = dir.Path() + "/";
    EXPECT_EQ(CSVExportFileName(directory, "", stamp), dir.Path() + "/_20240303140509.csv");

    BaseIniFile ini("");
    EXPECT_EQ(CSVExportTitle(ini, "0", "Default"), "Default");
    ini.SetKeyValue("0", "WindowTitle", "Saved");
    EXPECT_EQ(CSVExportTitle(ini, "0", "Default"), "Saved");

    ExecutablePath::Override(dir / "velmora");
    directory = dir / "missing";
    EXPECT_EQ(CSVExportFileName(directory, "T", stamp), dir.Path() + "/T_20240303140509.csv");
    EXPECT_EQ(directory, dir.Path() + "/");
    ExecutablePath::Override("");
}

// A window's title is 8-bit text: its letters reach the file name in the file system's encoding
// (UTF-8), so the file is listed under the title as it is shown.
TEST(CSVExport, TheFileNameCarriesTheTitlesLettersInTheFileSystemsEncoding)
{
    TempDir dir;
    std::string directory = dir.Path();
    const struct
    {
        std::string title;
        std::string name;
    } cases[] = {
        {"Caf\xE9 \xC0/\xFF", "Caf\xC3\xA9 \xC3\x80_\xC3\xBF"},
        {"ASCII~\x7F", "ASCII~\x7F"},
        {"\x80\xA0", "\xC2\x80\xC2\xA0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSVExportFileName(directory, c.title, {"20240303", "140509"}),
                  dir.Path() + "/" + c.name + "_20240303140509.csv")
            << c.title;
}

TEST(CSVExport, WritesCellsWithSemicolonsAndCRLF)
{
    TempDir dir;
    const std::vector<std::vector<std::string>> grid = {
        {"", "Member", "Quantity", "Price"}, {"1", "ABC", "10", "1.25"}, {"2", "XYZ", "5", "0.75"}};
    auto cell = [&grid](int64_t row, int64_t column, std::string& out) { out += grid[row][column]; };
    const std::string name = dir / "T_20240303140509.csv";

    TExportDataToCSV full(name);
    CollectCSVLines(full, 3, 4, cell);
    EXPECT_EQ(full.Execute(), name);
    EXPECT_EQ(ReadFile(name), "Member;Quantity;Price;\r\nABC;10;1.25;\r\nXYZ;5;0.75;\r\n");
    struct stat info
    {
    };
    ASSERT_EQ(::stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A second export within the same second gets a name of its own; only the title line.
    TExportDataToCSV titles(name);
    CollectCSVLines(titles, 1, 4, cell);
    const std::string second = titles.Execute();
    EXPECT_EQ(second, dir / "T_20240303140509_1.csv");
    EXPECT_EQ(ReadFile(second), "Member;Quantity;Price;\r\n");
    // The file of that name is left as it was.
    EXPECT_EQ(ReadFile(name), "Member;Quantity;Price;\r\nABC;10;1.25;\r\nXYZ;5;0.75;\r\n");

    // Bare line feeds become CRLF; CRLF stays.
    TExportDataToCSV mixed(dir / "m.csv");
    mixed.AddLine("a;\nb;\r\n");
    mixed.AddLine("\n");
    mixed.AddLine("c;\n");
    EXPECT_EQ(mixed.Execute(), dir / "m.csv");
    EXPECT_EQ(ReadFile(dir / "m.csv"), "a;\r\nb;\r\n\r\nc;\r\n");

    TExportDataToCSV failing(dir / "no/such/dir.csv");
    failing.AddLine("x\n");
    EXPECT_EQ(failing.Execute(), "");

    // On the worker thread, finished before WaitForAll returns.
    auto* worker = new TExportDataToCSV(dir / "w.csv");
    CollectCSVLines(*worker, 3, 4, cell);
    TExportDataToCSV::Start(worker);
    TExportDataToCSV::WaitForAll();
    EXPECT_EQ(ReadFile(dir / "w.csv"), "Member;Quantity;Price;\r\nABC;10;1.25;\r\nXYZ;5;0.75;\r\n");
}

// The rows of a ";"-separated file as python3's csv module reads them, each field in hex.
std::vector<std::vector<std::string>> ReadWithPythonCSV(const std::string& file)
{
    const std::string command =
        "python3 -c \"import csv,sys\n"
        "for row in csv.reader(open(sys.argv[1], encoding='latin-1', newline=''), delimiter=';'):\n"
        "    print(' '.join('x' + f.encode('latin-1').hex() for f in row))\" '" +
        file + "'";
    std::vector<std::vector<std::string>> rows;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return rows;
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (::pclose(pipe) != 0)
        return {{"python3 failed"}};
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
    {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream fields(line);
        for (std::string field; fields >> field;)
        {
            std::string bytes;
            for (size_t i = 1; i + 1 < field.size(); i += 2)
                bytes += static_cast<char>(std::stoi(field.substr(i, 2), nullptr, 16));
            row.push_back(bytes);
        }
    }
    return rows;
}

TEST(CSVExport, CellsWithSeparatorsQuotesOrLineBreaksReadBackAsTheirRows)
{
    TempDir dir;
    const std::vector<std::vector<std::string>> grid = {{"", "Account", "Text", "Amount"},
                                                        {"1", "AC;\"|X", "plain", "10"},
                                                        {"2", "\"", "two\r\nlines", "a\"b"},
                                                        {"3", "cr\ronly", "lf\nonly", ";"},
                                                        {"4", "\xe9t\xe9 ,'", "", "last"}};
    auto cell = [&grid](int64_t row, int64_t column, std::string& out) { out += grid[row][column]; };
    TExportDataToCSV thread(dir / "q.csv");
    CollectCSVLines(thread, 5, 4, cell);
    ASSERT_EQ(thread.Execute(), dir / "q.csv");
    // Cells without such bytes are written as they are.
    const std::string text = ReadFile(dir / "q.csv");
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
              "Account;Text;Amount;\r\n\"AC;\"\"|X\";plain;10;\r\n");
    EXPECT_NE(text.find("\r\n\xe9t\xe9 ,';;last;\r\n"), std::string::npos);

    std::vector<std::vector<std::string>> expected;
    for (const auto& row : grid)
    {
        // Every cell is followed by ";": each line ends in one empty field.
        std::vector<std::string> fields(row.begin() + 1, row.end());
        fields.emplace_back();
        expected.push_back(fields);
    }
    EXPECT_EQ(ReadWithPythonCSV(dir / "q.csv"), expected);
}

// Failing exports on worker threads record their errors while this thread records and fetches
// its own: every record arrives whole, none is lost (and the thread checker finds no race).
TEST(CSVExport, FailingExportsRecordFromTheirThreads)
{
    TempDir dir;
    MGUIPublishError publisher;
    MPublishErrorBase* const previous = MError::pPublishError;
    MError::pPublishError = &publisher;
    constexpr int kExports = 8;
    constexpr int kOwn = 200;
    for (int i = 0; i < kExports; ++i)
    {
        auto* worker = new TExportDataToCSV(dir / ("no/such/dir" + std::to_string(i) + ".csv"));
        worker->AddLine("x\n");
        TExportDataToCSV::Start(worker);
    }
    std::vector<GUIErrorDetails> errors;
    for (int i = 0; i < kOwn; ++i)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "own record %d", i);
        publisher.GetErrors(errors);
    }
    TExportDataToCSV::WaitForAll();
    publisher.GetErrors(errors);
    MError::pPublishError = previous;

    int exports = 0;
    int own = 0;
    for (const GUIErrorDetails& error : errors)
    {
        const std::string text = error.GetError();
        if (text.find("[ERROR]CSV export: cannot create " + dir.Path() + "/no/such/dir") != std::string::npos)
            ++exports;
        else if (text.find("[WARNING]own record ") != std::string::npos)
            ++own;
    }
    EXPECT_EQ(exports, kExports);
    EXPECT_EQ(own, kOwn);
    EXPECT_EQ(errors.size(), static_cast<std::size_t>(kExports + kOwn));
}

// An export that cannot be written whole leaves no file, neither under its name (or its "_N"
// names) nor under a temporary one, and tells why: in its record and to its failure handler.
TEST(CSVExport, FailedExportLeavesNoFileAndTellsWhy)
{
    TempDir dir;
    const std::string folder = dir / "disk";
    std::filesystem::create_directory(folder);
    SmallDisk disk(folder, "256k");
    if (!disk.IsMounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    const std::string name = folder + "/T_20240303140509.csv";
    const struct
    {
        const char* what;
        std::function<bool()> prepare;
        std::size_t size; // of the text to write
        const char* record;
        const char* reason;
    } cases[] = {
        // More than the disk holds: the writing stops part-way.
        {"larger than the room", [] { return true; }, 1 << 20, "cannot write", "No space left on device"},
        {"full disk", [&] { return disk.Fill(); }, 1000, "cannot write", "No space left on device"},
        {"read-only folder", [&] { return disk.MakeReadOnly(); }, 1000, "cannot create",
         "Read-only file system"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.prepare());
        Records records;
        std::vector<std::pair<std::string, std::string>> told;
        TExportDataToCSV thread(name);
        thread.AddLine(std::string(c.size - 2, 'x') + "\n");
        thread.SetOnFailure([&told](const std::string& file, const std::string& reason)
                            { told.emplace_back(file, reason); });
        EXPECT_EQ(thread.Execute(), "");
        EXPECT_TRUE(Names(folder).empty());
        ASSERT_EQ(records.texts.size(), 1u);
        EXPECT_NE(
            records.texts[0].find(std::string("CSV export: ") + c.record + " " + name + ": " + c.reason),
            std::string::npos)
            << records.texts[0];
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, name);
        EXPECT_EQ(told[0].second, c.reason);
    }
}

// Under a file size limit smaller than the export, the export fails as on a full disk, with the
// reason and no file left, and the process lives, whatever it does with the limit's signal.
TEST(CSVExport, AFileSizeLimitFailsTheExportAndEndsNoProcess)
{
    TempDir dir;
    const std::string name = dir / "L_20240303140509.csv";
    const int result = InChild(
        [&]
        {
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{4096, 4096};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 10;
            std::string reason;
            TExportDataToCSV thread(name);
            thread.AddLine(std::string(65534, 'x') + "\n");
            thread.SetOnFailure([&reason](const std::string&, const std::string& why) { reason = why; });
            if (!thread.Execute().empty())
                return 11;
            return reason == "File too large" ? 0 : 12;
        });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Names(dir.Path()).empty());
}

// An export killed midway leaves no temporary beside its file, whether killed once written or
// while it takes its name. Where the new file is named when made (no file table to name it
// from), what it leaves goes at a later export into the folder, once stale.
TEST(CSVExport, AKilledExportLeavesNoTemporary)
{
    const struct
    {
        const char* what;
        std::vector<long> calls; // the child is killed at the first of these
        bool named;
    } cases[] = {
        {"killed once written", {SYS_fsync}, false},
        {"killed while taking its name", {SYS_linkat, SYS_renameat2}, false},
        {"named when made, killed once written", {SYS_fsync}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.named && ::geteuid() != 0)
            continue; // only root can hide the process's file table
        TempDir dir;
        ASSERT_TRUE(KilledAtSystemCalls(c.calls, c.named,
                                        [&]
                                        {
                                            TExportDataToCSV thread(dir / "T_20240303140509.csv");
                                            thread.AddLine("x;\n");
                                            thread.Execute();
                                        }));
        if (c.named)
        {
            const std::vector<std::string> left = Names(dir.Path());
            ASSERT_EQ(left.size(), 1u);
            const std::filesystem::path temporary = dir / left[0];
            std::filesystem::last_write_time(temporary, std::filesystem::last_write_time(temporary) -
                                                            std::chrono::minutes(2));
            TExportDataToCSV next(dir / "U_20240303140510.csv");
            next.AddLine("y;\n");
            EXPECT_EQ(next.Execute(), dir / "U_20240303140510.csv");
            EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"U_20240303140510.csv"});
        }
        else
            EXPECT_TRUE(Names(dir.Path()).empty());
    }
}

TEST(CSVExport, Schedule)
{
    const std::set<std::string> schedule = {"090000", "120000"};
    CSVExportManager manager;
    manager.Init(&schedule, {"20240303", "100000"});
    EXPECT_EQ(manager.GetNext(), "120000");
    EXPECT_FALSE(manager.CanExport({"20240303", "115959"}));
    EXPECT_TRUE(manager.CanExport({"20240303", "120000"}));
    manager.Update({"20240303", "120000"});
    EXPECT_EQ(manager.GetNext(), "");
    EXPECT_FALSE(manager.CanExport({"20240303", "235959"}));
    // The next day starts again from its first time.
    EXPECT_FALSE(manager.CanExport({"20240304", "085959"}));
    EXPECT_TRUE(manager.CanExport({"20240304", "090001"}));
    manager.Update({"20240304", "090001"});
    EXPECT_EQ(manager.GetNext(), "120000");

    CSVExportManager late;
    late.Init(&schedule, {"20240303", "130000"});
    EXPECT_FALSE(late.CanExport({"20240303", "235959"}));
}

TEST(CSVExport, ScheduleDialogModel)
{
    ScriptedPromptResponder prompt;
    ScheduleCSVExportModel model({});
    EXPECT_FALSE(model.OKEnabled());
    EXPECT_TRUE(model.AddMultiple(9 * 3600, 10 * 3600, 15 * 60, true, false));
    EXPECT_EQ(model.GetSchedule(), (std::set<std::string>{"090000", "091500", "093000", "094500"}));
    EXPECT_FALSE(model.AddSingle("093000"));
    EXPECT_FALSE(model.AddMultiple(23 * 3600, 23 * 3600 + 1800, 3600, false, false)); // no time in it
    EXPECT_EQ(model.GetSchedule().size(), 4u);
    EXPECT_FALSE(model.AddMultiple(10 * 3600, 10 * 3600, 60, true, true));
    ASSERT_EQ(prompt.MessageBoxes().size(), 2u);
    EXPECT_EQ(prompt.MessageBoxes()[0].caption, "Time Range Validation Error");
    EXPECT_EQ(prompt.MessageBoxes()[0].text.rfind("No time falls within the range", 0), 0u);
    EXPECT_EQ(prompt.MessageBoxes()[1].caption, "Time Range Validation Error");
    EXPECT_EQ(prompt.MessageBoxes()[1].text, "Ending time cannot be the same or prior to starting time");

    EXPECT_EQ(model.Remove(3), 2);
    EXPECT_EQ(model.Remove(0), 0);

    std::set<std::string> window = {"000001"};
    prompt.AnswerMessageBox(IDCANCEL);
    EXPECT_FALSE(model.OK(window));
    EXPECT_EQ(window, (std::set<std::string>{"000001"}));
    EXPECT_EQ(prompt.MessageBoxes().back().caption, "CSV Schedule Modification");
    EXPECT_EQ(prompt.MessageBoxes().back().text, "You are about to change the schedule definition\n\n"
                                                 "Press OK button to proceed with the modification.");
    prompt.AnswerMessageBox(IDOK);
    EXPECT_TRUE(model.OK(window));
    EXPECT_EQ(window, (std::set<std::string>{"091500", "093000"}));

    model.RemoveAll();
    EXPECT_FALSE(model.OKEnabled());
    EXPECT_FALSE(model.RemoveAllEnabled());
}

#include "KilledAtSystemCalls.h"
#include "MGlobalTime.h"
#include "MemIniFile.h"
#include "ReportLines.h"
#include "ReportTestSupport.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using reporttest::Blanks;
using reporttest::GiveUpRow;
using reporttest::kNano;
using reporttest::Row;
using reporttest::Set;

// 2026-12-16 00:00:00 UTC.
constexpr int64_t kToday = 1797379200;
constexpr unsigned char kSent = 1;
constexpr unsigned char kAccepted = 2;
constexpr unsigned char kCancelAccepted = 5;

// A logged-in user U1 of firm ABC123 whose report section names a report directory.
class ReportFiles : public SessionFixture
{
protected:
    VlxTestServer server;
    SessionTempDir reports;
    std::string section = "ReportConfig_U1";

    void TearDown() override
    {
        MGlobalTime::msSet = false;
        SessionFixture::TearDown();
        server.Finish();
    }

    // Logs in with the report keys (the directory key comes first), live or on a past date.
    void LoginWith(const std::string& keys, bool live = true, const std::string& access = "2")
    {
        WriteIni(std::to_string(server.Port()), std::to_string(server.Port()), "127.0.0.1", "127.0.0.1",
                 "[" + section + "]\nReportPath=" + reports.Path() + "\n" + keys);
        server.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "ABC123", access));
        server.Start();
        MakeSession();
        session->Connect(live);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(live); }));
        MDate date;
        if (!live)
            date = "20261201";
        session->Login("U1", "secret", date, live);
        ASSERT_TRUE(PumpUntil([&] { return session->IsLoggedIn(); }));
        // The clock is held from here on: today 10:00, the schedule taken up from then.
        At(10, 0);
        if (live)
            session->AdjustLastReportDate();
        session->InitNextSchedule();
    }

    // A new client of the user, after the session ended (or was killed): logged in on a server
    // of its own, at 10:00 today.
    void LogInAgain(VlxTestServer& again)
    {
        session.reset();
        LogInOn(again);
    }
    // A new session of the user on a server of its own, at 10:00 today.
    void LogInOn(VlxTestServer& again)
    {
        WriteIni(std::to_string(again.Port()), std::to_string(again.Port()));
        again.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "ABC123", "2"));
        again.Start();
        MakeSession();
        session->Connect(true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
        session->Login("U1", "secret", MDate(), true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsLoggedIn(); }));
        At(10, 0);
        session->AdjustLastReportDate();
        session->InitNextSchedule();
    }
    // The levels of the records that hold the text.
    std::vector<ERROR_LEVEL> LevelsOf(const std::string& text) const
    {
        std::vector<ERROR_LEVEL> levels;
        for (const auto& record : records.Records())
            if (record.second.find(text) != std::string::npos)
                levels.push_back(record.first);
        return levels;
    }

    static void At(int hours, int minutes, int seconds = 0)
    {
        MGlobalTime::SetTimeNow((kToday + hours * 3600 + minutes * 60 + seconds) * kNano);
        MGlobalTime::msSet = true;
    }

    void Add(const BroadcastTradeAllocation& row)
    {
        Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage, WireBody(row));
    }
    // A reportable Allocation row of the key, cancelled as cancel when given.
    void AddRow(int32_t id, unsigned char status = kAccepted, BaseKey cancel = BaseKey())
    {
        BroadcastTradeAllocation row = Row();
        row.BaseKey = BaseKey(5, id);
        row.ClearingStatus.Set(status);
        row.CancelSequence = cancel;
        Add(row);
    }

    BaseIniFile& Ini() { return *session->GetIniLookup()->ReturnIni("Reporting"); }
    std::string Key(const char* key) { return Ini().GetKeyValue(section, key, "(none)"); }

    std::string File(const std::string& name) const
    {
        std::ifstream in(reports / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return in ? text.str() : "(missing)";
    }
    // Kind and key of each Trex record of a file: "A101", "D50".
    std::vector<std::string> TrexRecords(const std::string& name) const
    {
        std::vector<std::string> records;
        std::istringstream in(File(name));
        for (std::string line; std::getline(in, line);)
            records.push_back(line.substr(24, 1) + std::to_string(std::stoi(line.substr(140, 6))));
        return records;
    }
};

const std::string kToday8 = "20261216";

// The refusal of a report once the day's numbers are used up.
std::string NumbersUsedUp(const std::string& folder)
{
    return "Cannot create a report file: the report numbers of the day are used up, " + folder +
           "/D123s999 being the last name a report of the day can take (D123s000 to D123s999). Reports can "
           "be made again tomorrow, when the numbers start again at 000.";
}
} // namespace

// A Global BSI report of an Allocation, a Give-Up and an Allocation that received it, then a
// Trex one of the same rows: whole files, names with the day's sequence, mode 0600.
TEST_F(ReportFiles, WholeFilesInBothLayouts)
{
    LoginWith("ReportType=0\n");
    Add(Row());
    BroadcastTradeAllocation giveUp = GiveUpRow();
    giveUp.BaseKey = BaseKey(5, 102);
    giveUp.ClientAccountNumber = "@12345";
    Add(giveUp);
    BroadcastTradeAllocation received = Row();
    received.BaseKey = BaseKey(5, 103);
    received.PreviousAllocationIdentifier = 102;
    received.Verb.Set(1);
    Add(received);

    ASSERT_TRUE(session->GenerateReport(1, false, false));
    const std::string bsi =
        "000000H000000" + kToday8 + "\r\n" +
        Blanks("000001A00000120210305AB{4}20210618C00012500{8}B00150000000125000{34}ACC100004711{31}O123{10}"
               "2021030514:05{3}7345{4}456{3}140509{9}N{1}NT{25}0000000001011230{39}\r\n"
               "000002A00000220210305AB{4}20210618C00012500{8}B00150000000125000{38}00004711{32}456{10}"
               "2021030514:05{3}7345{4}456{3}140509{9}N{1}NTGO{23}000000000102123012345{34}\r\n"
               "000003A00000320210305AB{4}20210618C00012500{8}S00150000000125000{34}ACC100004711{31}O123{10}"
               "2021030514:05{3}7345{4}456{3}140509{9}N{1}NTGI{23}0000000001031230{39}\r\n") +
        "000004T000004" + kToday8 + "\r\n";
    EXPECT_EQ(File("D123s000"), bsi);
    struct stat info;
    ASSERT_EQ(::stat((reports / "D123s000").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "Report: " + (reports / "D123s000") + " has been created");
    EXPECT_EQ(prompt.Boxes()[0].caption, "Report generation");
    EXPECT_EQ(Key("LastSequence"), "0");
    EXPECT_EQ(Key("LastReportDate"), kToday8);
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,103");

    ASSERT_TRUE(session->GenerateReport(1, false, false, 1));
    EXPECT_EQ(
        File("D123s001"),
        Blanks(
            "AUD014050987{8}0000A220210305{3}RW{2}007{1}734500B{4}AB20210618C00012500{3}456{5}"
            "00000000125000{1}00150{9}ACC1{1}0000004711{9}O000101{8}7345{3}00{22}\r\n"
            "AUD014050987{8}0000A220210305{3}RW{2}123{1}734500B{4}AB20210618C00012500{3}456{5}"
            "00000000125000{1}00150{14}0000004711{10}000102{8}7345{1}GO00{22}A2{3}RW{2}456{15}12345{25}\r\n"
            "AUD014050987{8}0000A220210305{3}RW{2}123{1}734500S{4}AB20210618C00012500{3}456{5}"
            "00000000125000{1}00150{9}ACC1{1}0000004711{9}O000103{8}7345{1}GI00{22}A2{3}RW{2}123{11}"
            "ACC1{30}\r\n"));
    EXPECT_EQ(session->GetSchedule().ReportType, 0); // the layout of one report is not stored
    EXPECT_EQ(Key("LastSequence"), "1");
}

// A give-up received by an Allocation row that comes before it in key order still shows, and
// of two Give-Up rows of one identifier the first in key order counts.
TEST_F(ReportFiles, GiveUpsLaterInKeyOrderCount)
{
    LoginWith("ReportType=1\n");
    BroadcastTradeAllocation received = Row();
    received.PreviousAllocationIdentifier = 150;
    Add(received);
    for (const auto& [session, firm] : {std::pair{6, "XYZ456"}, std::pair{7, "XYZ789"}})
    {
        BroadcastTradeAllocation giveUp = GiveUpRow(); // of another firm: not reported
        giveUp.BaseKey = BaseKey(session, 150);
        Set(giveUp.FirmIdentification, firm);
        Add(giveUp);
    }
    AddRow(160);
    ASSERT_TRUE(session->GenerateReport(1, false, false));
    EXPECT_EQ(File("D123s000"),
              Blanks("AUD014050987{8}0000A220210305{3}RW{2}123{1}734500B{4}AB20210618C00012500{3}456{5}"
                     "00000000125000{1}00150{9}ACC1{1}0000004711{9}O000101{8}7345{1}GI00{22}A2{3}RW{2}456{11}"
                     "ACC1{30}\r\n"
                     "AUD014050987{8}0000A220210305{3}RW{2}007{1}734500B{4}AB20210618C00012500{3}456{5}"
                     "00000000125000{1}00150{9}ACC1{1}0000004711{9}O000160{8}7345{3}00{22}\r\n"));
}

// Reports without rows: a BSI file of header and trailer, an empty Trex file; both written.
TEST_F(ReportFiles, EmptyReportsAreWritten)
{
    LoginWith("ReportType=0\n");
    ASSERT_TRUE(session->GenerateReport(0, false, false));
    EXPECT_EQ(File("D123s000"), "000000H000000" + kToday8 + "\r\n000001T000001" + kToday8 + "\r\n");
    EXPECT_EQ(File("D123s000").size(), 46u);
    ASSERT_TRUE(session->GenerateReport(0, false, false, 1));
    EXPECT_EQ(File("D123s001"), "");
    EXPECT_EQ(Key("LastSequence"), "1");
    EXPECT_EQ(Key("LastTradeBaseKey"), "(none)");
}

// The memory a report works in is kept for the next report of the session and let go at logout.
TEST_F(ReportFiles, WorkingMemoryIsKeptBetweenReportsAndFreedAtLogout)
{
    LoginWith("ReportType=1\n");
    for (int32_t id = 1; id <= 300; ++id)
        AddRow(id);
    EXPECT_EQ(session->KeptReportBytes(), 0u);
    ASSERT_TRUE(session->GenerateReport(ReportGenerationGlobal, false, false));
    const std::size_t kept = session->KeptReportBytes();
    EXPECT_GT(kept, 300 * sizeof(void*));
    ASSERT_TRUE(session->GenerateReport(ReportGenerationGlobal, false, false));
    EXPECT_GE(session->KeptReportBytes(), kept);

    session->Logout();
    EXPECT_EQ(session->KeptReportBytes(), 0u);
}

// The delta rule with L = 5:100, and the rows waiting for the clearing house.
TEST_F(ReportFiles, DeltaReportsContinueWhereTheLastOneStopped)
{
    LoginWith("ReportType=1\nLastTradeBaseKey=5,100\n");
    AddRow(50, kCancelAccepted, BaseKey(5, 120));
    AddRow(101);
    AddRow(105, kCancelAccepted, BaseKey(5, 106)); // created and cancelled since: not reported
    AddRow(90);                                    // reported before
    ASSERT_TRUE(session->GenerateReport(0, true, false));
    EXPECT_EQ(TrexRecords("D123s000"), (std::vector<std::string>{"D50", "A101"}));
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,120");
    EXPECT_TRUE(prompt.Boxes().empty()); // scheduled: no box
}

// A waiting row bounds what counts as reported: a change at or past it waits for a later
// report, which then writes it. The box of a report that stopped at it says so and names it.
TEST_F(ReportFiles, WaitingRowsHoldBackLaterChanges)
{
    LoginWith("ReportType=1\nLastTradeBaseKey=5,100\n");
    AddRow(50, kCancelAccepted, BaseKey(5, 120));
    AddRow(101, kSent);
    AddRow(110);
    const auto stopped = [&](const std::string& name)
    {
        return "Report: " + (reports / name) +
               " has been created\n\nIt stops at the trade allocation 5:101 (AB, Sent), which waits for the "
               "clearing house: that trade allocation and the changes after it go into a later report.";
    };
    ASSERT_TRUE(session->GenerateReport(0, false, false));
    EXPECT_EQ(File("D123s000"), "");
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,100");
    EXPECT_EQ(prompt.Boxes().back().text, stopped("D123s000"));
    EXPECT_EQ(prompt.Boxes().back().caption, "Report generation");

    // Global forced skips the waiting row and goes on, yet stores nothing past it.
    ASSERT_TRUE(session->GenerateReport(1, false, true));
    EXPECT_EQ(TrexRecords("D123s001"), (std::vector<std::string>{"A110"}));
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,100");
    EXPECT_EQ(prompt.Boxes().back().text, "Report: " + (reports / "D123s001") + " has been created");
    // Not forced, Global stops at it.
    ASSERT_TRUE(session->GenerateReport(1, false, false));
    EXPECT_EQ(File("D123s002"), "");
    EXPECT_EQ(prompt.Boxes().back().text, stopped("D123s002"));

    AddRow(101, kAccepted);
    ASSERT_TRUE(session->GenerateReport(0, false, false));
    EXPECT_EQ(TrexRecords("D123s003"), (std::vector<std::string>{"D50", "A101", "A110"}));
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,120");
    EXPECT_EQ(prompt.Boxes().back().text, "Report: " + (reports / "D123s003") + " has been created");
}

// A cancel found before the waiting row yet keyed past it leaves its row out, while the rows
// around it are written and the highest key below the waiting row is stored.
TEST_F(ReportFiles, CancelsPastALaterWaitingRowWait)
{
    LoginWith("ReportType=1\nLastTradeBaseKey=5,100\n");
    AddRow(50, kCancelAccepted, BaseKey(6, 5));
    AddRow(60, kCancelAccepted, BaseKey(6, 20));
    AddRow(101);
    BroadcastTradeAllocation waiting = Row();
    waiting.BaseKey = BaseKey(6, 10);
    waiting.ClearingStatus.Set(kSent);
    Add(waiting);
    ASSERT_TRUE(session->GenerateReport(0, false, false));
    EXPECT_EQ(TrexRecords("D123s000"), (std::vector<std::string>{"D50", "A101"}));
    EXPECT_EQ(Key("LastTradeBaseKey"), "6,5");
}

// The class-model filter, and Global leaving out cancelled rows.
TEST_F(ReportFiles, ClassModelFilterAndGlobalSkipsCancelledRows)
{
    LoginWith("ReportType=1\nClassModel=1\n");
    BroadcastTradeAllocation option = Row();
    option.ClassModel.Set(2);
    Add(option);
    AddRow(102); // class model 0
    BroadcastTradeAllocation cancelled = option;
    cancelled.BaseKey = BaseKey(5, 103);
    cancelled.ClearingStatus.Set(kCancelAccepted);
    cancelled.CancelSequence = BaseKey(5, 104);
    Add(cancelled);
    ASSERT_TRUE(session->GenerateReport(1, false, false));
    EXPECT_EQ(TrexRecords("D123s000"), (std::vector<std::string>{"A101"}));
    session->GetSchedule().ClassModel = 2;
    ASSERT_TRUE(session->GenerateReport(1, false, false));
    EXPECT_EQ(TrexRecords("D123s001"), (std::vector<std::string>{"A102"}));
}

// On historical data: "999", every row of a delta, waiting rows skipped, no bookkeeping.
TEST_F(ReportFiles, HistoricalReportsTouchNoBookkeeping)
{
    LoginWith("ReportType=1\nLastTradeBaseKey=5,100\nLastSequence=4\nLastReportDate=20261216\n", false);
    AddRow(50);
    AddRow(101, kSent);
    AddRow(110);
    ASSERT_TRUE(session->GenerateReport(0, false, false));
    EXPECT_EQ(TrexRecords("D123s999"), (std::vector<std::string>{"A50", "A110"}));
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,100");
    EXPECT_EQ(Key("LastSequence"), "4");
    EXPECT_EQ(session->GetLastReportSequence(), 4);

    // A second historical report of the firm keeps the first one and is refused.
    EXPECT_FALSE(session->GenerateReport(0, false, false));
    EXPECT_EQ(prompt.Boxes().back().text,
              "Cannot create a report file: " + (reports / "D123s999") + ": File exists");
    EXPECT_EQ(prompt.Boxes().back().caption, "Report generation failed");
    EXPECT_EQ(TrexRecords("D123s999").size(), 2u);
}

TEST_F(ReportFiles, LastTradeBaseKeyTexts)
{
    LoginWith("");
    const std::pair<const char*, const char*> cases[] = {{"abc", "0:0"}, {"12", "0:0"},  {"-3,7", "0:7"},
                                                         {"", "0:0"},    {"5,x", "0:0"}, {"5,120", "5:120"}};
    for (const auto& [text, key] : cases)
    {
        Ini().SetKeyValue(section, "LastTradeBaseKey", text);
        const BaseKey read = Reports2B::GetLastTradeBaseKey(*session->GetIniLookup(), section);
        EXPECT_EQ(std::to_string(read.Session.Get()) + ":" + std::to_string(read.Identifier.Get()), key)
            << text;
    }
}

// Failures: a missing directory, names taken, the end of the day's numbers, a failed write.
TEST_F(ReportFiles, FailuresWriteNothingAndKeepTheBookkeeping)
{
    LoginWith("ReportType=0\n");
    AddRow(101);

    // An existing report keeps its file; the next number is taken.
    std::ofstream(reports / "D123s000") << "kept";
    ASSERT_TRUE(session->GenerateReport(1, false, false));
    EXPECT_EQ(File("D123s000"), "kept");
    EXPECT_NE(File("D123s001"), "(missing)");
    EXPECT_EQ(session->GetLastReportSequence(), 1);

    // Past 999 the report is refused.
    session->GetSchedule().ReportType = 1;
    std::ofstream(reports / "D123s999") << "kept";
    for (int i = 2; i < 999; ++i)
        std::ofstream(reports / ("D123s" +
                                 std::string(i < 10    ? "00"
                                             : i < 100 ? "0"
                                                       : "") +
                                 std::to_string(i)));
    EXPECT_FALSE(session->GenerateReport(1, false, false));
    EXPECT_EQ(prompt.Boxes().back().text, NumbersUsedUp(reports.Path()));
    EXPECT_EQ(session->GetLastReportSequence(), 1);
    EXPECT_EQ(Key("LastSequence"), "1");

    // A missing directory: a box, or on a scheduled run an information record.
    const std::string missing = reports / "gone";
    session->GetSchedule().ReportPath = missing;
    EXPECT_FALSE(session->GenerateReport(1, false, false));
    const std::string text = "The report directory: " + missing +
                             " does not exist or it has not been defined in QUARLO reports' settings";
    EXPECT_EQ(prompt.Boxes().back().text, text);
    EXPECT_EQ(prompt.Boxes().back().caption, "Report generation failed");
    const std::size_t boxes = prompt.Boxes().size();
    EXPECT_FALSE(session->GenerateReport(1, true, false));
    EXPECT_EQ(prompt.Boxes().size(), boxes);
    EXPECT_TRUE(records.Contains(text));
    EXPECT_EQ(session->GetLastReportSequence(), 1);
}

// A write that fails removes the file, is reported, and stores nothing.
TEST_F(ReportFiles, FailedWriteRemovesTheFile)
{
    LoginWith("ReportType=0\n");
    for (int id = 101; id < 111; ++id)
        AddRow(id);
    const bool written =
        reporttest::WithFileSizeLimit(500, [&] { return session->GenerateReport(1, false, false); });
    EXPECT_FALSE(written);
    EXPECT_EQ(File("D123s000"), "(missing)");
    EXPECT_EQ(prompt.Boxes().back().text,
              "Cannot write a report file: " + (reports / "D123s000") + ": File too large");
    EXPECT_EQ(Key("LastTradeBaseKey"), "(none)");
    EXPECT_EQ(Key("LastSequence"), "-1");

    // Scheduled, the report not made is an error record.
    session->GetSchedule().Schedule = {"110000"};
    session->InitNextSchedule();
    At(11, 0);
    reporttest::WithFileSizeLimit(500,
                                  [&]
                                  {
                                      session->GenerateScheduledReports();
                                      return 0;
                                  });
    std::vector<ERROR_LEVEL> levels;
    for (const auto& record : records.Records())
        if (record.second.find("Cannot write a report file: ") != std::string::npos)
            levels.push_back(record.first);
    EXPECT_EQ(levels, std::vector<ERROR_LEVEL>{ERROR_LEVEL_ERROR});
    EXPECT_EQ(session->GetNextSchedule(), "110000");
}

// A firm code that is not letters and digits never makes a file name.
TEST_F(ReportFiles, FirmDigitsOfTheServerAreChecked)
{
    LoginWith("ReportType=1\n");
    TypeFirmIdentification firm;
    firm.Assign("ABC/.", uint64_t{5});
    session->SetUserFirm(firm);
    EXPECT_FALSE(session->GenerateReport(1, false, false));
    EXPECT_EQ(prompt.Boxes().back().text.rfind("Cannot create a report file: ", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(reports.Path()));
}

// The scheduler: due at or after its time, one report per time, a failed report tried again
// a minute later, nothing while a manual report's box is open.
TEST_F(ReportFiles, ScheduledReports)
{
    LoginWith("ReportType=1\nSchedule=110000;120000;\n");
    session->GenerateScheduledReports();
    EXPECT_TRUE(std::filesystem::is_empty(reports.Path()));

    At(11, 0);
    EXPECT_EQ(session->GetNextSchedule(), "110000");
    session->GenerateScheduledReports();
    EXPECT_EQ(File("D123s000"), "");
    EXPECT_EQ(session->GetNextSchedule(), "120000");
    session->GenerateScheduledReports();
    EXPECT_EQ(File("D123s001"), "(missing)");

    // A report due while a manual one shows its box waits for the box.
    At(12, 0);
    prompt.onBox = [&] { session->GenerateScheduledReports(); };
    ASSERT_TRUE(session->GenerateReport(1, false, false));
    prompt.onBox = nullptr;
    EXPECT_EQ(File("D123s002"), "(missing)");
    EXPECT_EQ(session->GetNextSchedule(), "120000");

    // A failed scheduled report: one record, then nothing until a minute has passed.
    const std::string path = session->GetSchedule().ReportPath;
    session->GetSchedule().ReportPath = reports / "gone";
    session->GenerateScheduledReports();
    At(12, 0, 59);
    session->GenerateScheduledReports();
    int failures = 0;
    for (const auto& record : records.Records())
        failures += record.second.find("does not exist") != std::string::npos;
    EXPECT_EQ(failures, 1);
    session->GetSchedule().ReportPath = path;
    At(12, 1);
    session->GenerateScheduledReports();
    EXPECT_EQ(File("D123s002"), "");
    EXPECT_EQ(session->GetNextSchedule(), "");
}

// An empty schedule, a super user, a historical login: no scheduled report.
TEST_F(ReportFiles, NoScheduledReportsWithoutASchedule)
{
    LoginWith("ReportType=1\n");
    At(23, 59);
    session->GenerateScheduledReports();
    session->UpdateClientData();
    EXPECT_TRUE(std::filesystem::is_empty(reports.Path()));
}

TEST_F(ReportFiles, NoScheduledReportsForSuperUsers)
{
    LoginWith("ReportType=1\nSchedule=000000;\n", true, "3");
    At(11, 0);
    session->GetSchedule().Schedule = {"100000"};
    session->InitNextSchedule();
    At(10, 30);
    session->GenerateScheduledReports();
    EXPECT_TRUE(std::filesystem::is_empty(reports.Path()));
}

namespace
{
struct StoredSequenceCase
{
    const char* stored;
    bool scheduled;
    const char* created; // nullptr: refused
};

void PrintTo(const StoredSequenceCase& c, std::ostream* out)
{
    *out << "LastSequence=" << c.stored << (c.scheduled ? " scheduled" : " manual");
}

class StoredSequence : public ReportFiles, public ::testing::WithParamInterface<StoredSequenceCase>
{
};
} // namespace

// A stored sequence the three-digit name cannot follow on is refused with an error record:
// no file, nothing stored. The day's last number still gives "999", and the one after it the
// usual refusal.
TEST_P(StoredSequence, NamesOnlyWhatTheFileNameHolds)
{
    const StoredSequenceCase& c = GetParam();
    LoginWith(std::string("ReportType=1\nLastSequence=") + c.stored + "\nLastReportDate=" + kToday8 + "\n");
    AddRow(101);
    EXPECT_EQ(session->GenerateReport(1, c.scheduled, false), c.created != nullptr);
    if (c.created)
    {
        EXPECT_NE(File(c.created), "(missing)");
        return;
    }
    EXPECT_TRUE(std::filesystem::is_empty(reports.Path()));
    EXPECT_EQ(Key("LastSequence"), c.stored);
    const bool bySequence = std::string(c.stored) != "999";
    const std::string text = bySequence
                                 ? std::string("Cannot create a report file: the last report sequence ") +
                                       c.stored + " is outside -1 to 999"
                                 : NumbersUsedUp(reports.Path());
    if (c.scheduled)
    {
        EXPECT_TRUE(prompt.Boxes().empty());
        // An error record, as the manual report's box is an error box.
        std::vector<ERROR_LEVEL> levels;
        for (const auto& record : records.Records())
            if (record.second.find(text) != std::string::npos)
                levels.push_back(record.first);
        EXPECT_EQ(levels, std::vector<ERROR_LEVEL>{ERROR_LEVEL_ERROR});
        return;
    }
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes().back().text, text);
    EXPECT_EQ(records.Contains(text), bySequence);
}

INSTANTIATE_TEST_SUITE_P(
    Reports2B, StoredSequence,
    ::testing::Values(StoredSequenceCase{"2147483647", false, nullptr},
                      StoredSequenceCase{"2147483647", true, nullptr},
                      StoredSequenceCase{"-50", false, nullptr}, StoredSequenceCase{"-2", true, nullptr},
                      StoredSequenceCase{"1000", false, nullptr}, StoredSequenceCase{"999", false, nullptr},
                      StoredSequenceCase{"999", true, nullptr}, StoredSequenceCase{"998", false, "D123s999"},
                      StoredSequenceCase{"-1", true, "D123s000"}));

namespace
{
// What a collecting program takes from the report folder before the next login.
enum class Collected
{
    Nothing,
    Report,     // the report file, whose inode number the folder's next file may take
    Everything, // every file, hidden ones and those ending with ~ too
    Replaced    // the report file, copied and removed, and a copy of it written under its name
};

struct KilledReportCase
{
    const char* what;
    std::vector<long> calls; // the client is killed at the first of these
    bool linkedIni;          // the user's ini has a second name, so it is written in place
    bool reportMade;         // the killed client's report is on disk under its name
    bool killedWhenNamed;    // killed once the report has its name, before its bookkeeping
    Collected collected;
    // Nobody can tell whether the killed client's report was made: said in a box at the next
    // login (what was seen, after "was made: "; none when it can be told), and its records 101 and
    // 102 go into the next report too.
    const char* untold;
    int times; // how many report files hold 101 and 102 in the end
};

void PrintTo(const KilledReportCase& c, std::ostream* out)
{
    *out << c.what;
}

// A client killed around a delta report, and a new client of the same user logged in after it.
class KilledReportClient : public ReportFiles, public ::testing::WithParamInterface<KilledReportCase>
{
protected:
    void LogInClient()
    {
        MakeSession();
        session->Connect(true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
        session->Login("U1", "secret", MDate(), true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsLoggedIn(); }));
        At(10, 0);
        session->AdjustLastReportDate();
        session->InitNextSchedule();
    }
    SessionTempDir collector;
    // Every record of every report file, collected or not, by kind and key, with the times it was
    // reported.
    std::map<std::string, int> Reported() const
    {
        std::map<std::string, int> counted;
        for (const std::string& folder : {reports.Path(), collector.Path()})
            for (const auto& entry : std::filesystem::directory_iterator(folder))
            {
                if (entry.path().filename().string().rfind("D123s", 0) != 0)
                    continue;
                std::ifstream in(entry.path(), std::ios::binary);
                for (std::string line; std::getline(in, line);)
                    ++counted[line.substr(24, 1) + std::to_string(std::stoi(line.substr(140, 6)))];
            }
        return counted;
    }
};
} // namespace

// A client killed right after a delta report, or at any step of it, leaves the report and its
// bookkeeping or neither: the next client's delta report holds every record the killed one did
// not report, and none that it did.
TEST_P(KilledReportClient, TheNextDeltaReportHoldsNoRecordTwice)
{
    const KilledReportCase& c = GetParam();
    WriteIni(std::to_string(server.Port()), std::to_string(server.Port()), "127.0.0.1", "127.0.0.1",
             "[" + section + "]\nReportPath=" + reports.Path() + "\nReportType=1\nLastTradeBaseKey=5,100\n");
    server.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "ABC123", "2"));
    server.Start();
    LogInClient();
    AddRow(90); // reported before
    AddRow(101);
    AddRow(102);
    // The login's own changes are on disk: the killed client writes only what the report does.
    ASSERT_TRUE(Ini().Flush());
    const std::string userIni = Ini().GetFileName();
    if (c.linkedIni)
    {
        ASSERT_EQ(::link(userIni.c_str(), (userIni + ".second").c_str()), 0);
    }
    // No other thread runs while the client is copied into the process that is killed.
    ASSERT_TRUE(server.Finish());
    ASSERT_TRUE(KilledAtSystemCalls(c.calls, false,
                                    [&]
                                    {
                                        if (c.killedWhenNamed)
                                            Reports2B::SetNamedHook([](const std::string&) { ::getppid(); });
                                        session->GenerateReport(0, true, false);
                                    }));
    EXPECT_EQ(File("D123s000") != "(missing)", c.reportMade);
    if (c.collected == Collected::Report)
    {
        ASSERT_EQ(::rename((reports / "D123s000").c_str(), (collector / "D123s000").c_str()), 0);
        // The folder's next file may take the freed file number.
        std::ofstream(reports / "other") << std::string(2000, 'x');
        std::filesystem::remove(reports / "other");
    }
    else if (c.collected == Collected::Replaced)
    {
        const std::string original = File("D123s000");
        std::filesystem::copy_file(reports / "D123s000", collector / "D123s000");
        ASSERT_EQ(::unlink((reports / "D123s000").c_str()), 0);
        std::ofstream(reports / "D123s000", std::ios::binary) << original;
    }
    else if (c.collected == Collected::Everything)
    {
        std::vector<std::string> taken;
        for (const auto& entry : std::filesystem::directory_iterator(reports.Path()))
            taken.push_back(entry.path().filename().string());
        ASSERT_FALSE(taken.empty());
        for (const std::string& name : taken)
            ASSERT_EQ(::rename((reports / name).c_str(), (collector / name).c_str()), 0) << name;
    }

    // A new client of the user: the rows of the day again, and one more.
    session.reset();
    VlxTestServer second;
    WriteIni(std::to_string(second.Port()), std::to_string(second.Port()), "127.0.0.1", "127.0.0.1",
             "[" + section + "]\nReportPath=" + reports.Path() + "\nReportType=1\nLastTradeBaseKey=5,100\n");
    second.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "ABC123", "2"));
    second.Start();
    LogInClient();
    std::vector<std::string> told;
    for (const MessageBoxRequest& box : prompt.Boxes())
        told.push_back(box.text);
    if (c.untold)
    {
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].rfind("Cannot tell whether the report file " + (reports / "D123s000") +
                                    " was made: " + c.untold,
                                0),
                  0u)
            << told[0];
        EXPECT_NE(
            told[0].find("Nothing is lost: its records, those of report keys after 5:100 up to 5:102, go "
                         "into the next delta report;"),
            std::string::npos)
            << told[0];
        EXPECT_EQ(prompt.Boxes()[0].flags, static_cast<unsigned>(MB_OK | MB_ICONWARNING));
    }
    else
        EXPECT_TRUE(told.empty()) << told[0];
    AddRow(90);
    AddRow(101);
    AddRow(102);
    AddRow(103);
    ASSERT_TRUE(session->GenerateReport(0, true, false));
    EXPECT_EQ(Reported(), (std::map<std::string, int>{{"A101", c.times}, {"A102", c.times}, {"A103", 1}}));
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,103");
    EXPECT_EQ(Key("PendingReport"), "(none)");
    // Nothing but reports is left in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(reports.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind("D123s", 0), 0u) << entry.path();
    session.reset();
    EXPECT_TRUE(second.Finish());
}

INSTANTIATE_TEST_SUITE_P(
    Reports2B, KilledReportClient,
    ::testing::Values(
        KilledReportCase{"killed right after the report",
                         {SYS_exit_group},
                         false,
                         true,
                         false,
                         Collected::Nothing,
                         nullptr,
                         1},
        KilledReportCase{"killed once the report is written",
                         {SYS_fsync},
                         false,
                         false,
                         false,
                         Collected::Nothing,
                         nullptr,
                         1},
        KilledReportCase{"killed as the report is seen under its temporary name",
                         {SYS_linkat},
                         false,
                         false,
                         false,
                         Collected::Nothing,
                         nullptr,
                         1},
        KilledReportCase{"killed while the mark takes its place",
                         {SYS_rename},
                         false,
                         false,
                         false,
                         Collected::Nothing,
                         nullptr,
                         1},
        KilledReportCase{"killed once recorded, before the report has its name",
                         {SYS_renameat2},
                         false,
                         false,
                         false,
                         Collected::Nothing,
                         nullptr,
                         1},
        KilledReportCase{"killed once recorded in place, before the report has its name",
                         {SYS_renameat2},
                         true,
                         false,
                         false,
                         Collected::Nothing,
                         nullptr,
                         1},
        KilledReportCase{"killed once recorded, before the report has its name, then every file is collected",
                         {SYS_renameat2},
                         false,
                         false,
                         false,
                         Collected::Everything,
                         "neither it nor its temporary file .report-",
                         1},
        KilledReportCase{"killed once the report has its name",
                         {SYS_getppid},
                         false,
                         true,
                         true,
                         Collected::Nothing,
                         nullptr,
                         1},
        KilledReportCase{"killed once the report has its name, which is then collected",
                         {SYS_getppid},
                         false,
                         true,
                         true,
                         Collected::Report,
                         "neither it nor its temporary file .report-",
                         2},
        KilledReportCase{"killed once the report has its name, then every file is collected",
                         {SYS_getppid},
                         false,
                         true,
                         true,
                         Collected::Everything,
                         "neither it nor its temporary file .report-",
                         2},
        KilledReportCase{
            "killed once the report has its name, which is then replaced by a copy",
            {SYS_getppid},
            false,
            true,
            true,
            Collected::Replaced,
            "the file of that name is not the one the client wrote, and its temporary file .report-",
            3}),
    [](const ::testing::TestParamInfo<KilledReportCase>& info) { return std::to_string(info.index); });

namespace
{
// A user's ini that cannot be written back at logout, or when the client ends, says so in a box
// with the file's name and the reason, besides its record.
class UserIniWriteBack : public ReportFiles
{
protected:
    void Check(bool logout)
    {
        LoginWith("ReportType=1\n");
        Ini().SetKeyValue(section, "Changed", std::string(200, 'x'));
        const std::string file = Ini().GetFileName();
        reporttest::WithFileSizeLimit(100,
                                      [&]
                                      {
                                          if (logout)
                                              session->Logout();
                                          else
                                              session.reset();
                                          return 0;
                                      });
        ASSERT_EQ(prompt.Boxes().size(), 1u);
        EXPECT_EQ(prompt.Boxes().back().text,
                  "The settings of this session could not be written to the file\n" + file +
                      "\n\nFile too large.");
        EXPECT_EQ(prompt.Boxes().back().caption, "Error - Saving User Settings");
    }
};
} // namespace

TEST_F(UserIniWriteBack, AtLogout)
{
    Check(true);
}

TEST_F(UserIniWriteBack, WhenTheClientEnds)
{
    Check(false);
}

// Bookkeeping that cannot be read from the file makes no report: said with the file and the
// reason, as a box or, scheduled, as an error record; no file, nothing stored. Once the file can
// be read again, the report holds its records.
TEST_F(ReportFiles, AReportWhoseBookkeepingCannotBeReadIsNotMade)
{
    LoginWith("ReportType=1\nLastTradeBaseKey=5,100\nSchedule=110000;\n");
    AddRow(101);
    const std::string userIni = Ini().GetFileName();
    // The user's ini is no longer a regular file: it cannot be read, nor written back.
    ASSERT_EQ(::rename(userIni.c_str(), (userIni + ".kept").c_str()), 0);
    ASSERT_EQ(::mkfifo(userIni.c_str(), 0600), 0);
    const std::string text = "Cannot make a report: the report bookkeeping cannot be read from " + userIni +
                             ": not a regular file";
    EXPECT_FALSE(session->GenerateReport(0, false, false));
    ASSERT_FALSE(prompt.Boxes().empty());
    EXPECT_EQ(prompt.Boxes().back().text, text);
    EXPECT_EQ(prompt.Boxes().back().caption, "Report generation failed");
    const std::size_t boxes = prompt.Boxes().size();
    At(11, 0);
    session->GenerateScheduledReports();
    EXPECT_EQ(prompt.Boxes().size(), boxes);
    std::vector<ERROR_LEVEL> levels;
    for (const auto& record : records.Records())
        if (record.second.find(text) != std::string::npos)
            levels.push_back(record.first);
    EXPECT_EQ(levels, std::vector<ERROR_LEVEL>{ERROR_LEVEL_ERROR});
    EXPECT_EQ(session->GetNextSchedule(), "110000");
    EXPECT_TRUE(std::filesystem::is_empty(reports.Path()));
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,100");
    EXPECT_EQ(Key("PendingReport"), "(none)");
    EXPECT_EQ(session->GetLastReportSequence(), -1);

    ASSERT_EQ(::unlink(userIni.c_str()), 0);
    ASSERT_EQ(::rename((userIni + ".kept").c_str(), userIni.c_str()), 0);
    ASSERT_TRUE(session->GenerateReport(0, false, false));
    EXPECT_EQ(TrexRecords("D123s000"), std::vector<std::string>{"A101"});
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,101");
}

// Bookkeeping that cannot be written is said with the file and the reason, and the report is
// not made. What it would have written is forgotten: the file stays the truth, and the session's
// later write-back leaves the bookkeeping another session wrote meanwhile as it is.
TEST_F(ReportFiles, AReportWhoseBookkeepingCannotBeWrittenIsNotMadeAndForgotten)
{
    // A user's ini larger than the report, so that a file size limit refuses the ini only.
    LoginWith("ReportType=1\nLastTradeBaseKey=5,100\nPadding=" + std::string(3000, 'p') + "\n");
    AddRow(101);
    AddRow(102);
    const std::string userIni = Ini().GetFileName();
    ASSERT_TRUE(Ini().Flush());
    EXPECT_FALSE(
        reporttest::WithFileSizeLimit(2000, [&] { return session->GenerateReport(0, false, false); }));
    ASSERT_FALSE(prompt.Boxes().empty());
    EXPECT_EQ(prompt.Boxes().back().text, "Cannot write a report file: " + (reports / "D123s000") +
                                              ": its bookkeeping cannot be written to " + userIni +
                                              ": File too large");
    EXPECT_TRUE(std::filesystem::is_empty(reports.Path()));
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,100");
    EXPECT_EQ(Key("PendingReport"), "(none)");
    EXPECT_EQ(session->GetLastReportSequence(), -1);

    // Another session of the user reports 101 and 102 meanwhile.
    {
        MemIniFile other(userIni);
        ASSERT_EQ(other.GetReadError(), 0);
        other.WriteString(section, "LastTradeBaseKey", "5,102");
        other.WriteString(section, "LastSequence", "0");
        other.WriteString(section, "LastReportDate", kToday8);
        ASSERT_TRUE(other.UpdateFile());
    }
    // This session's own changes are written back; its failed bookkeeping is not.
    Ini().SetKeyValue(section, "ReportType", "0");
    ASSERT_TRUE(Ini().Flush());
    MemIniFile file(userIni);
    EXPECT_EQ(file.ReadString(section, "LastTradeBaseKey", "(none)"), "5,102");
    EXPECT_EQ(file.ReadString(section, "LastSequence", "(none)"), "0");
    EXPECT_EQ(file.ReadString(section, "ReportType", "(none)"), "0");
    EXPECT_FALSE(file.ValueExists(section, "PendingReport"));
    session->Logout();
    EXPECT_EQ(MemIniFile(userIni).ReadString(section, "LastTradeBaseKey", "(none)"), "5,102");
}

// A report another running session of the user is making right now (recorded, not yet named) is
// left to that session; one whose writer has ended is settled: its records go to the next report.
TEST_F(ReportFiles, APendingReportIsSettledOnlyWhenItsWriterHasEnded)
{
    LoginWith("ReportType=1\nLastTradeBaseKey=5,101\n");
    const auto startTicks = [](pid_t pid)
    {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 22; ++i)
            fields >> field;
        return field;
    };
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0)
    {
        ::pause();
        ::_exit(0);
    }
    // The mark of an older client, recorded in the file after the bookkeeping of its report.
    const std::string pending =
        "1,10,5,100," + std::to_string(writer) + "," + startTicks(writer) + "," + (reports / "D123s000");
    Ini().SetKeyValue(section, "PendingReport", pending);
    ASSERT_TRUE(Ini().Flush());
    std::string unsettled;
    EXPECT_EQ(Reports2B::SettlePendingReport(*session->GetIniLookup(), section, unsettled),
              Reports2B::Settlement::Settled);
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,101");
    EXPECT_EQ(Key("PendingReport"), pending);

    ::kill(writer, SIGKILL);
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
    // Its file is nowhere: nobody can tell whether it was made, and its records go to the next
    // report.
    EXPECT_EQ(Reports2B::SettlePendingReport(*session->GetIniLookup(), section, unsettled),
              Reports2B::Settlement::Untold)
        << unsettled;
    EXPECT_EQ(unsettled, "Cannot tell whether the report file " + (reports / "D123s000") +
                             " was made: it is not in " + reports.Path() +
                             ", as another program may have moved it, or the client ended before it made it. "
                             "Nothing is lost: its records, those of report keys after 5:100 up to 5:101, go "
                             "into the next delta report; should the file have been made, they are reported "
                             "twice and are found by their keys.");
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,100");
    EXPECT_EQ(Key("PendingReport"), "(none)");
}

// Two sessions of one user report from the one bookkeeping: a report starts where the other
// session's last report stopped, and none is made while the other session makes one.
TEST_F(ReportFiles, ASessionReportsFromWhereAnotherSessionsReportStopped)
{
    LoginWith("ReportType=1\nLastTradeBaseKey=5,100\n");
    AddRow(101);
    AddRow(102);
    AddRow(103);
    {
        // The other session's report of 101 and 102, recorded in the file.
        MemIniFile other(Ini().GetFileName());
        ASSERT_EQ(other.GetReadError(), 0);
        other.WriteString(section, "LastTradeBaseKey", "5,102");
        other.WriteString(section, "LastSequence", "0");
        ASSERT_TRUE(other.UpdateFile());
    }
    {
        // While the other session makes a report, into whatever folder, none is made here.
        const std::string lock = Ini().GetFileName() + ".report-lock";
        const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        EXPECT_FALSE(session->GenerateReport(0, false, false));
        ::close(held);
        ASSERT_FALSE(prompt.Boxes().empty());
        EXPECT_EQ(prompt.Boxes().back().text,
                  "Cannot make a report: another session of the user is making one: the lock of the report "
                  "bookkeeping " +
                      lock + " is held");
        EXPECT_TRUE(std::filesystem::is_empty(reports.Path()));
    }
    ASSERT_TRUE(session->GenerateReport(0, false, false));
    EXPECT_EQ(TrexRecords("D123s001"), std::vector<std::string>{"A103"});
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,103");
}

// A user's ini that cannot be read at login (another program holds its lock past the wait) is
// said at login, with the reason; no report is made from it, and the write-back at the end says
// why it is refused then, though the lock has gone.
TEST_F(ReportFiles, AUserIniUnreadableAtLoginIsSaidAtLoginAndAtTheEnd)
{
    const std::string userIni = programDir / "Velmora.U1.qora.ini";
    std::ofstream(userIni) << "[" << section << "]\nReportPath=" << reports.Path() << "\nReportType=1\n";
    const int held = ::open(userIni.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    LoginWith("ReportType=1\n");
    ::close(held);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].caption, "Error - Reading User Settings");
    EXPECT_EQ(
        prompt.Boxes()[0].text,
        "The settings of this session could not be read from the file\n" + userIni +
            "\n\nLocked by another program.\n\nThe session runs without them: no report is made, and the "
            "settings changed in this session are not saved.");
    EXPECT_EQ(prompt.Boxes()[0].flags, static_cast<unsigned>(MB_OK | MB_ICONERROR));

    AddRow(101);
    EXPECT_FALSE(session->GenerateReport(0, false, false));
    EXPECT_TRUE(std::filesystem::is_empty(reports.Path()));

    Ini().SetKeyValue(section, "Changed", "1");
    session->Logout();
    ASSERT_EQ(prompt.Boxes().size(), 3u);
    EXPECT_EQ(prompt.Boxes().back().caption, "Error - Saving User Settings");
    EXPECT_EQ(
        prompt.Boxes().back().text,
        "The settings of this session could not be written to the file\n" + userIni +
            "\n\nIt could not be read when the session started (locked by another program): the settings "
            "it holds were not loaded, and writing this session's would replace them.");
    EXPECT_EQ(MemIniFile(userIni).ReadString(section, "Changed", "(none)"), "(none)");
}

// Two sessions of one user, each reporting into a folder of its own, due at the same second,
// while a write-back of the user's ini holds it a moment; the bookkeeping of one of them cannot be
// written once (a file size limit of its own), and it tries again and logs out. Every record is
// reported exactly once across both folders and the report that follows.
TEST_F(ReportFiles, TwoSessionsOfOneUserReportEveryRecordOnce)
{
    SessionTempDir otherReports;
    LoginWith("ReportType=1\nLastTradeBaseKey=5,100\nSchedule=110000;\nPadding=" + std::string(3000, 'p') +
              "\n");
    ASSERT_TRUE(Ini().Flush());
    VlxTestServer otherServer;
    std::unique_ptr<VLXEventManager> other;
    {
        std::unique_ptr<VLXEventManager> first = std::move(session);
        LogInOn(otherServer);
        ASSERT_FALSE(HasFatalFailure());
        // Its folder changed in its own report settings.
        session->GetSchedule().ReportPath = otherReports.Path();
        other = std::move(session);
        session = std::move(first);
    }
    for (VLXEventManager* each : {session.get(), other.get()})
        for (int32_t id : {101, 102, 103})
        {
            BroadcastTradeAllocation row = Row();
            row.BaseKey = BaseKey(5, id);
            Deliver(*each, &VLXEventManager::ProcessCreateBTAMessage, WireBody(row));
        }
    // No other thread runs while the sessions are copied into the processes.
    ASSERT_TRUE(server.Finish());
    ASSERT_TRUE(otherServer.Finish());

    const std::string userIni = Ini().GetFileName();
    const int held = ::open(userIni.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);
    At(11, 0);
    const pid_t failing = ::fork();
    ASSERT_GE(failing, 0);
    if (failing == 0)
    {
        ::close(held); // the lock stays the parent's alone
        reporttest::WithFileSizeLimit(2000,
                                      [&]
                                      {
                                          session->GenerateScheduledReports();
                                          return 0;
                                      });
        At(11, 1);
        session->GenerateScheduledReports();
        session->Logout();
        ::_exit(0);
    }
    const pid_t reporting = ::fork();
    ASSERT_GE(reporting, 0);
    if (reporting == 0)
    {
        ::close(held);
        other->GenerateScheduledReports();
        ::_exit(0);
    }
    // Both sessions are under way before the write-back lets go.
    ::usleep(500000);
    ::close(held);
    for (const pid_t child : {failing, reporting})
    {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // A report of the user afterwards, from this session's copy as it was before.
    At(11, 2);
    session->GenerateReport(0, true, false);

    std::map<std::string, int> counted;
    for (const std::string& folder : {reports.Path(), otherReports.Path()})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            EXPECT_EQ(entry.path().filename().string().rfind("D123s", 0), 0u) << entry.path();
            std::ifstream in(entry.path(), std::ios::binary);
            for (std::string line; std::getline(in, line);)
                ++counted[line.substr(24, 1) + std::to_string(std::stoi(line.substr(140, 6)))];
        }
    EXPECT_EQ(counted, (std::map<std::string, int>{{"A101", 1}, {"A102", 1}, {"A103", 1}}));
    const MemIniFile file(userIni);
    EXPECT_EQ(file.ReadString(section, "LastTradeBaseKey", "(none)"), "5,103");
    EXPECT_FALSE(file.ValueExists(section, "PendingReport"));
    other.reset();
}

// A report folder that cannot be seen when a report under way is settled (a share not mounted
// yet, a folder renamed) hides what became of the report: nobody can tell yet. That is said at
// login, and again, once, by each report refused until the folder is back; then the report's
// temporary file tells that it was not made, and its records go into the next delta report.
TEST_F(ReportFiles, AReportFolderThatCannotBeSeenHoldsBackReportsUntilItIsBack)
{
    LoginWith("ReportType=1\nLastTradeBaseKey=5,100\nSchedule=110000;\n");
    AddRow(101);
    AddRow(102);
    ASSERT_TRUE(Ini().Flush());
    // No other thread runs while the client is copied into the process that is killed.
    ASSERT_TRUE(server.Finish());
    // Killed once the report is recorded, before its file has its name.
    ASSERT_TRUE(
        KilledAtSystemCalls({SYS_renameat2}, false, [&] { session->GenerateReport(0, true, false); }));
    ASSERT_TRUE(MemIniFile(Ini().GetFileName()).ValueExists(section, "PendingReport"));
    const std::string away = reports.Path() + ".away";
    ASSERT_EQ(::rename(reports.Path().c_str(), away.c_str()), 0);

    VlxTestServer again;
    LogInAgain(again);
    const std::string text =
        "Cannot tell yet whether the report file " + (reports / "D123s000") + " was made: its folder " +
        reports.Path() +
        " cannot be seen (No such file or directory). No report on live data is made until it can be told: "
        "make the folder available again (mount it, give it back its name or its rights). Should it be gone "
        "for good, create it empty: the report is then one nobody can tell of. Nothing is lost: its records, "
        "those of report keys after 5:100 up to 5:102, go into the next delta report; should the file have "
        "been made, they are reported twice and are found by their keys.";
    ASSERT_FALSE(prompt.Boxes().empty());
    EXPECT_EQ(prompt.Boxes().back().text, text);
    EXPECT_EQ(prompt.Boxes().back().caption, "Report generation");
    EXPECT_EQ(prompt.Boxes().back().flags, static_cast<unsigned>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,100");

    // The folder of the settings is missing too, and replaced by the program's: each report is
    // refused with the reason, a box or, scheduled, one error record.
    AddRow(101);
    AddRow(102);
    AddRow(103);
    const std::size_t boxes = prompt.Boxes().size();
    EXPECT_FALSE(session->GenerateReport(0, false, false));
    ASSERT_EQ(prompt.Boxes().size(), boxes + 1);
    EXPECT_EQ(prompt.Boxes().back().text, text);
    EXPECT_EQ(prompt.Boxes().back().caption, "Report generation failed");
    At(11, 0);
    session->GenerateScheduledReports();
    EXPECT_EQ(prompt.Boxes().size(), boxes + 1);
    // Once at login, once for the scheduled report.
    EXPECT_EQ(LevelsOf(text), (std::vector<ERROR_LEVEL>{ERROR_LEVEL_ERROR, ERROR_LEVEL_ERROR}));
    EXPECT_EQ(session->GetNextSchedule(), "110000");
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,100");
    EXPECT_NE(Key("PendingReport"), "(none)");

    ASSERT_EQ(::rename(away.c_str(), reports.Path().c_str()), 0);
    session->GetSchedule().ReportPath = reports.Path();
    ASSERT_TRUE(session->GenerateReport(0, false, false));
    EXPECT_EQ(TrexRecords("D123s000"), (std::vector<std::string>{"A101", "A102", "A103"}));
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,103");
    EXPECT_EQ(Key("PendingReport"), "(none)");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(reports.Path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"D123s000"});
    session.reset();
    EXPECT_TRUE(again.Finish());
}

// The name taken by another program just as the report takes it, and the mark of the next name
// that cannot be written (here a file size limit; a full disk or a lock alike): the mark on disk
// still names the report's temporary file, which stays. The next report finds it there, so that
// the report was not made, and holds its records.
TEST_F(ReportFiles, ATakenNameAndAMarkNotWrittenKeepTheTemporaryTheFileNames)
{
    LoginWith("ReportType=1\nLastTradeBaseKey=5,100\nPadding=" + std::string(3000, 'p') + "\n");
    AddRow(101);
    AddRow(102);
    const std::string userIni = Ini().GetFileName();
    ASSERT_TRUE(Ini().Flush());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    Reports2B::SetMarkedHook(
        [&](const std::string& name)
        {
            if (name != reports / "D123s000")
                return;
            std::ofstream(name) << "another program's";
            const rlimit limit{2000, saved.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    EXPECT_FALSE(session->GenerateReport(0, false, false));
    Reports2B::SetMarkedHook(nullptr);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_FALSE(prompt.Boxes().empty());
    EXPECT_EQ(prompt.Boxes().back().text, "Cannot write a report file: " + (reports / "D123s001") +
                                              ": its bookkeeping cannot be written to " + userIni +
                                              ": File too large");
    // The file holds the first mark, and its temporary is there.
    const std::string mark = MemIniFile(userIni).ReadString(section, "PendingReport", "");
    ASSERT_EQ(mark.rfind("3;", 0), 0u) << mark;
    const std::string temporary = mark.substr(2, mark.find(';', 2) - 2);
    EXPECT_EQ(mark.substr(mark.rfind(';') + 1), reports / "D123s000");
    EXPECT_TRUE(std::filesystem::exists(reports / temporary)) << temporary;

    const std::size_t boxes = prompt.Boxes().size();
    ASSERT_TRUE(session->GenerateReport(0, false, false));
    ASSERT_EQ(prompt.Boxes().size(), boxes + 1);
    EXPECT_EQ(prompt.Boxes().back().text, "Report: " + (reports / "D123s001") + " has been created");
    EXPECT_EQ(File("D123s000"), "another program's");
    EXPECT_EQ(TrexRecords("D123s001"), (std::vector<std::string>{"A101", "A102"}));
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,102");
    EXPECT_EQ(Key("PendingReport"), "(none)");
    EXPECT_FALSE(std::filesystem::exists(reports / temporary));
}

// While the box of a manual report waits for the user, no lock of the user's files is held: a
// second session of the user, a process of its own, makes its report from where this one stopped,
// and the start of a new day, which this session's feed runs under the box, is stored at once.
TEST_F(ReportFiles, NoLockIsHeldWhileAReportsBoxWaits)
{
    SessionTempDir otherReports;
    LoginWith("ReportType=1\nLastTradeBaseKey=5,100\n");
    ASSERT_TRUE(Ini().Flush());
    const std::string userIni = Ini().GetFileName();
    VlxTestServer otherServer;
    std::unique_ptr<VLXEventManager> other;
    {
        std::unique_ptr<VLXEventManager> first = std::move(session);
        LogInAgain(otherServer);
        session->GetSchedule().ReportPath = otherReports.Path();
        other = std::move(session);
        session = std::move(first);
    }
    for (VLXEventManager* each : {session.get(), other.get()})
        for (int32_t id : {101, 102})
        {
            BroadcastTradeAllocation row = Row();
            row.BaseKey = BaseKey(5, id);
            Deliver(*each, &VLXEventManager::ProcessCreateBTAMessage, WireBody(row));
        }
    BroadcastTradeAllocation row = Row();
    row.BaseKey = BaseKey(5, 103);
    Deliver(*other, &VLXEventManager::ProcessCreateBTAMessage, WireBody(row));
    // No other thread runs while the other session is copied into its process.
    ASSERT_TRUE(server.Finish());
    ASSERT_TRUE(otherServer.Finish());

    int otherStatus = -1;
    std::string dayUnderTheBox;
    prompt.onBox = [&]
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(other->GenerateReport(0, true, false) ? 0 : 1);
        ::waitpid(child, &otherStatus, 0);
        // Past midnight, the feed runs under the box.
        At(24, 0, 30);
        session->UpdateClientData();
        const MemIniFile file(userIni);
        dayUnderTheBox = file.ReadString(section, "LastReportDate", "") + "," +
                         file.ReadString(section, "LastSequence", "");
    };
    ASSERT_TRUE(session->GenerateReport(0, false, false));
    prompt.onBox = nullptr;
    EXPECT_TRUE(WIFEXITED(otherStatus) && WEXITSTATUS(otherStatus) == 0) << otherStatus;
    EXPECT_EQ(dayUnderTheBox, "20261217,-1");
    EXPECT_EQ(TrexRecords("D123s000"), (std::vector<std::string>{"A101", "A102"}));
    std::ifstream in(otherReports / "D123s001", std::ios::binary);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line.substr(24, 1) + std::to_string(std::stoi(line.substr(140, 6))), "A103");
    EXPECT_FALSE(std::getline(in, line));
    EXPECT_EQ(MemIniFile(userIni).ReadString(section, "LastTradeBaseKey", ""), "5,103");
    other.reset();
}

// A start of the day that cannot be stored now (another holder keeps the lock of the user's report
// bookkeeping) costs the window no wait, is said once, and is stored on a later pass of the feed,
// once the lock is free.
TEST_F(ReportFiles, AStartOfTheDayNotStoredNowIsStoredLater)
{
    LoginWith("ReportType=1\nLastSequence=4\nLastReportDate=" + kToday8 + "\n");
    ASSERT_TRUE(Ini().Flush());
    const std::string userIni = Ini().GetFileName();
    const std::string lock = userIni + ".report-lock";
    const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    At(24, 0, 1);
    for (int pass = 0; pass < 3; ++pass)
        session->AdjustLastReportDate();
    EXPECT_EQ(session->GetLastReportDate(), "20261217");
    EXPECT_EQ(session->GetLastReportSequence(), -1);
    EXPECT_EQ(MemIniFile(userIni).ReadString(section, "LastReportDate", ""), kToday8);
    const std::string notStored =
        "The start of the report day 20261217 (report numbers from 000 again) cannot "
        "be stored in " +
        userIni +
        " now: another session of the user is making a report (the lock of the report "
        "bookkeeping " +
        lock + " is held). It is stored as soon as it can be";
    EXPECT_EQ(LevelsOf(notStored), std::vector<ERROR_LEVEL>{ERROR_LEVEL_WARNING});

    ::close(held);
    At(24, 0, 2);
    session->AdjustLastReportDate();
    const MemIniFile file(userIni);
    EXPECT_EQ(file.ReadString(section, "LastReportDate", ""), "20261217");
    EXPECT_EQ(file.ReadString(section, "LastSequence", ""), "-1");
    EXPECT_EQ(LevelsOf("The start of the report day 20261217 is stored in " + userIni + " now"),
              std::vector<ERROR_LEVEL>{ERROR_LEVEL_INFO});
}

// A PendingReport that cannot be read holds back every report of the user: said at login in a
// box, and by each report refused once (a box, or one error record), with what the user can do.
TEST_F(ReportFiles, AnUnreadablePendingReportIsSaidOnceWithWhatToDo)
{
    LoginWith("ReportType=1\nLastTradeBaseKey=5,100\nSchedule=110000;\nPendingReport=5;x\n");
    const std::string text =
        "The report bookkeeping in " + Ini().GetFileName() +
        ", section [ReportConfig_U1], holds a PendingReport that cannot be read (5;x). No "
        "report of the user on live data is made while it is there. Look in the report folder whether "
        "that report was made; then, with no session of the user running, remove the key "
        "PendingReport from that section: the next delta report holds the records after "
        "LastTradeBaseKey=5,100.";
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, text);
    EXPECT_EQ(prompt.Boxes()[0].flags, static_cast<unsigned>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(LevelsOf(text), std::vector<ERROR_LEVEL>{ERROR_LEVEL_ERROR});

    AddRow(101);
    EXPECT_FALSE(session->GenerateReport(0, false, false));
    ASSERT_EQ(prompt.Boxes().size(), 2u);
    EXPECT_EQ(prompt.Boxes()[1].text, text);
    EXPECT_EQ(prompt.Boxes()[1].caption, "Report generation failed");
    EXPECT_EQ(LevelsOf(text).size(), 1u);
    At(11, 0);
    session->GenerateScheduledReports();
    EXPECT_EQ(prompt.Boxes().size(), 2u);
    EXPECT_EQ(LevelsOf(text), (std::vector<ERROR_LEVEL>{ERROR_LEVEL_ERROR, ERROR_LEVEL_ERROR}));
    EXPECT_TRUE(std::filesystem::is_empty(reports.Path()));
}

// A report that another session of the user left half recorded, whose files nobody can find, is
// settled by the next scheduled report: one error record names it and its records, which that
// report holds, and its number is not taken again.
TEST_F(ReportFiles, AScheduledReportSaysWhatNobodyCanTellInAnErrorRecord)
{
    LoginWith("ReportType=1\nLastTradeBaseKey=5,100\nSchedule=110000;\n");
    AddRow(101);
    AddRow(102);
    Ini().SetKeyValue(section, "PendingReport",
                      "3;.report-0badc0de-Ab12Cd.velmora~;4242,370,1797400000000000000;5,102;0;" + kToday8 +
                          ";" + (reports / "D123s000"));
    ASSERT_TRUE(Ini().Flush());
    At(11, 0);
    session->GenerateScheduledReports();
    EXPECT_TRUE(prompt.Boxes().empty());
    const std::string text =
        "Cannot tell whether the report file " + (reports / "D123s000") +
        " was made: neither it nor its temporary file .report-0badc0de-Ab12Cd.velmora~ is in " +
        reports.Path() +
        ", as another program may have moved or removed them. Nothing is lost: its records, "
        "those of report keys after 5:100 up to 5:102, go into the next delta report; should "
        "the file have been made, they are reported twice and are found by their keys.";
    EXPECT_EQ(LevelsOf(text), std::vector<ERROR_LEVEL>{ERROR_LEVEL_ERROR});
    EXPECT_EQ(TrexRecords("D123s001"), (std::vector<std::string>{"A101", "A102"}));
    EXPECT_EQ(File("D123s000"), "(missing)");
    EXPECT_EQ(Key("LastTradeBaseKey"), "5,102");
    EXPECT_EQ(Key("PendingReport"), "(none)");
    EXPECT_EQ(session->GetNextSchedule(), "");
}

#include "MGlobalTime.h"
#include "MemIniFile.h"
#include "SessionFixture.h"

#include <ctime>
#include <filesystem>
#include <fstream>

namespace
{
constexpr int64_t kNanosPerSecond = 1000000000;
// 2026-12-16 00:00:00 UTC; the tests run with TZ=UTC.
constexpr int64_t kReportDay = 1797379200;

// A logged-in session of the user U1 whose report section holds the given keys.
class ReportSession : public SessionFixture
{
protected:
    VlxTestServer server;
    std::string section = "ReportConfig_U1";
    // The report section of U1's own ini when not empty.
    std::string userReportKeys;

    void TearDown() override
    {
        MGlobalTime::msSet = false;
        SessionFixture::TearDown();
        server.Finish();
    }

    void LoginWith(const std::string& reportKeys) { LoginOn(server, reportKeys, "2", true); }

    // Logs U1 in through the given server with the access mode, live or on a past date.
    void LoginOn(VlxTestServer& to, const std::string& reportKeys, const std::string& access, bool live)
    {
        // A fresh user ini, copied from the application ini at login, unless the test gives one.
        std::filesystem::remove(programDir / "Velmora.U1.qora.ini");
        if (!userReportKeys.empty())
            std::ofstream(programDir / "Velmora.U1.qora.ini") << "[" + section + "]\n" + userReportKeys;
        WriteIni(std::to_string(to.Port()), std::to_string(to.Port()), "127.0.0.1", "127.0.0.1",
                 "[" + section + "]\n" + reportKeys);
        to.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "FIRM", access));
        to.Start();
        MakeSession();
        session->Connect(live);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(live); }));
        MDate date;
        if (!live)
            date = "20261201";
        session->Login("U1", "secret", date, live);
        ASSERT_TRUE(PumpUntil([&] { return session->IsLoggedIn(); }));
    }

    // Holds the process clock at today's local time hh:mm, or at the same time days later.
    static void At(int hours, int minutes, int days = 0)
    {
        MGlobalTime::SetTimeNow((kReportDay + days * 86400 + hours * 3600 + minutes * 60) * kNanosPerSecond);
        MGlobalTime::msSet = true;
    }

    BaseIniFile& Ini(const char* name) { return *session->GetIniLookup()->ReturnIni(name); }
};
} // namespace

TEST_F(ReportSession, LoginLoadsTheSettingsAndLogoutEmptiesThem)
{
    LoginWith("Schedule=170000;090000;120000;\nLastSequence=7\nLastReportDate=20261216\nReportType=1\n");
    EXPECT_EQ(session->GetUserReportSection(), section);
    EXPECT_EQ(session->GetSchedule().Schedule, (std::vector<std::string>{"090000", "120000", "170000"}));
    EXPECT_EQ(session->GetSchedule().ReportType, 1);
    EXPECT_EQ(session->GetLastReportSequence(), 7);
    EXPECT_EQ(session->GetLastReportDate(), "20261216");
    EXPECT_TRUE(prompt.Boxes().empty());

    // The same day changes nothing.
    At(10, 0);
    session->AdjustLastReportDate();
    EXPECT_EQ(session->GetLastReportSequence(), 7);
    EXPECT_EQ(Ini("LastReportDate").GetKeyValue(section, "LastSequence", ""), "7");

    session->Logout();
    EXPECT_EQ(session->GetUserReportSection(), "");
    EXPECT_EQ(session->GetLastReportSequence(), -1);
    EXPECT_EQ(session->GetLastReportDate(), "");
    EXPECT_EQ(session->GetNextSchedule(), "");
    EXPECT_TRUE(session->GetSchedule().Schedule.empty());
}

// The settings are read from the user's own ini, where the settings dialog and the reports save
// them, not from the application ini the user's file was first copied from.
TEST_F(ReportSession, LoginReadsTheSettingsFromTheUsersIni)
{
    userReportKeys = "Schedule=080000;\nLastSequence=5\nLastReportDate=20261216\n";
    LoginWith("Schedule=170000;\nLastSequence=9\nLastReportDate=20261215\n");
    EXPECT_EQ(session->GetSchedule().Schedule, (std::vector<std::string>{"080000"}));
    EXPECT_EQ(session->GetLastReportSequence(), 5);
    EXPECT_EQ(session->GetLastReportDate(), "20261216");
}

TEST_F(ReportSession, NextScheduleTime)
{
    LoginWith("Schedule=090000;120000;170000;\n");
    struct Case
    {
        int hours, minutes;
        const char* next;
    };
    const Case cases[] = {{8, 30, "090000"}, {12, 0, "170000"}, {12, 30, "170000"}, {17, 0, ""}, {23, 0, ""}};
    for (const Case& c : cases)
    {
        At(c.hours, c.minutes);
        session->InitNextSchedule();
        EXPECT_EQ(session->GetNextSchedule(), c.next) << c.hours << ":" << c.minutes;
    }

    At(8, 30);
    session->InitNextSchedule();
    session->UpdateNextSchedule();
    EXPECT_EQ(session->GetNextSchedule(), "120000");
    session->UpdateNextSchedule();
    session->UpdateNextSchedule();
    EXPECT_EQ(session->GetNextSchedule(), "");

    // Saving recomputes it, and writes the schedule into the user's section.
    At(12, 30);
    session->GetSchedule().Schedule = {"130000", "180000"};
    session->SaveSchedule();
    EXPECT_EQ(session->GetNextSchedule(), "130000");
    EXPECT_EQ(Ini("Reporting").GetKeyValue(section, "Schedule", ""), "130000;180000;");
}

TEST_F(ReportSession, DayChangeRestartsTheSequence)
{
    LoginWith("Schedule=090000;170000;\nLastSequence=12\nLastReportDate=20261215\n");
    EXPECT_EQ(session->GetLastReportSequence(), 12);
    At(10, 0);
    session->AdjustLastReportDate();
    EXPECT_EQ(session->GetLastReportSequence(), -1);
    EXPECT_EQ(session->GetLastReportDate(), "20261216");
    EXPECT_EQ(Ini("LastReportDate").GetKeyValue(section, "LastSequence", ""), "-1");
    EXPECT_EQ(Ini("LastReportDate").GetKeyValue(section, "LastReportDate", ""), "20261216");
    EXPECT_EQ(session->GetNextSchedule(), "170000");

    // The next day, early: the whole schedule is due again.
    At(1, 0, 1);
    session->AdjustLastReportDate();
    EXPECT_EQ(session->GetLastReportDate(), "20261217");
    EXPECT_EQ(session->GetNextSchedule(), "090000");
}

TEST_F(ReportSession, RequiredDecimalsAreKeptWithinTwoToSeven)
{
    LoginWith("LastSequence=x\n");
    // A sequence that is no number restarts, with a warning.
    EXPECT_EQ(session->GetLastReportSequence(), -1);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].caption, "Report Sequence Error");
    EXPECT_EQ(prompt.Boxes()[0].text.rfind("The last report sequence: 'x' is not a valid number.\n", 0), 0u);
    EXPECT_TRUE(records.Contains("The last report sequence: 'x' is not a valid number."));

    EXPECT_EQ(session->GetRequiredDecimals(), 4); // absent
    struct Case
    {
        const char* value;
        int16_t decimals;
    };
    const Case cases[] = {{"0", 4}, {"1", 2},  {"9", 7}, {"5", 5}, {"2", 2},
                          {"7", 7}, {"-3", 2}, {"x", 4}, {"", 4}};
    for (const Case& c : cases)
    {
        Ini("NumberOfDecimals").SetKeyValue(section, "NumberOfDecimals", c.value);
        EXPECT_EQ(session->GetRequiredDecimals(), c.decimals) << c.value;
    }
}

// The feed keeps the report bookkeeping only for an ordinary user on live data: super users and
// historical logins leave the stored report date alone.
TEST_F(ReportSession, FeedAdjustsTheReportDateOfLiveOrdinaryUsersOnly)
{
    struct Case
    {
        const char* access;
        bool live;
        const char* storedDate;
    };
    const Case cases[] = {{"2", true, "20261216"},
                          {"1", true, "20261216"},
                          {"3", true, "20261215"},
                          {"4", true, "20261215"},
                          {"2", false, "20261215"}};
    server.Start(); // each case has a server of its own
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.access) + (c.live ? " live" : " historical"));
        session.reset();
        VlxTestServer caseServer;
        LoginOn(caseServer, "LastSequence=3\nLastReportDate=20261215\n", c.access, c.live);
        At(10, 0);
        session->UpdateClientData();
        EXPECT_EQ(Ini("LastReportDate").GetKeyValue(section, "LastReportDate", ""), c.storedDate);
        EXPECT_EQ(session->GetLastReportSequence(), std::string(c.storedDate) == "20261216" ? -1 : 3);
        session.reset();
        caseServer.Finish();
    }
}

// The start of a day is taken from the user's ini as it stands: another session of the user that
// reported today already keeps its numbering, and the session's later write-back leaves it.
TEST_F(ReportSession, DayChangeKeepsAnotherSessionsReportsOfTheDay)
{
    LoginWith("Schedule=090000;170000;\nLastSequence=12\nLastReportDate=20261215\n");
    const std::string userIni = Ini("LastReportDate").GetFileName();
    {
        MemIniFile other(userIni);
        ASSERT_EQ(other.GetReadError(), 0);
        other.WriteString(section, "LastSequence", "2");
        other.WriteString(section, "LastReportDate", "20261216");
        ASSERT_TRUE(other.UpdateFile());
    }
    At(10, 0);
    session->AdjustLastReportDate();
    EXPECT_EQ(session->GetLastReportSequence(), 2);
    EXPECT_EQ(session->GetLastReportDate(), "20261216");
    session->Logout();
    const MemIniFile file(userIni);
    EXPECT_EQ(file.ReadString(section, "LastSequence", "(none)"), "2");
    EXPECT_EQ(file.ReadString(section, "LastReportDate", "(none)"), "20261216");
}

#include "SessionFixture.h"
#include "StoreTestSupport.h"

#include "Agreement.h"
#include "AllocationKey.h"
#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocation.h"
#include "BroadcastTradeAllocationClearing.h"
#include "BroadcastTradeAllocationGroupPriceUpdate.h"
#include "BroadcastTradeAllocationKill.h"
#include "BroadcastTradeAllocationPriceUpdate.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "Firm.h"
#include "MEventClientClearing.h"
#include "MException.h"
#include "OwnNamespaces.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netdb.h>
#include <new>
#include <sstream>
#include <sys/stat.h>

namespace
{
constexpr UINT kLoginFailed = 0x800B;
constexpr UINT kLoginStarted = 0x800C;
constexpr UINT kLoginEnded = 0x800D;

using Messages = std::vector<std::pair<UINT, WPARAM>>;

MDate DateOfVLXEventManager(const char* yyyymmdd)
{
    MDate date(MDate::NoInit);
    date = yyyymmdd;
    return date;
}

std::string BlanksVLXEventManager(std::size_t n)
{
    return std::string(n, ' ');
}

// The login request of "alice", password "secret", on 2024-03-05, written out by its layout:
// service type, "0" and the date, the user id blank-padded to 10, the 12-character digest (the
// last 8 bytes of the MD5 of the first 21 bytes and the password, in Base64), the protocol
// version and the file description blank-padded to 64.
const std::string kAliceLogin = "RS020240305alice     BjE31Hi0AGM=A3Velmora" + BlanksVLXEventManager(57);

// A record under a key of its own (the null key is refused).
template <class T> T KeyedVLXEventManager(T record)
{
    record.BaseKey = BaseKey(3, 1);
    return record;
}

std::string ReadAllVLXEventManager(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Records what the start-up progress window is asked to do.
struct ProgressLog
{
    int32_t target = -1;
    int updates = 0;
    int closes = 0;
    std::vector<bool> readyDuringUpdates;
};

class RecordingProgress : public StartupProgress
{
public:
    RecordingProgress(ProgressLog& log, const VLXEventManager& session) : mLog(log), mSession(session) {}
    void Update() override
    {
        ++mLog.updates;
        mLog.readyDuringUpdates.push_back(mSession.IsReady());
    }
    void CloseAfterStartup() override { ++mLog.closes; }

private:
    ProgressLog& mLog;
    const VLXEventManager& mSession;
};

class VLXEventManagerTest : public SessionFixture
{
protected:
    VlxTestServer live;
    VlxTestServer historical;

    void MakeConnectedSession(bool liveConnection = true)
    {
        WriteIni(std::to_string(live.Port()), std::to_string(historical.Port()));
        MakeSession();
        ASSERT_TRUE(session->AreEventsReady());
        session->Connect(liveConnection);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(liveConnection); }));
    }
};

TEST_F(VLXEventManagerTest, MissingHostListLeavesTheSessionWithoutEvents)
{
    MakeSession();
    EXPECT_TRUE(records.Contains("The valid list of host names (HostNameList) and/or a list of its comm "
                                 "ports (PortList) are not provided"));
    EXPECT_FALSE(session->AreEventsReady());
    EXPECT_EQ(session->GetCurrentAppEvent(), nullptr);
    session->Process(); // returns at once
    EXPECT_FALSE(session->IsConnected());
    EXPECT_FALSE(session->CanMakeLogin());
    session.reset();

    // With no other publisher the session collects the error for the communication-status window.
    MPublishErrorBase* previous = MError::pPublishError;
    MError::pPublishError = nullptr;
    MakeSession();
    bool listed = false;
    for (const GUIErrorDetails& error : session->GetErrorMessages())
        listed |= error.GetLevel() == ERROR_LEVEL_ERROR &&
                  std::string(error.GetError()).find("(HostNameList)") != std::string::npos;
    EXPECT_TRUE(listed);
    session.reset();
    EXPECT_EQ(MError::pPublishError, nullptr);
    MError::pPublishError = previous;
}

TEST_F(VLXEventManagerTest, AcceptedLoginSendsTheRequestBytesAndKeepsNoSecretInTheLog)
{
    live.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "123", "2"));
    live.Start();
    MakeConnectedSession();
    session->StartLogging(programDir / "activity.log");

    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    ASSERT_TRUE(live.Finish()) << live.Error();

    ASSERT_EQ(live.Received().size(), 1u);
    EXPECT_EQ(live.Received()[0], kAliceLogin);
    EXPECT_EQ(live.ReceivedBytes(), "\x02" + kAliceLogin + "\x03");
    ASSERT_TRUE(PumpUntil([&] { return mainWindow.Received().size() >= 2; }));
    EXPECT_EQ(MainMessages(), (Messages{{kLoginStarted, 0}, {kLoginEnded, 1}}));

    EXPECT_EQ(session->GetUserId(), "alice     ");
    EXPECT_STREQ(session->GetUserFirm().GetString(), "123");
    EXPECT_EQ(session->GetUserAccess(), '2');
    EXPECT_TRUE(session->CanModify());
    EXPECT_FALSE(session->IsSuperUser());
    EXPECT_EQ(session->GetDataType(), " - Live Data");
    EXPECT_EQ(session->GetUserReportSection(), "ReportConfig_alice");
    EXPECT_FALSE(session->CanMakeLogin());
    EXPECT_TRUE(session->CanSendCommand());

    session->StopLogging();
    const std::string log = ReadAllVLXEventManager(programDir / "activity.log");
    EXPECT_EQ(log.rfind("Application: Velmora --- Version: ", 0), 0u);
    // Every entry the pump takes is logged raw first, the window-message entry by its title; the
    // answer then as the response it was read as.
    const std::size_t login = log.find("] - Login(alice)\n");
    const std::size_t raw = log.find("] - Message received (XR000000000000000000123     00000");
    const std::size_t read = log.find("] - ClearingXR received (MsgType [XR],");
    EXPECT_NE(log.find("] - Message received (Process Windows Messages)\n"), std::string::npos);
    ASSERT_NE(login, std::string::npos);
    ASSERT_NE(raw, std::string::npos);
    ASSERT_NE(read, std::string::npos);
    EXPECT_LT(login, raw);
    EXPECT_LT(raw, read);
    for (const std::string secret : {"secret", "BjE31Hi0AGM="})
    {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        for (const auto& record : records.Records())
            EXPECT_EQ(record.second.find(secret), std::string::npos) << secret;
    }
}

TEST_F(VLXEventManagerTest, LoginStaysLoadingUntilTheTargetSequenceNumber)
{
    live.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(3, "123", "SuperUserReadOnly"))
        .Send(VlxTestServer::Business(1, 7, ""))
        .Send(VlxTestServer::Business(2, 7, ""))
        .Pause(200)
        .Send(VlxTestServer::Business(3, 7, ""));
    live.Start();
    MakeConnectedSession();
    ProgressLog progress;
    session->SetStartupProgressFactory(
        [&](int32_t target)
        {
            progress.target = target;
            return std::make_unique<RecordingProgress>(progress, *session);
        });

    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    // The answer arrives; from then on one call of the pump runs until the download is done.
    ASSERT_TRUE(PumpUntil([&] { return progress.closes > 0; }));
    EXPECT_TRUE(session->IsReady());
    ASSERT_TRUE(live.Finish()) << live.Error();

    EXPECT_EQ(progress.target, 3);
    EXPECT_EQ(progress.updates, 3);
    EXPECT_EQ(progress.readyDuringUpdates, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(progress.closes, 1);
    EXPECT_EQ(session->GetUserAccess(), '4');
    EXPECT_TRUE(session->IsSuperUser());
    EXPECT_FALSE(session->CanModify());
}

TEST_F(VLXEventManagerTest, RefusedLoginPostsItsMessagesInOrder)
{
    struct Case
    {
        bool live;
        WPARAM failedParam;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}})
    {
        SCOPED_TRACE(c.live ? "live" : "historical");
        VlxTestServer liveServer, historicalServer;
        VlxTestServer& server = c.live ? liveServer : historicalServer;
        // A server text that would misbehave as a format.
        const std::string text = "Invalid password %s%n for user";
        server.Accept().Expect("RS").Send(VlxTestServer::LoginRefused("00123", text));
        server.Start();
        WriteIni(std::to_string(liveServer.Port()), std::to_string(historicalServer.Port()));
        mainWindow.Clear();
        MakeSession();
        session->Connect(c.live);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(c.live); }));
        const std::size_t boxesBefore = prompt.Boxes().size();

        session->Login("alice", "secret", DateOfVLXEventManager("20240305"), c.live);
        ASSERT_TRUE(PumpUntil([&] { return mainWindow.Received().size() >= 3; }));
        ASSERT_TRUE(server.Finish()) << server.Error();

        EXPECT_EQ(MainMessages(),
                  (Messages{{kLoginStarted, 0}, {kLoginEnded, 0}, {kLoginFailed, c.failedParam}}));
        ASSERT_EQ(prompt.Boxes().size(), boxesBefore + 1);
        const MessageBoxRequest& box = prompt.Boxes().back();
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, "Login Validation");
        EXPECT_EQ(box.flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
        bool recorded = false;
        for (const auto& record : records.Records())
            recorded |= record.first == ERROR_LEVEL_INFO && record.second.size() >= text.size() &&
                        record.second.compare(record.second.size() - text.size(), text.size(), text) == 0;
        EXPECT_TRUE(recorded);
        EXPECT_EQ(session->GetLoginErrorMsg(), text);
        EXPECT_FALSE(session->IsLoggedIn());
        EXPECT_FALSE(session->IsConnected(c.live));
        EXPECT_NE(session->GetCurrentAppEvent()->GetActive(), 1);
        EXPECT_TRUE(c.live ? session->CanMakeLogin() : session->CanMakeHistoricalLogin());
        session.reset();
    }
}

TEST_F(VLXEventManagerTest, UnsafeUserIdIsRefusedWithoutARequest)
{
    live.Accept();
    live.Start();
    MakeConnectedSession();
    session->Login("../etc", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return mainWindow.Received().size() >= 2; }));
    EXPECT_EQ(MainMessages(), (Messages{{kLoginEnded, 0}, {kLoginFailed, 1}}));
    EXPECT_FALSE(session->IsLoggedIn());
    ASSERT_TRUE(live.Finish()) << live.Error();
    EXPECT_TRUE(live.Received().empty());
}

// A connection that went down after the login dialog offered OK sends nothing and says so: the
// refusal's box, and the dialog back, not a login that never goes out without a word.
TEST_F(VLXEventManagerTest, ALoginWithoutAConnectionIsRefusedAndSaid)
{
    // Nothing listens on port 1: the connection is refused at every try.
    WriteIni("1", std::to_string(historical.Port()));
    MakeSession();
    session->Connect(true);
    session->Process();
    ASSERT_FALSE(session->IsConnected(true));
    const std::size_t boxes = prompt.Boxes().size();
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return mainWindow.Received().size() >= 2; }));
    EXPECT_EQ(MainMessages(), (Messages{{kLoginEnded, 0}, {kLoginFailed, 1}}));
    ASSERT_EQ(prompt.Boxes().size(), boxes + 1);
    EXPECT_EQ(prompt.Boxes().back().caption, "Login Validation");
    EXPECT_EQ(prompt.Boxes().back().text, "Not connected to the server: the login is not sent");
    EXPECT_EQ(session->GetLoginErrorMsg(), "Not connected to the server: the login is not sent");
    EXPECT_FALSE(session->IsLoggedIn());
    EXPECT_TRUE(session->CanMakeLogin());
}

TEST_F(VLXEventManagerTest, ServerTextIsShownAndBusinessBeforeLoginEndsTheCall)
{
    const std::string notice = "Closing at 18:00 <b>%s</b>";
    live.Accept()
        .Expect("RS")
        .Send(VlxTestServer::ServerText(0, notice))
        .Send(VlxTestServer::Business(1, 7, ""))
        .Pause(100)
        .Send(VlxTestServer::LoginAccepted(0, "123", "1"));
    live.Start();
    MakeConnectedSession();
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    ASSERT_TRUE(live.Finish()) << live.Error();

    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, notice);
    EXPECT_EQ(prompt.Boxes()[0].caption, "Server Message");
    EXPECT_EQ(prompt.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
    int before = 0;
    for (const auto& record : records.Records())
        before += record.second.find("VLR client has received a message before it has been logged in") !=
                  std::string::npos;
    EXPECT_EQ(before, 1);
    EXPECT_EQ(session->GetUserAccess(), '1');
    EXPECT_FALSE(session->CanModify());
}

TEST_F(VLXEventManagerTest, HistoricalLoginUsesTheHistoricalConnectionAndDate)
{
    historical.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "45", "3"));
    historical.Start();
    MakeConnectedSession(false);
    session->Login("bob", "hist-pw", DateOfVLXEventManager("20240102"), false);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    ASSERT_TRUE(historical.Finish()) << historical.Error();

    ASSERT_EQ(historical.Received().size(), 1u);
    EXPECT_EQ(historical.Received()[0],
              "RS020240102bob       dROfIYRn7N4=A3Velmora" + BlanksVLXEventManager(57));
    EXPECT_EQ(live.Connections(), 0);
    EXPECT_FALSE(session->AreLiveData());
    EXPECT_EQ(session->GetCurrentAppEvent()->GetEventId(), 4);
    EXPECT_EQ(session->GetDataType(), " - Historical Data on 2024/01/02");
    EXPECT_TRUE(session->ValidateUserPassword("hist-pw"));
    EXPECT_FALSE(session->ValidateUserPassword("hist-p"));
}

TEST_F(VLXEventManagerTest, LongUserIdAndPasswordAreCut)
{
    MakeSession(); // no connection: the values are stored, nothing is sent, the refusal is said
    const std::string password(50, 'p');
    session->Login("abcdefghijkl", password, DateOfVLXEventManager("20240305"), true);
    EXPECT_EQ(session->GetUserId(), "abcdefghij");
    EXPECT_TRUE(session->ValidateUserPassword(password));
    EXPECT_TRUE(session->ValidateUserPassword(password.substr(0, 40)));
    EXPECT_FALSE(session->ValidateUserPassword(password.substr(0, 39)));
    EXPECT_EQ(session->GetLoginErrorMsg(), "Not connected to the server: the login is not sent");
}

// The password is kept for the logins of one session only: a logout wipes it.
TEST_F(VLXEventManagerTest, LogoutWipesThePassword)
{
    MakeSession();
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(session->ValidateUserPassword("secret"));
    session->Logout();
    EXPECT_FALSE(session->ValidateUserPassword("secret"));
    EXPECT_TRUE(session->ValidateUserPassword(""));
}

TEST_F(VLXEventManagerTest, LogoutDisconnectsEmptiesTheWindowsAndSendsNothing)
{
    live.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "123", "2"));
    live.Start();
    MakeConnectedSession();
    RecordingWindow grid("Agreements");
    session->RegisterClient(grid.Id());
    session->StartLogging(programDir / "activity.log");
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    grid.Clear();

    session->Logout();
    EXPECT_FALSE(session->IsLoggedIn());
    EXPECT_FALSE(session->IsConnected());
    EXPECT_TRUE(session->CanMakeLogin());
    EXPECT_EQ(session->GetUserReportSection(), "");
    EXPECT_EQ(session->GetDataType(), "");
    EXPECT_EQ(session->GetUserId(), "alice     ");
    EXPECT_EQ(grid.Received(), (std::vector<RecordingWindow::Message>{{WM_APP + 1, 0, 0}}));
    session->StopLogging();
    EXPECT_NE(ReadAllVLXEventManager(programDir / "activity.log").find("Logout(alice)"), std::string::npos);
    ASSERT_TRUE(live.Finish()) << live.Error();
    EXPECT_EQ(live.Received(), (std::vector<std::string>{kAliceLogin}));
}

TEST_F(VLXEventManagerTest, PayloadsTooShortForTheirFixedFieldsAreDroppedWithARecord)
{
    live.Accept()
        .Expect("RS")
        .Send("XR0000000000") // a response cut inside its fixed fields
        .Send(VlxTestServer::LoginAccepted(0, "123", "2"))
        .Send("AS00000000100") // a business message cut before its number
        // An allocation key cut inside its key: the identifier's digits without their delimiter.
        .Send(VlxTestServer::Business(2, 6,
                                      "2\xFE"
                                      "3"))
        .Send(VlxTestServer::ServerText(3, "still here"));
    live.Start();
    MakeConnectedSession();
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return prompt.Boxes().size() == 1; }));
    ASSERT_TRUE(live.Finish()) << live.Error();
    EXPECT_TRUE(session->IsReady());
    EXPECT_TRUE(records.Contains("AllocationKey message decryption failed"));
    EXPECT_FALSE(session->HasAllocationKeys());
    // Each recorded as the other faults of the server are.
    for (const char* text : {"Response of 12 bytes dropped: shorter than 33 bytes",
                             "Business message of 13 bytes dropped: shorter than 16 bytes"})
    {
        bool found = false;
        for (const auto& record : records.Records())
            if (record.second.find(text) != std::string::npos)
            {
                found = true;
                EXPECT_EQ(record.first, ERROR_LEVEL_ERROR) << text;
            }
        EXPECT_TRUE(found) << text;
    }
}

// Each message number reaches the handler of its record type (seen by the type name the
// handler decodes and logs right after the raw line); every other number is ignored.
TEST_F(VLXEventManagerTest, BusinessMessagesAreDispatchedByTheirNumber)
{
    const std::string agreement = WireBody(Agreement());
    const std::string key = WireBody(AllocationKey());
    const std::string firm = WireBody(Firm());
    const std::string trade = WireBody(BroadcastTradeAllocation());
    struct Case
    {
        std::string number; // five characters, as on the wire
        std::string body;
        std::string decoded; // "-": ignored
    };
    const std::vector<Case> cases = {
        {"00005", agreement, "Agreement"},
        {"00128", agreement, "Agreement"},
        {"00042", agreement, "Agreement"},
        {"00006", key, "AllocationKey"},
        {"00129", key, "AllocationKey"},
        {"00043", key, "AllocationKey"},
        {"00010", WireBody(BroadcastSubAllocation()), "BroadcastSubAllocation"},
        {"00011", trade, "BroadcastTradeAllocation"},
        {"00018", firm, "Firm"},
        {"00142", firm, "Firm"},
        {"00050", firm, "Firm"},
        {"00134", WireBody(BroadcastTradeAllocationUpdate()), "BroadcastTradeAllocationUpdate"},
        {"00135", WireBody(BroadcastTradeAllocationClearing()), "BroadcastTradeAllocationClearing"},
        {"00136", WireBody(BroadcastTradeAllocationKill()), "BroadcastTradeAllocationKill"},
        {"00162", WireBody(BroadcastTradeAllocationPriceUpdate()), "BroadcastTradeAllocationPriceUpdate"},
        {"00163", WireBody(BroadcastTradeAllocationGroupPriceUpdate()),
         "BroadcastTradeAllocationGroupPriceUpdate"},
        {" 0 11", trade, "-"}, // not all digits: dropped, never read as another number
        {"00000", firm, "-"},
        {"00004", firm, "-"},
        {"00007", firm, "-"},
        {"00012", trade, "-"},
        {"00127", agreement, "-"},
        {"00164", firm, "-"},
        {"99999", firm, "-"},
    };
    live.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "123", "2"));
    for (std::size_t i = 0; i < cases.size(); ++i)
        live.Send(VlxTestServer::Header("AS", static_cast<uint32_t>(i + 1)) + cases[i].number +
                  cases[i].body);
    live.Send(VlxTestServer::ServerText(0, "end"));
    live.Start();
    MakeConnectedSession();
    session->StartLogging(programDir / "activity.log");
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return prompt.Boxes().size() == 1; }));
    ASSERT_TRUE(live.Finish()) << live.Error();
    session->StopLogging();

    // After the "[hh:mm:ss.mmm] - " prefix of each line.
    std::vector<std::string> bodies;
    std::istringstream log(ReadAllVLXEventManager(programDir / "activity.log"));
    for (std::string line; std::getline(log, line);)
        bodies.push_back(line.size() > 17 ? line.substr(17) : std::string());
    std::vector<std::string> decoded;
    for (std::size_t i = 0; i < bodies.size(); ++i)
    {
        if (bodies[i].rfind("Message received (AS", 0) != 0)
            continue;
        const std::string next = i + 1 < bodies.size() ? bodies[i + 1] : std::string();
        const std::size_t end = next.find(" received (");
        decoded.push_back(end == std::string::npos || next.rfind("Message ", 0) == 0 ? "-"
                                                                                     : next.substr(0, end));
    }
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back(c.decoded);
    EXPECT_EQ(decoded, expected);
}

// The first server takes the login and sends a key, then the connection is lost while the
// client still has commands queued that the server never read; the first server is gone, so
// the session reconnects to the next address of the list, empties its stores and windows and
// logs in again, and the new connection carries nothing before the login request.
TEST_F(VLXEventManagerTest, LostConnectionReconnectsOverTheListAndLogsInFirst)
{
    auto first = std::make_unique<VlxTestServer>();
    VlxTestServer& second = live;
    first->Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(0, "123", "2"))
        .Send(VlxTestServer::Business(1, 6, WireBody(KeyedVLXEventManager(AllocationKey()))))
        .Hold(800)
        .CloseClient();
    second.Accept(15000).Expect("RS").Send(VlxTestServer::LoginAccepted(0, "123", "2"));
    first->Start();
    second.Start();
    WriteIni(std::to_string(first->Port()) + "," + std::to_string(second.Port()),
             std::to_string(historical.Port()), "127.0.0.1,127.0.0.1");
    MakeSession();
    RecordingWindow grid("Trade Allocations");
    session->RegisterClient(grid.Id());
    session->Connect(true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(); }));
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady() && session->HasAllocationKeys(); }));

    // Commands the first server will never read: more than the socket buffers take.
    const std::string command = "SS000000001" + std::string(60000, 'c');
    for (int i = 0; i < 500; ++i)
        session->GetCurrentAppEvent()->push_back(command.data(), command.size());
    ASSERT_TRUE(PumpUntil([&] { return first->ScriptDone(); }));
    first.reset(); // nobody listens there any more

    ASSERT_TRUE(PumpUntil([&] { return second.ScriptDone() && session->IsReady(); }, 15000));
    ASSERT_TRUE(second.Finish()) << second.Error();
    const std::vector<std::string> frames = second.ReceivedOn(1);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], kAliceLogin);
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_FALSE(grid.Received().empty());
    for (const auto& m : grid.Received())
        EXPECT_EQ(m.message, WM_APP + 1);
    EXPECT_FALSE(session->HasAllocationKeys()); // the stores were emptied
}
} // namespace

namespace
{
// A start-up window whose first refresh runs out of memory.
class FailingProgress : public StartupProgress
{
public:
    explicit FailingProgress(int& updates) : mUpdates(updates) {}
    void Update() override
    {
        if (mUpdates++ == 0)
            throw std::bad_alloc();
    }
    void CloseAfterStartup() override {}

private:
    int& mUpdates;
};

// A data source that fails while loaded.
class FailingView : public TInterfaceViewBase<SAgreement>
{
public:
    int mAdded = 0;
    void AddData(const SAgreement&) override
    {
        if (mAdded++ == 0)
            throw MException(1, "no room for the row");
    }
    void ClearAllData() override {}
    bool RemoveSelection() override { return false; }
};
} // namespace

// The pump and the feed are what the main window's timer calls: an exception from below them
// is recorded as an error and the session goes on at the next call.
TEST_F(VLXEventManagerTest, TimerEntryPointsRecordWhatIsThrownBelowAndGoOn)
{
    live.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(2, "123", "2"))
        .Send(VlxTestServer::Business(1, 5, WireBody(KeyedVLXEventManager(Agreement()))))
        .Send(VlxTestServer::Business(2, 7, ""));
    live.Start();
    MakeConnectedSession();
    int updates = 0;
    session->SetStartupProgressFactory([&](int32_t) { return std::make_unique<FailingProgress>(updates); });
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    ASSERT_TRUE(live.Finish()) << live.Error();
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(records.Contains("Process stopped: std::bad_alloc"));

    RecordingWindow window("Agreements");
    FailingView view;
    session->RegisterClient(window.Id());
    session->RegisterClientData(window.Id(), &view, ChildAgreement);
    session->UpdateClientData();
    EXPECT_TRUE(records.Contains("UpdateClientData stopped: no room for the row"));
    EXPECT_TRUE(window.Received().empty());
    session->UpdateClientData(); // the full load is still due
    EXPECT_EQ(view.mAdded, 2);
    EXPECT_EQ(window.Received().size(), 1u);
}

// The lists written as an administrator writes them, with blanks after the commas: the first
// host is down, and the session connects to the second one and logs in there.
TEST_F(VLXEventManagerTest, HostListsWithBlanksFailOverToTheNextHost)
{
    // Nobody listens on a port of a server that is gone.
    uint16_t downPort = 0;
    {
        VlxTestServer gone;
        downPort = gone.Port();
    }
    live.Accept(15000).Expect("RS").Send(VlxTestServer::LoginAccepted(0, "123", "2"));
    live.Start();
    WriteIni(std::to_string(downPort) + ", " + std::to_string(live.Port()),
             " " + std::to_string(historical.Port()), "127.0.0.1, 127.0.0.1", " 127.0.0.1 ");
    MakeSession();
    ASSERT_TRUE(session->AreEventsReady());
    EXPECT_TRUE(session->GetStartupProblem().empty());
    session->Connect(true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }, 15000));
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }, 15000));
    ASSERT_TRUE(live.Finish()) << live.Error();
    EXPECT_EQ(live.Received(), (std::vector<std::string>{kAliceLogin}));
    EXPECT_FALSE(records.Contains("host entry"));
}

namespace
{
// A test server on a port that a TCP service name of the system stands for, with that name;
// none when no such port is free here.
std::unique_ptr<VlxTestServer> ServerOnAServicePort(std::string& name)
{
    ::setservent(1);
    std::unique_ptr<VlxTestServer> server;
    while (!server)
    {
        const servent* entry = ::getservent();
        if (entry == nullptr)
            break;
        const uint16_t port = ntohs(static_cast<uint16_t>(entry->s_port));
        if (std::string(entry->s_proto) != "tcp" || port < 1024)
            continue;
        // The name must give this port back, as the client reads it.
        const servent* again = ::getservbyname(entry->s_name, "tcp");
        if (again == nullptr || again->s_port != entry->s_port)
            continue;
        name = entry->s_name;
        auto candidate = std::make_unique<VlxTestServer>("127.0.0.1", port);
        if (candidate->Port() == port)
            server = std::move(candidate);
    }
    ::endservent();
    return server;
}
} // namespace

// A port given by its service name connects in every place of the list: alone, first, and
// after a host that is down.
TEST_F(VLXEventManagerTest, AServiceNameConnectsInEveryPlaceOfTheList)
{
    std::string name;
    std::unique_ptr<VlxTestServer> named = ServerOnAServicePort(name);
    ASSERT_NE(named, nullptr) << "no port of a service name is free on 127.0.0.1";
    uint16_t downPort = 0;
    {
        VlxTestServer gone;
        downPort = gone.Port();
    }
    const std::string down = std::to_string(downPort);
    const struct
    {
        std::string hosts;
        std::string ports;
    } cases[] = {
        {"127.0.0.1", name},
        {"127.0.0.1, 127.0.0.1", name + ", " + down},
        {"127.0.0.1, 127.0.0.1", down + ", " + name},
    };
    const uint16_t port = named->Port();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ports);
        if (!named)
            named = std::make_unique<VlxTestServer>("127.0.0.1", port);
        ASSERT_EQ(named->Port(), port) << named->Error();
        named->Accept(15000).Expect("RS").Send(VlxTestServer::LoginAccepted(0, "123", "2")).CloseClient();
        named->Start();
        WriteIni(c.ports, std::to_string(historical.Port()), c.hosts);
        MakeSession();
        ASSERT_TRUE(session->AreEventsReady());
        EXPECT_TRUE(session->GetStartupProblem().empty());
        session->Connect(true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }, 10000));
        session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
        ASSERT_TRUE(PumpUntil([&] { return named->ScriptDone(); }, 10000));
        ASSERT_TRUE(named->Finish()) << named->Error();
        session.reset();
        named.reset();
    }
}

// An IPv6 address connects (to a server listening on [::1]); with nobody there, the record says
// why as this system does, and no unrelated reason.
TEST_F(VLXEventManagerTest, AnIpv6AddressConnects)
{
    VlxTestServer server("::1", 0);
    ASSERT_NE(server.Port(), 0) << server.Error();
    server.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "123", "2"));
    server.Start();
    WriteIni(std::to_string(server.Port()), std::to_string(historical.Port()), "::1");
    MakeSession();
    ASSERT_TRUE(session->AreEventsReady());
    EXPECT_TRUE(session->GetStartupProblem().empty());
    session->Connect(true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    ASSERT_TRUE(server.Finish()) << server.Error();
    EXPECT_EQ(server.Received(), (std::vector<std::string>{kAliceLogin}));
    EXPECT_FALSE(records.Contains("host entry"));
    session.reset();

    uint16_t downPort = 0;
    {
        VlxTestServer gone("::1", 0);
        downPort = gone.Port();
    }
    WriteIni(std::to_string(downPort), std::to_string(historical.Port()), "::1");
    MakeSession();
    session->Connect(true);
    const std::string refused =
        "Cannot connect to address: ::1/" + std::to_string(downPort) + "/tcp: 10061 - Connection refused";
    ASSERT_TRUE(PumpUntil([&] { return records.Contains(refused); }));
    EXPECT_FALSE(records.Contains("unreachable"));
}

namespace
{
// A listening socket on 127.0.0.1 whose accept queue is full: a connect to it is never answered.
class SilentListener
{
public:
    SilentListener()
    {
        mHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(mHandle, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(mHandle, 0);
        ::getsockname(mHandle, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        for (int i = 0; i < 8; ++i)
        {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            mFillers.push_back(filler);
        }
        ::usleep(50000);
    }
    ~SilentListener()
    {
        for (int filler : mFillers)
            ::close(filler);
        ::close(mHandle);
    }
    uint16_t Port() const { return mPort; }

private:
    int mHandle = -1;
    uint16_t mPort = 0;
    std::vector<int> mFillers;
};
} // namespace

// Nine hosts that refuse at once before a live one: each is left at once, and the session is
// connected within a few passes, not seconds per host.
TEST_F(VLXEventManagerTest, HostsThatRefuseAreLeftAtOnce)
{
    std::string ports;
    std::string hosts;
    for (int i = 0; i < 9; ++i)
    {
        VlxTestServer gone;
        ports += std::to_string(gone.Port()) + ",";
        hosts += "127.0.0.1,";
    }
    ports += std::to_string(live.Port());
    hosts += "127.0.0.1";
    live.Accept(15000).Expect("RS").Send(VlxTestServer::LoginAccepted(0, "123", "2"));
    live.Start();
    WriteIni(ports, std::to_string(historical.Port()), hosts);
    MakeSession();
    const auto start = std::chrono::steady_clock::now();
    session->Connect(true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }, 30000));
    const auto took = std::chrono::steady_clock::now() - start;
    // One round over the list; a spacing of the attempts would take 2 s and more per host.
    EXPECT_LT(took, std::chrono::seconds(4)) << std::chrono::duration<double>(took).count() << " s";
    VLXEventManager::ConnectionTarget target;
    ASSERT_TRUE(session->GetConnectionTarget(true, target));
    EXPECT_TRUE(target.connected);
    EXPECT_EQ(target.position, 10u);
    EXPECT_EQ(target.count, 10u);
    EXPECT_EQ(target.port, live.Port());
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    ASSERT_TRUE(live.Finish()) << live.Error();
}

// A host that does not answer is left after the bound, and no pass of the pump waits for it:
// the windows go on meanwhile. The host tried is known while it is tried.
TEST_F(VLXEventManagerTest, AHostThatDoesNotAnswerIsLeftAfterTheBound)
{
    SilentListener silent;
    live.Accept(15000);
    live.Start();
    WriteIni(std::to_string(silent.Port()) + "," + std::to_string(live.Port()),
             std::to_string(historical.Port()), "127.0.0.1,127.0.0.1");
    MakeSession();
    const auto start = std::chrono::steady_clock::now();
    session->Connect(true);
    std::chrono::steady_clock::duration longestPass{};
    bool namedTheSilentHost = false;
    // Every pass timed, as the main window's timer makes them.
    while (!session->IsConnected(true) && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
    {
        VLXEventManager::ConnectionTarget target;
        if (session->GetConnectionTarget(true, target) && !target.connected && target.position == 1 &&
            target.port == silent.Port())
            namedTheSilentHost = true;
        const auto before = std::chrono::steady_clock::now();
        session->Process();
        longestPass = std::max(longestPass, std::chrono::steady_clock::now() - before);
        ::usleep(1000);
    }
    ASSERT_TRUE(session->IsConnected(true));
    const auto took = std::chrono::steady_clock::now() - start;
    const auto bound = std::chrono::milliseconds(MEventClientClearing::kConnectBoundMs);
    EXPECT_GE(took, bound);
    EXPECT_LT(took, bound + std::chrono::seconds(3)) << std::chrono::duration<double>(took).count() << " s";
    // A connect that held the pass would hold it 500 ms and more; a loaded machine stays well below.
    EXPECT_LT(longestPass, std::chrono::milliseconds(400));
    EXPECT_TRUE(namedTheSilentHost);
    EXPECT_TRUE(
        records.Contains("127.0.0.1/" + std::to_string(silent.Port()) + "/tcp: 0 - Connection Timeout"));
    ASSERT_TRUE(live.Finish()) << live.Error();
}

namespace
{
// In a child with namespaces of its own (OwnNamespaces.h): the system's resolver looks host names
// up in a hosts file of the test alone, which the test rewrites, or which hangs as a name server
// that does not answer (a pipe nobody writes to).
class TestResolver
{
public:
    TestResolver()
    {
        std::ofstream(mDir / "nsswitch.conf")
            << "passwd: files\ngroup: files\nhosts: files\nservices: files\n";
        SetHosts("127.0.0.1 localhost\n");
        mReady =
            BindOver(mDir / "nsswitch.conf", "/etc/nsswitch.conf") && BindOver(mDir / "hosts", "/etc/hosts");
    }
    ~TestResolver() { Answer(); }
    bool Ready() const { return mReady; }
    // The hosts file says this from now on.
    void SetHosts(const std::string& text)
    {
        std::ofstream(mDir / "hosts", std::ios::trunc) << text;
        if (mHanging)
        {
            Answer();
            mReady = BindOver(mDir / "hosts", "/etc/hosts");
        }
    }
    // Lookups from now on wait for ever: the hosts file is a pipe that nobody writes to.
    void Hang()
    {
        ::mkfifo((mDir / "pipe").c_str(), 0600);
        mHanging = true;
        mReady = BindOver(mDir / "pipe", "/etc/hosts");
    }
    // The lookups waiting on the pipe end (with nothing found).
    void Answer()
    {
        if (!mHanging)
            return;
        const int fd = ::open((mDir / "pipe").c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }

private:
    SessionTempDir mDir;
    bool mReady = false;
    bool mHanging = false;
};

// Runs a test of this file in a child with a resolver of its own; skipped where the system gives
// no user namespaces.
void RunWithTestResolver(const std::string& test)
{
    if (!OwnNamespacesAvailable())
        GTEST_SKIP() << "this system gives no user and mount namespaces: the resolver cannot be set";
    std::string output;
    EXPECT_EQ(RunTestInOwnNamespaces("VLXEventManagerTest.DISABLED_" + test, output), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// Pumps as the main window's timer does for the given time; the longest pass.
std::chrono::steady_clock::duration PumpFor(VLXEventManager& session, std::chrono::milliseconds time)
{
    std::chrono::steady_clock::duration longest{};
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end)
    {
        const auto before = std::chrono::steady_clock::now();
        session.Process();
        longest = std::max(longest, std::chrono::steady_clock::now() - before);
        ::usleep(1000);
    }
    return longest;
}

std::size_t CountRecords(const SessionRecords& records, const std::string& text)
{
    std::size_t count = 0;
    for (const auto& record : records.Records())
        count += record.second.find(text) != std::string::npos ? 1 : 0;
    return count;
}
} // namespace

// A host name that gives no address when the client starts (the name server not up yet, a name
// added later) is looked up again at each round: the client connects and logs in once it gives
// one. The records say once that it gives none, and once that it gives one again.
TEST(VLXEventManagerHostLookup, ANameThatResolvesLaterIsConnectedTo)
{
    RunWithTestResolver("ANameThatResolvesLaterIsConnectedTo");
}

TEST_F(VLXEventManagerTest, DISABLED_ANameThatResolvesLaterIsConnectedTo)
{
    TestResolver resolver;
    ASSERT_TRUE(resolver.Ready()) << std::strerror(errno);
    live.Accept(30000).Expect("RS").Send(VlxTestServer::LoginAccepted(0, "123", "2"));
    live.Start();
    WriteIni(std::to_string(live.Port()), std::to_string(historical.Port()), "velmora-late-host");
    MakeSession();
    ASSERT_TRUE(session->AreEventsReady());
    EXPECT_TRUE(session->GetStartupProblem().empty());
    session->Connect(true);
    const std::string address = "velmora-late-host/" + std::to_string(live.Port()) + "/tcp";
    const std::string none = "Cannot connect to address: " + address + ": the host gives no address (";
    ASSERT_TRUE(PumpUntil([&] { return records.Contains(none); }, 10000));
    // Further rounds look it up again, and say nothing more.
    PumpFor(*session, std::chrono::milliseconds(3 * 2000));
    EXPECT_FALSE(session->IsConnected(true));
    EXPECT_EQ(CountRecords(records, none), 1u);

    resolver.SetHosts("127.0.0.1 localhost\n127.0.0.1 velmora-late-host\n");
    ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }, 10000));
    EXPECT_EQ(CountRecords(records, "The host of " + address + " gives an address again (127.0.0.1)"), 1u);
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    ASSERT_TRUE(live.Finish()) << live.Error();
    EXPECT_EQ(live.Received(), (std::vector<std::string>{kAliceLogin}));
    EXPECT_EQ(CountRecords(records, none), 1u);
}

// A name server that does not answer holds neither the window nor the hosts after its name: the
// next host is tried once the bound is over, and no pass of the pump waits for the lookup.
TEST(VLXEventManagerHostLookup, AResolverThatDoesNotAnswerHoldsNeitherTheWindowNorTheNextHost)
{
    RunWithTestResolver("AResolverThatDoesNotAnswerHoldsNeitherTheWindowNorTheNextHost");
}

TEST_F(VLXEventManagerTest, DISABLED_AResolverThatDoesNotAnswerHoldsNeitherTheWindowNorTheNextHost)
{
    TestResolver resolver;
    resolver.Hang();
    ASSERT_TRUE(resolver.Ready()) << std::strerror(errno);
    live.Accept(30000).Expect("RS").Send(VlxTestServer::LoginAccepted(0, "123", "2"));
    live.Start();
    WriteIni("7001, " + std::to_string(live.Port()), std::to_string(historical.Port()),
             "velmora-silent-host, 127.0.0.1");
    // Made while the resolver hangs: the start looks nothing up.
    const auto made = std::chrono::steady_clock::now();
    MakeSession();
    EXPECT_LT(std::chrono::steady_clock::now() - made, std::chrono::milliseconds(400));
    ASSERT_TRUE(session->AreEventsReady());
    const auto start = std::chrono::steady_clock::now();
    session->Connect(true);
    std::chrono::steady_clock::duration longestPass{};
    while (!session->IsConnected(true) && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        longestPass = std::max(longestPass, PumpFor(*session, std::chrono::milliseconds(1)));
    ASSERT_TRUE(session->IsConnected(true));
    const auto took = std::chrono::steady_clock::now() - start;
    const auto bound = std::chrono::milliseconds(MEventClientClearing::kLookUpBoundMs);
    EXPECT_GE(took, bound);
    EXPECT_LT(took, bound + std::chrono::seconds(3)) << std::chrono::duration<double>(took).count() << " s";
    EXPECT_LT(longestPass, std::chrono::milliseconds(400));
    EXPECT_TRUE(records.Contains("Cannot connect to address: velmora-silent-host/7001/tcp: the host gives no "
                                 "address (no answer from the name server within 2 s)"));
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    ASSERT_TRUE(live.Finish()) << live.Error();
}

// A name server that stops answering takes no address away: after a lost connection the address
// the name gave before is connected to again once the bound is over.
TEST(VLXEventManagerHostLookup, AResolverThatStopsAnsweringLeavesTheAddressItGave)
{
    RunWithTestResolver("AResolverThatStopsAnsweringLeavesTheAddressItGave");
}

TEST_F(VLXEventManagerTest, DISABLED_AResolverThatStopsAnsweringLeavesTheAddressItGave)
{
    TestResolver resolver;
    resolver.SetHosts("127.0.0.1 velmora-host\n");
    ASSERT_TRUE(resolver.Ready()) << std::strerror(errno);
    std::atomic<bool> hanging{false};
    live.Accept(30000)
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(0, "123", "2"))
        .WaitUntil([&] { return hanging.load(); })
        .CloseClient()
        .Accept(30000)
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(0, "123", "2"));
    live.Start();
    WriteIni(std::to_string(live.Port()), std::to_string(historical.Port()), "velmora-host");
    MakeSession();
    session->Connect(true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }, 10000));
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));

    resolver.Hang();
    ASSERT_TRUE(resolver.Ready()) << std::strerror(errno);
    hanging = true;
    ASSERT_TRUE(PumpUntil([&] { return !session->IsConnected(true); }, 10000));
    const auto lost = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration longestPass{};
    while (!(session->IsReady() && live.ScriptDone()) &&
           std::chrono::steady_clock::now() - lost < std::chrono::seconds(20))
        longestPass = std::max(longestPass, PumpFor(*session, std::chrono::milliseconds(1)));
    ASSERT_TRUE(session->IsReady());
    const auto took = std::chrono::steady_clock::now() - lost;
    EXPECT_LT(took, std::chrono::milliseconds(MEventClientClearing::kLookUpBoundMs) + std::chrono::seconds(4))
        << std::chrono::duration<double>(took).count() << " s";
    EXPECT_LT(longestPass, std::chrono::milliseconds(400));
    ASSERT_TRUE(live.Finish()) << live.Error();
    EXPECT_EQ(live.Connections(), 2);
    EXPECT_FALSE(records.Contains("gives no address"));
}

// An application ini without the historical lists: no connection is made, and what the user is
// told at start names the file and every key that is missing.
TEST_F(VLXEventManagerTest, MissingHistoricalListsAreNamedWithTheIni)
{
    std::ofstream(programDir / "Velmora.ini") << "[VelmoraConfig]\nHostNameList=127.0.0.1\nPortList=7001\n";
    MakeSession();
    EXPECT_FALSE(session->AreEventsReady());
    EXPECT_FALSE(session->CanMakeLogin());
    EXPECT_FALSE(session->CanMakeHistoricalLogin());
    const std::string problem = session->GetStartupProblem();
    EXPECT_NE(problem.find(programDir / "Velmora.ini"), std::string::npos) << problem;
    EXPECT_NE(problem.find("Missing or empty in section [VelmoraConfig]: HistoricalHostNameList and "
                           "HistoricalPortList."),
              std::string::npos)
        << problem;
    EXPECT_TRUE(
        records.Contains("(HistoricalHostNameList) and/or a list of its comm ports (HistoricalPortList)"));
    session.reset();

    // A bad item of the live list and the missing historical lists, both said at once.
    std::ofstream(programDir / "Velmora.ini")
        << "[VelmoraConfig]\nHostNameList=127.0.0.1, ,127.0.0.2\nPortList=7001,x,7002\n";
    MakeSession();
    const std::string both = session->GetStartupProblem();
    EXPECT_NE(both.find("Item 2 of the list of host names (HostNameList) is empty."), std::string::npos)
        << both;
    EXPECT_NE(both.find("Item 2 of the list of comm ports (PortList), \"x\", is not a port number from 1 to "
                        "65535 nor a service name."),
              std::string::npos)
        << both;
    EXPECT_NE(both.find("HistoricalHostNameList and HistoricalPortList"), std::string::npos) << both;
    session.reset();

    // No application ini at all.
    std::filesystem::remove(programDir / "Velmora.ini");
    MakeSession();
    EXPECT_NE(session->GetStartupProblem().find("Velmora.ini was not found"), std::string::npos)
        << session->GetStartupProblem();
}

// What the server sends that the client cannot take leaves an error record and nothing else: a
// trade allocation with an empty body (it would read as a row under the null key, dated 1970),
// records under the null key, an unknown service code, an unknown message number, and numbers
// that are not all digits. The session goes on with what follows. (Each of a kind of its own:
// a second record of a kind within a second would be held back.)
TEST_F(VLXEventManagerTest, EmptyAndUnknownServerMessagesAreRecordedAndNeverShown)
{
    live.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(0, "123", "2"))
        .Send(VlxTestServer::Business(1, 11, ""))
        .Send(VlxTestServer::Business(2, 6, WireBody(AllocationKey())))
        .Send(VlxTestServer::Business(3, 18, WireBody(Firm())))
        .Send(VlxTestServer::Business(4, 77, WireBody(Firm())))
        .Send("ZZ000000005whatever")
        .Send(VlxTestServer::Header("AS", 6) + "0001x" + WireBody(Firm()))
        .Send("AS00000000x00018" + WireBody(Firm()))
        .Send(VlxTestServer::ServerText(8, "end"));
    live.Start();
    MakeConnectedSession();
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return prompt.Boxes().size() == 1; }));
    ASSERT_TRUE(live.Finish()) << live.Error();
    ASSERT_TRUE(session->IsReady());

    std::vector<std::string> errors;
    for (const auto& record : records.Records())
        if (record.first == ERROR_LEVEL_ERROR && record.second.find("message") != std::string::npos)
            errors.push_back(record.second);
    const std::vector<std::string> expected = {
        "BroadcastTradeAllocation message refused: its key is the null key 0:0",
        "AllocationKey message refused: its key is the null key 0:0",
        "Firm message refused: its key is the null key 0:0",
        "Business message with unknown message number 77 dropped",
        "Server message with unknown service code \"ZZ\" dropped",
        "Business message 000000006 with message number \"0001x\" dropped: not a number",
        "Business message with sequence number \"00000000x\" dropped: not a number",
    };
    ASSERT_EQ(errors.size(), expected.size()) << ::testing::PrintToString(errors);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];

    EXPECT_TRUE(session->GetTradesToUpdate().empty());
    std::vector<SBroadcastTradeAllocation> rows;
    session->FindRelatedRecordsForGroupPriceMsg(BaseKey(), true, rows);
    EXPECT_TRUE(rows.empty());
    std::vector<TypeFirmIdentification> firms;
    session->GetFirmList(firms);
    EXPECT_TRUE(firms.empty());
    EXPECT_FALSE(session->HasAllocationKeys());
}

// A flood of frames shorter than their fixed fields, of each kind, after a first error: each
// kind is recorded at most once a second with the count of the others, so that the first error
// stays among the records the client keeps.
TEST_F(VLXEventManagerTest, AFloodOfShortFramesKeepsTheFirstError)
{
    constexpr int kEachKind = 3700; // 11,100 frames in all, more than the 10,000 records kept
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"AS00000000100", "Business message of 13 bytes dropped"},
        {"XR0000000000", "Response of 12 bytes dropped"},
        {"MS0000", "Server text of 6 bytes dropped"},
    };
    std::vector<std::string> flood;
    for (int i = 0; i < kEachKind; ++i)
        for (const auto& kind : kinds)
            flood.push_back(kind.first);
    live.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(0, "123", "2"))
        .Send(VlxTestServer::Business(1, 77, WireBody(Firm())))
        .SendAll(flood)
        .Send(VlxTestServer::ServerText(2, "end"));
    live.Start();
    MakeConnectedSession();
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    ASSERT_TRUE(PumpUntil([&] { return prompt.Boxes().size() == 1; }, 30000));
    ASSERT_TRUE(live.Finish()) << live.Error();
    // The held-back counts are said once their second is over.
    const auto said = [&](const std::string& text)
    {
        uint64_t total = 0;
        for (const auto& record : records.Records())
        {
            if (record.second.find(text) == std::string::npos)
                continue;
            total += 1;
            const std::size_t open = record.second.rfind(" (");
            if (open != std::string::npos && record.second.find(" more since)", open) != std::string::npos)
                total += std::stoull(record.second.substr(open + 2));
        }
        return total;
    };
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            for (const auto& kind : kinds)
                if (said(kind.second) != kEachKind)
                    return false;
            return true;
        },
        5000));
    std::size_t shortRecords = 0;
    for (const auto& record : records.Records())
        if (record.second.find(" bytes dropped") != std::string::npos)
            ++shortRecords;
    EXPECT_LT(shortRecords, 100u);
    EXPECT_LT(records.Records().size(), 200u);
    EXPECT_TRUE(records.Contains("Business message with unknown message number 77 dropped"));
}

// A flood of messages the client cannot take: at most one record a second, and the count of
// the others is said, also when the flood stops.
TEST_F(VLXEventManagerTest, AFloodOfUnknownMessagesIsRecordedOnceASecondWithTheCount)
{
    constexpr int kFlood = 200;
    std::vector<std::string> flood;
    for (int i = 0; i < kFlood; ++i)
        flood.push_back(VlxTestServer::Business(static_cast<uint32_t>(i + 1), 77, WireBody(Firm())));
    live.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "123", "2")).SendAll(flood);
    live.Start();
    MakeConnectedSession();
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);

    // Each record stands for itself and the number it says were dropped since the one before.
    auto said = [&]()
    {
        uint64_t total = 0;
        for (const auto& record : records.Records())
        {
            const std::string& text = record.second;
            if (text.find("unknown message number 77") == std::string::npos)
                continue;
            total += 1;
            const std::size_t open = text.rfind(" (");
            if (open != std::string::npos && text.find(" more since)", open) != std::string::npos)
                total += std::stoull(text.substr(open + 2));
        }
        return total;
    };
    ASSERT_TRUE(PumpUntil([&] { return said() == kFlood; }, 15000)) << said();
    ASSERT_TRUE(live.Finish()) << live.Error();
    std::size_t recordCount = 0;
    bool counted = false;
    for (const auto& record : records.Records())
        if (record.second.find("unknown message number 77") != std::string::npos)
        {
            ++recordCount;
            EXPECT_EQ(record.first, ERROR_LEVEL_ERROR);
            counted |= record.second.find(" more since)") != std::string::npos;
        }
    // The flood arrives at once: far fewer records than messages.
    EXPECT_LT(recordCount, static_cast<std::size_t>(kFlood) / 4);
    EXPECT_TRUE(counted);
}

namespace
{
// The count a limited record stands for: itself and the number it says were held back.
uint64_t SaidCount(const std::string& record)
{
    const std::size_t open = record.rfind(" (");
    if (open != std::string::npos && record.find(" more since)", open) != std::string::npos)
        return 1 + std::stoull(record.substr(open + 2));
    return 1;
}
} // namespace

// After a first error, a flood of business messages before the login answer, and a flood of
// answers to commands the client never sent, each more than the records the client keeps: each
// is recorded at most once a second with the count of the rest, so that the first error stays in
// the client's own list of records (none dropped) and the count of each flood is said whole.
TEST_F(VLXEventManagerTest, FloodsOfUnexpectedMessagesKeepTheFirstError)
{
    constexpr int kFlood = 11000; // more than EventManager::kMaxKeptErrors
    struct Case
    {
        std::string name;
        std::string firstError;  // what the first error record says
        std::string floodRecord; // what each record of the flood says
    };
    const Case cases[] = {
        {"business messages before the login answer", "Response of 6 bytes dropped",
         "VLR client has received a message before it has been logged in"},
        {"answers to unknown commands", "Business message with unknown message number 77 dropped",
         "no such command here"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        VlxTestServer server;
        std::vector<std::string> flood;
        if (c.name == cases[0].name)
        {
            for (int i = 0; i < kFlood; ++i)
                flood.push_back(VlxTestServer::Business(static_cast<uint32_t>(i + 1), 18, WireBody(Firm())));
            server.Accept()
                .Expect("RS")
                .Send("XR0000")
                .SendAll(flood)
                .Send(VlxTestServer::LoginAccepted(0, "123", "2"))
                .Send(VlxTestServer::ServerText(1, "end"));
        }
        else
        {
            for (int i = 0; i < kFlood; ++i)
                flood.push_back(VlxTestServer::Response(static_cast<uint32_t>(5000 + i), "00001",
                                                        "no such command here"));
            server.Accept()
                .Expect("RS")
                .Send(VlxTestServer::LoginAccepted(0, "123", "2"))
                .Send(VlxTestServer::Business(1, 77, WireBody(Firm())))
                .SendAll(flood)
                .Send(VlxTestServer::ServerText(2, "end"));
        }
        server.Start();
        // The session's own list of records, as the communication-status window shows it.
        MPublishErrorBase* previous = MError::pPublishError;
        MError::pPublishError = nullptr;
        WriteIni(std::to_string(server.Port()), std::to_string(historical.Port()));
        MakeSession();
        session->Connect(true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
        const std::size_t boxes = prompt.Boxes().size();
        session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
        const auto said = [&]
        {
            uint64_t total = 0;
            for (const GUIErrorDetails& error : session->GetErrorMessages())
                if (std::string(error.GetError()).find(c.floodRecord) != std::string::npos)
                    total += SaidCount(error.GetError());
            return total;
        };
        // As the main window's timer pumps, without a pause between the passes.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((prompt.Boxes().size() == boxes || said() < kFlood) && std::chrono::steady_clock::now() < end)
            session->Process();
        EXPECT_EQ(said(), static_cast<uint64_t>(kFlood));
        ASSERT_TRUE(server.Finish()) << server.Error();
        EXPECT_EQ(session->GetDroppedErrorCount(), 0u);
        std::size_t floodRecords = 0;
        bool firstKept = false;
        for (const GUIErrorDetails& error : session->GetErrorMessages())
        {
            floodRecords += std::string(error.GetError()).find(c.floodRecord) != std::string::npos ? 1 : 0;
            firstKept |= std::string(error.GetError()).find(c.firstError) != std::string::npos;
        }
        EXPECT_TRUE(firstKept);
        EXPECT_LT(floodRecords, 100u);
        session.reset();
        MError::pPublishError = previous;
    }
}

namespace
{
// A start-up progress window that fails at every update.
class AlwaysFailingProgress : public StartupProgress
{
public:
    void Update() override { throw std::bad_alloc(); }
    void CloseAfterStartup() override {}
};
} // namespace

// What is thrown below the pump at every pass, here for each message of a long download, is
// recorded as the server's faults are: at most once a second with the count of the rest, so that
// the first error stays in the client's list of records.
TEST_F(VLXEventManagerTest, AFaultAtEveryPassKeepsTheFirstError)
{
    constexpr uint32_t kMessages = 11000;
    std::vector<std::string> download;
    for (uint32_t i = 1; i <= kMessages; ++i)
        download.push_back(VlxTestServer::Business(i, 5, WireBody(KeyedVLXEventManager(Agreement()))));
    live.Accept()
        .Expect("RS")
        .Send("XR0000")
        .Send(VlxTestServer::LoginAccepted(kMessages, "123", "2"))
        .SendAll(download);
    live.Start();
    MPublishErrorBase* previous = MError::pPublishError;
    MError::pPublishError = nullptr;
    MakeConnectedSession();
    session->SetStartupProgressFactory([](int32_t) { return std::make_unique<AlwaysFailingProgress>(); });
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    const auto said = [&]
    {
        uint64_t total = 0;
        for (const GUIErrorDetails& error : session->GetErrorMessages())
            if (std::string(error.GetError()).find("Process stopped: std::bad_alloc") != std::string::npos)
                total += SaidCount(error.GetError());
        return total;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (said() < kMessages && std::chrono::steady_clock::now() < end)
        session->Process();
    EXPECT_EQ(said(), kMessages);
    ASSERT_TRUE(live.Finish()) << live.Error();
    EXPECT_EQ(session->GetDroppedErrorCount(), 0u);
    bool firstKept = false;
    for (const GUIErrorDetails& error : session->GetErrorMessages())
        firstKept |= std::string(error.GetError()).find("Response of 6 bytes dropped") != std::string::npos;
    EXPECT_TRUE(firstKept);
    EXPECT_LT(session->GetErrorMessages().size(), 100u);
    session.reset();
    MError::pPublishError = previous;
}

// A refusal that the server repeats, and an acceptance after it, answer no login request: the
// user sees one "Login Validation" box and stays logged out, and the answers that follow are
// dropped with a record limited as every unexpected message is.
TEST_F(VLXEventManagerTest, AnswersThatNoLoginAwaitsAreDropped)
{
    // All in one read: the connection that the refusal deactivates reads nothing more.
    constexpr int kRepeats = 40;
    std::vector<std::string> flood;
    for (int i = 0; i < kRepeats; ++i)
        flood.push_back(VlxTestServer::LoginRefused("00012", "bad password"));
    flood.push_back(VlxTestServer::LoginAccepted(0, "123", "2"));
    live.Accept().Expect("RS").SendAll(flood);
    live.Start();
    MakeConnectedSession();
    session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
    const auto said = [&]
    {
        uint64_t total = 0;
        for (const auto& record : records.Records())
            if (record.second.find("Response dropped, no login awaits an answer: ") != std::string::npos)
                total += SaidCount(record.second);
        return total;
    };
    ASSERT_TRUE(PumpUntil([&] { return said() == kRepeats; }, 10000)) << said();
    ASSERT_TRUE(live.Finish()) << live.Error();
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].caption, "Login Validation");
    EXPECT_FALSE(session->IsLoggedIn());
    EXPECT_TRUE(session->CanMakeLogin());
    EXPECT_EQ(session->GetLoginErrorMsg(), "bad password");
    std::size_t refusals = 0;
    for (const auto& record : records.Records())
        refusals += record.second.find("bad password") != std::string::npos &&
                    record.second.find("dropped") == std::string::npos;
    EXPECT_EQ(refusals, 1u);
    EXPECT_LT(CountRecords(records, "no login awaits"), 10u);
}

// The records held back when the session ends, by a logout or with the client, are said then with
// the count of the rest: none waits for a pass that does not come.
TEST_F(VLXEventManagerTest, TheEndOfASessionSaysTheRecordsHeldBack)
{
    constexpr uint64_t kAnswers = 200;
    const std::string text = "no such command here";
    for (const bool logout : {true, false})
    {
        SCOPED_TRACE(logout ? "logout" : "end of the client");
        VlxTestServer server;
        std::vector<std::string> answers;
        for (uint64_t i = 0; i < kAnswers; ++i)
            answers.push_back(VlxTestServer::Response(static_cast<uint32_t>(5000 + i), "00001", text));
        server.Accept()
            .Expect("RS")
            .Send(VlxTestServer::LoginAccepted(0, "123", "2"))
            .SendAll(answers)
            .Send(VlxTestServer::ServerText(1, "end"));
        server.Start();
        WriteIni(std::to_string(server.Port()), std::to_string(historical.Port()));
        const std::size_t first = records.Records().size();
        MakeSession();
        session->Connect(true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
        const std::size_t boxes = prompt.Boxes().size();
        session->Login("alice", "secret", DateOfVLXEventManager("20240305"), true);
        const auto said = [&]
        {
            uint64_t total = 0;
            for (std::size_t i = first; i < records.Records().size(); ++i)
                if (records.Records()[i].second.find(text) != std::string::npos)
                    total += SaidCount(records.Records()[i].second);
            return total;
        };
        // Every answer is in once the server's text after them is shown, within their second.
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(PumpUntil([&] { return prompt.Boxes().size() > boxes; }));
        if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(800))
        {
            EXPECT_LT(said(), kAnswers);
        }
        if (logout)
            session->Logout();
        else
            session.reset();
        EXPECT_EQ(said(), kAnswers);
        ASSERT_TRUE(server.Finish()) << server.Error();
        session.reset();
    }
}

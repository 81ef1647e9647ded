// The store, the window feed and the command tracking of a session logged in to a test server
// on 127.0.0.1: the initial download, the broadcasts after it, and commands with their
// responses.

#include "StoreTestSupport.h"

#include "AllocationCommands.h"
#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "BusinessItemCommands.h"
#include "ClearingCodes.h"
#include "RecordCommands.h"
#include "SBroadcastTradeAllocation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr UINT kNewDataSessionStoreEndToEnd = WM_APP + 1;
const std::string kFE(1, '\xFE');
// A creation date the wire form carries exactly (milliseconds).
constexpr int64_t kCreatedSessionStoreEndToEnd = 1797379200250000000;

std::string ReadAllSessionStoreEndToEnd(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

MDate DateOfSessionStoreEndToEnd(const char* yyyymmdd)
{
    MDate date(MDate::NoInit);
    date = yyyymmdd;
    return date;
}

Firm MakeFirmSessionStoreEndToEnd(int32_t id, const char* symbol)
{
    Firm firm{TypeFirmIdentification(symbol)};
    firm.BaseKey = BaseKey(1, id);
    return firm;
}

Agreement MakeAgreementSessionStoreEndToEnd(int32_t id)
{
    Agreement agreement(BaseKey(1, 10), BaseKey(1, 11), TypeClassModel());
    agreement.BaseKey = BaseKey(3, id);
    agreement.CreationDate.SetValue(kCreatedSessionStoreEndToEnd);
    agreement.ManualAllocation = true;
    agreement.ClassModel.Set(2);
    return agreement;
}

BroadcastTradeAllocation MakeTrade(int32_t id, int32_t volume)
{
    BroadcastTradeAllocation row(BaseKey(5, id));
    row.TradeIdentifier = 100 + id;
    row.AllocationVolume = volume;
    return row;
}

// A data window: counts WM_APP+1 and, while handling it, pulls the pending rows of its kind.
template <class T> struct FedWindow
{
    FedWindow(VLXEventManager& session, ChildType type) : mSession(session)
    {
        session.RegisterClient(mWindow.Id());
        session.RegisterClientData(mWindow.Id(), &mView, type);
        mWindow.SetHandler(
            [this, type](const RecordingWindow::Message& message)
            {
                if (message.message != kNewDataSessionStoreEndToEnd)
                    return LRESULT(0);
                ++mNewData;
                if (type == ChildTradeAllocation)
                    for (const auto& row : mSession.GetTradesToUpdate())
                        mPulled.push_back(row.BaseKey.GetString() + " " +
                                          std::to_string(row.AllocationVolume.Get()));
                for (const auto& row : mSession.GetAgreementsToUpdate())
                    mPulled.push_back("agreement " + row.BaseKey.GetString());
                if (type == ChildAgreement)
                    for (const auto& row : mSession.GetAgreementsToDelete())
                        mPulled.push_back("deleted " + row.BaseKey.GetString());
                return LRESULT(0);
            });
    }
    std::vector<std::string> Loaded() const
    {
        std::vector<std::string> keys;
        for (const auto& row : mView.mRows)
            keys.push_back(row.BaseKey.GetString());
        return keys;
    }
    VLXEventManager& mSession;
    RecordingWindow mWindow;
    FakeView<T> mView;
    int mNewData = 0;
    std::vector<std::string> mPulled;
};

// Notes what is pending when the initial download ends, and tries the window feed at every
// message of the download, where it must do nothing.
class PendingAtStartupEnd : public StartupProgress
{
public:
    PendingAtStartupEnd(VLXEventManager& session, std::size_t& pending) : mSession(session), mPending(pending)
    {
    }
    void Update() override { mSession.UpdateClientData(); }
    void CloseAfterStartup() override
    {
        mPending = mSession.GetTradesToUpdate().size() + mSession.GetAgreementsToUpdate().size() +
                   mSession.GetAllocationKeysToUpdate().size();
    }

private:
    VLXEventManager& mSession;
    std::size_t& mPending;
};

class SessionStoreEndToEnd : public SessionFixture
{
protected:
    VlxTestServer server;

    void LogInAsAlice()
    {
        WriteIni(std::to_string(server.Port()), std::to_string(server.Port()));
        MakeSession();
        session->Connect(true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
        session->Login("alice", "secret", DateOfSessionStoreEndToEnd("20240305"), true);
    }
};
} // namespace

// The download fills the stores without queuing; the windows get it by their full load. The
// broadcasts after it are queued once each, and what has no row is dropped.
TEST_F(SessionStoreEndToEnd, DownloadThenBroadcasts)
{
    BroadcastTradeAllocation changed = MakeTrade(2, 7);
    BroadcastSubAllocation sub;
    sub.BaseKey = BaseKey(6, 1);
    sub.BroadcastAllocationBaseKey = BaseKey(5, 1);
    sub.AllocationVolume = 2;
    BroadcastSubAllocation orphan = sub;
    orphan.BaseKey = BaseKey(6, 2);
    orphan.BroadcastAllocationBaseKey = BaseKey(5, 77);
    BroadcastTradeAllocationUpdate lost;
    lost.BaseKey = BaseKey(5, 77);
    std::atomic<bool> windowsLoaded{false};
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(4, "0042", "2"))
        .Send(VlxTestServer::Business(1, 18, WireBody(MakeFirmSessionStoreEndToEnd(1, "0042"))))
        .Send(VlxTestServer::Business(2, 5, WireBody(MakeAgreementSessionStoreEndToEnd(1))))
        .Send(VlxTestServer::Business(3, 11, WireBody(MakeTrade(1, 3))))
        .Send(VlxTestServer::Business(4, 11, WireBody(MakeTrade(2, 4))))
        // The broadcasts come once the windows have their full load of the download.
        .WaitUntil([&] { return windowsLoaded.load(); })
        .Send(VlxTestServer::Business(5, 11, WireBody(changed)))
        .Send(VlxTestServer::Business(6, 42, WireBody(MakeAgreementSessionStoreEndToEnd(1))))
        .Send(VlxTestServer::Business(7, 43, WireBody(MakeAgreementSessionStoreEndToEnd(8)))) // no such key
        .Send(VlxTestServer::Business(8, 10, WireBody(sub)))
        .Send(VlxTestServer::Business(9, 10, WireBody(orphan))) // no such parent
        .Send(VlxTestServer::Business(10, 134, WireBody(lost))) // no such row
        .Send(VlxTestServer::ServerText(11, "end"));
    server.Start();
    LogInAsAlice();
    FedWindow<SBroadcastTradeAllocation> trades(*session, ChildTradeAllocation);
    FedWindow<SAgreement> agreements(*session, ChildAgreement);
    std::size_t pendingAtStartupEnd = 99;
    session->SetStartupProgressFactory(
        [&](int32_t) { return std::make_unique<PendingAtStartupEnd>(*session, pendingAtStartupEnd); });

    session->StartLogging(programDir / "activity.log");
    ASSERT_TRUE(
        PumpUntil([&] { return trades.Loaded().size() == 2 && agreements.Loaded().size() == 1; }, 30000));
    windowsLoaded = true;
    ASSERT_TRUE(PumpUntil([&] { return prompt.Boxes().size() == 1; }, 30000));
    session->UpdateClientData();
    session->StopLogging();
    ASSERT_TRUE(server.Finish()) << server.Error();
    // Each new trade allocation is logged as received twice: the record, then its row.
    const std::string log = ReadAllSessionStoreEndToEnd(programDir / "activity.log");
    EXPECT_NE(log.find("] - BroadcastTradeAllocation received (BaseKey.Session [5],BaseKey.Identifier [1],"),
              std::string::npos);
    EXPECT_NE(log.find("] - SBroadcastTradeAllocation received (BaseKey.Session [5],BaseKey.Identifier [2],"),
              std::string::npos);

    EXPECT_EQ(pendingAtStartupEnd, 0u);
    EXPECT_EQ(trades.Loaded(), (std::vector<std::string>{"5:1", "5:2"}));
    EXPECT_EQ(agreements.Loaded(), (std::vector<std::string>{"3:1"}));
    EXPECT_EQ(trades.mPulled, (std::vector<std::string>{"5:2 7", "6:1 2"}));
    EXPECT_EQ(agreements.mPulled, (std::vector<std::string>{"deleted 3:1"}));

    EXPECT_STREQ(session->GetFirmSymbol(BaseKey(1, 1)).GetString(), "0042");
    EXPECT_EQ(session->GetUserFirmBaseKey().GetString(), "1:1");
    std::vector<TypeFirmIdentification> firms;
    session->GetAgreementFirmList(firms);
    EXPECT_TRUE(firms.empty());
    BroadcastTradeAllocation giveUp;
    std::vector<SBroadcastTradeAllocation> history;
    session->FindRelatedRecordsForGroupPriceMsg(BaseKey(5, 2), false, history);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].AllocationVolume.Get(), 7);
    EXPECT_EQ(history[0].TradeIdentifier.Get(), 102);
}

namespace
{
// The command body of CommandDeleteAgreement from user "alice" with client sequence number n
// for the agreement of MakeAgreementSessionStoreEndToEnd(id), written out by its layout: the command type
// 0x87, the user id, the system and user keys and user sequences (six zeros), the client id and the client
// sequence number (nine digits each), then the agreement: key, creation seconds and milliseconds, update
// session, firm key, source firm key, manual allocation, class model and exchange record.
std::string DeleteAgreementBody(int n, int id)
{
    std::string zeros;
    for (int i = 0; i < 6; ++i)
        zeros += "0" + kFE;
    return "\x87"
           "alice" +
           kFE + zeros + "000000000" + "00000000" + std::to_string(n) + "3" + kFE + std::to_string(id) + kFE +
           "1797379200" + kFE + "250" + kFE + "0" + kFE + "1" + kFE + "10" + kFE + "1" + kFE + "11" + kFE +
           "120";
}

std::string AnswerWith(const std::string& errorNumber, const std::string& text, const std::string& command)
{
    return VlxTestServer::Response(static_cast<uint32_t>(std::stoul(VlxTestServer::SequenceText(command))),
                                   errorNumber, text, "", "000000007");
}
} // namespace

// Commands go out under consecutive client sequence numbers in the "SS" envelope; the
// responses mark their history rows Done, or Failed with the server's number and text.
TEST_F(SessionStoreEndToEnd, CommandsAndTheirResponses)
{
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(0, "0042", "3"))
        .Expect("SS")
        .Reply([](const std::string& command) { return AnswerWith("00000", "", command); })
        .Expect("SS")
        .Reply([](const std::string& command)
               { return AnswerWith("00042", "Agreement is unknown", command); });
    server.Start();
    LogInAsAlice();
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));

    session->StartLogging(programDir / "activity.log");
    // What an agreement window does to delete an agreement, as a SuperUser (a ReadWrite user
    // deletes none): through the session's one command path.
    RecordingWindow sender("Agreements");
    session->RegisterClient(sender.Id());
    for (int id : {4, 5})
    {
        CommandDeleteAgreement command;
        command.Record = MakeAgreementSessionStoreEndToEnd(id);
        CommandHistory row;
        row.CommandStatus = TypeActionStatusType(ActionStatusSent);
        session->SendCommand(sender.Id(), command, "CommandDeleteAgreement", row);
    }
    ClearingXR second;
    const std::string probe = VlxTestServer::Response(2, "", "");
    ASSERT_TRUE(second.Read(probe));
    ASSERT_TRUE(PumpUntil([&] { return session->GetResponse(second); }));
    session->StopLogging();
    ASSERT_TRUE(server.Finish()) << server.Error();
    const std::string log = ReadAllSessionStoreEndToEnd(programDir / "activity.log");
    EXPECT_NE(log.find("] - ClearingSS sent (MsgType [SS],SeqNumber [2],Body [\x87"
                       "alice"),
              std::string::npos);
    EXPECT_NE(log.find("] - ClearingXR received (MsgType [XR],SeqNumber [2],ClientId [7],"),
              std::string::npos);

    const std::vector<std::string> received = server.Received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1], "SS000000001" + DeleteAgreementBody(1, 4));
    EXPECT_EQ(received[2], "SS000000002" + DeleteAgreementBody(2, 5));

    FedWindow<CommandHistory> history(*session, ChildCommandHistory);
    session->UpdateClientData();
    ASSERT_EQ(history.mView.mRows.size(), 2u);
    const CommandHistory& done = history.mView.mRows[0];
    const CommandHistory& failed = history.mView.mRows[1];
    EXPECT_EQ(done.CommandStatus.Get(), ActionStatusDone);
    EXPECT_EQ(failed.CommandStatus.Get(), ActionStatusFailed);
    EXPECT_EQ(failed.ErrorCode.GetString(), ""); // the error number is not shown
    EXPECT_EQ(failed.ErrorMessage.GetString(), "Agreement is unknown");
    EXPECT_STREQ(second.GetErrorMessage(), "Agreement is unknown");
}

// A window sends through the one command path: the next number, the envelope under it, the
// history row, the tie to the window, the bytes on the wire and the activity entry.
TEST_F(SessionStoreEndToEnd, OneCommandPathFromAWindow)
{
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(1, "0042", "2"))
        // The user's firm is the agreement's (1:10): a read-write user deletes only those.
        .Send(VlxTestServer::Business(1, 18, WireBody(MakeFirmSessionStoreEndToEnd(10, "0042"))))
        .Expect("SS")
        .Reply([](const std::string& command)
               { return AnswerWith("00042", "Agreement is unknown", command); });
    server.Start();
    LogInAsAlice();
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    session->StartLogging(programDir / "activity.log");
    RecordingWindow sender("Agreements");
    WindowSession& windows = *session;
    windows.RegisterClient(sender.Id());

    CommandDeleteAgreement command;
    command.Record = MakeAgreementSessionStoreEndToEnd(4);
    CommandHistory row;
    row.CommandAction = TypeActionType(WindowSession::GetActionType(EditBODelete));
    row.CommandStatus = TypeActionStatusType(ActionStatusSent);
    row.Description = "Agreement between: 0011 and 0010";
    const int32_t sequence = windows.SendCommand(sender.Id(), command, "CommandDeleteAgreement", row);
    EXPECT_EQ(sequence, 1);
    EXPECT_EQ(session->GetClientSequenceNumber(), 1);
    EXPECT_STREQ(command.UserId.GetString(), "alice");

    ClearingXR answer;
    const std::string probe = VlxTestServer::Response(1, "", "");
    ASSERT_TRUE(answer.Read(probe));
    ASSERT_TRUE(PumpUntil([&] { return session->GetResponse(answer); }));
    session->StopLogging();
    ASSERT_TRUE(server.Finish()) << server.Error();
    const std::vector<std::string> received = server.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], "SS000000001" + DeleteAgreementBody(1, 4));

    // The answer reached the row through the number tied to the window.
    EXPECT_FALSE(records.Contains("Agreement is unknown"));
    FedWindow<CommandHistory> history(*session, ChildCommandHistory);
    session->UpdateClientData();
    ASSERT_EQ(history.mView.mRows.size(), 1u);
    const CommandHistory& line = history.mView.mRows[0];
    EXPECT_EQ(line.SequenceNumber.Get(), 1);
    EXPECT_EQ(line.CommandAction.Get(), ActionDelete);
    EXPECT_EQ(line.CommandStatus.Get(), ActionStatusFailed);
    EXPECT_EQ(line.ErrorMessage.GetString(), "Agreement is unknown");
    EXPECT_EQ(line.Description.GetString(), "Agreement between: 0011 and 0010");

    // The envelope is logged as it goes out, the command after it.
    const std::string log = ReadAllSessionStoreEndToEnd(programDir / "activity.log");
    const std::size_t envelope = log.find("] - ClearingSS sent (MsgType [SS],SeqNumber [1],");
    const std::size_t logged = log.find("] - CommandDeleteAgreement sent (");
    ASSERT_NE(envelope, std::string::npos);
    ASSERT_NE(logged, std::string::npos);
    EXPECT_LT(envelope, logged);
    EXPECT_NE(log.find("ClientSequenceNumber [1]", logged), std::string::npos);
}

// Without a connection nothing goes out: the row says Failed "Not connected", the number is
// used up and nothing is logged as sent. A number drawn before a dialog opened is used as is.
TEST_F(SessionStoreEndToEnd, OneCommandPathWithoutConnection)
{
    MakeSession();
    LogIn(*session, "2");
    session->StartLogging(programDir / "activity.log");
    RecordingWindow sender("Agreements");
    session->RegisterClient(sender.Id());
    CommandDeleteAgreement command;
    command.Record = MakeAgreementSessionStoreEndToEnd(4);
    CommandHistory row;
    row.CommandStatus = TypeActionStatusType(ActionStatusSent);
    EXPECT_EQ(session->SendCommand(sender.Id(), command, "CommandDeleteAgreement", row), 1);
    EXPECT_EQ(session->SendCommand(sender.Id(), command, "CommandDeleteAgreement", row, 41), 41);
    EXPECT_EQ(session->GetClientSequenceNumber(), 1);
    session->StopLogging();

    FedWindow<CommandHistory> history(*session, ChildCommandHistory);
    session->UpdateClientData();
    ASSERT_EQ(history.mView.mRows.size(), 2u);
    for (const CommandHistory& line : history.mView.mRows)
    {
        EXPECT_EQ(line.CommandStatus.Get(), ActionStatusFailed);
        EXPECT_EQ(line.ErrorMessage.GetString(), "Not connected");
    }
    EXPECT_EQ(history.mView.mRows[1].SequenceNumber.Get(), 41);
    EXPECT_TRUE(
        records.Contains("Command 000000041 not sent: Not connected to the server: the command is not sent"));
    const std::string log = ReadAllSessionStoreEndToEnd(programDir / "activity.log");
    EXPECT_EQ(log.find("ClearingSS sent"), std::string::npos);
    EXPECT_EQ(log.find("CommandDeleteAgreement sent"), std::string::npos);
    // Each command not sent has its line with the number and the record, to match the history.
    for (const char* number : {"000000001", "000000041"})
        EXPECT_NE(
            log.find(std::string("Error(Command ") + number +
                     " not sent (agreement 3:4): Not connected to the server: the command is not sent)"),
            std::string::npos)
            << number << "\n"
            << log;
    // The user is told once for the action, and why the history cannot be opened now.
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].caption, "Command Refused");
    EXPECT_EQ(
        prompt.Boxes()[0].text,
        "Not connected to the server: the command is not sent.\nThe Command History button stays greyed "
        "until the connection is back and the login is complete; the command history keeps the commands "
        "not sent until then.");
    EXPECT_EQ(prompt.Boxes()[0].owner, sender.Id());
}

namespace
{
// Pumps one pass at a time, as the main window's timer, and tells the most work a pass did: the
// thread's processor time, which a busy machine's other processes do not stretch as they stretch
// the clock.
struct PassTimer
{
    int64_t mLongestNs = 0;
    static int64_t ThreadNs()
    {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
    void Pass(VLXEventManager& session)
    {
        const int64_t start = ThreadNs();
        session.Process();
        mLongestNs = std::max(mLongestNs, ThreadNs() - start);
    }
};
} // namespace

// The connection drops after part of the download: the session reconnects, logs in once more
// and ends ready with exactly the rows of the new download.
TEST_F(SessionStoreEndToEnd, ConnectionLostDuringTheDownloadReconnectsAndDownloadsAfresh)
{
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(3, "0042", "2"))
        .Send(VlxTestServer::Business(1, 5, WireBody(MakeAgreementSessionStoreEndToEnd(1))))
        .Hold(300)
        .CloseClient()
        .Accept(15000)
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(3, "0042", "2"))
        .Send(VlxTestServer::Business(1, 18, WireBody(MakeFirmSessionStoreEndToEnd(1, "0042"))))
        .Send(VlxTestServer::Business(2, 5, WireBody(MakeAgreementSessionStoreEndToEnd(2))))
        .Send(VlxTestServer::Business(3, 5, WireBody(MakeAgreementSessionStoreEndToEnd(3))));
    server.Start();
    LogInAsAlice();
    FedWindow<SAgreement> agreements(*session, ChildAgreement);
    ASSERT_TRUE(PumpUntil([&] { return server.Connections() == 2 && session->IsReady(); }, 15000));
    ASSERT_TRUE(server.Finish()) << server.Error();
    session->UpdateClientData();
    EXPECT_EQ(agreements.Loaded(), (std::vector<std::string>{"3:2", "3:3"}));
    EXPECT_TRUE(records.Contains("Connection lost, reconnecting"));
    const std::vector<std::string> second = server.ReceivedOn(1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].substr(0, 2), "RS");
}

// A download whose target is never reached, the connection staying up, counts as stalled after
// the time-out: an error record, a new connection and a complete second download. No pass of
// the pump lasts long while the server floods or stays silent.
TEST_F(SessionStoreEndToEnd, StalledDownloadIsDroppedAndTakenAgain)
{
    std::vector<std::string> flood;
    for (uint32_t i = 1; i <= 3000; ++i)
        flood.push_back(
            VlxTestServer::Business(i, 5, WireBody(MakeAgreementSessionStoreEndToEnd(int32_t(100 + i)))));
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(5000, "0042", "2"))
        .SendAll(flood)
        .Accept(15000)
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(2, "0042", "2"))
        .Send(VlxTestServer::Business(1, 18, WireBody(MakeFirmSessionStoreEndToEnd(1, "0042"))))
        .Send(VlxTestServer::Business(2, 5, WireBody(MakeAgreementSessionStoreEndToEnd(7))));
    server.Start();
    WriteIni(std::to_string(server.Port()), std::to_string(server.Port()), "127.0.0.1", "127.0.0.1",
             "DownloadTimeOut=1\n");
    MakeSession();
    session->Connect(true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
    session->Login("alice", "secret", DateOfSessionStoreEndToEnd("20240305"), true);
    FedWindow<SAgreement> agreements(*session, ChildAgreement);
    PassTimer timer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(server.Connections() == 2 && session->IsReady()) && std::chrono::steady_clock::now() < end)
    {
        timer.Pass(*session);
        ::usleep(1000);
    }
    ASSERT_TRUE(session->IsReady());
    ASSERT_TRUE(server.Finish()) << server.Error();
    EXPECT_TRUE(records.Contains("The initial download stopped before sequence number 5000"));
    session->UpdateClientData();
    EXPECT_EQ(agreements.Loaded(), (std::vector<std::string>{"3:7"}));
    EXPECT_LT(timer.mLongestNs, 200'000'000);
}

// Commands tried between the loss and the end of the new download are Failed "Not connected"
// with their rows kept; none reaches the server before the new login.
TEST_F(SessionStoreEndToEnd, CommandsAroundAReconnectionAreFailedAndKept)
{
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(1, "QPX42", "2"))
        .Send(VlxTestServer::Business(1, 18, WireBody(MakeFirmSessionStoreEndToEnd(1, "0042"))))
        .Hold(300)
        .CloseClient()
        .Accept(15000)
        .Expect("RS")
        .Pause(500)
        .Send(VlxTestServer::LoginAccepted(2, "QPX42", "2"))
        .Send(VlxTestServer::Business(1, 18, WireBody(MakeFirmSessionStoreEndToEnd(1, "0042"))))
        .Send(VlxTestServer::Business(2, 5, WireBody(MakeAgreementSessionStoreEndToEnd(2))));
    server.Start();
    LogInAsAlice();
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    // The reply named the firm in its prefixed form; the store holds the stored form.
    EXPECT_EQ(session->GetUserFirmBaseKey().GetString(), "1:1");

    RecordingWindow sender("Agreements");
    session->RegisterClient(sender.Id());
    CommandDeleteAgreement command;
    command.Record = MakeAgreementSessionStoreEndToEnd(4);
    CommandHistory row;
    row.CommandStatus = TypeActionStatusType(ActionStatusSent);
    ASSERT_TRUE(PumpUntil([&] { return !session->IsConnected(); }, 5000));
    session->SendCommand(sender.Id(), command, "CommandDeleteAgreement", row);
    ASSERT_TRUE(PumpUntil([&] { return session->IsConnected() && !session->IsReady(); }, 15000));
    session->SendCommand(sender.Id(), command, "CommandDeleteAgreement", row);
    EXPECT_FALSE(session->IsReady());
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }, 15000));
    ASSERT_TRUE(server.Finish()) << server.Error();
    const std::vector<std::string> second = server.ReceivedOn(1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].substr(0, 2), "RS");

    FedWindow<CommandHistory> history(*session, ChildCommandHistory);
    session->UpdateClientData();
    ASSERT_EQ(history.mView.mRows.size(), 2u);
    for (const CommandHistory& line : history.mView.mRows)
    {
        EXPECT_EQ(line.CommandStatus.Get(), ActionStatusFailed);
        EXPECT_EQ(line.ErrorMessage.GetString(), "Not connected");
    }
}

// A login reply whose firm the server never sends is reported at the end of the download.
TEST_F(SessionStoreEndToEnd, UnknownFirmOfTheLoginReplyIsReported)
{
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(1, "0077", "2"))
        .Send(VlxTestServer::Business(1, 18, WireBody(MakeFirmSessionStoreEndToEnd(1, "0042"))));
    server.Start();
    LogInAsAlice();
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    ASSERT_TRUE(server.Finish()) << server.Error();
    EXPECT_TRUE(records.Contains("The firm 0077 of the login reply is not among the firms received"));
}

// While the user's firm is not among the stored firms a command would name firm 0:0: it is
// refused before it goes out, its line says Failed with the reason, and the user is told once
// per action (the pump's next pass ends the action). Once the firm is stored, commands go out.
TEST_F(SessionStoreEndToEnd, CommandsWaitForTheUserFirm)
{
    server.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "0042", "2")).Expect("SS");
    server.Start();
    LogInAsAlice();
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    session->StartLogging(programDir / "activity.log");
    RecordingWindow sender("Agreements");
    session->RegisterClient(sender.Id());
    CommandDeleteAgreement command;
    command.Record = MakeAgreementSessionStoreEndToEnd(4);
    CommandHistory row;
    row.CommandStatus = TypeActionStatusType(ActionStatusSent);
    const auto send = [&]
    { return session->SendCommand(sender.Id(), command, "CommandDeleteAgreement", row); };
    const std::string reason =
        "The user's firm 0042 is not among the firms received from the server: the command is not sent";

    // One action sending two commands, then a second action.
    EXPECT_EQ(send(), 1);
    EXPECT_EQ(send(), 2);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    session->Process();
    EXPECT_EQ(send(), 3);
    ASSERT_EQ(prompt.Boxes().size(), 2u);
    for (const MessageBoxRequest& box : prompt.Boxes())
    {
        EXPECT_EQ(box.text, reason);
        EXPECT_EQ(box.caption, "Command Refused");
        EXPECT_EQ(box.flags, MB_OK | MB_ICONERROR);
        EXPECT_EQ(box.owner, sender.Id());
    }
    EXPECT_TRUE(records.Contains("Command 000000002 not sent: " + reason));

    Firm firm{TypeFirmIdentification("0042")};
    firm.BaseKey = BaseKey(1, 10); // the agreement's firm
    Deliver(*session, &VLXEventManager::ProcessFirmMessage, WireBody(firm), MsgNumberFirm);
    EXPECT_EQ(send(), 4);
    EXPECT_EQ(prompt.Boxes().size(), 2u);
    ASSERT_TRUE(PumpUntil([&] { return server.ScriptDone(); }));
    session->StopLogging();
    session->Process();
    ASSERT_TRUE(server.Finish()) << server.Error();
    // The first command the server saw is the fourth.
    const std::vector<std::string> received = server.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].substr(0, 11), "SS000000004");
    const std::string log = ReadAllSessionStoreEndToEnd(programDir / "activity.log");
    EXPECT_EQ(log.find("SeqNumber [3]"), std::string::npos);
    EXPECT_NE(log.find("ClearingSS sent (MsgType [SS],SeqNumber [4]"), std::string::npos);

    FedWindow<CommandHistory> history(*session, ChildCommandHistory);
    session->UpdateClientData();
    ASSERT_EQ(history.mView.mRows.size(), 4u);
    for (int i = 0; i < 3; ++i)
    {
        const CommandHistory& line = history.mView.mRows[static_cast<std::size_t>(i)];
        EXPECT_EQ(line.CommandStatus.Get(), ActionStatusFailed) << i;
        EXPECT_EQ(line.ErrorMessage.GetString(), reason) << i;
    }
    EXPECT_EQ(history.mView.mRows[3].CommandStatus.Get(), ActionStatusSent);
    EXPECT_EQ(history.mView.mRows[3].ErrorMessage.GetString(), "");
}

// Rights are those of the moment a command is sent: a ReadWrite user's dialog stays open over a
// reconnection whose new login reply says ReadOnly; its OK, and a trade window's confirmed
// allocation, are refused with the advice and a record, their rows Failed, nothing sent.
TEST_F(SessionStoreEndToEnd, RightsAreThoseOfTheMomentTheCommandIsSent)
{
    Agreement own = MakeAgreementSessionStoreEndToEnd(4);
    own.FirmBaseKey = BaseKey(1, 10);
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(1, "0042", "2"))
        .Send(VlxTestServer::Business(1, 18, WireBody(MakeFirmSessionStoreEndToEnd(10, "0042"))))
        .Hold(300)
        .CloseClient()
        .Accept(15000)
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(1, "0042", "1"))
        .Send(VlxTestServer::Business(1, 18, WireBody(MakeFirmSessionStoreEndToEnd(10, "0042"))));
    server.Start();
    LogInAsAlice();
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    EXPECT_EQ(session->GetUserAccess(), '2'); // the dialog opens now, its OK enabled
    ASSERT_TRUE(PumpUntil([&] { return server.Connections() == 2 && session->IsReady(); }, 15000));
    ASSERT_EQ(session->GetUserAccess(), '1');

    RecordingWindow sender("Agreements");
    session->RegisterClient(sender.Id());
    SAgreement agreement(own);
    agreement.FirmSymbol = TypeFirmIdentification("0042");
    EXPECT_EQ(BusinessItemCommands::Send(*session, sender.Id(), agreement, EditBOModify), 1);
    session->Process();
    BroadcastTradeAllocation trade = MakeTrade(1, 5);
    CommandNewAllocation allocation =
        AllocationCommands::MakeNewAllocation(*session, trade, false, AllocationKey());
    EXPECT_EQ(AllocationCommands::Send(*session, sender.Id(), allocation, "T - 5"), 2);
    PumpUntil([] { return false; }, 200);
    ASSERT_TRUE(server.Finish()) << server.Error();
    EXPECT_TRUE(server.ReceivedOn(2).size() == 1u && server.ReceivedOn(2)[0].substr(0, 2) == "RS");

    const std::string reason =
        "The access mode of the session does not allow commands: the command is not sent";
    ASSERT_EQ(prompt.Boxes().size(), 2u);
    for (const MessageBoxRequest& box : prompt.Boxes())
    {
        EXPECT_EQ(box.text, reason);
        EXPECT_EQ(box.caption, "Command Refused");
    }
    EXPECT_TRUE(records.Contains("Command 000000001 not sent: " + reason));
    EXPECT_TRUE(records.Contains("Command 000000002 not sent: " + reason));
    FedWindow<CommandHistory> history(*session, ChildCommandHistory);
    session->UpdateClientData();
    ASSERT_EQ(history.mView.mRows.size(), 2u);
    for (const CommandHistory& line : history.mView.mRows)
    {
        EXPECT_EQ(line.CommandStatus.Get(), ActionStatusFailed);
        EXPECT_EQ(line.ErrorMessage.GetString(), reason);
    }
}

// Commands whose answers a lost connection took away: at the loss each row still waiting says
// that no answer came, and stays so over the new login; an answered row keeps its answer. None
// is shown Done or left Sent.
TEST_F(SessionStoreEndToEnd, RowsLeftWithoutAnswerByALostConnectionSaySo)
{
    Agreement own = MakeAgreementSessionStoreEndToEnd(4);
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(1, "0042", "2"))
        .Send(VlxTestServer::Business(1, 18, WireBody(MakeFirmSessionStoreEndToEnd(10, "0042"))))
        .Expect("SS")
        .Reply([](const std::string& command) { return AnswerWith("00000", "", command); })
        .Expect("SS")
        .Expect("SS")
        .CloseClient()
        .Accept(15000)
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(1, "0042", "2"))
        .Send(VlxTestServer::Business(1, 18, WireBody(MakeFirmSessionStoreEndToEnd(10, "0042"))));
    server.Start();
    LogInAsAlice();
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    RecordingWindow sender("Agreements");
    session->RegisterClient(sender.Id());
    FedWindow<CommandHistory> history(*session, ChildCommandHistory);
    CommandDeleteAgreement command;
    command.Record = own;
    CommandHistory row;
    row.CommandStatus = TypeActionStatusType(ActionStatusSent);
    for (int i = 0; i < 3; ++i)
        session->SendCommand(sender.Id(), command, "CommandDeleteAgreement", row);
    const auto statusOf = [&](int32_t sequence)
    {
        session->UpdateCommandHistory();
        for (auto line = history.mView.mRows.rbegin(); line != history.mView.mRows.rend(); ++line)
            if (line->SequenceNumber.Get() == sequence)
                return std::string(TypeActionStatusType::ppStr[line->CommandStatus.Get()]) + " " +
                       line->ErrorMessage.GetString();
        return std::string("none");
    };
    history.mWindow.SetHandler( // as the command-history window reads its changed lines
        [&](const RecordingWindow::Message&)
        {
            for (const CommandHistory* line : session->GetCommandHistoryToUpdate())
                history.mView.mRows.push_back(*line);
            return LRESULT(0);
        });
    const std::string unanswered =
        "Failed No answer: the connection was lost before it came; the rows of the "
        "new download show what the server did";
    ASSERT_TRUE(PumpUntil([&] { return statusOf(3) == unanswered; }, 15000));
    EXPECT_EQ(statusOf(1), "Done ");
    EXPECT_EQ(statusOf(2), unanswered);
    ASSERT_TRUE(PumpUntil([&] { return server.Connections() == 2 && session->IsReady(); }, 15000));
    ASSERT_TRUE(server.Finish()) << server.Error();
    history.mView.mRows.clear();
    FedWindow<CommandHistory> reopened(*session, ChildCommandHistory);
    session->UpdateClientData();
    ASSERT_EQ(reopened.mView.mRows.size(), 3u);
    EXPECT_EQ(reopened.mView.mRows[0].CommandStatus.Get(), ActionStatusDone);
    for (int i : {1, 2})
        EXPECT_EQ(std::string("Failed ") + reopened.mView.mRows[i].ErrorMessage.GetString(), unanswered);
}

// The demo server that scripts/run starts, as the session meets it: the one user and password
// it was given, a generated day, commands answered as the VLX server answers them and followed
// by the broadcasts of what they changed, and a port of the user's choice.

#include "StoreTestSupport.h"

#include "AllocationKey.h"
#include "CommandCancelAllocation.h"
#include "CommandNewAllocation.h"
#include "RecordCommands.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
class DemoServerTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        const std::string port = StartServer({});
        ASSERT_FALSE(port.empty());
        WriteIni(port, port);
        MakeSession();
    }
    // Starts the server with the arguments added; the port it listens on, empty on failure.
    std::string StartServer(std::vector<std::string> extra)
    {
        const std::string portFile = programDir / "port";
        std::remove(portFile.c_str());
        std::vector<std::string> arguments = {
            VELMORA_DEMO_SERVER, "--user", "DEMO01",   "--password", "demo-pass",
            "--port-file",       portFile, "--trades", "500"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&mServer, VELMORA_DEMO_SERVER, nullptr, nullptr, argv.data(), environ) != 0)
            return std::string();
        std::string port;
        for (int i = 0; i < 500 && port.empty(); ++i)
        {
            ::usleep(10000);
            std::ifstream(portFile) >> port;
        }
        return port;
    }
    void StopServer()
    {
        if (mServer > 0)
        {
            ::kill(mServer, SIGTERM);
            int status = 0;
            ::waitpid(mServer, &status, 0);
            mServer = 0;
        }
    }
    void TearDown() override
    {
        StopServer();
        SessionFixture::TearDown();
    }
    // Sends the command from the window and waits for its answer; true when it was Done.
    template <class Command>
    bool Run(HWND window, Command& command, const char* name, std::string* error = nullptr)
    {
        CommandHistory line;
        line.CommandStatus = TypeActionStatusType(ActionStatusSent);
        const int32_t sequence = session->SendCommand(window, command, name, line);
        ClearingXR answer;
        const std::string probe = VlxTestServer::Response(static_cast<uint32_t>(sequence), "", "");
        if (!answer.Read(probe) || !PumpUntil([&] { return session->GetResponse(answer); }))
            return false;
        if (error)
            *error = answer.GetErrorMessage();
        return answer.IsSuccess();
    }
    bool LogIn(const std::string& user, const std::string& password)
    {
        session->Connect(true);
        if (!PumpUntil([&] { return session->IsConnected(true); }))
            return false;
        session->Login(user, password, MDate(), true);
        return PumpUntil([&] { return session->IsReady() || !session->GetLoginErrorMsg().empty(); }, 20000);
    }

    // The lines of the report file that the last report made in the program's folder (where a
    // new user's reports go), without their line ends; empty when it made none.
    std::vector<std::string> NewReportLines()
    {
        std::vector<std::string> lines;
        for (const auto& entry : std::filesystem::directory_iterator(programDir.Path()))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind("D002s", 0) != 0 || !mReports.insert(name).second)
                continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);)
                lines.push_back(line.substr(0, line.find('\r')));
        }
        return lines;
    }

    pid_t mServer = 0;
    std::set<std::string> mReports;
};
} // namespace

TEST_F(DemoServerTest, RefusesAnyOtherPassword)
{
    ASSERT_TRUE(LogIn("DEMO01", "guess"));
    EXPECT_FALSE(session->IsLoggedIn());
    EXPECT_EQ(session->GetLoginErrorMsg(), "Invalid user id or password");
}

TEST_F(DemoServerTest, SendsADayAndAnswersCommands)
{
    ASSERT_TRUE(LogIn("DEMO01", "demo-pass"));
    ASSERT_TRUE(session->IsReady());
    EXPECT_EQ(std::string(session->GetUserFirm().c_str()), "0042");
    EXPECT_TRUE(session->HasAllocationKeys());
    EXPECT_NE(session->GetUserFirmBaseKey(), BaseKey());
    FakeView<SBroadcastTradeAllocation> trades;
    FakeView<CommandHistory> history;
    RecordingWindow tradeWindow("Trades");
    RecordingWindow historyWindow("History");
    session->RegisterClient(tradeWindow.Id());
    session->RegisterClientData(tradeWindow.Id(), &trades, ChildTradeAllocation);
    session->UpdateClientData();
    EXPECT_EQ(trades.mRows.size(), 500u);

    CommandCancelAllocation command;
    command.FirmBaseKey = session->GetUserFirmBaseKey();
    command.CancelBaseKey = trades.mRows[8].BaseKey;
    CommandHistory line;
    line.CommandStatus = TypeActionStatusType(ActionStatusSent);
    const int32_t sequence = session->SendCommand(tradeWindow.Id(), command, "CommandCancelAllocation", line);
    ClearingXR answer;
    const std::string probe = VlxTestServer::Response(static_cast<uint32_t>(sequence), "", "");
    ASSERT_TRUE(answer.Read(probe));
    ASSERT_TRUE(PumpUntil([&] { return session->GetResponse(answer); }));
    EXPECT_TRUE(answer.IsSuccess());
    // A new command-history window loads the line as the answer left it.
    session->RegisterClient(historyWindow.Id());
    session->RegisterClientData(historyWindow.Id(), &history, ChildCommandHistory);
    session->UpdateClientData();
    ASSERT_FALSE(history.mRows.empty());
    EXPECT_EQ(history.mRows.back().CommandStatus.Get(), ActionStatusDone);
}

// Stopped and started again on the port it had, the server takes the client's next login.
TEST_F(DemoServerTest, StartsAgainOnTheSamePort)
{
    std::string port;
    std::ifstream(programDir / "port") >> port;
    ASSERT_FALSE(port.empty());
    StopServer();
    EXPECT_EQ(StartServer({"--port", port}), port);
    ASSERT_TRUE(LogIn("DEMO01", "demo-pass"));
    EXPECT_TRUE(session->IsReady());
}

// With --odd-keys the day holds the keys no command may name as they are, among them one giving
// up to any firm; the desk, as the VLX server, finds no firm to give a trade up to under the
// wildcard and refuses it, changing nothing.
TEST_F(DemoServerTest, OddKeysAndAGiveUpToAnyFirmRefused)
{
    StopServer();
    const std::string port = StartServer({"--odd-keys", "yes"});
    ASSERT_FALSE(port.empty());
    WriteIni(port, port);
    MakeSession();
    ASSERT_TRUE(LogIn("DEMO01", "demo-pass"));
    ASSERT_TRUE(session->IsReady());
    for (const char* quickId : {"NOFIRM", "UNKNOWN", "OTHER", "BADGIVEUP", "ANYGIVEUP"})
    {
        AllocationKey key;
        EXPECT_TRUE(session->GetAllocationKey(key, quickId)) << quickId;
    }
    AllocationKey any;
    EXPECT_TRUE(session->GetAllocationKey(any, "ANYGIVEUP"));
    EXPECT_EQ(any.GiveUpFirmBaseKey, BaseKey(999, 0));
    EXPECT_EQ(any.FirmBaseKey, session->GetUserFirmBaseKey());

    RecordingWindow window("Trades");
    CommandNewAllocation allocate;
    allocate.FirmBaseKey = session->GetUserFirmBaseKey();
    allocate.PreviousAllocationBaseKey = BaseKey(5, 2);
    allocate.Volume = 1;
    allocate.AllocationKeyBaseKey = any.BaseKey;
    allocate.GiveUpFirmBaseKey = BaseKey(999, 0);
    std::string error;
    EXPECT_FALSE(Run(window.Id(), allocate, "CommandNewAllocation", &error));
    EXPECT_EQ(error, "Unable to find firm (999:0)");
}

// A data window that keeps the last state of every row it was handed, by key.
template <class T> struct LatestRows
{
    LatestRows(VLXEventManager& session, ChildType type, PendingRows<T>& (VLXEventManager::*pending)())
        : mWindow("Rows")
    {
        session.RegisterClient(mWindow.Id());
        session.RegisterClientData(mWindow.Id(), &mView, type);
        mWindow.SetHandler(
            [this, &session, pending](const RecordingWindow::Message&)
            {
                for (const T& row : mView.mRows)
                    mRows[row.BaseKey] = row;
                mView.mRows.clear();
                const PendingRows<T>& rows = (session.*pending)();
                for (std::size_t i = 0; i < rows.size(); ++i)
                    mRows[rows[i].BaseKey] = rows[i];
                return LRESULT(0);
            });
    }
    RecordingWindow mWindow;
    FakeView<T> mView;
    std::map<BaseKey, T> mRows;
};

// What a command changes comes back as the VLX server broadcasts it: an allocation takes the
// trade's volume and is accepted, its cancel gives the volume back; a refused command changes
// nothing; agreements and allocation keys are created, changed and deleted.
TEST_F(DemoServerTest, CommandsAreFollowedByTheBroadcastsOfWhatTheyChanged)
{
    ASSERT_TRUE(LogIn("DEMO01", "demo-pass"));
    LatestRows<SBroadcastTradeAllocation> trades(*session, ChildTradeAllocation,
                                                 &VLXEventManager::GetTradesToUpdate);
    LatestRows<SAgreement> agreements(*session, ChildAgreement, &VLXEventManager::GetAgreementsToUpdate);
    session->UpdateClientData();
    ASSERT_EQ(trades.mRows.size(), 500u);
    const auto settle = [&](const std::function<bool()>& done)
    {
        return PumpUntil(
            [&]
            {
                session->UpdateClientData();
                return done();
            });
    };

    // Trade 5:2 waits to be allocated: the whole volume to an account.
    const BaseKey tradeKey(5, 2);
    const SBroadcastTradeAllocation trade = trades.mRows.at(tradeKey);
    ASSERT_EQ(trade.ClearingType.Get(), 2); // a trade
    const int32_t volume = trade.AllocationVolume.Get();
    ASSERT_GT(volume, 0);
    CommandNewAllocation allocate;
    allocate.FirmBaseKey = session->GetUserFirmBaseKey();
    allocate.PreviousAllocationBaseKey = tradeKey;
    allocate.Volume = volume;
    allocate.ClientAccountNumber = "ACC-DEMO";
    ASSERT_TRUE(Run(trades.mWindow.Id(), allocate, "CommandNewAllocation"));
    ASSERT_TRUE(settle(
        [&]
        { return trades.mRows.size() == 501u && trades.mRows.rbegin()->second.ClearingStatus.Get() == 2; }));
    EXPECT_EQ(trades.mRows.at(tradeKey).AllocationVolume.Get(), 0);
    const SBroadcastTradeAllocation made = trades.mRows.rbegin()->second;
    EXPECT_EQ(made.ClearingType.Get(), 0); // an allocation
    EXPECT_EQ(made.AllocationVolume.Get(), volume);
    EXPECT_EQ(made.PreviousAllocationIdentifier.Get(), 2);
    EXPECT_EQ(std::string(made.ClientAccountNumber.c_str()), "ACC-DEMO");

    // Refused: more than is left, or a cancel of the trade itself; nothing changes.
    std::string error;
    EXPECT_FALSE(Run(trades.mWindow.Id(), allocate, "CommandNewAllocation", &error));
    EXPECT_EQ(error, "Not enough quantity to allocate [5:2]");
    CommandCancelAllocation cancel;
    cancel.FirmBaseKey = session->GetUserFirmBaseKey();
    cancel.CancelBaseKey = tradeKey;
    EXPECT_FALSE(Run(trades.mWindow.Id(), cancel, "CommandCancelAllocation", &error));
    EXPECT_NE(error.find("can not be cancelled"), std::string::npos) << error;

    // The allocation cancelled: it ends, and the trade has its volume again.
    cancel.CancelBaseKey = made.BaseKey;
    ASSERT_TRUE(Run(trades.mWindow.Id(), cancel, "CommandCancelAllocation"));
    ASSERT_TRUE(settle([&] { return trades.mRows.at(tradeKey).AllocationVolume.Get() == volume; }));
    EXPECT_EQ(trades.mRows.at(made.BaseKey).ClearingStatus.Get(), 5); // cancel accepted
    EXPECT_EQ(trades.mRows.at(made.BaseKey).TradeStatus.Get(), 1);    // cancelled

    // A new agreement gets its key; deleted, it goes.
    ASSERT_EQ(agreements.mRows.size(), 5u);
    CommandUpdateAgreement create;
    create.Record = Agreement(session->GetUserFirmBaseKey(), BaseKey(1, 9), TypeClassModel());
    ASSERT_TRUE(Run(agreements.mWindow.Id(), create, "CommandUpdateAgreement"));
    ASSERT_TRUE(settle([&] { return agreements.mRows.size() == 6u; }));
    CommandDeleteAgreement remove;
    remove.Record = agreements.mRows.rbegin()->second;
    ASSERT_TRUE(Run(agreements.mWindow.Id(), remove, "CommandDeleteAgreement"));
}

// The generated day shows a newcomer what a report holds: its first hundred trades are settled,
// so the first delta report has their allocations and give-ups (it stops at the first trade
// still waiting for the clearing house), and the next one repeats none of them.
TEST_F(DemoServerTest, ANewcomersFirstDeltaReportHasRecords)
{
    ASSERT_TRUE(LogIn("DEMO01", "demo-pass"));
    ASSERT_TRUE(session->GenerateReport(0, true, false));
    const std::vector<std::string> lines = NewReportLines();
    // 20 allocations and 10 give-ups, in the Trex layout of a new user.
    ASSERT_EQ(lines.size(), 30u);
    std::size_t giveUps = 0;
    for (const std::string& line : lines)
    {
        ASSERT_TRUE(line.size() == 185 || line.size() == 242) << line;
        EXPECT_EQ(line.substr(0, 3), "AUD") << line;
        EXPECT_LE(std::stoi(line.substr(140, 6)), 100) << line;
        giveUps += line.substr(159, 2) == "GO" ? 1 : 0;
    }
    EXPECT_EQ(giveUps, 10u);
    ASSERT_TRUE(session->GenerateReport(0, true, false));
    EXPECT_TRUE(NewReportLines().empty());
}

// A trade given up on the demo desk comes back, with the trade it came from, carrying the firm
// codes as the day has them ("0042", not cut to "0002"): the give-up is the user's own, and a
// report holds it.
TEST_F(DemoServerTest, AGiveUpMadeOnTheDeskComesBackWithItsFirmsAndIsReported)
{
    ASSERT_TRUE(LogIn("DEMO01", "demo-pass"));
    LatestRows<SBroadcastTradeAllocation> trades(*session, ChildTradeAllocation,
                                                 &VLXEventManager::GetTradesToUpdate);
    session->UpdateClientData();
    ASSERT_EQ(trades.mRows.size(), 500u);
    const BaseKey tradeKey(5, 2);
    const SBroadcastTradeAllocation trade = trades.mRows.at(tradeKey);
    ASSERT_EQ(std::string(trade.FirmIdentification.c_str()), "0042");
    CommandNewAllocation giveUp;
    giveUp.FirmBaseKey = session->GetUserFirmBaseKey();
    giveUp.PreviousAllocationBaseKey = tradeKey;
    giveUp.Volume = trade.AllocationVolume.Get();
    giveUp.GiveUpFirmBaseKey = BaseKey(1, 7); // the demo firm 0107
    ASSERT_TRUE(Run(trades.mWindow.Id(), giveUp, "CommandNewAllocation"));
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            session->UpdateClientData();
            return trades.mRows.size() == 501u;
        }));
    const SBroadcastTradeAllocation& made = trades.mRows.rbegin()->second;
    const SBroadcastTradeAllocation* given[] = {&trades.mRows.at(tradeKey), &made};
    for (const SBroadcastTradeAllocation* row : given)
    {
        EXPECT_EQ(std::string(row->FirmIdentification.c_str()), "0042");
        EXPECT_EQ(std::string(row->OppositeFirmIdentification.c_str()),
                  std::string(trade.OppositeFirmIdentification.c_str()));
    }
    EXPECT_EQ(made.ClearingType.Get(), 1); // a give-up
    EXPECT_EQ(std::string(made.GiveUpFirm.c_str()), "0107");

    // Past the trades still waiting: Global forced.
    ASSERT_TRUE(session->GenerateReport(1, true, true));
    const std::string key = std::to_string(made.BaseKey.Identifier.Get());
    std::string line;
    for (const std::string& each : NewReportLines())
        if (each.size() >= 146 && each.substr(140, 6) == std::string(6 - key.size(), '0') + key)
            line = each;
    ASSERT_EQ(line.size(), 242u) << line;
    EXPECT_EQ(line.substr(39, 5), "    2"); // firm digits of 0042
    EXPECT_EQ(line.substr(159, 2), "GO");
    EXPECT_EQ(line.substr(192, 5), "    7"); // of 0107
}

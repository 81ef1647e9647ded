// The demo server that scripts/run starts, as the session meets it: the one user and password
// it was given, a generated day, and every command answered with success.

#include "StoreTestSupport.h"

#include "CommandCancelAllocation.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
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
        const std::string portFile = programDir / "port";
        std::vector<std::string> arguments = {
            VELMORA_DEMO_SERVER, "--user", "DEMO01",   "--password", "demo-pass",
            "--port-file",       portFile, "--trades", "500"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ASSERT_EQ(::posix_spawn(&mServer, VELMORA_DEMO_SERVER, nullptr, nullptr, argv.data(), environ), 0);
        std::string port;
        for (int i = 0; i < 500 && port.empty(); ++i)
        {
            ::usleep(10000);
            std::ifstream(portFile) >> port;
        }
        ASSERT_FALSE(port.empty());
        WriteIni(port, port);
        MakeSession();
    }
    void TearDown() override
    {
        if (mServer > 0)
        {
            ::kill(mServer, SIGTERM);
            int status = 0;
            ::waitpid(mServer, &status, 0);
        }
        SessionFixture::TearDown();
    }
    bool LogIn(const std::string& user, const std::string& password)
    {
        session->Connect(true);
        if (!PumpUntil([&] { return session->IsConnected(true); }))
            return false;
        session->Login(user, password, MDate(), true);
        return PumpUntil([&] { return session->IsReady() || !session->GetLoginErrorMsg().empty(); }, 20000);
    }

    pid_t mServer = 0;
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

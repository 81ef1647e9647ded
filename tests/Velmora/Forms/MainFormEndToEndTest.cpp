// The client as a user meets it, offscreen, against the test server: the login through the
// dialog, the initial download, the default workspace's trade-allocation window with its rows,
// and a command sent through the session's command path shown "Done" in a command-history
// window.

#include "MainFormTestSupport.h"

#include "CommandCancelAllocation.h"
#include "DemoDay.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint32_t kTrades = 120;

class MainFormEndToEnd : public MainFormFixture
{
protected:
    // Cancels trade allocation 5:1 through the one command path, as the trade window's commands
    // send it; gives the command's sequence number.
    int32_t SendCancel(HWND window)
    {
        VLXEventManager& session = form->GetEventManager();
        CommandCancelAllocation command;
        command.FirmBaseKey = session.GetUserFirmBaseKey();
        command.CancelBaseKey = BaseKey(5, 1);
        CommandHistory line;
        line.CommandAction = TypeActionType(WindowSession::GetActionType(EditBODelete));
        line.BusinessItem = TypeBusinessItemType(BusinessItemAllocation);
        line.CommandStatus = TypeActionStatusType(ActionStatusSent);
        line.Description = "OESX 3000 P - 1";
        return session.SendCommand(window, command, "CommandCancelAllocation", line);
    }
};
} // namespace

TEST_F(MainFormEndToEnd, LoginDownloadRowsAndACommandDone)
{
    const DemoDay day(kTrades);
    server.Accept()
        .Expect("RS")
        .Send(day.LoginAccepted("2"))
        .SendAll(day.Payloads())
        .Expect("SS")
        .Reply([](const std::string& command)
               { return DemoDay::CommandDone(std::stoul(VlxTestServer::SequenceText(command))); });
    server.Start();
    std::ofstream(programDir / "Default.wrk") << "[Application]\nName=Velmora.exe\n[DataWindow]\n0=0\n";
    Open("DefaultWorkspace=" + (programDir / "Default.wrk") + "\n");
    EXPECT_EQ(form->Caption(), "Velmora");
    EXPECT_FALSE(form->BroadcastTradeAllocationAction->Visible());

    ASSERT_TRUE(LogInThroughDialog());
    EXPECT_EQ(responder.ModalDialogs(), std::vector<std::string>{"TVLXLoginForm"});
    EXPECT_TRUE(form->BroadcastTradeAllocationAction->Visible());
    EXPECT_TRUE(form->NewAllocationAction->Visible());
    EXPECT_TRUE(form->ReportSettingsAction->Visible());
    EXPECT_TRUE(form->GenerateReportAction->Visible());

    // The default workspace opened its trade-allocation window, the first of the run.
    std::vector<TVLXGridForm*> windows = form->GridWindows();
    ASSERT_EQ(windows.size(), 1u);
    TVLXGridForm* trades = windows[0];
    EXPECT_EQ(trades->GetChildId(), ChildTradeAllocation);
    EXPECT_EQ(trades->GetWindowTitle(), "BroadcastTradeAllocation Data Window: 1");
    ASSERT_TRUE(WaitUntil([&]() { return DataRows(trades) == static_cast<int>(kTrades); }));
    EXPECT_EQ(Cell(trades, "TradeSymbol", 0), "OESX 3000 P");
    form->UpdateTimerTimer();
    EXPECT_EQ(form->Caption(), "Velmora - Live Data - User: USER01 - Workspace: Default");
    EXPECT_EQ(form->StatusBar->PanelText(1), "Comm Status: Connected");

    // A command-history window, numbered on.
    ASSERT_TRUE(form->CommandHistoryAction->Execute());
    windows = form->GridWindows();
    ASSERT_EQ(windows.size(), 2u);
    TVLXGridForm* history = windows[1];
    EXPECT_EQ(history->GetWindowTitle(), "CommandHistory Command History Window: 2");
    form->SaveWorkspaceAction->Update();
    EXPECT_FALSE(form->SaveWorkspaceAction->Enabled()); // a command-history window changes nothing

    // A cancellation through the one command path, as the trade window's commands send it.
    const int32_t sequence = SendCancel(trades->Handle());
    EXPECT_EQ(sequence, 1);
    ASSERT_TRUE(
        WaitUntil([&]() { return DataRows(history) == 1 && Cell(history, "CommandStatus", 0) == "Done"; }))
        << (DataRows(history) ? Cell(history, "CommandStatus", 0) : std::string("no line"));
    EXPECT_EQ(Cell(history, "SequenceNumber", 0), "1");
    EXPECT_EQ(Cell(history, "CommandAction", 0), "Delete");
    EXPECT_EQ(Cell(history, "Description", 0), "OESX 3000 P - 1");

    ASSERT_TRUE(server.Finish()) << server.Error();
    const std::vector<std::string> received = server.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].substr(0, 11), "SS000000001");
    EXPECT_EQ(received[1].find("secret"), std::string::npos);
}

// A command refused because the connection is lost shows its failed line in the command
// history at once, while the session is still not ready.
TEST_F(MainFormEndToEnd, ACommandRefusedWhileTheServerIsDownShowsFailedAtOnce)
{
    const DemoDay day(3);
    server.Accept().Expect("RS").Send(day.LoginAccepted("2")).SendAll(day.Payloads()).Expect("MS", 10000);
    server.CloseClient();
    server.Start();
    Open();
    ASSERT_TRUE(LogInThroughDialog());
    VLXEventManager& session = form->GetEventManager();
    ASSERT_TRUE(form->CommandHistoryAction->Execute());
    TVLXGridForm* history = form->GridWindows().at(0);

    // A server text is the signal for the stand-in server to drop the connection.
    CommandHistory signal;
    signal.CommandStatus = TypeActionStatusType(ActionStatusSent);
    ASSERT_TRUE(
        session.SendTextMessage(history->Handle(), session.GetNextClientSequenceNumber(), "bye", signal));
    ASSERT_TRUE(WaitUntil([&]() { return !session.IsConnected(); }));
    ASSERT_TRUE(server.WaitScriptDone(5000)) << server.Error();

    const int32_t sequence = SendCancel(history->Handle());
    const auto failedLine = [&]()
    {
        for (int row = 0; row < DataRows(history); ++row)
            if (Cell(history, "SequenceNumber", row) == std::to_string(sequence))
                return Cell(history, "CommandStatus", row) == "Failed" &&
                       Cell(history, "ErrorMessage", row) == "Not connected";
        return false;
    };
    EXPECT_TRUE(WaitUntil(failedLine, 1000));
    EXPECT_FALSE(session.IsReady());
    server.Finish();
}

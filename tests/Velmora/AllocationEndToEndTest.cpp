// Allocation commands of a session logged in to a test server on 127.0.0.1: the frames the
// server receives, byte for byte, and the history lines completed by its answers.

#include "StoreTestSupport.h"

#include "AllocationCommands.h"
#include "Firm.h"
#include "SBroadcastTradeAllocation.h"
#include "TradeAllocationCommands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The date is made with the NoInit tag and gets its value from the assignment below, so nothing
// may read it in between. The text is eight digits, as in "20240305".
MDate AllocDateOf(const char* yyyymmdd)
{
    MDate date(MDate::NoInit);
    date = yyyymmdd;
    return date;
}

// Gives the body of the firm message that the scripted server sends after the login. The firm's
// key is 1:id, and the session puts that key into its command frames: id 3 shows up there as the
// fields 1 and 3.
std::string FirmBody(int32_t id, const char* symbol)
{
    Firm firm{TypeFirmIdentification(symbol)};
    firm.BaseKey = BaseKey(1, id);
    return WireBody(firm);
}

// Literal bytes: '\xFE' separates fields.
std::string Fields(std::initializer_list<const char*> parts)
{
    // Each part is appended as a C string, so it ends at its first zero byte. Literals are split
    // after a separator because a \x escape takes every hex digit that follows: "\xFE" "0" is a
    // separator and a zero, while "\xFE0" would be read as one escape.
    std::string text;
    for (const char* part : parts)
        text += part;
    return text;
}

// The tests share one flow: script the server, start it, log in, send, pump until the expected
// state is reached, and only then compare the frames received.
class AllocationEndToEnd : public SessionFixture
{
protected:
    VlxTestServer server;
    RecordingWindow historyWindow{"History"};
    // A snapshot that changes only when HistoryNow runs, so a test indexes it after such a call.
    std::vector<CommandHistory> history;

    // Logs in as the user; the server names the firm "0042" and downloads it.
    void LogInAs(const char* user)
    {
        WriteIni(std::to_string(server.Port()), std::to_string(server.Port()));
        MakeSession();
        session->Connect(true);
        // A failed ASSERT_TRUE leaves this helper, not the test that called it. The login is sent
        // only once the connection stands, and the history window is registered only once the
        // session is ready.
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
        session->Login(user, "secret", AllocDateOf("20240305"), true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
        session->RegisterClient(historyWindow.Id());
    }
    // The history lines as a history window opened now loads them.
    const std::vector<CommandHistory>& HistoryNow()
    {
        FakeView<CommandHistory> view;
        RecordingWindow window("HistoryView");
        session->RegisterClient(window.Id());
        session->RegisterClientData(window.Id(), &view, ChildCommandHistory);
        session->UpdateClientData();
        // The session holds a pointer to the local view, so the client is removed before the view
        // goes out of scope. The rows are then copied, because callers read them after this
        // function has returned.
        session->RemoveClient(window.Id());
        history = view.mRows;
        return history;
    }
};

// Volume 150, account "ACC1" and the sub-account with its trailing blank return in the expected
// accept frame; symbol and volume make the history text "OPT - 150".
SBroadcastTradeAllocation Trade101()
{
    BroadcastTradeAllocation row(BaseKey(5, 101));
    row.AllocationVolume = 150;
    row.AllocationSymbol = "OPT";
    row.AccountType.Set(1);   // Firm
    row.PostingAction.Set(1); // Closing
    row.HedgeSpec.Set(1);     // Hedger
    row.ClassModel.Set(2);    // EquityOption
    row.ClientAccountNumber = "ACC1";
    row.SubAccount = "AB ";
    return SBroadcastTradeAllocation(row);
}

// Takes the place of a trades window with one row. No row is selected but row 0 is current, and
// every permission query answers yes, so a command acts on that one row.
struct OneRow : TradeAllocationRows
{
    SBroadcastTradeAllocation mRow;
    HWND mWindow;
    OneRow(SBroadcastTradeAllocation row, HWND window) : mRow(std::move(row)), mWindow(window) {}
    HWND WindowHandle() const override { return mWindow; }
    int32_t DisplayedRowCount() const override { return 1; }
    const SBroadcastTradeAllocation& DisplayedRow(int32_t) const override { return mRow; }
    bool IsRowSelected(int32_t) const override { return false; }
    bool CanAllocate(int32_t) const override { return true; }
    bool CanDeleteAllocation(int32_t) const override { return true; }
    // The pointer refers to the row held in this object, so it is good only while the object
    // lives. A key other than the row's finds nothing.
    const SBroadcastTradeAllocation* CurrentTrade(const BaseKey& key) const override
    {
        return key == mRow.BaseKey ? &mRow : nullptr;
    }
    bool StillAllows(const SBroadcastTradeAllocation&, Command) const override { return true; }
    int32_t CurrentRow() const override { return 0; }
    bool IsActiveSelection() const override { return false; }
    void ResetActiveSelection() override {}
    int64_t GetTotalAllocatedVolume() const override { return 150; }
    std::optional<std::string> ChooseQuickId(const std::vector<std::string>&, const std::string&) override
    {
        return std::nullopt;
    }
};
} // namespace

// Accept of trade 5:101 by "U1" of firm 1:3 as the session's first command: the frame carries
// the client sequence number in its header and in the command; the answer "00000" makes the
// history line Done.
TEST_F(AllocationEndToEnd, AcceptSendsTheFrameByteForByte)
{
    // The login reply and the firm message both name "0042"; that match gives the user the firm
    // key 1:3. The steps run in the order written, one Expect for each frame the client sends.
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(1, "0042", "2"))
        .Send(VlxTestServer::Business(1, 18, FirmBody(3, "0042")))
        .Expect("SS")
        .Reply(
            [](const std::string& command) {
                // The answer repeats the number found in the command, which ties it to its history
                // line. stoul reads in base 10, so "000000001" gives 1 in spite of its leading
                // zeros.
                return VlxTestServer::Response(std::stoul(VlxTestServer::SequenceText(command)), "00000", "");
            })
        .Expect("SS")
        .Reply(
            [](const std::string& command)
            {
                return VlxTestServer::Response(std::stoul(VlxTestServer::SequenceText(command)), "00017",
                                               "Trade <b>locked</b>");
            });
    server.Start();
    LogInAs("U1");
    RecordingWindow window("Trades");
    session->RegisterClient(window.Id());
    session->StartLogging(programDir / "activity.log");

    OneRow rows(Trade101(), window.Id());
    // The rows are declared before the commands that use them and so are destroyed after them.
    TradeAllocationCommands commands(rows, *session);
    commands.AcceptAllocation(); // the prompt answers OK
    // The row's next command waits for the first one's answer.
    ASSERT_TRUE(PumpUntil([&] { return session->AwaitingAnswer(BaseKey(5, 101)) == 0; }));
    commands.DeleteAllocationActionExecute();
    // HistoryNow refills the snapshot on each poll, and && evaluates left to right, so history[1]
    // is read only when two lines are there.
    ASSERT_TRUE(PumpUntil(
        [&] { return HistoryNow().size() == 2 && history[1].CommandStatus.Get() == ActionStatusFailed; }));
    session->StopLogging();
    ASSERT_TRUE(server.Finish()) << server.Error();

    // After "SS" and the nine-digit number come the command byte, the user, six zero fields and
    // the same number in 18 digits. Then follow the user's firm key 1:3, the trade key 5:101 and,
    // after four zeros, the volume 150.
    const std::string expected = Fields({"SS000000001\x8DU1\xFE",
                                         "0\xFE"
                                         "0\xFE"
                                         "0\xFE"
                                         "0\xFE"
                                         "0\xFE"
                                         "0\xFE",
                                         "000000000000000001",
                                         "1\xFE"
                                         "3\xFE"
                                         "5\xFE"
                                         "101\xFE"
                                         "0\xFE"
                                         "0\xFE"
                                         "0\xFE"
                                         "0\xFE"
                                         "150\xFE",
                                         "111", "ACC1\xFE", "AB ", "2\xFE"});
    const std::vector<std::string> received = server.Received();
    // The login, the accept and the delete.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1], expected);
    // Received gives frames without their enclosing bytes, so the raw stream is searched for the
    // same text between \x02 and \x03.
    EXPECT_NE(server.ReceivedBytes().find("\x02" + expected + "\x03"), std::string::npos);
    EXPECT_EQ(received[2].substr(0, 11), "SS000000002");

    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].CommandStatus.Get(), ActionStatusDone);
    EXPECT_EQ(history[0].Description.GetString(), "OPT - 150");
    EXPECT_EQ(history[1].CommandAction.Get(), ActionDelete);
    // The server's text is kept as it came, markup included.
    EXPECT_EQ(history[1].ErrorMessage.GetString(), "Trade <b>locked</b>");
    // Binary mode keeps line ends unconverted, and the stream is closed when the lambda returns.
    const std::string log = [&]
    {
        std::ifstream in(programDir / "activity.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    EXPECT_NE(log.find("CommandNewAllocation sent ("), std::string::npos);
    EXPECT_NE(log.find("CommandCancelAllocation sent ("), std::string::npos);
}

// Cancel of 2:7 by "ABC" of firm 1:5 under the number 42: 56 bytes on the wire.
TEST_F(AllocationEndToEnd, CancelSendsTheFrameByteForByte)
{
    // The script ends with the command and sends no answer, since only the outgoing bytes matter
    // here.
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(1, "0042", "2"))
        .Send(VlxTestServer::Business(1, 18, FirmBody(5, "0042")))
        .Expect("SS");
    server.Start();
    LogInAs("ABC");
    BroadcastTradeAllocation row(BaseKey(2, 7));
    row.AllocationSymbol = "X";
    CommandCancelAllocation command = AllocationCommands::MakeCancelAllocation(*session, row);
    // A number given by the caller is used in place of the session's own and is returned.
    EXPECT_EQ(AllocationCommands::Send(*session, historyWindow.Id(), command, "X - 0", 42), 42);
    ASSERT_TRUE(PumpUntil([&] { return server.Received().size() == 2; }));
    ASSERT_TRUE(server.Finish()) << server.Error();
    // The literal breaks after \x8E because the A, B and C of the user name are hex digits and
    // would be read as part of the escape.
    const std::string expected = Fields({"SS000000042\x8E"
                                         "ABC\xFE",
                                         "0\xFE"
                                         "0\xFE"
                                         "0\xFE"
                                         "0\xFE"
                                         "0\xFE"
                                         "0\xFE",
                                         "000000000000000042",
                                         "1\xFE"
                                         "5\xFE"
                                         "2\xFE"
                                         "7\xFE"});
    const std::vector<std::string> received = server.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], expected);
    // The text has 54 bytes: 11 of header, 1 command byte, 4 for the user, 12 for the zero fields,
    // 18 digits and 8 for the two keys. The enclosing \x02 and \x03 make 56.
    EXPECT_EQ(received[1].size() + 2, 56u);
}

// The text message "MS" carries its number in the header and leaves a Waiting line.
TEST_F(AllocationEndToEnd, TextMessageGoesAsMS)
{
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(1, "0042", "2"))
        .Send(VlxTestServer::Business(1, 18, FirmBody(3, "0042")))
        .Expect("MS");
    server.Start();
    LogInAs("U1");
    EXPECT_TRUE(
        AllocationCommands::SendCommand(*session, historyWindow.Id(), "hello", 9, EditBOModify, "Msg"));
    ASSERT_TRUE(PumpUntil([&] { return server.Received().size() == 2; }));
    ASSERT_TRUE(server.Finish()) << server.Error();
    const std::vector<std::string> received = server.Received();
    ASSERT_EQ(received.size(), 2u);
    // The text follows the nine-digit number directly, with no user, zero fields or keys as in an
    // "SS" frame.
    EXPECT_EQ(received[1], "MS000000009hello");
    ASSERT_EQ(HistoryNow().size(), 1u);
    // The script answers nothing, so the line stays Waiting.
    EXPECT_EQ(history[0].CommandStatus.Get(), ActionStatusWaiting);
    EXPECT_EQ(history[0].BusinessItem.Get(), BusinessItemTradeAllocation);
    EXPECT_EQ(history[0].SequenceNumber.Get(), 9);
    EXPECT_EQ(history[0].Description.GetString(), "Msg");
}

// A text message passes the session's gate like every command: a read-only user's is refused,
// its line Failed with the reason, and nothing reaches the server.
TEST_F(AllocationEndToEnd, TextMessageOfAReadOnlyUserIsRefused)
{
    // The access mode is "1" here, where the other tests log in with "2". No Expect follows the
    // firm, as no command frame may come.
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(1, "0042", "1"))
        .Send(VlxTestServer::Business(1, 18, FirmBody(3, "0042")));
    server.Start();
    LogInAs("U1");
    AllocationCommands::SendCommand(*session, historyWindow.Id(), "hello", 9, EditBOModify, "Msg");
    // The condition never holds, so the pump runs for its whole time and its result is not
    // checked.
    PumpUntil([] { return false; }, 300); // a message sent would arrive meanwhile
    ASSERT_TRUE(server.Finish()) << server.Error();
    EXPECT_EQ(server.Received().size(), 1u); // the login alone
    ASSERT_EQ(HistoryNow().size(), 1u);
    EXPECT_EQ(history[0].CommandStatus.Get(), ActionStatusFailed);
    EXPECT_EQ(history[0].ErrorMessage.GetString(),
              "The access mode of the session does not allow commands: the command is not sent");
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].caption, "Command Refused");
}

/*
 * Runs a logged-in session without connections through its feed passes and checks what reaches the
 * windows registered with it. Records and responses go straight into the session's handlers, which
 * change the store and mark rows as pending; a later call of UpdateClientData or
 * UpdateCommandHistory hands them to the fake views and notifies the windows. Windows therefore
 * have to be registered, and changes delivered, before the pass whose result is checked. Responses
 * find their command history row by sequence number, so a row is stored before its response is
 * delivered.
 */
#include "StoreTestSupport.h"

#include "CommandHistory.h"
#include "RecordingWindow.h"
#include "SAgreement.h"
#include "SAllocationKey.h"
#include "SBroadcastTradeAllocation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr UINT kNewDataVLXEventManagerFeed = WM_APP + 1;
// Both parameters are zero, and NewDataCount compares the whole message, so the same message
// number with other parameters would not count.
const RecordingWindow::Message kNewDataMessage{kNewDataVLXEventManagerFeed, 0, 0};

// Builds an agreement whose own key is "2:" plus the id, so id 3 gives "2:3". The constructor's
// two keys lie in class 1 (1:3 and 1:103 for that id) and can't be mistaken for it.
Agreement MakeAgreementVLXEventManagerFeed(int32_t id)
{
    Agreement agreement(BaseKey(1, id), BaseKey(1, id + 100), TypeClassModel());
    agreement.BaseKey = BaseKey(2, id);
    return agreement;
}

// A data window: registered with the session under its kind and data source.
template <class T> struct Window
{
    // RegisterClient has to come first, since the session ignores a data source for a window it
    // doesn't know. The session is given the address of mView and nothing here unregisters it, so
    // a Window must stay in place and alive for as long as feed passes run.
    Window(VLXEventManager& session, ChildType type)
    {
        session.RegisterClient(mWindow.Id());
        session.RegisterClientData(mWindow.Id(), &mView, type);
    }
    std::size_t NewDataCount() const
    {
        std::size_t count = 0;
        for (const auto& message : mWindow.Received())
            count += message == kNewDataMessage;
        return count;
    }
    RecordingWindow mWindow;
    FakeView<T> mView;
};

// Fills only the number by which a response finds the row and the status it starts from; the error
// fields and ExecutionTime are left for the session to set.
CommandHistory HistoryRow(int32_t sequence, EnumActionStatusType status)
{
    CommandHistory row;
    row.SequenceNumber = sequence;
    row.CommandStatus = TypeActionStatusType(status);
    return row;
}

class SessionFeed : public StoreFixture
{
protected:
    // Delivers the agreement as a server record. It enters the store at once but reaches no window
    // until the next feed pass.
    void AddAgreement(int32_t id)
    {
        Deliver(*session, &VLXEventManager::ProcessAgreementMessage,
                WireBody(MakeAgreementVLXEventManagerFeed(id)), 5);
    }
    // Passes a server response to the session as if it had been received. Error number "00000"
    // means success; the others used here mark the row as failed with the given text.
    void Respond(uint32_t sequence, const std::string& errorNumber, const std::string& text)
    {
        const std::string response = VlxTestServer::Response(sequence, errorNumber, text);
        session->RegisterResponse(response.data(), response.size());
    }
};
} // namespace

TEST_F(SessionFeed, NewWindowsGetAFullLoadThenOnlyWhatIsPendingForTheirKind)
{
    // The ids are out of order on purpose, so that the key order checked below can't come from the
    // order of arrival.
    for (int32_t id : {3, 1, 2})
        AddAgreement(id);
    session->UpdateClientData(); // no window yet: the pending rows are dropped
    Window<SAgreement> agreements(*session, ChildAgreement);
    Window<SBroadcastTradeAllocation> trades(*session, ChildTradeAllocation);
    Window<CommandHistory> history(*session, ChildCommandHistory);
    session->SetVLXCommandHistory(HistoryRow(4, ActionStatusSent));

    session->UpdateClientData();
    // The pending rows were dropped by the earlier pass, so these three can only come from a full
    // load of the store.
    ASSERT_EQ(agreements.mView.mRows.size(), 3u); // in key order
    EXPECT_EQ(agreements.mView.mRows[0].BaseKey.GetString(), "2:1");
    EXPECT_EQ(agreements.mView.mRows[2].BaseKey.GetString(), "2:3");
    EXPECT_EQ(history.mView.mRows.size(), 1u);
    EXPECT_EQ(agreements.NewDataCount(), 1u);
    // A new window is notified of its first load even when there are no rows of its kind.
    EXPECT_EQ(trades.NewDataCount(), 1u);

    session->UpdateClientData(); // nothing pending: only the command history hears of it
    EXPECT_EQ(agreements.NewDataCount(), 1u);
    EXPECT_EQ(trades.NewDataCount(), 1u);
    // One message came with the first load and one with the idle pass.
    EXPECT_EQ(history.NewDataCount(), 2u);
    EXPECT_EQ(agreements.mView.mRows.size(), 3u);

    // A deletion alone is news to the agreement windows, which read it during WM_APP+1.
    std::size_t seenDeleted = 0;
    // The session empties the deletion list before UpdateClientData returns, so its size has to be
    // taken inside the window's handler, while the message is being handled.
    agreements.mWindow.SetHandler(
        [&](const RecordingWindow::Message&)
        {
            seenDeleted = session->GetAgreementsToDelete().size();
            return LRESULT(0);
        });
    Deliver(*session, &VLXEventManager::ProcessDeleteAgreement, WireBody(MakeAgreementVLXEventManagerFeed(2)),
            42);
    session->UpdateClientData();
    EXPECT_EQ(agreements.NewDataCount(), 2u);
    EXPECT_EQ(seenDeleted, 1u);
    EXPECT_EQ(trades.NewDataCount(), 1u);
    EXPECT_TRUE(session->GetAgreementsToDelete().empty()); // emptied after the windows read it
}

TEST_F(SessionFeed, RemoveSelectionReachesTradeAllocationWindowsAtTheNextFeedOnly)
{
    Window<SBroadcastTradeAllocation> trades(*session, ChildTradeAllocation);
    Window<SAgreement> agreements(*session, ChildAgreement);
    // Gets the first full loads out of the way before the selection request is made.
    session->UpdateClientData();
    session->RemoveSelection();
    session->UpdateClientData();
    // The request is used up by the pass before this one; if it stayed set, the count below would
    // be 2.
    session->UpdateClientData();
    EXPECT_EQ(trades.mView.mSelectionsRemoved, 1);
    EXPECT_EQ(agreements.mView.mSelectionsRemoved, 0);
}

// The window is still due for its first load, which would bring a message, yet a stopped session
// sends none.
TEST_F(SessionFeed, NoFeedWhileStopped)
{
    Window<SAgreement> agreements(*session, ChildAgreement);
    session->Stop();
    session->UpdateClientData();
    EXPECT_EQ(agreements.NewDataCount(), 0u);
}

// The window exists but was never passed to RegisterClient, so it gets neither rows nor messages,
// even with an agreement pending.
TEST_F(SessionFeed, RegisteringDataOfAnUnknownWindowIsIgnored)
{
    RecordingWindow stranger;
    FakeView<SAgreement> view;
    session->RegisterClientData(stranger.Id(), &view, ChildAgreement);
    AddAgreement(1);
    session->UpdateClientData();
    EXPECT_TRUE(stranger.Received().empty());
    EXPECT_TRUE(view.mRows.empty());
}

TEST_F(SessionFeed, ResponsesMarkTheCommandHistoryRows)
{
    Window<CommandHistory> sender(*session, ChildCommandHistory);
    Window<CommandHistory> other(*session, ChildCommandHistory);
    for (int32_t sequence : {12, 14, 15, 16})
    {
        session->SetVLXCommandHistory(HistoryRow(sequence, ActionStatusSent));
        session->RegisterClientSequence(sender.mWindow.Id(), sequence);
    }
    // A later tie of the same number wins: 16 now belongs to the other window, which closes
    // before its refusal comes; the history is the session's, so the row shows it.
    session->RegisterClientSequence(other.mWindow.Id(), 16);
    session->RemoveClient(other.mWindow.Id());
    // Taken before the first response, as the lower bound for the ExecutionTime that the responses
    // stamp on the rows.
    const int64_t before = MDateTime().GetValue();

    Respond(12, "00000", "whatever the text");
    Respond(14, "10042", "Quantity too large");
    Respond(15, "99999", "Automatic logout");
    Respond(16, "00042", "Refused after the window closed");
    // Counted after the four known responses, so that the one extra record expected below can only
    // come from number 13.
    const std::size_t recordsBefore = records.Records().size();
    // No window sent 13: the server's text is recorded and logged as data, never as a format.
    const std::string unknownText = "No such command 100%% %d";
    session->StartLogging(programDir / "activity.log");
    // Used as a format, this text would lose one of the doubled percent signs and %d would look
    // for a missing argument, so finding it unchanged in the record and the log shows it was
    // treated as data.
    Respond(13, "00001", unknownText);
    session->StopLogging();

    session->UpdateClientData(); // the new history window loads the rows
    const auto& rows = sender.mView.mRows;
    // Number 13 must not have created a row. The check also has to stop the test on failure,
    // because the loop below indexes the four expected entries by row.
    ASSERT_EQ(rows.size(), 4u);
    struct Expected
    {
        int32_t sequence;
        EnumActionStatusType status;
        const char* errorCode;
        const char* errorMessage;
    };
    const Expected expected[] = {
        {12, ActionStatusDone, "", ""},
        {14, ActionStatusFailed, "", "Quantity too large"}, // ErrorCode stays empty
        {15, ActionStatusFailed, "", "Automatic logout"},
        {16, ActionStatusFailed, "", "Refused after the window closed"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(expected[i].sequence);
        EXPECT_EQ(rows[i].SequenceNumber.Get(), expected[i].sequence);
        EXPECT_EQ(rows[i].CommandStatus.Get(), expected[i].status);
        EXPECT_EQ(rows[i].ErrorCode.GetString(), expected[i].errorCode);
        EXPECT_EQ(rows[i].ErrorMessage.GetString(), expected[i].errorMessage);
        if (expected[i].status != ActionStatusSent)
        {
            EXPECT_GE(rows[i].ExecutionTime.GetValue(), before);
        }
    }
    ASSERT_EQ(records.Records().size(), recordsBefore + 1);
    EXPECT_EQ(records.Records().back(), std::make_pair(ERROR_LEVEL_INFO, unknownText));
    std::ifstream log(programDir / "activity.log");
    const std::string logText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // The closing parenthesis and line end are part of the search, so text that was cut short or
    // added to would not match.
    EXPECT_NE(logText.find("] - Error(" + unknownText + ")\n"), std::string::npos) << logText;

    // The probe carries only sequence number 14 with empty error fields. GetResponse looks up the
    // stored response by it, so the message compared below must come from the session.
    ClearingXR wanted;
    const std::string probe = VlxTestServer::Response(14, "", "");
    ASSERT_TRUE(wanted.Read(probe));
    ASSERT_TRUE(session->GetResponse(wanted));
    EXPECT_STREQ(wanted.GetErrorMessage(), "Quantity too large");
}

// Nine zeros read as number 0; a number without history row changes nothing.
TEST_F(SessionFeed, SequenceZeroAndNumbersWithoutRow)
{
    // Zero is an ordinary sequence number here, not a mark for "none": its row is found and set to
    // done. Number 8 is tied to the window but has no row, and its response must not create one.
    Window<CommandHistory> history(*session, ChildCommandHistory);
    session->SetVLXCommandHistory(HistoryRow(0, ActionStatusSent));
    session->RegisterClientSequence(history.mWindow.Id(), 0);
    session->RegisterClientSequence(history.mWindow.Id(), 8);
    Respond(0, "00000", "");
    Respond(8, "00000", "");
    session->UpdateClientData();
    ASSERT_EQ(history.mView.mRows.size(), 1u);
    EXPECT_EQ(history.mView.mRows[0].CommandStatus.Get(), ActionStatusDone);
}

// A command that cannot go out is never left as sent.
TEST_F(SessionFeed, CommandsNotSentAreMarkedFailed)
{
    RecordingWindow sender("Sender");
    session->RegisterClient(sender.Id());
    // SendTextMessage stores the history row itself, even when it returns false. Starting one row
    // as sent and the other as waiting shows that both end as failed.
    for (int32_t sequence : {3, 4})
        EXPECT_FALSE(session->SendTextMessage(
            sender.Id(), sequence, "body",
            HistoryRow(sequence, sequence == 3 ? ActionStatusSent : ActionStatusWaiting)));
    Window<CommandHistory> history(*session, ChildCommandHistory);
    session->UpdateClientData();
    ASSERT_EQ(history.mView.mRows.size(), 2u);
    for (const CommandHistory& row : history.mView.mRows)
    {
        EXPECT_EQ(row.CommandStatus.Get(), ActionStatusFailed);
        EXPECT_EQ(row.ErrorMessage.GetString(), "Not connected");
    }
}

// Modes 0 and 1 both mean add; the gap at 3 and values outside the range, such as 5 and -1, give
// ActionUnknown.
TEST(SessionCommands, ActionTypeOfEditModes)
{
    const std::pair<int, EnumActionType> cases[] = {{0, ActionAdd},     {1, ActionAdd},    {2, ActionUpdate},
                                                    {3, ActionUnknown}, {4, ActionDelete}, {5, ActionUnknown},
                                                    {-1, ActionUnknown}};
    for (const auto& [mode, action] : cases)
        EXPECT_EQ(VLXEventManager::GetActionType(static_cast<EditBOMode>(mode)), action) << mode;
}

// While the session is not ready only the command-history windows are fed: the changed lines
// reach them (a window due for its full load gets it), the other kinds' rows stay pending.
TEST_F(SessionFeed, TheHistoryAloneIsFedWhileTheSessionIsNotReady)
{
    Window<SAgreement> agreements(*session, ChildAgreement);
    Window<CommandHistory> history(*session, ChildCommandHistory);
    history.mWindow.SetHandler( // as the command-history window reads its lines
        [&](const RecordingWindow::Message&)
        {
            for (const CommandHistory* line : session->GetCommandHistoryToUpdate())
                history.mView.mRows.push_back(*line);
            return LRESULT(0);
        });
    session->SetVLXCommandHistory(HistoryRow(7, ActionStatusSent));
    AddAgreement(1);
    session->UpdateCommandHistory();
    // Row 7 counts twice: the full load puts it in the view, and the handler then appends it as a
    // changed line.
    ASSERT_EQ(history.mView.mRows.size(), 2u); // its full load, then the changed line
    EXPECT_EQ(history.mView.mRows.back().CommandStatus.Get(), ActionStatusSent);
    EXPECT_EQ(history.NewDataCount(), 1u);
    EXPECT_EQ(agreements.NewDataCount(), 0u);
    // The agreement window's first load is still due after this pass, and its row still pending.
    EXPECT_TRUE(agreements.mView.mRows.empty());

    session->UpdateCommandHistory(); // nothing changed: no message
    EXPECT_EQ(history.NewDataCount(), 1u);
    session->SetVLXCommandHistory(HistoryRow(8, ActionStatusFailed));
    session->UpdateCommandHistory();
    EXPECT_EQ(history.NewDataCount(), 2u);
    EXPECT_EQ(history.mView.mRows.back().SequenceNumber.Get(), 8);

    session->UpdateClientData(); // the full pass: the agreement window's load and pending rows
    // The agreement is both in the full load and pending, yet it appears once and brings a single
    // message.
    EXPECT_EQ(agreements.mView.mRows.size(), 1u);
    EXPECT_EQ(agreements.NewDataCount(), 1u);
}

// The command tracking on its own: responses read from their bytes, windows by their handles;
// no session, no socket.

#include "CommandTracker.h"

#include "TInterfaceView.h"
#include "VlxTestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Plain numbers serve as window handles; no window is created. The tracker is never told that
// kClosed is closed, it just gets a different sender.
constexpr HWND kOpen = 7;
constexpr HWND kClosed = 8;

// Goes through the byte form, so the tracker gets what a read from the wire would give. With empty
// number and text the result serves as a lookup key for GetResponse. A failed read is reported,
// but the response is still returned.
ClearingXR Response(uint32_t sequence, const std::string& errorNumber, const std::string& text)
{
    ClearingXR response;
    EXPECT_TRUE(response.Read(VlxTestServer::Response(sequence, errorNumber, text)));
    return response;
}

// The execution time stays at the line's default, the moment of construction.
CommandHistory Row(int32_t sequence, EnumActionStatusType status = ActionStatusSent)
{
    CommandHistory row;
    row.SequenceNumber = sequence;
    row.CommandStatus = TypeActionStatusType(status);
    return row;
}
} // namespace

// The history is the session's: an answer marks its row also when the window that sent the
// command has closed.
TEST(CommandTracker, ResponsesMarkTheRowsOfOpenAndClosedSenders)
{
    CommandTracker tracker;
    // Number 4 is left out so that it has a sender but no row, while 5 has a row and gets no
    // sender below.
    for (int32_t sequence : {1, 2, 3, 5})
        tracker.SetVLXCommandHistory(Row(sequence));
    tracker.RegisterClientSequence(kOpen, 1);
    tracker.RegisterClientSequence(kOpen, 2);
    tracker.RegisterClientSequence(kOpen, 3);
    tracker.RegisterClientSequence(kClosed, 3); // the later tie wins
    tracker.RegisterClientSequence(kOpen, 4);   // no row
    // Read after the rows were built, so a marked row passes the later time check by being stamped
    // again when its answer arrives.
    const int64_t before = MDateTime().GetValue();

    using Outcome = CommandTracker::ResponseOutcome;
    struct Case
    {
        uint32_t sequence;
        const char* errorNumber;
        Outcome outcome;
        EnumActionStatusType status;
        const char* errorCode;
        const char* errorMessage;
    };
    // Number 00000 means success and leaves the message empty, although the response carried "text
    // 1". Other numbers mean failure and put the text into ErrorMessage, while ErrorCode stays
    // empty in both cases.
    const Case cases[] = {
        {1, "00000", Outcome::Marked, ActionStatusDone, "", ""},
        {2, "10042", Outcome::Marked, ActionStatusFailed, "", "text 2"}, // no error code
        {3, "00042", Outcome::Marked, ActionStatusFailed, "", "text 3"}, // its window is closed
        {4, "00000", Outcome::Dropped, ActionStatusSent, "", ""},        // no row
        {5, "00000", Outcome::Unregistered, ActionStatusSent, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sequence);
        EXPECT_EQ(tracker.RegisterResponse(
                      Response(c.sequence, c.errorNumber, "text " + std::to_string(c.sequence))),
                  c.outcome);
        // Null just for number 4: a dropped response must not create a row. Row 5 is found and
        // must still be Sent with no message, since its response had no registered sender.
        const CommandHistory* row = tracker.History().Find(static_cast<int32_t>(c.sequence));
        if (row == nullptr)
            continue;
        EXPECT_EQ(row->CommandStatus.Get(), c.status);
        EXPECT_EQ(row->ErrorCode.GetString(), std::string(c.errorCode));
        EXPECT_EQ(row->ErrorMessage.GetString(), std::string(c.errorMessage));
        if (c.outcome == Outcome::Marked)
        {
            EXPECT_GE(row->ExecutionTime.GetValue(), before);
        }
    }

    // Every response is kept and found again by its header's number.
    ClearingXR wanted = Response(5, "", "");
    // The lookup fills its argument: wanted was built with an empty text and now holds "text 5".
    // Response 5 is kept even though its outcome was Unregistered.
    ASSERT_TRUE(tracker.GetResponse(wanted));
    EXPECT_STREQ(wanted.GetErrorMessage(), "text 5");
    ClearingXR unknown = Response(6, "", "");
    EXPECT_FALSE(tracker.GetResponse(unknown));

    // Clearing drops the rows, the ties between numbers and windows, and the kept responses
    // together, so an old answer cannot be found under a number used again.
    tracker.Clear();
    EXPECT_TRUE(tracker.History().empty());
    EXPECT_EQ(tracker.SenderOf(1), nullptr);
    EXPECT_FALSE(tracker.GetResponse(wanted));
}

TEST(CommandTracker, CommandsThatCannotGoOutAreMarkedFailed)
{
    CommandTracker tracker;
    tracker.SetVLXCommandHistory(Row(3, ActionStatusWaiting));
    tracker.MarkNotConnected(3);
    tracker.MarkNotConnected(9); // no row: nothing
    // Still one row: marking the unknown number 9 must not add a line.
    ASSERT_EQ(tracker.History().size(), 1u);
    const CommandHistory* row = tracker.History().Find(3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->CommandStatus.Get(), ActionStatusFailed);
    EXPECT_EQ(row->ErrorMessage.GetString(), std::string("Not connected"));
}

// A lost connection: every row still waiting for its answer says that none came; answered and
// refused rows stay as they are.
TEST(CommandTracker, RowsLeftWithoutAnAnswerSaySo)
{
    CommandTracker tracker;
    tracker.SetVLXCommandHistory(Row(1));
    tracker.SetVLXCommandHistory(Row(2, ActionStatusDone));
    tracker.SetVLXCommandHistory(Row(3, ActionStatusWaiting));
    tracker.SetVLXCommandHistory(Row(4, ActionStatusFailed));
    // The result lists the numbers just marked. Row 1 was Sent and row 3 Waiting, and both count
    // as unanswered.
    EXPECT_EQ(tracker.MarkUnanswered("lost"), (std::vector<int32_t>{1, 3}));
    const EnumActionStatusType wanted[] = {ActionStatusFailed, ActionStatusDone, ActionStatusFailed,
                                           ActionStatusFailed};
    for (int32_t n = 1; n <= 4; ++n)
        EXPECT_EQ(tracker.History().Find(n)->CommandStatus.Get(), wanted[n - 1]) << n;
    EXPECT_EQ(tracker.History().Find(1)->ErrorMessage.GetString(), std::string("lost"));
    EXPECT_EQ(tracker.History().Find(2)->ErrorMessage.GetString(), std::string(""));
    // A second call finds nothing, because the first one turned the open rows into Failed; their
    // first reason is therefore not overwritten.
    EXPECT_TRUE(tracker.MarkUnanswered("again").empty());
}

TEST(CommandTracker, KeepsTheLastResponsesAndCountsTheOthers)
{
    CommandTracker tracker;
    // Exactly 25 more than the tracker keeps, so responses 1 to 25 are dropped and 26 is the
    // oldest one left. The lookups below test both sides of that edge.
    const uint32_t total = CommandTracker::kMaxKeptResponses + 25;
    // No rows or senders are registered here; responses are kept regardless of their outcome.
    for (uint32_t sequence = 1; sequence <= total; ++sequence)
        tracker.RegisterResponse(Response(sequence, "00000", "text " + std::to_string(sequence)));
    EXPECT_EQ(tracker.KeptResponseCount(), CommandTracker::kMaxKeptResponses);
    EXPECT_EQ(tracker.GetDroppedResponseCount(), 25u);
    ClearingXR oldest = Response(25, "", "");
    EXPECT_FALSE(tracker.GetResponse(oldest));
    ClearingXR kept = Response(26, "", "");
    ASSERT_TRUE(tracker.GetResponse(kept));
    EXPECT_STREQ(kept.GetErrorMessage(), "text 26");
    ClearingXR last = Response(total, "", "");
    EXPECT_TRUE(tracker.GetResponse(last));
}

// The history window's data source references the history lines: lines taken by reference (an
// export's) read as they were when taken while answers, failures and new versions change them in
// place; the data source shows the changes.
TEST(CommandTracker, RowReferencesKeepTheLinesAsTakenWhileAnswersChangeThem)
{
    CommandTracker tracker;
    for (int32_t sequence : {1, 2, 3, 4})
    {
        tracker.SetVLXCommandHistory(Row(sequence));
        tracker.RegisterClientSequence(kOpen, sequence);
    }
    // Declared after the tracker and so destroyed before it, which matters because the view refers
    // to the tracker's lines.
    TInterfaceView<CommandHistory> view("CommandHistory");
    tracker.History().ForEach([&](const CommandHistory& line) { view.AddData(line); });
    const uint64_t fields = view.GetTitleFormat().get_Titles().size();
    // Copies the values into strings of its own, using the returned length, so a result can be
    // compared after the lines have changed.
    const auto texts = [fields](InterfaceViewSnapshot& rows)
    {
        std::vector<std::vector<std::string>> all(rows.Rows());
        for (uint64_t row = 0; row < rows.Rows(); ++row)
            for (uint64_t field = 0; field < fields; ++field)
            {
                uint64_t length = 0;
                const char* text = rows.get_Value(field, row, length);
                all[row].emplace_back(text, length);
            }
        return all;
    };
    const std::unique_ptr<InterfaceViewSnapshot> rows = view.TakeRowReferences();
    // Read once before the changes and again through the same snapshot after them; the two results
    // must be equal.
    const auto taken = texts(*rows);
    ASSERT_EQ(taken.size(), 4u);

    // Four kinds of change follow, one per row: a successful answer, a refusal, a command not
    // sent, and a new version under a number already held.
    EXPECT_EQ(tracker.RegisterResponse(Response(1, "00000", "")), CommandTracker::ResponseOutcome::Marked);
    EXPECT_EQ(tracker.RegisterResponse(Response(2, "10042", "refused")),
              CommandTracker::ResponseOutcome::Marked);
    tracker.MarkNotSent(3, "no connection");
    tracker.SetVLXCommandHistory(Row(4, ActionStatusDone));
    EXPECT_EQ(texts(*rows), taken);
    // A fresh snapshot of the same view, which was given no new lines. The temporary lives until
    // the full expression ends, long enough for the texts to be copied.
    const auto now = texts(*view.TakeRowReferences());
    // The status alone makes each row differ: rows 1 and 4 went from Sent to Done, rows 2 and 3
    // from Sent to Failed.
    for (size_t row = 0; row < 4; ++row)
        EXPECT_NE(now[row], taken[row]) << row;
}

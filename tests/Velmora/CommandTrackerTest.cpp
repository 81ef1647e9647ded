// The command tracking on its own: responses read from their bytes, windows by their handles;
// no session, no socket.

#include "CommandTracker.h"

#include "VlxTestServer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
constexpr HWND kOpen = 7;
constexpr HWND kClosed = 8;

ClearingXR Response(uint32_t sequence, const std::string& errorNumber, const std::string& text)
{
    ClearingXR response;
    EXPECT_TRUE(response.Read(VlxTestServer::Response(sequence, errorNumber, text)));
    return response;
}

CommandHistory Row(int32_t sequence, EnumActionStatusType status = ActionStatusSent)
{
    CommandHistory row;
    row.SequenceNumber = sequence;
    row.CommandStatus = TypeActionStatusType(status);
    return row;
}
} // namespace

TEST(CommandTracker, ResponsesMarkTheRowsOfOpenSenders)
{
    CommandTracker tracker;
    const std::set<HWND> open{kOpen};
    const auto isOpen = [&](HWND window) { return open.count(window) != 0; };
    for (int32_t sequence : {1, 2, 3, 5})
        tracker.SetVLXCommandHistory(Row(sequence));
    tracker.RegisterClientSequence(kOpen, 1);
    tracker.RegisterClientSequence(kOpen, 2);
    tracker.RegisterClientSequence(kOpen, 3);
    tracker.RegisterClientSequence(kClosed, 3); // the later tie wins
    tracker.RegisterClientSequence(kOpen, 4);   // no row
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
    const Case cases[] = {
        {1, "00000", Outcome::Marked, ActionStatusDone, "", ""},
        {2, "10042", Outcome::Marked, ActionStatusFailed, "", "text 2"}, // no error code
        {3, "00000", Outcome::Dropped, ActionStatusSent, "", ""},        // its window is closed
        {4, "00000", Outcome::Dropped, ActionStatusSent, "", ""},        // no row
        {5, "00000", Outcome::Unregistered, ActionStatusSent, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sequence);
        EXPECT_EQ(tracker.RegisterResponse(
                      Response(c.sequence, c.errorNumber, "text " + std::to_string(c.sequence)), isOpen),
                  c.outcome);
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
    ASSERT_TRUE(tracker.GetResponse(wanted));
    EXPECT_STREQ(wanted.GetErrorMessage(), "text 5");
    ClearingXR unknown = Response(6, "", "");
    EXPECT_FALSE(tracker.GetResponse(unknown));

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
    ASSERT_EQ(tracker.History().size(), 1u);
    const CommandHistory* row = tracker.History().Find(3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->CommandStatus.Get(), ActionStatusFailed);
    EXPECT_EQ(row->ErrorMessage.GetString(), std::string("Not connected"));
}

TEST(CommandTracker, KeepsTheLastResponsesAndCountsTheOthers)
{
    CommandTracker tracker;
    const auto isOpen = [](HWND) { return true; };
    const uint32_t total = CommandTracker::kMaxKeptResponses + 25;
    for (uint32_t sequence = 1; sequence <= total; ++sequence)
        tracker.RegisterResponse(Response(sequence, "00000", "text " + std::to_string(sequence)), isOpen);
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

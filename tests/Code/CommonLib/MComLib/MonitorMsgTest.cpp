/*
 * Checks how monitor messages are built, when they are sent and what their text looks like. A
 * control watches a live value by reference, compares it with what it sent last and hands a
 * message to the capturing sender only when the two differ. Bind gives the control its connection
 * id, which travels in the header. The remaining tests read field names, tags and code
 * vocabularies directly, without a control.
 */
#include "MonitorTControl.h"

#include "CaptureSender.h"
#include "RecordCapture.h"

#include <gtest/gtest.h>

namespace
{
const std::string kDelimiter(1, '\xFE');

// Fields of a wire text up to (not including) the time fields.
std::string Head(const std::string& wire, size_t delimiters)
{
    // Each round moves to just past the next delimiter, so "L0", "12" and "0" with their
    // delimiters are what three rounds keep. The text must hold at least that many: a failed find
    // gives npos, and adding 1 wraps to 0, which starts again at the front.
    size_t at = 0;
    for (size_t i = 0; i < delimiters; ++i)
        at = wire.find('\xFE', at) + 1;
    return wire.substr(0, at);
}
} // namespace

TEST(MonitorMsg, ServerConnectionCountIsSentWhenItChanged)
{
    CaptureSender sender;
    int32_t clients = 0;
    // The first argument stands for the value sent last. As -1 is never a real count, even a count
    // of 0 goes out on the first update.
    MonitorTControl<MonitorMsgNbConnectionToServer, int32_t> control(-1, clients);
    control.Bind(12);
    control.SendUpdate(false);
    ASSERT_EQ(sender.mMessages.size(), 1u);
    EXPECT_EQ(Head(sender.mMessages[0], 3), "L0" + kDelimiter + "12" + kDelimiter + "0" + kDelimiter);
    // Passing true does not resend an unchanged count.
    control.SendUpdate(true);
    EXPECT_EQ(sender.mMessages.size(), 1u);
    // Only the value at the time of the update matters: going 0, 3, 2 sends a single 2, and going
    // 2, 3, 2 afterwards sends nothing.
    clients = 3;
    clients = 2;
    control.SendUpdate(false);
    ASSERT_EQ(sender.mMessages.size(), 2u);
    EXPECT_EQ(Head(sender.mMessages[1], 3), "L0" + kDelimiter + "12" + kDelimiter + "2" + kDelimiter);
    clients = 3;
    clients = 2;
    control.SendUpdate(false);
    EXPECT_EQ(sender.mMessages.size(), 2u);
}

TEST(MonitorMsg, ControlBoundToZeroReportsAndStillSends)
{
    CaptureSender sender;
    RecordCapture records;
    int32_t clients = 1;
    MonitorTControl<MonitorMsgNbConnectionToServer, int32_t> control(-1, clients);
    // An id of 0 is reported as invalid but does not stop the message; the second update sends
    // nothing because the count is unchanged.
    control.Bind(0);
    control.SendUpdate(false);
    control.SendUpdate(false);
    EXPECT_EQ(records.mRecords.size(), 2u);
    EXPECT_TRUE(records.Contains(" 0 is not a valid connection id for a Reference Id"));
    ASSERT_EQ(sender.mMessages.size(), 1u);
    EXPECT_EQ(Head(sender.mMessages[0], 2), "L0" + kDelimiter + "0" + kDelimiter);
}

TEST(MonitorMsg, StatisticsCarryTheAverageAndResetResponseCounters)
{
    CaptureSender sender;
    ConnectionStat live;
    MonitorTControl<MonitorMsgConnectionStat, ConnectionStat> control(ConnectionStat(), live);
    control.Bind(5);
    // The live statistics still equal the starting ones, so there is nothing to send.
    control.SendUpdate(false);
    EXPECT_TRUE(sender.mMessages.empty());

    live.NbRespTimeMsg = 4;
    live.AccRespTime = 10;
    live.MaxRespTime = 5;
    live.MinRespTime = 1;
    live.NbSentMsg = 7;
    control.SendUpdate(false);
    ASSERT_EQ(sender.mMessages.size(), 1u);
    EXPECT_EQ(control.GetMsg().mStat.NbRespTimeMsg.Get(), 4u);
    // Integer division: 10 / 4 gives 2.
    EXPECT_EQ(control.GetMsg().mStat.AvgRespTime.Get(), 2u);
    EXPECT_EQ(control.GetMsg().mHeader.ConnectionId.Get(), 5);
    // Sending clears the response-time counters, so each message covers its own interval, while
    // the count of sent messages runs on.
    EXPECT_EQ(live.NbRespTimeMsg, 0u);
    EXPECT_EQ(live.AccRespTime, 0u);
    EXPECT_EQ(live.MaxRespTime, 0u);
    EXPECT_EQ(live.NbSentMsg, 7u);
    const std::string& wire = sender.mMessages[0];
    EXPECT_EQ(Head(wire, 2), "U0" + kDelimiter + "5" + kDelimiter);
    // After the time stamp: the 24-character message id, then the eight counters.
    const std::string tail = wire.substr(Head(wire, 4).size());
    // The message id is fixed at 24 characters and has no delimiter. The counters follow as
    // number, minimum, maximum, average and sent messages.
    EXPECT_EQ(tail, std::string(24, ' ') + "4" + kDelimiter + "1" + kDelimiter + "5" + kDelimiter + "2" +
                        kDelimiter + "7" + kDelimiter + "0" + kDelimiter + "0" + kDelimiter + "0" +
                        kDelimiter);

    control.SendUpdate(false); // the reset counters differ from the last send
    EXPECT_EQ(sender.mMessages.size(), 2u);
    control.SendUpdate(false);
    EXPECT_EQ(sender.mMessages.size(), 2u);
}

TEST(MonitorMsg, TagsAndAttributeNames)
{
    // Fields are addressed by position, so adding or moving a field shifts the names and tags
    // expected here.
    EXPECT_STREQ(MonitorMsgHeader::GetAttribut(2), "ConnectionId");
    EXPECT_STREQ(MonitorMsgHeader::GetTag(2), "6305");
    EXPECT_STREQ(MonitorMsgNbConnectionToServer::GetTag(3), "6316");
    EXPECT_STREQ(MonitorMsgConnectionStateUpdate::GetAttribut(8), "EnteringService");
    EXPECT_STREQ(MonitorMsgConnectionStateUpdate::GetTag(8), "6343");
    EXPECT_STREQ(ConnectionStatMsgPart::GetTag(9), "6318");
    EXPECT_STREQ(MonitorMsgConnectionNew::GetTag(8), "6312");
}

TEST(MonitorMsg, CloseRecordWireText)
{
    MonitorMsgConnectionClose close;
    close.Type.Set('G');
    close.ConnectionId = 9;
    // Nanoseconds since midnight: 1 x 3600 + 2 x 60 + 3 = 3723 seconds and 4 milliseconds, which
    // the wire carries as two fields.
    close.StatusTimeChange.SetRaw(3723004000000LL, true); // 01:02:03.004
    MMsgWriter writer;
    close.ObjectIterator(writer);
    EXPECT_EQ(std::string(writer.GetBuffer(), writer.GetBufferLen()),
              "G0" + kDelimiter + "9" + kDelimiter + "3723" + kDelimiter + "4" + kDelimiter);
}

TEST(MonitorMsg, MonitorVocabularies)
{
    using Type = MEnumAlpha<EnumMonitorType, 23>;
    char code = '?';
    Type::FindSet(code, "Q", 1);
    EXPECT_EQ(code, 'Q');
    // The full name is accepted as well as the one-letter code and gives the same code.
    Type::FindSet(code, "LastSentMessageId", 17);
    EXPECT_EQ(code, 'Q');
    // An unknown text overwrites the earlier 'Q' with '?' and does not leave it in place.
    Type::FindSet(code, "Z", 1);
    EXPECT_EQ(code, '?');
    EXPECT_STREQ(Type('L').Name(), "NumberConnectionToServer");
    using State = MEnumAlpha<EnumMonitorConnectionState, 5>;
    State::FindSet(code, "Open", 4);
    EXPECT_EQ(code, 'O');
    // Names are matched with case, so "open" is unknown.
    State::FindSet(code, "open", 4);
    EXPECT_EQ(code, '?');
    EXPECT_STREQ(State('X').Name(), "Undefined");
    using AppState = MEnumAlpha<EnumMonitorApplicationState, 5>;
    using Severity = MEnumAlpha<EnumMonitorSeverity, 9>;
    EXPECT_STREQ(AppState('l').Name(), "LogonPending");
    EXPECT_STREQ(Severity('F').Name(), "Emergency");
}

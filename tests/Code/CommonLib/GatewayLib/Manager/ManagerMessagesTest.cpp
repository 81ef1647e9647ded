// Manager messages: the byte layout of the records and the message table.

#include "../../MComLib/RecordCapture.h"
#include "MDescFormat.h"
#include "MMsgData.h"
#include "MTrace.h"
#include "ManagerBaseObject.h"
#include "ManagerVirtualObjects.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

// The records are sent and read as raw bytes, so a field that moves or changes size breaks the
// exchange. The fixed offsets and the blank-filled images below pin both down.
TEST(ManagerMessages, LayoutOfTheRecords)
{
    // Offsets taken from a record itself: offsetof is not defined for these types.
    const ManagerLogon record{};
    // Gives the distance in bytes from the start of the record to the field, so the pointer passed
    // must point into that same record.
    const auto at = [&record](const void* field)
    {
        return static_cast<std::size_t>(static_cast<const char*>(field) -
                                        reinterpret_cast<const char*>(&record));
    };
    // A type byte and a GatewayId of 40 bytes come first, so Info starts at 41. Each offset adds
    // the size before it: Host has 50 bytes, so TechnicalState is at 91, and its one byte puts
    // BusinessState at 92.
    EXPECT_EQ(at(&record.Info.Host), 41u);
    EXPECT_EQ(at(&record.Info.TechnicalState), 91u);
    EXPECT_EQ(at(&record.Info.BusinessState), 92u);
    EXPECT_EQ(at(&record.Info.CompileDate), 112u);
    EXPECT_EQ(at(&record.Info.WatchMonitorService), 132u);
    EXPECT_EQ(at(&record.Info.GatewayVersion), 152u);
    EXPECT_EQ(at(&record.Info.Application), 162u);
    EXPECT_EQ(at(&record.Info.GatewayName), 202u);
    EXPECT_EQ(at(&record.Info.Filler), 242u);

    const ManagerLogon logon = NewManagerMessage<ManagerLogon>('L');
    const std::string bytes(reinterpret_cast<const char*>(&logon), sizeof logon);
    EXPECT_EQ(bytes, "L" + std::string(90, ' ') + "I" + std::string(160, ' '));
    // Number fields start as zeros and not as blanks, so the ten bytes of ReqId are digits from
    // the start.
    const ManagerAreYouThereAck ack = NewManagerMessage<ManagerAreYouThereAck>('a');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&ack), sizeof ack),
              "a" + std::string(40, ' ') + "0000000000");

    // The text is cut or padded with blanks to the exact size, and no NUL is added. The field must
    // therefore be read with its length.
    char field[5];
    SetManagerText(field, 5, "ABCDEFG");
    EXPECT_EQ(std::string(field, 5), "ABCDE");
    SetManagerText(field, 5, "AB");
    EXPECT_EQ(std::string(field, 5), "AB   ");
    EXPECT_STREQ(EnumManagerFailoverStatus.Name(' '), "Unknown");
    EXPECT_STREQ(EnumManagerMsgType.Name('?'), "AreYouThere");
}

TEST(ManagerMessages, TheTableRecognisesAndChecksLengths)
{
    MMsgData source;
    ManagerVirtualObjects table(source);
    RecordCapture records;
    const std::string heartbeat = "H" + std::string(40, ' ');
    // The result is the type code of the message. It is -1 for a type that this table does not
    // take, as for F, and -2 when there are no bytes at all.
    EXPECT_EQ(table.Assign(heartbeat.data(), heartbeat.size()), 'H');
    EXPECT_NE(voHeartbeat.Get(), nullptr);
    const std::string failover = "F" + std::string(41, ' ');
    EXPECT_EQ(table.Assign(failover.data(), failover.size()), -1);
    EXPECT_EQ(table.Assign("", 0), -2);

    const std::string shortAck = "l" + std::string(40, ' ');
    // The type is still returned for a message that is too short, so a caller must check the view
    // for null and not rely on the result alone.
    EXPECT_EQ(table.Assign(shortAck.data(), shortAck.size()), 'l');
    EXPECT_TRUE(records.Contains("Length of msg[l] LogonAck is too short (Actual: 41, Expected: 52)"));
    // A message shorter than its type gives no record to act on.
    EXPECT_EQ(voLogonAck.Get(), nullptr);
    // 1 + 40 + 1 + 18 = 60 bytes, 8 more than the record needs. Extra bytes are accepted without a
    // record in the log.
    const std::string longAck = "l" + std::string(40, ' ') + "A" + std::string(18, '0');
    records.mRecords.clear();
    EXPECT_EQ(table.Assign(longAck.data(), longAck.size()), 'l');
    EXPECT_TRUE(records.mRecords.empty());
    ASSERT_NE(voLogonAck.Get(), nullptr);
    EXPECT_EQ(voLogonAck.Get()->Response, 'A');
    EXPECT_STREQ(voLogonAck.GetMsgType(), "l");
    EXPECT_STREQ(voLogonAck.GetTitle(), "LogonAck");

    const std::string notice = "N" + std::string(40, ' ') + std::string(100, 'x');
    EXPECT_EQ(table.Assign(notice.data(), notice.size()), 'N');
    // A notice has no fixed length: 41 bytes of header and 100 of text give 141. For a message
    // shorter than the header the size does not fall below 41.
    EXPECT_EQ(voNotice.GetSize(notice.size()), 141u);
    const std::string shortNotice(30, 'N');
    table.Assign(shortNotice.data(), shortNotice.size());
    EXPECT_EQ(voNotice.GetSize(shortNotice.size()), 41u);
    EXPECT_TRUE(records.Contains("Length of msg[N] Notice is too short (Actual: 30, Expected: 41)"));
}

TEST(ManagerMessages, TracesByIncomingLevel)
{
    MMsgData source;
    ManagerVirtualObjects table(source);
    // Level and bits are static and shared with other tests, so they are saved here and put back
    // at the end.
    const int32_t level = MTrace::mTraceLevel, bits = MTrace::mTraceLevelBitTrace;
    const std::string heartbeat = "h" + std::string(40, ' ');
    const std::string ack = "l" + std::string(40, ' ') + "A0000000001";
    struct Case
    {
        int32_t bits;
        bool heartbeat, logonAck;
    };
    // The logon answer is traced as soon as 0x40 is set. The heartbeat answer needs 0x20 as well,
    // so it appears only with 0x61.
    for (const Case c : {Case{0x21, false, false}, Case{0x41, false, true}, Case{0x61, true, true}})
    {
        MTrace::mTraceLevel = 1;
        MTrace::mTraceLevelBitTrace = c.bits;
        // The capture must start before Assign, because assigning a message is what writes its
        // trace.
        testing::internal::CaptureStdout();
        table.Assign(heartbeat.data(), heartbeat.size());
        // The answer is about the message assigned last, so it is asked before the next Assign.
        EXPECT_EQ(table.CanTraceObject(), c.heartbeat) << c.bits;
        table.Assign(ack.data(), ack.size());
        EXPECT_EQ(table.CanTraceObject(), c.logonAck) << c.bits;
        const std::string traced = testing::internal::GetCapturedStdout();
        EXPECT_EQ(traced.find("MonitorHeartbeatAck.MsgType") != std::string::npos, c.heartbeat) << traced;
        EXPECT_EQ(traced.find("MonitorLogonAck.Response") != std::string::npos, c.logonAck) << traced;
    }
    MTrace::mTraceLevel = level;
    MTrace::mTraceLevelBitTrace = bits;
}

TEST(ManagerMessages, DescriptionsReadOnlyTheReceivedBytes)
{
    // Response is at 41 and ApplicationId starts at 42, so 5 of its 10 digits have arrived. Those
    // are leading zeros and are dropped, which leaves the 5 blanks expected below.
    const std::string ack = "l" + std::string("TGW") + std::string(37, ' ') + "R00000";
    std::string text;
    MDescFormat out("\n", 30, false);
    out.set_Stream(text);
    // Only 47 bytes are the message: the rest of ApplicationId shows blanks and is not read.
    DescribeManagerMessage(out, "MonitorLogonAck", ack.data(), ack.size());
    EXPECT_NE(text.find("MonitorLogonAck.Response"), std::string::npos) << text;
    EXPECT_NE(text.find("[R]"), std::string::npos) << text;
    EXPECT_NE(text.find("[     ]"), std::string::npos) << text;
}

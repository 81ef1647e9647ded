// Link messages through their records' walks: trace lines, descriptions and their read-back,
// the class descriptors and the enumerations.

#include "MObjectClassFunction.h"
#include "MTrace.h"
#include "MasterSlaveLinkMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ML = MasterSlaveLink;

namespace
{
// Trace level 7 for the life of the object.
struct TraceLevel7
{
    TraceLevel7() { MTrace::mTraceLevel = 7; }
    ~TraceLevel7() { MTrace::mTraceLevel = mSaved; }
    // The default initializer runs before the constructor body, so this holds the level as it was
    // before line one of that body sets 7. The destructor puts it back even when an ASSERT leaves
    // the test early.
    int32_t mSaved = MTrace::mTraceLevel;
};

// One trace line: the path padded to 50 columns, a blank, the value in brackets.
std::string Line(const std::string& path, const std::string& value)
{
    // The size check keeps the unsigned subtraction from wrapping round when a path has 50
    // characters or more; such a path gets no padding. "IN  MLinkMsgCommon.MsgType" has 26
    // characters, so 24 blanks follow it before the blank and the bracket.
    return path + std::string(path.size() < 50 ? 50 - path.size() : 0, ' ') + " [" + value + "]\n";
}

// What the link writes to the standard output for one message.
std::string Traced(const std::string& bytes, bool received)
{
    // GoogleTest allows one capture at a time, so each capture has to be ended by
    // GetCapturedStdout before the next one starts. The same pairing holds for the captures made
    // directly in the tests.
    testing::internal::CaptureStdout();
    ML::TraceMessage(bytes.data(), bytes.size(), received);
    return testing::internal::GetCapturedStdout();
}
} // namespace

TEST(MasterSlaveLinkWalks, TraceLinesOfEachKind)
{
    // Level 7 is needed because the table includes heartbeats, which level 6 leaves out, as
    // TraceRule checks.
    TraceLevel7 level;
    // Sixteen bytes of header followed by four of payload. The payload does not appear in the
    // expected trace lines.
    char packet[20];
    ML::WriteDataHeader(packet, 'I', -120, 77, 1765900000123456789ll);
    std::memcpy(packet + 16, "abcd", 4);
    const std::string error = ML::MakeError('2');
    const std::string offer = ML::MakeConnect(12, 1500);
    ASSERT_EQ(offer.size(), 19u);
    // The text before the record name is the direction: "OUT" when received is false, "IN" padded
    // to the same width when it is true.
    const std::string common = "OUT MLinkMsgCommon.";
    const std::string in = "IN  MLinkMsgCommon.";
    const std::string inError = "IN  MLinkMsgError.";
    const std::string inData = "IN  MLinkMsgDataPacket.";
    struct Case
    {
        std::string bytes;
        bool received;
        std::string lines;
    };
    // Values such as "H]-->[HeartBeat" carry the inner brackets only, since Line adds the outer
    // pair. The nine-byte data message is too short for its header and is read as a common record:
    // after 'D' come 'I', then -120 as the bytes 88 FF, then 77, which is 'M', and the text ends
    // at the zero byte behind it. "C0012" shows that leading zeros are dropped, giving 12, and the
    // ten-byte error shows no ErrorId line because that byte never arrived.
    const Case cases[] = {
        // A sequence number of nine zeros describes as nothing.
        {"H000000000", false, Line(common + "MsgType", "H]-->[HeartBeat") + Line(common + "SeqNumber", "")},
        // Acknowledge: the common fields only; the offset is not described.
        {offer, false, Line(common + "MsgType", "A]-->[Acknowledge") + Line(common + "SeqNumber", "12")},
        {std::string(packet, 20), true,
         Line(inData + "MsgType", "D]-->[Data") + Line(inData + "OriginalDirection", "I") +
             Line(inData + "OriginalEventId", "-120") + Line(inData + "SeqNumber", "77") +
             Line(inData + "Time", "1765900000123456789")},
        {error, true,
         Line(inError + "MsgType", "E]-->[Error") + Line(inError + "SeqNumber", "") +
             Line(inError + "ErrorId", "2]-->[Slave requested message number which not available anymore")},
        {"T000000000", false, Line(common + "MsgType", "T]-->[Terminate") + Line(common + "SeqNumber", "")},
        {"C000000120", true, Line(in + "MsgType", "C]-->[Confirm") + Line(in + "SeqNumber", "120")},
        // An identifier of no entry reads as the first.
        {ML::MakeError('X'), false,
         Line("OUT MLinkMsgError.MsgType", "E]-->[Error") + Line("OUT MLinkMsgError.SeqNumber", "") +
             Line("OUT MLinkMsgError.ErrorId",
                  "X]-->[Last available message from master is further than last "
                  "processed message of slave")},
        // Messages shorter than their records: only what was received.
        {std::string(packet, 9), true,
         Line(in + "MsgType", "D]-->[Data") + Line(in + "SeqNumber", "I\x88\xFFM")},
        {"C0012", true, Line(in + "MsgType", "C]-->[Confirm") + Line(in + "SeqNumber", "12")},
        {"E000000000", true, Line(inError + "MsgType", "E]-->[Error") + Line(inError + "SeqNumber", "")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Traced(c.bytes, c.received), c.lines) << c.bytes;

    // The records' own traces write the same lines.
    MLinkMsgError record;
    std::memcpy(&record, error.data(), sizeof record);
    testing::internal::CaptureStdout();
    record.GetDescFormatTrace(true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), cases[3].lines);
    MLinkMsgDataPacket header;
    // Only the header part of the 20 bytes is copied; the payload lies behind the record.
    std::memcpy(&header, packet, sizeof header);
    testing::internal::CaptureStdout();
    header.GetDescFormatTrace(true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), cases[2].lines);
    MLinkMsgCommon heartBeat;
    std::memcpy(&heartBeat, "H000000000", sizeof heartBeat);
    testing::internal::CaptureStdout();
    // The argument is false here because cases[0] is expected with the "OUT" prefix.
    heartBeat.GetDescFormatTrace(false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), cases[0].lines);
}

TEST(MasterSlaveLinkWalks, TraceRule)
{
    // The level changes several times within this test, so it is saved and restored by hand. The
    // checks in between are EXPECT, not ASSERT, so a failing one still reaches the restore at the
    // end.
    const int32_t saved = MTrace::mTraceLevel;
    const std::string heartBeat = ML::MakeCommon(ML::kHeartBeat, 0);
    const std::string confirm = ML::MakeCommon(ML::kConfirm, 9);
    // The rule in steps: at 5 a confirm writes nothing, at 6 a confirm is traced but a heartbeat
    // is not, and at 7 the heartbeat is traced too. An empty message writes nothing even at a
    // level where a confirm would be traced.
    MTrace::mTraceLevel = 5;
    EXPECT_EQ(Traced(confirm, true), "");
    MTrace::mTraceLevel = 6;
    EXPECT_EQ(Traced(heartBeat, true), "");
    EXPECT_EQ(Traced(confirm, true), Line("IN  MLinkMsgCommon.MsgType", "C]-->[Confirm") +
                                         Line("IN  MLinkMsgCommon.SeqNumber", "9"));
    EXPECT_EQ(Traced("", true), "");
    MTrace::mTraceLevel = 7;
    EXPECT_EQ(Traced(heartBeat, false), Line("OUT MLinkMsgCommon.MsgType", "H]-->[HeartBeat") +
                                            Line("OUT MLinkMsgCommon.SeqNumber", ""));
    MTrace::mTraceLevel = saved;
}

TEST(MasterSlaveLinkWalks, DescriptionsReadBack)
{
    struct Case
    {
        char code;
        const char* entry;
    };
    for (const Case c :
         {Case{'2', "E.ErrorId [2]-->[Slave requested message number which not available anymore]"},
          Case{'3', "E.ErrorId [3]-->[Slave requested message number that is greater then the last "
                    "processed message by master]"},
          Case{'X', "E.ErrorId [X]-->[Last available message from master is further than last "
                    "processed message of slave]"}})
    {
        const std::string bytes = ML::MakeError(c.code);
        MLinkMsgError error;
        std::memcpy(&error, bytes.data(), sizeof error);
        std::string text;
        // The 0 is the column names are padded to, so one blank separates name and value, as in
        // "E.MsgType [E]". The last argument asks for the entry's name behind the code, as in
        // "[E]-->[Error]".
        MDescFormat verbose("\n", 0, true);
        verbose.set_Stream(text);
        error.GetDescFormat(verbose, "E");
        EXPECT_NE(text.find("E.MsgType [E]-->[Error]\nE.SeqNumber []\n"), std::string::npos) << text;
        EXPECT_NE(text.find(c.entry), std::string::npos) << text;
        MLinkMsgError back;
        // The fill with '?' makes a field that the reading walk fails to set show up in the
        // comparison with the original bytes.
        std::memset(&back, '?', sizeof back);
        // The same format object is turned round: false makes the next walk read from the text
        // that the first walk wrote. The root "E" has to match the one used for writing, since the
        // entries carry it in their names.
        verbose.Initialise("E", false);
        back.ObjectIterator(verbose);
        // A code of no entry reads back as the default.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&back), sizeof back),
                  c.code == 'X' ? ML::MakeError('1') : bytes);
    }

    char bytes[16];
    // Values at the edges of the fields: a negative event identifier, a sequence number above the
    // signed 32-bit maximum of 2147483647, and a negative time. Each has to survive the way
    // through text and back.
    ML::WriteDataHeader(bytes, 'T', -9999, 4000000000u, -5);
    MLinkMsgDataPacket packet;
    std::memcpy(&packet, bytes, sizeof packet);
    std::string text;
    MDescFormat out("\n", 0, false);
    out.set_Stream(text);
    out.Initialise("D", true);
    packet.ObjectIterator(out);
    // Without the verbose flag only the values are written, with no names behind them. The
    // separator stands between entries, so the text ends at "[-5]" with no line break.
    EXPECT_EQ(text,
              "D.MsgType [D]\nD.OriginalDirection [T]\nD.OriginalEventId [-9999]\nD.SeqNumber [4000000000]\n"
              "D.Time [-5]");
    MLinkMsgDataPacket back{};
    // The text written above is still in the stream; reading it into a zeroed record has to
    // reproduce all the header bytes.
    out.Initialise("D", false);
    back.ObjectIterator(out);
    EXPECT_EQ(std::memcmp(&back, bytes, sizeof back), 0);
}

TEST(MasterSlaveLinkWalks, DescriptorsAndEnumerations)
{
    MLinkMsgDataPacket packet{};
    MTObjectClassFunctionWithLength<MLinkMsgDataPacket> descriptor(&packet);
    struct Case
    {
        const char* name;
        uint64_t length;
    };
    // The length given for an attribute is that of its name, not of its field: "OriginalDirection"
    // has 17 letters although the field is one character.
    const Case attributes[] = {
        {"MsgType", 7}, {"OriginalDirection", 17}, {"OriginalEventId", 15}, {"SeqNumber", 9}, {"Time", 4}};
    for (uint64_t i = 0; i < 5; ++i)
    {
        EXPECT_STREQ(descriptor.GetAttribut(i), attributes[i].name);
        EXPECT_EQ(descriptor.GetAttributeLength(i), attributes[i].length);
        // These fields have no tag, which the descriptor reports as a null pointer with length 0.
        EXPECT_EQ(descriptor.GetTag(i), nullptr);
        EXPECT_EQ(descriptor.GetTagLength(i), 0u);
    }
    // One past the last attribute gives null, so a caller can walk the names without knowing their
    // count.
    EXPECT_EQ(descriptor.GetAttribut(5), nullptr);
    // Attribute names do not depend on a record, so the descriptor is built here on a null
    // pointer.
    MTObjectClassFunction<MLinkMsgCommon> common(nullptr);
    EXPECT_STREQ(common.GetAttribut(1), "SeqNumber");
    MTObjectClassFunction<MLinkMsgError> error(nullptr);
    // Index 0 is ErrorId although the trace of an error starts with MsgType and SeqNumber: the
    // descriptor covers the record's own field and leaves out the common ones.
    EXPECT_STREQ(error.GetAttribut(0), "ErrorId");
    EXPECT_EQ(error.GetAttribut(1), nullptr);

    EXPECT_EQ(LinkMsgTypeValue::sDefaultVal, 'H');
    EXPECT_EQ(LinkMsgErrorIdValue::sDefaultVal, '1');
    struct Text
    {
        const char* text;
        char code;
    };
    // A value can be built from the full name or from the code. The match is exact in case, so
    // "confirm" finds nothing and falls back to the default 'H', just as the unknown "Q" does.
    for (const Text t : {Text{"Confirm", 'C'}, Text{"T", 'T'}, Text{"confirm", 'H'}, Text{"Q", 'H'}})
        EXPECT_EQ(LinkMsgTypeValue(t.text, std::strlen(t.text)).Get(), t.code) << t.text;
    // Validate returns null for a good value and otherwise the message to show. It is stricter
    // than the constructor: it takes names only, so the code "A" is refused although "T" was
    // accepted above.
    EXPECT_EQ(LinkMsgTypeValue::Validate("Acknowledge"), nullptr);
    EXPECT_STREQ(LinkMsgTypeValue::Validate("A"), "Invalid enum [A]");
    EXPECT_STREQ(LinkMsgErrorIdValue::Validate("2"), "Invalid enum [2]");
    EXPECT_STREQ(ML::LinkMsgTypeName('C'), "Confirm");
}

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
    int32_t mSaved = MTrace::mTraceLevel;
};
} // namespace

TEST(MasterSlaveLinkWalks, TraceLinesOfEachType)
{
    TraceLevel7 level;
    char packet[20];
    ML::WriteDataHeader(packet, 'I', -120, 77, 1765900000123456789ll);
    std::memcpy(packet + 16, "abcd", 4);
    const std::string error = ML::MakeError('2');
    const std::string offer = ML::MakeConnect(12, 1500);
    struct Case
    {
        std::string bytes;
        bool received;
        std::string lines;
    };
    const Case cases[] = {
        {"H000000000", false, "OUT MLinkMsgCommon.MsgType=H\nOUT MLinkMsgCommon.SeqNumber=000000000\n"},
        {"T000000000", false, "OUT MLinkMsgCommon.MsgType=T\nOUT MLinkMsgCommon.SeqNumber=000000000\n"},
        {"C000000009", true, "IN  MLinkMsgCommon.MsgType=C\nIN  MLinkMsgCommon.SeqNumber=000000009\n"},
        {offer, false, "OUT MLinkMsgCommon.MsgType=A\nOUT MLinkMsgCommon.SeqNumber=000000012\n"},
        {error, true,
         "IN  MLinkMsgError.MsgType=E\nIN  MLinkMsgError.SeqNumber=000000000\nIN  MLinkMsgError.ErrorId=2\n"},
        {std::string(packet, 20), true,
         "IN  MLinkMsgDataPacket.MsgType=D\nIN  MLinkMsgDataPacket.OriginalDirection=I\n"
         "IN  MLinkMsgDataPacket.OriginalEventId=-120\nIN  MLinkMsgDataPacket.SeqNumber=77\n"
         "IN  MLinkMsgDataPacket.Time=1765900000123456789\n"},
        // Messages shorter than their records: only what was received.
        {std::string(packet, 9), true,
         "IN  MLinkMsgCommon.MsgType=D\nIN  MLinkMsgCommon.SeqNumber=I\x88\xFFM\n"},
        {"C0012", true, "IN  MLinkMsgCommon.MsgType=C\nIN  MLinkMsgCommon.SeqNumber=0012\n"},
        {"E000000000", true, "IN  MLinkMsgError.MsgType=E\nIN  MLinkMsgError.SeqNumber=000000000\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ML::Describe(c.bytes.data(), c.bytes.size(), c.received), c.lines) << c.bytes;

    // The records' own traces go to the standard output, line for line the same.
    MLinkMsgError record;
    std::memcpy(&record, error.data(), sizeof record);
    testing::internal::CaptureStdout();
    record.GetDescFormatTrace(true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), cases[4].lines);
    MLinkMsgDataPacket header;
    std::memcpy(&header, packet, sizeof header);
    testing::internal::CaptureStdout();
    header.GetDescFormatTrace(true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), cases[5].lines);
    MLinkMsgCommon common;
    std::memcpy(&common, "H000000000", sizeof common);
    testing::internal::CaptureStdout();
    common.GetDescFormatTrace(false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), cases[0].lines);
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
        MDescFormat verbose("\n", 0, true);
        verbose.set_Stream(text);
        error.GetDescFormat(verbose, "E");
        EXPECT_NE(text.find("E.MsgType [E]-->[Error]\nE.SeqNumber [000000000]\n"), std::string::npos) << text;
        EXPECT_NE(text.find(c.entry), std::string::npos) << text;
        MLinkMsgError back;
        std::memset(&back, '?', sizeof back);
        verbose.Initialise("E", false);
        back.ObjectIterator(verbose);
        // A code of no entry reads back as the default.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&back), sizeof back),
                  c.code == 'X' ? ML::MakeError('1') : bytes);
    }

    char bytes[16];
    ML::WriteDataHeader(bytes, 'T', -9999, 4000000000u, -5);
    MLinkMsgDataPacket packet;
    std::memcpy(&packet, bytes, sizeof packet);
    std::string text;
    MDescFormat out("\n", 0, false);
    out.set_Stream(text);
    out.Initialise("D", true);
    packet.ObjectIterator(out);
    EXPECT_EQ(text,
              "D.MsgType [D]\nD.OriginalDirection [T]\nD.OriginalEventId [-9999]\nD.SeqNumber [4000000000]\n"
              "D.Time [-5]");
    MLinkMsgDataPacket back{};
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
    const Case attributes[] = {
        {"MsgType", 7}, {"OriginalDirection", 17}, {"OriginalEventId", 15}, {"SeqNumber", 9}, {"Time", 4}};
    for (uint64_t i = 0; i < 5; ++i)
    {
        EXPECT_STREQ(descriptor.GetAttribut(i), attributes[i].name);
        EXPECT_EQ(descriptor.GetAttributeLength(i), attributes[i].length);
        EXPECT_EQ(descriptor.GetTag(i), nullptr);
        EXPECT_EQ(descriptor.GetTagLength(i), 0u);
    }
    EXPECT_EQ(descriptor.GetAttribut(5), nullptr);
    MTObjectClassFunction<MLinkMsgCommon> common(nullptr);
    EXPECT_STREQ(common.GetAttribut(1), "SeqNumber");
    MTObjectClassFunction<MLinkMsgError> error(nullptr);
    EXPECT_STREQ(error.GetAttribut(0), "ErrorId");
    EXPECT_EQ(error.GetAttribut(1), nullptr);

    EXPECT_EQ(LinkMsgTypeValue::sDefaultVal, 'H');
    EXPECT_EQ(LinkMsgErrorIdValue::sDefaultVal, '1');
    struct Text
    {
        const char* text;
        char code;
    };
    for (const Text t : {Text{"Confirm", 'C'}, Text{"T", 'T'}, Text{"confirm", 'H'}, Text{"Q", 'H'}})
        EXPECT_EQ(LinkMsgTypeValue(t.text, std::strlen(t.text)).Get(), t.code) << t.text;
    EXPECT_EQ(LinkMsgTypeValue::Validate("Acknowledge"), nullptr);
    EXPECT_STREQ(LinkMsgTypeValue::Validate("A"), "Invalid enum [A]");
    EXPECT_STREQ(LinkMsgErrorIdValue::Validate("2"), "Invalid enum [2]");
    EXPECT_STREQ(ML::LinkMsgTypeName('C'), "Confirm");
}

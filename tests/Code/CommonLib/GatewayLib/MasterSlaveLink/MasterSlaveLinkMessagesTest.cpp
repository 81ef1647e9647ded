// Link messages: frames, number fields, node ids and the data packet header.

#include "MasterSlaveLinkMessages.h"

#include <gtest/gtest.h>

namespace ML = MasterSlaveLink;

TEST(MasterSlaveLinkMessages, FramesOfEachMessage)
{
    const std::string heartBeat = ML::MakeCommon(ML::kHeartBeat, 0);
    EXPECT_EQ(heartBeat, "H000000000");
    // The length field counts only the 10 message bytes, lowest byte first; 4 + 10 + 1 for the end
    // marker makes 15, and one blank fills up to a multiple of 4. The explicit size 16 keeps the
    // zero bytes in the literal.
    EXPECT_EQ(ML::Frame(heartBeat), std::string("\x0A\0\0\0H000000000\x03 ", 16));
    EXPECT_EQ(ML::MakeCommon(ML::kTerminate, 0), "T000000000");
    const std::string error = ML::MakeError('2');
    EXPECT_EQ(error, "E0000000002");
    EXPECT_EQ(ML::Frame(error), std::string("\x0B\0\0\0E0000000002\x03", 16));
    const std::string offer = ML::MakeConnect(0, 1500);
    EXPECT_EQ(offer, "A000000000000001500");
    EXPECT_EQ(ML::Frame(offer).size(), 24u);
    EXPECT_EQ(ML::Frame(offer).back(), '\x03');
    char header[16];
    ML::WriteDataHeader(header, 'I', 100, 1, 0);
    const std::string empty = ML::Frame(std::string(header, 16));
    EXPECT_EQ(empty.size(), 24u);
    // A header without data gives 4 + 16 + 1 = 21 bytes, so the marker sits at index 20 and three
    // blanks follow.
    EXPECT_EQ(empty.substr(20), "\x03   ");
}

TEST(MasterSlaveLinkMessages, NumberFields)
{
    char text[10] = {};
    const struct
    {
        // A number of more than nine digits keeps its first nine: 1234567890 loses its final 0.
        int64_t value;
        const char* expected;
    } writes[] = {{0, "000000000"}, {120, "000000120"}, {1234567890, "123456789"}};
    for (const auto& c : writes)
    {
        ML::WriteNumber9(text, c.value);
        EXPECT_EQ(std::string(text, 9), c.expected) << c.value;
    }
    // A character that is no digit counts as 0 in its place, so the field reads as 000000120.
    EXPECT_EQ(ML::ReadNumber9("00000012A"), 120);
    EXPECT_EQ(ML::ReadNumber9("         "), 0);
    EXPECT_EQ(ML::ReadNumber9("999999999"), 999999999);
    const struct
    {
        // Four characters include the sign, so values are clamped to -999 through 9999.
        int64_t node;
        const char* expected;
    } nodes[] = {{12345, "9999"}, {-5, "-005"}, {-1000, "-999"}, {7, "0007"}};
    for (const auto& c : nodes)
    {
        ML::WriteNodeId(text, c.node);
        EXPECT_EQ(std::string(text, 4), c.expected) << c.node;
    }
}

TEST(MasterSlaveLinkMessages, DataHeaderIsLittleEndianAndClamped)
{
    char header[16];
    // Each byte of the number and time differs, so a wrong byte order would show.
    ML::WriteDataHeader(header, 'T', 12000, 0x01020304u, 0x0102030405060708ll);
    EXPECT_EQ(header[0], 'D');
    EXPECT_EQ(header[1], 'T');
    EXPECT_EQ(std::string(header + 4, 4), "\x04\x03\x02\x01");
    EXPECT_EQ(std::string(header + 8, 8), "\x08\x07\x06\x05\x04\x03\x02\x01");
    ML::DataHeader read = ML::ReadDataHeader(header);
    EXPECT_EQ(read.mEventId, 9999);
    EXPECT_EQ(read.mSeqNumber, 0x01020304u);
    EXPECT_EQ(read.mTime, 0x0102030405060708ll);
    // The smallest time is raised by one, to a value whose negation still fits 64 bits.
    ML::WriteDataHeader(header, 'I', -12000, 1, INT64_MIN);
    read = ML::ReadDataHeader(header);
    EXPECT_EQ(read.mEventId, -9999);
    EXPECT_EQ(read.mTime, -9223372036854775807ll);
}

TEST(MasterSlaveLinkMessages, ErrorNames)
{
    // An unknown error code takes the name of code 1, and an unknown type the name HeartBeat, so a
    // name does not prove the letter valid.
    EXPECT_STREQ(ML::LinkMsgErrorName('X'), ML::LinkMsgErrorName('1'));
    EXPECT_STREQ(ML::LinkMsgErrorName('2'), "Slave requested message number which not available anymore");
    EXPECT_STREQ(ML::LinkMsgTypeName('Q'), "HeartBeat");
}

// Watcher messages: frames, the login layout, ports and process identifiers.

#include "WatcherMessages.h"
#include "MSocketBufferIn.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

TEST(WatcherMessages, FramesAndLayout)
{
    struct Case
    {
        size_t message, frame;
    };
    // A frame is the message plus 4 bytes, taken up to the next higher multiple of 4. For 18 that
    // is 22, so 24; for 20 the sum 24 is already a multiple and still goes up to 28.
    for (const Case c :
         {Case{18, 24}, Case{20, 28}, Case{58, 64}, Case{124, 132}, Case{221, 228}, Case{226, 232}})
        EXPECT_EQ(MSocketBufferIn::FrameLength(c.message), c.frame) << c.message;

    // The records are copied to and from raw bytes, so the layout must have no padding. The header
    // takes 2 + 8 + 8 = 18 bytes, the name 40 more up to 58, and the host 50 up to 108.
    EXPECT_EQ(offsetof(Watcher_LI_Login, GatewayName), 18u);
    EXPECT_EQ(offsetof(Watcher_LI_Login, Host), 58u);
    EXPECT_EQ(offsetof(Watcher_LI_Login, TechnicalState), 108u);
    EXPECT_EQ(offsetof(Watcher_LI_Login, BusinessState), 109u);
    EXPECT_EQ(offsetof(Watcher_LI_Login, CompileDate), 129u);
    EXPECT_EQ(offsetof(Watcher_LI_Login, WatchMonitorService), 149u);
    EXPECT_EQ(offsetof(Watcher_LI_Login, GatewayVersion), 169u);
    EXPECT_EQ(offsetof(Watcher_LI_Login, Application), 179u);
    EXPECT_EQ(offsetof(Watcher_LI_Login, ProtcolVersion), 219u);
    EXPECT_EQ(offsetof(Watcher_AN_AddVirtualIP, VirtualPort), 218u);

    Watcher_LI_Login login;
    SetWatcherText(login.GatewayName, 40, "TGW");
    // The field is filled with blanks and has no terminating zero, hence the explicit length.
    EXPECT_EQ(std::string(login.GatewayName, 40), "TGW" + std::string(37, ' '));
    char number[8];
    SetWatcherNumber(number, 1);
    EXPECT_EQ(std::string(number, 8), "00000001");
    SetWatcherNumber(number, -12);
    // The sign takes one of the eight places.
    EXPECT_EQ(std::string(number, 8), "-0000012");
    SetWatcherNumber(number, 123456789);
    // A number too large for eight digits becomes the largest that fits, not its first or last
    // eight digits.
    EXPECT_EQ(std::string(number, 8), "99999999");
}

TEST(WatcherMessages, PortsProcessIdsAndKeys)
{
    struct Case
    {
        const char* service;
        const char* port;
    };
    // Leading blanks are skipped and the digits up to the first other character are taken, then
    // padded with zeros on the left. More than eight digits are cut after the eighth, unlike
    // SetWatcherNumber, which goes to all nines.
    for (const Case c : {Case{"", "00000000"}, Case{"0000", "00000000"}, Case{"   80", "00000080"},
                         Case{"123456789", "12345678"}, Case{"80.x", "00000080"}, Case{"8080", "00008080"},
                         Case{".5", "00000000"}})
    {
        char port[8];
        SetVirtualPort(port, c.service);
        EXPECT_EQ(std::string(port, 8), c.port) << '"' << c.service << '"';
    }
    EXPECT_EQ(ReadProcessID("0000000A"), 0u);
    EXPECT_EQ(ReadProcessID("00001234"), 1234u);
    // A character that is no digit does not stop the reading: the digits after the 'x' still
    // count.
    EXPECT_EQ(ReadProcessID("x0000010"), 10u);
    EXPECT_EQ(EnumWatcherMsgType.Index("ZZ"), 0u);
    EXPECT_EQ(EnumWatcherMsgType.Index("??"), 0u);
    EXPECT_EQ(EnumWatcherMsgType.Index("AD"), 6u);
    EXPECT_STREQ(EnumWatcherMsgType.Name("AD"), "WatcherRemoveVirtualIP");
    EXPECT_STREQ(EnumWatcherErrorCode.Name("6002"), "Already assigned to other process");

    Watcher_ER_ErrorNotice notice;
    std::string bytes = "ER0000000000000001AD6001" + std::string(100, ' ');
    std::memcpy(&notice, bytes.data(), sizeof notice);
    EXPECT_EQ(WatcherErrorText(notice), "");
    // The text starts at 24, behind the 18-byte header, the 2-byte message type and the 4-byte
    // error code. Trailing blanks are cut from the result while the one between the words stays; a
    // text of blanks only gives an empty string.
    bytes.replace(24, 9, "Not here ");
    std::memcpy(&notice, bytes.data(), sizeof notice);
    EXPECT_EQ(WatcherErrorText(notice), "Not here");
}

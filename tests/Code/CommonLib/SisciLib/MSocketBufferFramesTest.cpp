// Length-prefixed frames, written by the send side and read back by the receive side over TCP
// on 127.0.0.1.
#include "LoopbackPeer.h"
#include "MComVectorMessageMaster.h"
#include "MSocket.h"
#include "MSocketBufferIn.h"
#include "MSocketBufferOut.h"
#include "RecordCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
using namespace std::string_literals;

// A send side and a receive side connected through a loopback listener, plus the raw ends.
struct FrameLink
{
    LoopbackListener listener;
    std::string host = "127.0.0.1";
    MSocketAddress remote{MIpService(listener.GetService()), EnumTransport::tcp, &host};
    MSocket sendSocket;
    MSocket receiveSocket;
    MComVectorMessageMaster queue{100, 100, 1000};
    MSocketBufferOut out{&queue, &sendSocket, 0, 1 << 17, false};
    MSocketBufferIn in{&receiveSocket, 1 << 17};
    int sendPeer = -1;
    int receivePeer = -1;

    FrameLink()
    {
        out.Init();
        in.Init();
        EXPECT_TRUE(out.CreateActive(&remote, nullptr));
        sendPeer = listener.Accept();
        EXPECT_TRUE(in.CreateActive(&remote, nullptr));
        receivePeer = listener.Accept();
    }
    ~FrameLink()
    {
        ::close(sendPeer);
        ::close(receivePeer);
    }
    // Polls until a message or a broken link comes, or the time runs out.
    const char* Next(unsigned long long& size)
    {
        for (int i = 0; i < 400; ++i)
        {
            const char* message = in.GetCommMessage(size, nullptr);
            if (message || size != 0)
                return message;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return nullptr;
    }
    void Feed(const std::string& bytes)
    {
        ASSERT_EQ(::send(receivePeer, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    }
};
} // namespace

TEST(MSocketBufferFrames, FramesHaveTheirLengthPayloadEndByteAndBlanks)
{
    struct Case
    {
        std::string payload;
        std::string frame;
    } cases[] = {
        {"", "\0\0\0\0\x03   "s},
        {"abcd", "\x04\0\0\0abcd\x03   "s},
        {"12345", "\x05\0\0\0"
                  "12345\x03  "s},
        {"1234567", "\x07\0\0\0"
                    "1234567\x03"s},
    };
    FrameLink link;
    std::string expected;
    for (const Case& c : cases)
    {
        char buffer[32];
        EXPECT_EQ(MSocketBufferOut::WriteFrame(buffer, c.payload.data(), c.payload.size()), c.frame.size());
        EXPECT_EQ(std::string(buffer, c.frame.size()), c.frame) << c.payload;
        EXPECT_EQ(link.out.FrameSize(c.payload.size()), c.frame.size());
        link.queue.push_back(c.payload.data(), c.payload.size());
        expected += c.frame;
    }
    // The whole batch goes out back to back over TCP.
    link.out.SendMessages(nullptr, 1);
    EXPECT_EQ(ReadAvailable(link.sendPeer, expected.size()), expected);
}

TEST(MSocketBufferFrames, PayloadOf64KOrMoreIsRefusedNotCut)
{
    RecordCapture records;
    FrameLink link;
    // The queue refuses it already; the frame writer has no frame for it either.
    const std::string big(70000, 'x');
    link.queue.push_back(big.data(), big.size());
    EXPECT_EQ(link.out.FrameSize(big.size()), SIZE_MAX);
    EXPECT_TRUE(link.out.RefuseOversized(link.out.FrameSize(big.size())));
    EXPECT_EQ(records.LevelOf("greater then 64K"), ERROR_LEVEL_CRITICAL);
    link.queue.push_back("ok", 2);
    link.out.SendMessages(nullptr, 1);
    EXPECT_EQ(ReadAvailable(link.sendPeer, 8), "\x02\0\0\0ok\x03 "s);
}

TEST(MSocketBufferFrames, ReceiveSideTakesFramesOneByOneAndWaitsForWholeOnes)
{
    FrameLink link;
    unsigned long long size = 0;
    // Three bytes, then the rest of a frame whose length runs past them: nothing yet, no record.
    RecordCapture records;
    link.Feed("\x05\0\0"s);
    EXPECT_EQ(link.Next(size), nullptr);
    EXPECT_EQ(size, 0u);
    link.Feed("\0"
              "12345\x03  "s +
              "\0\0\0\0\x03   "s + "\x02\0\0\0ab\x03 "s);
    const char* message = link.Next(size);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message, size), "12345");
    message = link.Next(size);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(size, 0u);
    message = link.Next(size);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message, size), "ab");
    EXPECT_TRUE(records.Records().empty());

    // What the send side writes comes back as the same messages.
    const std::string payloads[] = {"first", "", std::string(65535, 'z')};
    for (const std::string& payload : payloads)
        link.queue.push_back(payload.data(), payload.size());
    link.out.SendMessages(nullptr, 1);
    const std::string wire = ReadAvailable(link.sendPeer, 4 + 8 + 8 + 4 + 65536 + 4 - 4);
    link.Feed(wire);
    for (const std::string& payload : payloads)
    {
        message = link.Next(size);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(std::string(message, size), payload);
    }
}

TEST(MSocketBufferFrames, BadFramesBreakTheLink)
{
    struct Case
    {
        std::string bytes;
        std::string record;
        int level;
    } cases[] = {
        {"\0\0\x01\0abc"s, "invalid message length(65536)", ERROR_LEVEL_CRITICAL},
        {"\x02\0\0\0abX   "s, "did not find character 0x03", ERROR_LEVEL_ERROR},
    };
    for (const Case& c : cases)
    {
        RecordCapture records;
        FrameLink link;
        link.Feed(c.bytes);
        unsigned long long size = 0;
        EXPECT_EQ(link.Next(size), nullptr);
        EXPECT_EQ(size, MSocketBufferingIn::msBroken);
        EXPECT_EQ(records.LevelOf(c.record), c.level) << c.record;
    }
    // The dump of the first bytes never reads past what arrived.
    RecordCapture records;
    FrameLink link;
    link.Feed("\0\0\x01\0ab"s);
    unsigned long long size = 0;
    link.Next(size);
    EXPECT_TRUE(records.Contains("First 50 bytes are: "));
    EXPECT_EQ(records.Records().back().second.find("ab") != std::string::npos, true);
}

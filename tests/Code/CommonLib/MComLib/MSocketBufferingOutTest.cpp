/*
 * Drives the buffering send side over a real loopback TCP connection and checks the exact bytes
 * that reach the other end. Messages go into a queue, SendMessages frames them and writes them to
 * the socket, and a raw peer descriptor reads them back. The tests expect 1 when a batch went out,
 * 0 when nothing was waiting and -1 once the connection has failed.
 */
#include "MSocketBufferingOut.h"
#include "LoopbackPeer.h"
#include "MComVectorMessageMaster.h"
#include "MEventSocketSelect.h"
#include "MSocket.h"

#include "ProcessStateGuard.h"
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace
{
// A send side over a connected loopback socket and the raw peer that reads it.
struct SendLink
{
    LoopbackListener listener;
    std::string host = "127.0.0.1";
    MSocketAddress remote{MIpService(listener.GetService()), EnumTransport::tcp, &host};
    MSocket socket;
    MComVectorMessageMaster queue{100, 100, 1000};
    // Takes the addresses of queue and socket, so it is declared after both and destroyed before
    // them.
    MSocketBufferingOut out;
    int peer = -1;

    SendLink(unsigned char start = 0x02, unsigned char end = 0x03, bool bcc = false)
        : out(&queue, &socket, start, end, bcc, 5, 65536, false)
    {
        out.Init();
        EXPECT_TRUE(out.CreateActive(&remote, nullptr));
        peer = listener.Accept();
    }
    ~SendLink() { ::close(peer); }
};
} // namespace

TEST(MSocketBufferingOut, ClearingFrame)
{
    SendLink link;
    link.queue.push_back("ABC", 3);
    EXPECT_EQ(link.out.SendMessages(nullptr, 3), 1);
    // The letters are written in hex because in "\x02ABC" the escape would also swallow A, B and
    // C, which are hex digits.
    EXPECT_EQ(ReadAvailable(link.peer, 5), std::string("\x02\x41\x42\x43\x03"));
    EXPECT_EQ(link.out.SendMessages(nullptr, 3), 0);
    EXPECT_STREQ(link.out.GetDescription(), "StartMarker= 2 EndMarker= 3 BCC=N mMaxMessageToSendPerBatch=5");
}

TEST(MSocketBufferingOut, CheckByteAndNoFraming)
{
    SendLink bcc(0x02, 0x03, true);
    bcc.queue.push_back("\x10\x20", 2);
    bcc.out.SendMessages(nullptr, 1);
    // The check byte covers the payload and the end marker but not the start marker: 0x10 ^ 0x20 ^
    // 0x03 = 0x33.
    EXPECT_EQ(ReadAvailable(bcc.peer, 5), std::string("\x02\x10\x20\x03\x33"));

    SendLink bare(0, 0, false);
    bare.queue.push_back("xyz", 3);
    bare.out.SendMessages(nullptr, 1);
    EXPECT_EQ(ReadAvailable(bare.peer, 3), "xyz");
}

TEST(MSocketBufferingOut, BatchesOfFiveAndControlMessagesFirst)
{
    SendLink link;
    for (char c = '1'; c <= '7'; ++c)
        link.queue.push_back(&c, 1);
    RestoreValue<bool> dontWait(MEventSocketSelect::mDontWaitNextTime, false);
    EXPECT_EQ(link.out.SendMessages(nullptr, 3), 1);
    EXPECT_TRUE(MEventSocketSelect::mDontWaitNextTime);
    // Five frames of 3 bytes make 15; messages 6 and 7 wait for the next call. The literals are
    // split before each digit, which the \x02 escape would otherwise take in.
    EXPECT_EQ(ReadAvailable(link.peer, 15), "\x02"
                                            "1\x03\x02"
                                            "2\x03\x02"
                                            "3\x03\x02"
                                            "4\x03\x02"
                                            "5\x03");
    link.out.PushBackControl("K", 1);
    EXPECT_EQ(link.out.SendMessages(nullptr, 3), 1);
    EXPECT_EQ(ReadAvailable(link.peer, 9), "\x02K\x03\x02"
                                           "6\x03\x02"
                                           "7\x03");
    EXPECT_EQ(link.out.GetControlQueue().GetNbElement(), 0u);
    EXPECT_EQ(link.socket.GetStat().NbSentMsg, 8u);
}

TEST(MSocketBufferingOut, FixedRoomPerMessage)
{
    SendLink link;
    // 3 x 16502 bytes leave fewer than the 16384 free bytes that even a small message needs.
    const std::string big(16500, 'b');
    for (int i = 0; i < 3; ++i)
        link.queue.push_back(big.data(), big.size());
    link.queue.push_back("small", 5);
    EXPECT_EQ(link.out.SendMessages(nullptr, 3), 1);
    // 65536 - 3 x 16502 leaves 16030 bytes, so the position stops at 3 and the fourth message
    // waits for the next call.
    EXPECT_EQ(link.queue.GetPos(), 3u);
    EXPECT_EQ(ReadAvailable(link.peer, 3 * 16502).size(), 3u * 16502);
    EXPECT_EQ(link.out.SendMessages(nullptr, 3), 1);
    EXPECT_EQ(ReadAvailable(link.peer, 7), "\x02small\x03");
}

TEST(MSocketBufferingOut, FailureReturnsMinusOne)
{
    SendLink link;
    ResetClose(link.peer);
    // The destructor closes peer, so it gets a descriptor of its own in place of the one already
    // closed.
    link.peer = ::dup(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string block(4000, 'f');
    int result = 0;
    // Early sends may still be accepted locally, so blocks are fed until the failure shows.
    for (int i = 0; i < 100 && result >= 0; ++i)
    {
        link.queue.push_back(block.data(), block.size());
        result = link.out.SendMessages(nullptr, 3);
    }
    EXPECT_EQ(result, -1);
    link.out.ControlClear();
    link.out.Init();
    EXPECT_EQ(link.out.PendingBytes(), 0u);
}

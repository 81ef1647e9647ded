/*
 * Drives the receive side that cuts a TCP byte stream into messages framed by a start byte 0x02
 * and an end byte 0x03. A raw peer on the loopback sends exact bytes, and the tests poll for
 * messages. The result is read from pointer and size together: a pointer is a message, even with
 * size 0; no pointer with size 0 means nothing yet; no pointer with the broken mark means the link
 * is lost. Several frames can arrive in one read, and a partial one stays buffered until its end
 * comes.
 */
#include "MSocketBufferingIn.h"
#include "LoopbackPeer.h"
#include "MEventMediatorLegacy.h"
#include "MEventSocketSelect.h"
#include "MSocket.h"
#include "RecordCapture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace
{
// A clearing-link receive side connected to a raw loopback peer.
struct BufferedLink
{
    // The order of these members matters, as they are built from top to bottom: the remote address
    // needs the listener's service and the host text, and the receive side needs the socket.
    LoopbackListener listener;
    std::string host = "127.0.0.1";
    MSocketAddress remote{MIpService(listener.GetService()), EnumTransport::tcp, &host};
    MSocket socket;
    // A buffer of 8192 bytes, end byte 0x03, no bytes after the end byte and one start byte.
    MSocketBufferingIn in{&socket, 8192, 0x03, 0, 1};
    // The value -1 means there is nothing to close.
    int peer = -1;

    BufferedLink()
    {
        in.Init();
        EXPECT_TRUE(in.CreateActive(&remote, nullptr));
        // Accepting after connecting works on one thread, because the system completes connections
        // to a listening socket by itself.
        peer = listener.Accept();
        EXPECT_GE(peer, 0);
    }
    ~BufferedLink()
    {
        if (peer >= 0)
            ::close(peer);
    }
    // Polls until a message or a broken link comes, or the time runs out.
    const char* Next(unsigned long long& size)
    {
        // At most 400 tries 5 ms apart, or about 2 seconds.
        for (int i = 0; i < 400; ++i)
        {
            const char* message = in.GetCommMessage(size, nullptr);
            if (message || size != 0)
                return message;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return nullptr;
    }
};

std::string Frame(const std::string& payload)
{
    return "\x02" + payload + "\x03";
}
} // namespace

TEST(MSocketBufferingIn, DescriptionBeforeASocket)
{
    MSocketBufferingIn in(nullptr, 8192, 0x03, 0, 1);
    EXPECT_EQ(in.GetDescription(), "SOM 1 HasEOM 0 EOM 3 NbAfterEOM 0 BufSize 8192");
    unsigned long long size = 7;
    EXPECT_EQ(in.GetCommMessage(size, nullptr), nullptr);
    EXPECT_EQ(size, MSocketBufferingIn::msBroken);
}

TEST(MSocketBufferingIn, TwoFramesInOneReadGiveTwoMessages)
{
    BufferedLink link;
    // The start byte is a literal of its own because a hexadecimal escape takes in all hex digits
    // that follow: D and E would otherwise become part of it.
    SendAll(link.peer, Frame("AB") + Frame("C") +
                           "\x02"
                           "DE");
    // Gives the bytes time to arrive, so that one read can take in both frames and the partial
    // third.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    unsigned long long size = 0;
    const char* first = link.Next(size);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first, size), "AB");
    // Called directly and not through the polling helper, as the second frame must already be in
    // the buffer.
    const char* second = link.in.GetCommMessage(size, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(second, size), "C");
    EXPECT_EQ(link.in.GetCommMessage(size, nullptr), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(link.in.HasEOM());

    // The new bytes are joined to the buffered DE, and the end byte completes the frame as DEF.
    SendAll(link.peer, "F\x03");
    const char* third = link.Next(size);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(std::string(third, size), "DEF");
    EXPECT_EQ(link.socket.GetStat().NbReceivedMsg, 3u);
}

TEST(MSocketBufferingIn, LoneEndByteAndCutPayload)
{
    BufferedLink link;
    // An end byte where a start byte is expected is an empty message of one byte; a payload
    // holding 0x03 is cut there and its rest starts the next frame (first byte skipped).
    SendAll(link.peer, Frame("A") + "\x03" +
                           "\x02"
                           "X\x03YZ\x03");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    unsigned long long size = 0;
    ASSERT_NE(link.Next(size), nullptr);
    const char* empty = link.in.GetCommMessage(size, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(size, 0u);
    const char* cut = link.in.GetCommMessage(size, nullptr);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::string(cut, size), "X");
    // After the cut, YZ and an end byte remain: Y is taken as the start byte, which leaves Z.
    const char* rest = link.in.GetCommMessage(size, nullptr);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(std::string(rest, size), "Z");
}

TEST(MSocketBufferingIn, LargestFrameFitsAndALargerOneBreaksTheLink)
{
    {
        BufferedLink link;
        // 8190 bytes plus the start and end bytes fill the 8192-byte buffer exactly.
        SendAll(link.peer, Frame(std::string(8190, 'p')));
        unsigned long long size = 0;
        const char* message = link.Next(size);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(size, 8190u);
    }
    RecordCapture reports;
    BufferedLink link;
    // One byte more makes 8193, so the buffer is full before the end byte is seen and the link is
    // given up.
    SendAll(link.peer, Frame(std::string(8191, 'p')));
    unsigned long long size = 0;
    EXPECT_EQ(link.Next(size), nullptr);
    EXPECT_EQ(size, MSocketBufferingIn::msBroken);
    EXPECT_EQ(link.in.GetLastError(), MSocketBufferingIn::ErrorBufferTooSmall);
    EXPECT_EQ(reports.Count("Buffer read too small (size 8192), check params"), 1);
    EXPECT_EQ(reports.LevelOf("Buffer read too small"), ERROR_LEVEL_CRITICAL);
}

TEST(MSocketBufferingIn, PeerCloseBreaksTheLink)
{
    BufferedLink link;
    ::close(link.peer);
    // Keeps the destructor from closing the same descriptor a second time, when its number might
    // already belong to something else.
    link.peer = -1;
    unsigned long long size = 0;
    EXPECT_EQ(link.Next(size), nullptr);
    EXPECT_EQ(size, MSocketBufferingIn::msBroken);
    EXPECT_EQ(link.in.GetLastError(), MSocketBufferingIn::ErrorReceive);
    // The receive side closes its own socket when it finds the peer gone.
    EXPECT_FALSE(link.socket.IsOpen());
}

TEST(MSocketBufferingIn, ReadsOncePerWaitOfTheSet)
{
    BufferedLink link;
    MEventMediatorLegacy mediator;
    MSocketSet& set = *mediator.GetOwnSelector()->GetSocketReadSet();
    set.Register(link.socket);
    SendAll(link.peer, Frame("Q"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    timeval timeout{0, 100000};
    // One wait on the set permits one read of the socket; the calls below get the same set so that
    // the receive side can tell.
    ASSERT_EQ(MSocket::Select(&set, nullptr, &timeout), 1);
    unsigned long long size = 0;
    const char* message = link.in.GetCommMessage(size, &set);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message, size), "Q");
    // Drained and the same wait: no read, nothing.
    SendAll(link.peer, Frame("R"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // R has arrived by now, but the wait was used up by reading Q, so the call returns without a
    // message.
    EXPECT_EQ(link.in.GetCommMessage(size, &set), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(link.in.GetCommMessage(size, &set), nullptr);
    // A new wait permits the next read, which delivers R.
    ASSERT_EQ(MSocket::Select(&set, nullptr, &timeout), 1);
    message = link.in.GetCommMessage(size, &set);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message, size), "R");
}

/*
 * Runs the socket class against real loopback connections, with raw descriptors or a second socket
 * object as the other end. The tests follow a connection from address resolution through connect,
 * bind and accept to transfer, failure and close, and compare the error records word for word.
 * Sockets are non-blocking, so 0 from Send or Recv means "not now" and -1 means the connection is
 * lost and the socket has closed itself. Tests that depend on the peer's progress therefore poll
 * or pause briefly.
 */
#include "MSocket.h"
#include "LoopbackPeer.h"
#include "ProcessStateGuard.h"
#include "RecordCapture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
MSocketAddress Loopback(const std::string& service)
{
    const std::string host = "127.0.0.1";
    return MSocketAddress(MIpService(service), EnumTransport::tcp, &host);
}
} // namespace

TEST(MSocket, ActiveConnectSendAndReceive)
{
    LoopbackListener listener;
    MSocketAddress remote = Loopback(listener.GetService());
    MSocket socket;
    ASSERT_TRUE(socket.CreateActive(&remote, nullptr));
    EXPECT_TRUE(socket.IsOpen());
    EXPECT_EQ(socket.GetType(), MSocket::TypeStream);
    EXPECT_EQ(socket.GetDescription(), "address: 127.0.0.1/" + listener.GetService() + "/tcp");
    EXPECT_EQ(socket.GetServiceDescription(), listener.GetService());
    const int peer = listener.Accept();
    ASSERT_GE(peer, 0);

    char buffer[16];
    // Nothing has been sent yet: an idle connection gives 0, which must not be taken for a closed
    // one.
    EXPECT_EQ(socket.Recv(buffer, sizeof(buffer), nullptr), 0);
    EXPECT_EQ(socket.Send("ABC", 3, nullptr), 3);
    EXPECT_EQ(ReadAvailable(peer, 3), "ABC");
    SendAll(peer, "xy");
    int count = 0;
    // Loopback delivery is not instantaneous, so this polls up to 100 times at 5 ms, about half a
    // second.
    for (int i = 0; i < 100 && count == 0; ++i)
    {
        count = socket.Recv(buffer, sizeof(buffer), nullptr);
        if (count == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(count, 2);

    ::close(peer);
    // Count enters as 2, so the loop runs until Recv turns the peer's close into -1; Recv also
    // closes the socket, with no call to Close.
    for (int i = 0; i < 100 && count >= 0; ++i)
    {
        count = socket.Recv(buffer, sizeof(buffer), nullptr);
        if (count == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(count, -1);
    EXPECT_FALSE(socket.IsOpen());
    // Closing a socket that is already closed is allowed and leaves it closed.
    socket.Close();
    EXPECT_FALSE(socket.IsOpen());
}

// A host that gives no address is never connected to a stand-in address: the record gives the
// resolver's reason, not the failure of a connect to 255.255.255.255.
TEST(MSocket, AHostWithoutAddressIsNotConnected)
{
    // Installed before the address is built, because the constructor resolves the host and writes
    // the resolver's record.
    RecordCapture reports;
    const std::string host;
    MSocketAddress remote(MIpService("5000"), EnumTransport::tcp, &host);
    EXPECT_FALSE(remote.IsResolved());
    const std::string problem = remote.GetResolveProblem();
    ASSERT_EQ(problem.rfind("the host gives no address (", 0), 0u) << problem;
    // The prefix is 27 characters long and a closing parenthesis ends the text, so 28 characters
    // are dropped in all. With a problem of 40 characters, the reason is the 12 from index 27 to
    // 38.
    const std::string reason = problem.substr(27, problem.size() - 28);
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(reports.Contains("Cannot get \"\" host entry: " + reason));
    MSocket socket;
    EXPECT_FALSE(socket.CreateActive(&remote, nullptr));
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_EQ(reports.Count("Cannot connect to address: /5000/tcp: " + problem), 1);

    // Nor a service that gives no port.
    const std::string loopback = "127.0.0.1";
    MSocketAddress noPort(MIpService("nosuchservice-velmora"), EnumTransport::tcp, &loopback);
    EXPECT_FALSE(noPort.IsResolved());
    MSocket second;
    EXPECT_FALSE(second.CreateActive(&noPort, nullptr));
    EXPECT_EQ(
        reports.Count("Cannot connect to address: 127.0.0.1//tcp: the service \"nosuchservice-velmora\" "
                      "gives no port"),
        1);
    // "Unreachable" would show that a connect had been tried after all.
    EXPECT_FALSE(reports.Contains("unreachable"));
}

TEST(MSocket, RefusedConnectFailsAndCloses)
{
    const std::string port = std::to_string(ClosedLoopbackPort());
    MSocketAddress remote = Loopback(port);
    RecordCapture reports;
    MSocket socket;
    EXPECT_FALSE(socket.CreateActive(&remote, nullptr));
    EXPECT_FALSE(socket.IsOpen());
    // 10061 is the Winsock number for a refused connection, where Linux's own errno is 111.
    // Records carry the Winsock numbering, and the other failure tests expect the same with 10054
    // and 10048.
    const std::string text =
        "Cannot connect to address: 127.0.0.1/" + port + "/tcp: 10061 - Connection refused";
    EXPECT_EQ(reports.Count(text), 1);
    EXPECT_EQ(reports.LevelOf(text), ERROR_LEVEL_ERROR);

    // With the report flag clear the failure stays silent.
    MSocket quiet;
    quiet.SetReportErrors(false);
    EXPECT_FALSE(quiet.CreateActive(&remote, nullptr));
    // Still 1, the record of the first socket: the quiet one fails in the same way but adds
    // nothing.
    EXPECT_EQ(reports.Count(text), 1);
}

TEST(MSocket, ConnectToSilentAddressTimesOutAfterHalfASecond)
{
    // A listener whose accept queue is full drops further handshakes: the connect never answers.
    LoopbackListener listener(0);
    std::vector<int> fillers;
    // Eight connects overfill the shortest possible queue. They are non-blocking because those
    // that get no answer would otherwise hang the test here.
    for (int i = 0; i < 8; ++i)
    {
        const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(listener.GetPort()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        fillers.push_back(handle);
    }
    // Gives the handshakes time to fill the queue before the connect under test starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    MSocketAddress remote = Loopback(listener.GetService());
    RecordCapture reports;
    MSocket socket;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(socket.CreateActive(&remote, nullptr));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The lower bound sits 50 ms under the half second, which leaves room for timer inaccuracy;
    // the upper one is wide so that a loaded machine still passes.
    EXPECT_GE(elapsed, std::chrono::milliseconds(450));
    EXPECT_LT(elapsed, std::chrono::milliseconds(10000)); // gave up, rather than the system's minutes
    EXPECT_FALSE(socket.IsOpen());
    // The number is 0 because the wait ran out without the system reporting an error.
    const std::string text =
        "Cannot connect to address: 127.0.0.1/" + listener.GetService() + "/tcp: 0 - Connection Timeout";
    EXPECT_EQ(reports.Count(text), 1);
    EXPECT_EQ(reports.LevelOf(text), ERROR_LEVEL_ERROR);
    for (int handle : fillers)
        ::close(handle);
}

TEST(MSocket, SendToAResetPeerFailsWithoutEndingTheProcess)
{
    LoopbackListener listener;
    MSocketAddress remote = Loopback(listener.GetService());
    MSocket socket;
    ASSERT_TRUE(socket.CreateActive(&remote, nullptr));
    const int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    ResetClose(peer);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    RecordCapture reports;
    std::string block(4096, 'x');
    int result = 0;
    // A send may be accepted locally before the reset is noticed, hence the repeated tries. By
    // default, writing to a broken connection raises SIGPIPE on POSIX systems and ends the
    // process, so reaching the checks below is part of the test.
    for (int i = 0; i < 50 && result >= 0; ++i)
        result = socket.Send(block.data(), block.size(), nullptr);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_EQ(reports.Count("Cannot send with socket address: 127.0.0.1/" + listener.GetService() +
                            "/tcp : 10054 - Connection reset by peer"),
              1);
}

TEST(MSocket, PassiveSocketAcceptsAndFailedBindIsAFailure)
{
    const int port = ClosedLoopbackPort();
    MSocketAddress bound = Loopback(std::to_string(port));
    MSocket server;
    ASSERT_TRUE(server.CreatePassive(&bound, 5, nullptr));
    EXPECT_TRUE(server.IsBound());
    EXPECT_EQ(server.GetDescription(), "address: 127.0.0.1/" + std::to_string(port) + "/tcp");

    // With no client waiting, Accept returns this marker, which is a different result from
    // nullptr. It is not a usable socket, so a caller has to rule out both before using the
    // pointer.
    EXPECT_EQ(server.Accept(), MSocket::msNothingToAccept);

    MSocketAddress remote = Loopback(std::to_string(port));
    MSocket client;
    ASSERT_TRUE(client.CreateActive(&remote, nullptr));
    MSocket* accepted = nullptr;
    for (int i = 0; i < 50; ++i)
    {
        accepted = server.Accept();
        if (accepted != MSocket::msNothingToAccept)
            break;
    }
    ASSERT_NE(accepted, nullptr);
    ASSERT_NE(accepted, MSocket::msNothingToAccept);
    EXPECT_TRUE(accepted->OwnsPeer());
    EXPECT_EQ(accepted->GetPeerAddress()->GetHost(), "127.0.0.1");
    char byte;
    EXPECT_EQ(accepted->Recv(&byte, 1, nullptr), 0); // non-blocking
    // The accepted socket belongs to the caller.
    delete accepted;

    // The port is taken: the second server reports, closes and fails, so its owner retries.
    RecordCapture reports;
    // The first server still holds the port, so this bind must fail.
    MSocket second;
    EXPECT_FALSE(second.CreatePassive(&bound, 5, nullptr));
    EXPECT_EQ(reports.Count("Cannot bind socket to 127.0.0.1/" + std::to_string(port) +
                            "/tcp : 10048 - Address already in use"),
              1);
    EXPECT_FALSE(second.IsBound());
    EXPECT_FALSE(second.IsOpen());
}

TEST(MSocket, TcpRemoteThatLooksLikeBroadcastIsConnected)
{
    // 127.0.3.255 has its low 10 bits set, yet a TCP peer there is an ordinary peer.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // 3.255 is 0x03FF, ten one bits, which is enough for IsBroadcast to say true below.
    address.sin_addr.s_addr = inet_addr("127.0.3.255");
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    // The port was left at 0, so the kernel picked one during bind; getsockname fetches it for the
    // remote address.
    socklen_t length = sizeof(address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    const std::string host = "127.0.3.255";
    MSocketAddress remote(MIpService(std::to_string(ntohs(address.sin_port))), EnumTransport::tcp, &host);
    EXPECT_TRUE(remote.IsBroadcast());
    MSocket socket;
    ASSERT_TRUE(socket.CreateActive(&remote, nullptr));
    EXPECT_EQ(socket.Send("A", 1, nullptr), 1);
    // A listening descriptor becomes readable when a connection is waiting, which proves a real
    // TCP connect without accepting it.
    pollfd wait{listener, POLLIN, 0};
    EXPECT_EQ(::poll(&wait, 1, 2000), 1);
    ::close(listener);
}

TEST(MSocket, ByteAccountingInMegabytes)
{
    LoopbackListener listener;
    MSocketAddress remote = Loopback(listener.GetService());
    MSocket socket;
    ASSERT_TRUE(socket.CreateActive(&remote, nullptr));
    const int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    // Drains the peer while the main thread sends. Without it the kernel buffers would fill, Send
    // would keep returning 0 and the loop below would never end.
    std::thread reader([peer] { ReadAvailable(peer, MSocket::msMegaByte + 1, 5000); });
    std::string block(65536, 'z');
    size_t sent = 0;
    // Sends exactly one megabyte: a call may take only part of a block, and the minimum keeps the
    // last one from overshooting.
    while (sent < MSocket::msMegaByte)
    {
        const int count =
            socket.Send(block.data(), std::min(block.size(), MSocket::msMegaByte - sent), nullptr);
        ASSERT_GE(count, 0);
        sent += size_t(count);
    }
    // Exactly one megabyte is not yet carried into the megabyte counter; the next byte causes the
    // carry and leaves a remainder of 1.
    EXPECT_EQ(socket.GetStat().NbSentMegaByte, 0u);
    // 0 means the send buffer is full, so the single byte is offered again until it is taken.
    while (socket.Send("!", 1, nullptr) == 0)
        ;
    EXPECT_EQ(socket.GetStat().NbSentMegaByte, 1u);
    EXPECT_EQ(socket.GetStat().SentBytesRemainder, 1u);
    reader.join();
    ::close(peer);
}

TEST(MSocket, PopulateConnectionInfo)
{
    // The port field is five characters wide: shorter services are filled with zeros on the left,
    // so "80" gives "00080", and longer ones keep their first five characters, so "123456" gives
    // "12345" and "5000#LOCAL" gives "5000#".
    const struct
    {
        const char* service;
        const char* port;
    } cases[] = {
        {"00080", "00080"}, {"80", "00080"}, {"123456", "12345"}, {"", "00000"}, {"5000#LOCAL", "5000#"}};
    for (const auto& c : cases)
    {
        LoopbackListener listener;
        MSocketAddress remote = Loopback(listener.GetService());
        MSocket socket;
        ASSERT_TRUE(socket.CreateActive(&remote, nullptr));
        const std::string host = "127.0.0.1";
        MSocketAddress shown(MIpService(c.service), EnumTransport::tcp, &host);
        socket.Connect(&shown); // only to make it the socket's peer address
        // The fields are filled to their full width with no room for a terminator, so the checks
        // below pass explicit lengths.
        char port[5], transport[3], hostField[32];
        socket.PopulateConnectionInfo(port, transport, hostField);
        EXPECT_EQ(std::string(port, 5), c.port) << c.service;
        EXPECT_EQ(std::string(transport, 3), "tcp");
        // The 9 characters of the address plus 23 blanks fill the 32.
        EXPECT_EQ(std::string(hostField, 32), "127.0.0.1" + std::string(23, ' '));
    }
}

TEST(MSocket, SelectWithoutSocketsSleeps)
{
    timeval timeout{0, 1000};
    const auto start = std::chrono::steady_clock::now();
    // With no sets to watch, the call still waits out its 1000 microseconds and returns 0, as on a
    // timeout.
    EXPECT_EQ(MSocket::Select(nullptr, nullptr, &timeout), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(1000));
}

TEST(MSocket, NoMessageAddressesMatchWholeEntries)
{
    const int port = ClosedLoopbackPort();
    MSocketAddress bound = Loopback(std::to_string(port));
    MSocket server;
    ASSERT_TRUE(server.CreatePassive(&bound, 5, nullptr));
    // The first list contains the peer's address as a prefix of a longer entry, and the second
    // holds an entry that is only the tail of it. Neither may silence the peer; only the whole
    // entry in the third list does, which also shows a comma and a blank as separators.
    const struct
    {
        const char* list;
        bool announced;
    } cases[] = {{"127.0.0.10;10.1.1.1", true}, {"27.0.0.1", true}, {"10.1.1.1, 127.0.0.1", false}};
    // The list is static and shared by all sockets, so its old value is put back at the end.
    RestoreValue<std::string> quiet(MSocket::mNoMessageAddress);
    for (const auto& c : cases)
    {
        MSocket::mNoMessageAddress = c.list;
        MSocketAddress remote = Loopback(std::to_string(port));
        MSocket client;
        ASSERT_TRUE(client.CreateActive(&remote, nullptr));
        // Starts as the marker so that the loop is entered.
        MSocket* accepted = MSocket::msNothingToAccept;
        for (int i = 0; i < 50 && accepted == MSocket::msNothingToAccept; ++i)
            accepted = server.Accept();
        ASSERT_NE(accepted, MSocket::msNothingToAccept);
        ASSERT_NE(accepted, nullptr);
        EXPECT_EQ(accepted->GetPeerAddress()->GetReport(), c.announced) << c.list;
        delete accepted;
    }
}

TEST(MSocket, CheckSocketOptionsReportsEveryRow)
{
    LoopbackListener listener;
    MSocketAddress remote = Loopback(listener.GetService());
    MSocket socket;
    ASSERT_TRUE(socket.CreateActive(&remote, nullptr));
    // Created after the connect, so the 19 records come from CheckSocketOptions alone.
    RecordCapture reports;
    socket.CheckSocketOptions();
    EXPECT_EQ(reports.Records().size(), 19u);
    EXPECT_EQ(reports.Count("SO_KEEPALIVE     on"), 1);
    EXPECT_EQ(reports.Count("TCP_NODELAY      on"), 1);
    // Linger on with a time of 0 makes close drop unsent data and reset the connection instead of
    // ending it in the normal way.
    EXPECT_EQ(reports.Count("SO_LINGER        l_onoff = 1, l_linger = 0"), 1);
    EXPECT_EQ(reports.LevelOf("SO_TYPE"), ERROR_LEVEL_INFO);
    EXPECT_TRUE(MSocket::CheckDefaultSocketOptions());
}

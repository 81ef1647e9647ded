/*
 * Checks the scripted server against a plain socket client that shares none of its framing code.
 * The first test compares the message builders and parsers with literal strings, and the others
 * run whole scripts over the loopback address. Each of those queues its steps, starts the server,
 * plays the client on the test's own thread and then calls Finish. Finish joins the server's
 * thread, so what is read from the server afterwards no longer changes.
 */
#include "VlxTestServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// A bare client: connects to the server and reads frames.
class Client
{
public:
    explicit Client(std::uint16_t port)
    {
        mFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        // Succeeds as soon as the server listens, even if its Accept step has not run yet.
        mConnected = ::connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Client() { ::close(mFd); }
    bool Connected() const { return mConnected; }
    void Send(const std::string& bytes)
    {
        // A failed ASSERT leaves this function but not the calling test. The whole text is
        // expected to go out in one call, which suits the short messages used here.
        ASSERT_EQ(::send(mFd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // Reads until count frames came (or 5 s passed); returns their payloads.
    std::vector<std::string> ReadFrames(std::size_t count)
    {
        // The parser state lives for one call, so a frame begun but not finished is lost to the
        // next call. Tests therefore ask for exactly the frames the server sends before it waits
        // or closes.
        std::vector<std::string> frames;
        std::string current;
        bool inFrame = false;
        while (frames.size() < count)
        {
            pollfd p{mFd, POLLIN, 0};
            // The 5 s apply to each wait, not to the whole call.
            if (::poll(&p, 1, 5000) <= 0)
                break;
            char buffer[4096];
            const ssize_t n = ::recv(mFd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n; ++i)
            {
                // A start byte inside a frame begins the frame again, whereas the server's parser
                // would keep it as payload.
                if (buffer[i] == 0x02)
                {
                    inFrame = true;
                    current.clear();
                }
                else if (buffer[i] == 0x03 && inFrame)
                {
                    frames.push_back(current);
                    inFrame = false;
                }
                else if (inFrame)
                    current += buffer[i];
            }
        }
        return frames;
    }
    // Whether the server closed the connection within 5 s.
    bool Closed()
    {
        pollfd p{mFd, POLLIN, 0};
        char c;
        // A result of 0 is the orderly end of the connection. An unread byte would give 1 and thus
        // false, so all frames must be read before this is asked.
        return ::poll(&p, 1, 5000) > 0 && ::recv(mFd, &c, 1, 0) == 0;
    }

private:
    int mFd;
    bool mConnected = false;
};

// A login request for user "USER01", 5 March 2024, written byte for byte.
const std::string kLoginRequest =
    std::string("RS") + "020240305" + "USER01    " + "abcdefghijk=" + "A3" + "Velmora" + std::string(57, ' ');
} // namespace

TEST(VlxTestServer, BuildersWriteTheSessionLayouts)
{
    EXPECT_EQ(VlxTestServer::Header("XR", 42), "XR000000042");
    // Reads as "XR", 000000200, nine zeros for the client, "123" with five blanks, 00000 and the
    // text "2".
    EXPECT_EQ(VlxTestServer::LoginAccepted(200, "123", "2"), "XR000000200000000000123     000002");
    EXPECT_EQ(VlxTestServer::Response(12, "1", "Bad account", "FIRM01", "77"), "XR00000001200000007"
                                                                               "7FIRM01  00001Bad account");
    // 33 characters come before the text, and "Invalid password" has 16.
    EXPECT_EQ(VlxTestServer::LoginRefused("00017", "Invalid password").size(), 33u + 16);
    EXPECT_EQ(VlxTestServer::ServerText(3, "Market closes early"), "MS000000003Market closes early");
    EXPECT_EQ(VlxTestServer::Business(7, 11, "body"), "AS00000000700011body");
    EXPECT_EQ(VlxTestServer::Frame("HB000000000"), "\x02HB000000000\x03");
    // Ten characters in a field of nine lose the last one.
    EXPECT_EQ(VlxTestServer::LeftPad("1234567890", 9, '0'), "123456789");

    // Guards the checks below: a literal of another length would be refused by the parser.
    ASSERT_EQ(kLoginRequest.size(), 99u);
    const auto login = VlxTestServer::ParseLoginRequest(kLoginRequest);
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->loginDate, "020240305");
    EXPECT_EQ(login->userId, "USER01    ");
    EXPECT_EQ(login->passwordDigest, "abcdefghijk=");
    EXPECT_EQ(login->protocolVersion, "A3");
    EXPECT_EQ(login->fileDescription, "Velmora" + std::string(57, ' '));
    // One character short is enough to be refused.
    EXPECT_FALSE(VlxTestServer::ParseLoginRequest(kLoginRequest.substr(0, 98)).has_value());
    EXPECT_EQ(VlxTestServer::SequenceText("SS000000012body"), "000000012");
}

TEST(VlxTestServer, ScriptAnswersLoginDownloadAndCommands)
{
    VlxTestServer server;
    ASSERT_NE(server.Port(), 0);
    // The script mirrors the client's moves below. Both Expect steps make the server wait, so the
    // download is complete before the command is sent, and its reply cannot mix with the first
    // three frames.
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(2, "123", "ReadWrite"))
        .SendAll({VlxTestServer::Business(1, 18, "firm"), VlxTestServer::Business(2, 11, "trade")})
        .Expect("SS")
        .Reply(
            [](const std::string& command) {
                // Echoes the command's own number: "000000001" is parsed to 1 and padded again to
                // nine digits.
                return VlxTestServer::Response(std::stoul(VlxTestServer::SequenceText(command)), "00000", "");
            })
        .Send(VlxTestServer::ServerText(0, "Bye"))
        .CloseClient();
    server.Start();

    Client client(server.Port());
    ASSERT_TRUE(client.Connected());
    // Noise outside a frame and a frame split over two writes.
    client.Send("noise\x02" + kLoginRequest.substr(0, 50));
    client.Send(kLoginRequest.substr(50) + "\x03");
    const auto download = client.ReadFrames(3);
    ASSERT_EQ(download.size(), 3u);
    EXPECT_EQ(download[0], "XR000000002000000000123     00000ReadWrite");
    EXPECT_EQ(download[1], "AS00000000100018firm");
    EXPECT_EQ(download[2], "AS00000000200011trade");

    client.Send("\x02SS000000001CMD\x03");
    const auto answers = client.ReadFrames(2);
    ASSERT_EQ(answers.size(), 2u);
    // With firm and client left out, the reply holds nine zeros, then eight blanks, then the error
    // number.
    EXPECT_EQ(answers[0], "XR000000001000000000        00000");
    EXPECT_EQ(answers[1], "MS000000000Bye");
    EXPECT_TRUE(client.Closed());

    ASSERT_TRUE(server.Finish()) << server.Error();
    // The noise belongs to no frame, so it is missing here but appears among the raw bytes below.
    EXPECT_EQ(server.Received(), (std::vector<std::string>{kLoginRequest, "SS000000001CMD"}));
    EXPECT_EQ(server.ReceivedBytes(), "noise\x02" + kLoginRequest + "\x03\x02SS000000001CMD\x03");
    EXPECT_EQ(server.Connections(), 1);
}

TEST(VlxTestServer, ReconnectionIsAcceptedAfterALostConnection)
{
    VlxTestServer server;
    server.Accept().Expect("RS").CloseClient().Accept().Expect("RS").Send(
        VlxTestServer::LoginAccepted(0, "1", "1"));
    server.Start();
    {
        Client first(server.Port());
        first.Send(VlxTestServer::Frame(kLoginRequest));
        // Waits until the server has dropped the first client, so the second connects after the
        // loss.
        EXPECT_TRUE(first.Closed());
    }
    Client second(server.Port());
    second.Send(VlxTestServer::Frame(kLoginRequest));
    EXPECT_EQ(second.ReadFrames(1).size(), 1u);
    ASSERT_TRUE(server.Finish()) << server.Error();
    EXPECT_EQ(server.Connections(), 2);
    // CloseClient skips untaken frames but erases none, so the frames of both connections are
    // still recorded.
    EXPECT_EQ(server.Received().size(), 2u);
}

TEST(VlxTestServer, UnexpectedFrameFailsTheScript)
{
    VlxTestServer server;
    server.Accept().Expect("RS", 2000);
    server.Start();
    Client client(server.Port());
    // The wrong prefix fails the step as soon as the frame arrives, without waiting out the 2000
    // ms.
    client.Send("\x02SS000000001x\x03");
    // The script did reach its end, but Finish also requires an empty error text.
    EXPECT_FALSE(server.Finish());
    EXPECT_NE(server.Error().find("expected a frame starting with 'RS'"), std::string::npos);
}

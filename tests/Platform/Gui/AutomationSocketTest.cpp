/*
 * Runs an AutomationSocket and its client in one process and one thread, over real Unix sockets in
 * a temporary directory. Connect opens the client end, and Ask sends request lines and then
 * alternates between the Qt event loop, where the server works, and a non-blocking read. Requests
 * are lines of text: LIST names the registered windows, and POST queues a message to one of them,
 * whose handler may answer through AutomationSocket::Reply. The remaining tests cover refusals,
 * the limits on lines and connections, the clearing of old sockets and the choice of a private
 * folder.
 */
#include "AutomationSocket.h"
#include "../../Code/CommonLib/MComLib/RecordCapture.h"
#include "Form.h"
#include "QtTestApplication.h"
#include "WindowLayer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// A data window that answers the two automation questions.
class AnsweringForm : public TForm
{
public:
    AnsweringForm() : TForm(nullptr, "TBaseGridForm") { SetCaption("Trade Allocation Data Window: 1"); }
    LRESULT HandleMessage(UINT message, WPARAM, LPARAM lParam) override
    {
        // Reply is given no connection, only the text: it is called while the message is being
        // handled, and the server has to know which request that is. The \xE9 is a single byte, so
        // this text is 14 bytes long.
        if (message == WM_APP + 75)
            AutomationSocket::Reply("Key;Firm;Caf\xE9;");
        else if (message == WM_APP + 76 && lParam != 0)
            AutomationSocket::Reply("cell " + std::to_string(lParam >> 22) + "," +
                                    std::to_string(lParam & 0x3FFFFF));
        else
            handled.push_back(message);
        return 0;
    }
    // Messages that got no reply, in order of arrival. A WM_APP+76 with lParam 0 lands here too,
    // which is how a test gets a request handled without an answer.
    std::vector<UINT> handled;
};

class AutomationSocketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The value is copied because setenv may invalidate the pointer getenv returned.
        // hadRuntime keeps an unset variable apart from an empty one, so that TearDown restores
        // exactly what was there.
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        saved = old ? old : "";
        hadRuntime = old != nullptr;
        setenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit().constData(), 1);
        WindowLayer::Install();
    }
    void TearDown() override
    {
        // A test that closes its client itself must set it back to -1, or this would close a
        // descriptor number that is no longer the fixture's.
        if (client >= 0)
            close(client);
        WindowLayer::Uninstall();
        if (hadRuntime)
            setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    // Overwrites client without closing the one before, so a test that connects repeatedly closes
    // or keeps the old descriptor first.
    void Connect(const std::string& path)
    {
        client = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        // The kernel completes the connection into the queue of the listening socket, so this
        // returns although the server, in this same thread, has not accepted yet. It does so when
        // the event loop next runs.
        ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // From here recv returns at once when nothing has come. A blocking read would stop the
        // thread that the server needs to write its answer.
        fcntl(client, F_SETFL, O_NONBLOCK);
    }

    // Sends the line and collects what comes back until the text ends with the expected end.
    std::string Ask(const std::string& line, const std::string& end)
    {
        if (!line.empty())
            send(client, line.data(), line.size(), MSG_NOSIGNAL);
        std::string received;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The end must be text that does not close an earlier part of the answer: after a POST
        // that is answered, a bare line feed could already match the OK line. At the deadline the
        // partial text is returned, and the caller's comparison shows how far it got.
        while (std::chrono::steady_clock::now() < deadline &&
               (received.size() < end.size() ||
                received.compare(received.size() - end.size(), end.size(), end) != 0))
        {
            QCoreApplication::processEvents();
            char buffer[512];
            const ssize_t count = recv(client, buffer, sizeof buffer, 0);
            if (count > 0)
                received.append(buffer, static_cast<std::size_t>(count));
            else
                usleep(1000);
        }
        return received;
    }

    QTemporaryDir dir;
    std::string saved;
    bool hadRuntime = false;
    int client = -1;
};
} // namespace

// Walks through the protocol on one connection: the list, a POST with an answer (OK, then TEXT
// with the byte count, then the text), a POST without one, and the refusals.
TEST_F(AutomationSocketTest, ListsWindowsAndReturnsRepliesOnTheAskingConnection)
{
    AutomationSocket server;
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(server.Path(), dir.path().toStdString() + "/velmora-" + std::to_string(getpid()) + ".sock");
    struct stat info
    {
    };
    ASSERT_EQ(stat(server.Path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // Only the owner may read or write the socket file, which on Linux is what connecting to it
    // requires.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    AnsweringForm window;
    server.RegisterWindow(window.Handle());
    TForm other(nullptr, "TMainForm"); // not offered to other programs
    Connect(server.Path());
    const std::string id = std::to_string(window.Handle());
    EXPECT_EQ(Ask("LIST\n", "END\n"), "WINDOW " + id + " Trade Allocation Data Window: 1\nEND\n");

    EXPECT_EQ(Ask("POST " + id + " WM_APP+75 0 0\n", ";\n"), "OK\nTEXT 14\nKey;Firm;Caf\xE9;\n");
    // Row and column share lParam, the column in the low 22 bits: (2 << 22) | 5 is 8388613, which
    // the form splits into 2 and 5 again. The request below names the message as a plain number:
    // WM_APP is 32768, so 32844 is WM_APP+76.
    const long long cell = (2LL << 22) | 5;
    EXPECT_EQ(Ask("POST " + id + " 32844 0 " + std::to_string(cell) + "\n", "5\n"), "OK\nTEXT 8\ncell 2,5\n");
    EXPECT_EQ(Ask("POST " + id + " WM_APP+18 0 0\n", "OK\n"), "OK\n");
    QCoreApplication::processEvents(); // the queue runs
    // Only WM_APP+18 is here, as the two requests before it were answered instead of recorded.
    EXPECT_EQ(window.handled, std::vector<UINT>{WM_APP + 18});

    // A window that exists but was not registered gets the same error as a number that belongs to
    // none. The overlong line stands last, because passing the cap can end the connection that the
    // other cases share.
    const struct
    {
        std::string line;
        std::string reply;
    } refused[] = {
        {"POST 999999 WM_APP+75 0 0\n", "ERROR unknown window\n"},
        {"POST " + std::to_string(other.Handle()) + " WM_APP+75 0 0\n", "ERROR unknown window\n"},
        {"POST " + id + " WM_APP+1 0 0\n", "ERROR message not allowed\n"},
        {"POST " + id + " WM_APP+3 0 0\n", "ERROR message not allowed\n"},
        {"POST " + id + " WM_APP+75 0\n", "ERROR bad request\n"},
        {"POST " + id + " WM_APP+75 x 0\n", "ERROR bad request\n"},
        {"HELLO\n", "ERROR bad request\n"},
        {std::string(AutomationSocket::kMaxLine + 10, 'A') + "\n", "ERROR bad request\n"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(Ask(c.line, "\n"), c.reply) << c.line.substr(0, 40);

    // Copied before Stop, as the check needs the name whatever Path returns afterwards.
    const std::string path = server.Path();
    server.Stop();
    EXPECT_NE(stat(path.c_str(), &info), 0); // removed
}

// Every request that waits for an answer gets its TEXT or an ERROR, also when its window
// closes before the request reaches it or handles it without answering.
TEST_F(AutomationSocketTest, EveryAnsweredRequestGetsAReply)
{
    AutomationSocket server;
    ASSERT_TRUE(server.Start());
    Connect(server.Path());
    AnsweringForm kept;
    server.RegisterWindow(kept.Handle());
    const std::string keptId = std::to_string(kept.Handle());
    // +76 without a cell is handled without an answer.
    EXPECT_EQ(Ask("POST " + keptId + " WM_APP+76 0 0\n", "answer\n"), "OK\nERROR no answer\n");

    // A window that closes another when it handles +18, between the other's requests.
    auto closing = std::make_unique<AnsweringForm>();
    // Holds a reference to the test's own pointer, so the reset destroys the other window in the
    // middle of the message queue and the test can see the pointer become null.
    struct Closer : TForm
    {
        explicit Closer(std::unique_ptr<AnsweringForm>& other)
            : TForm(nullptr, "TBaseGridForm"), target(other)
        {
        }
        LRESULT HandleMessage(UINT message, WPARAM, LPARAM) override
        {
            if (message == WM_APP + 18)
                target.reset();
            return 0;
        }
        std::unique_ptr<AnsweringForm>& target;
    } closer(closing);
    server.RegisterWindow(closer.Handle());
    server.RegisterWindow(closing->Handle());
    const std::string id = std::to_string(closing->Handle());
    const std::string ask = "POST " + id + " WM_APP+75 0 0\n";
    // All four lines go out in one send, so they are accepted before the first message is handled,
    // which gives four OKs in a row. Then the queue runs: the first question is answered with
    // TEXT, WM_APP+18 destroys the window, and the two requests left for it each get the closed
    // error.
    const std::string lines = ask + "POST " + std::to_string(closer.Handle()) + " WM_APP+18 0 0\n" + ask +
                              "POST " + id + " WM_APP+76 0 " + std::to_string((1LL << 22) | 1) + "\n";
    // The end spans two errors, so that Ask does not stop after the first one.
    EXPECT_EQ(Ask(lines, "closed\nERROR window closed\n"),
              "OK\nOK\nOK\nOK\nTEXT 14\nKey;Firm;Caf\xE9;\nERROR window closed\nERROR window closed\n");
    EXPECT_EQ(closing, nullptr);
}

// A line without a line feed is not read past the length cap: the peer gets the refusal and
// its connection is closed at once.
TEST_F(AutomationSocketTest, AnOverlongLineClosesTheConnectionAtTheCap)
{
    AutomationSocket server;
    ASSERT_TRUE(server.Start());
    Connect(server.Path());
    // One byte over the cap and no line feed: the refusal must come from the length alone, without
    // waiting for the line to end.
    const std::string endless(AutomationSocket::kMaxLine + 1, 'A');
    EXPECT_EQ(Ask(endless, "\n"), "ERROR bad request\n");
    // More bytes of the same line find the connection closed.
    std::string more(64 * 1024, 'A');
    bool closed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!closed && std::chrono::steady_clock::now() < deadline)
    {
        QCoreApplication::processEvents();
        char buffer[64];
        const ssize_t count = recv(client, buffer, sizeof buffer, 0);
        // Zero is an orderly close. A negative count with EAGAIN only means that nothing has come
        // yet, while any other error, such as a reset, means the connection is gone.
        closed = count == 0 || (count < 0 && errno != EAGAIN);
        // MSG_NOSIGNAL turns a write to a closed peer into EPIPE; without it the SIGPIPE would end
        // the test program. A send that fails because the buffer is full does not count as closed.
        if (!closed && send(client, more.data(), more.size(), MSG_NOSIGNAL) < 0 && errno == EPIPE)
            closed = true;
        usleep(1000);
    }
    EXPECT_TRUE(closed);
}

// A program of the user's that connects every minute leaves no record of its connections, so
// that they do not bury the records that matter; a connection refused leaves its warning.
TEST_F(AutomationSocketTest, OnlyRefusedConnectionsAreRecorded)
{
    AutomationSocket server;
    ASSERT_TRUE(server.Start());
    // Made after Start, so that only records of the connections are counted.
    RecordCapture records;
    for (int minute = 0; minute < 3; ++minute)
    {
        Connect(server.Path());
        EXPECT_EQ(Ask("LIST\n", "END\n"), "END\n");
        close(client);
        client = -1;
    }
    // Each answered, so that the next finds room in the queue of the listening socket.
    std::vector<int> open;
    // Fills every place the server has. The three connections closed above must have given theirs
    // up by now, or a LIST in this loop would go unanswered.
    for (std::size_t i = 0; i < AutomationSocket::kMaxConnections; ++i)
    {
        Connect(server.Path());
        EXPECT_EQ(Ask("LIST\n", "END\n"), "END\n");
        open.push_back(client);
    }
    // One more than the limit. It is not asked anything, as the record is the only sign of the
    // refusal that is waited for.
    Connect(server.Path());
    open.push_back(client);
    // The list owns the descriptor now, so TearDown must not close it again.
    client = -1;
    const std::string refused = "refused: too many";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!records.Contains(refused) && std::chrono::steady_clock::now() < deadline)
    {
        QCoreApplication::processEvents();
        usleep(1000);
    }
    for (int descriptor : open)
        close(descriptor);
    EXPECT_EQ(records.Count(refused), 1);
    EXPECT_EQ(records.LevelOf(refused), ERROR_LEVEL_WARNING);
    std::vector<std::string> texts;
    for (const auto& record : records.Records())
        texts.push_back(record.second);
    // One record in total, so neither the accepted connections nor their closing left any.
    EXPECT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
}

// At start the sockets of ended processes go; a running process keeps its own.
TEST_F(AutomationSocketTest, SocketsOfEndedProcessesAreRemovedAtStart)
{
    // Leaves a socket file that nobody listens on. That holds for all three files below, so what
    // decides between them has to be the name and the process it gives, not whether a connection
    // succeeds.
    const auto bound = [this](const std::string& name)
    {
        const std::string path = dir.path().toStdString() + "/" + name;
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(s); // the file stays, as after a kill
        return path;
    };
    const pid_t ended = fork();
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // program.
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    // Until it is waited for, an ended child remains as a zombie and its process id still counts
    // as existing.
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string stale = bound("velmora-" + std::to_string(ended) + ".sock");
    // The parent process is certainly running and is not this one, whose id the server needs for
    // its own socket name.
    const std::string live = bound("velmora-" + std::to_string(getppid()) + ".sock");
    // Carries the id of the ended process but another prefix, so it must stay.
    const std::string other = bound("other-" + std::to_string(ended) + ".sock");

    AutomationSocket server;
    ASSERT_TRUE(server.Start());
    struct stat info
    {
    };
    EXPECT_NE(stat(stale.c_str(), &info), 0);
    EXPECT_EQ(stat(live.c_str(), &info), 0);
    EXPECT_EQ(stat(other.c_str(), &info), 0);
    EXPECT_EQ(stat(server.Path().c_str(), &info), 0);
}

// Without a runtime directory (root, a virtual display) the socket goes into a folder of the
// user's own, made 0700, and answers there.
TEST_F(AutomationSocketTest, WithoutARuntimeDirectoryTheSocketIsInAPrivateFolder)
{
    unsetenv("XDG_RUNTIME_DIR");
    const std::string folder = dir.path().toStdString() + "/velmora-" + std::to_string(geteuid());
    for (int start = 0; start < 2; ++start) // made, then found as made
    {
        // The constructor's argument is the base folder used when XDG_RUNTIME_DIR is not set. The
        // server goes at the end of each round while the folder stays for the next.
        AutomationSocket server(dir.path().toStdString());
        ASSERT_TRUE(server.Start()) << start;
        EXPECT_EQ(server.Path(), folder + "/velmora-" + std::to_string(getpid()) + ".sock");
        struct stat info
        {
        };
        // lstat does not follow links, so a link to a folder would not pass as one.
        ASSERT_EQ(lstat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask takes in the setuid, setgid and sticky bits as well, so the mode is exactly
        // 0700.
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        Connect(server.Path());
        EXPECT_EQ(Ask("LIST\n", "END\n"), "END\n");
        close(client);
        client = -1;
    }
}

// A folder of that name that another user could have put there, or could change, is not used:
// no socket, and a record that says why.
TEST_F(AutomationSocketTest, AFolderThatIsNotPrivateIsRefusedWithTheReason)
{
    unsetenv("XDG_RUNTIME_DIR");
    const std::string base = dir.path().toStdString();
    const std::string folder = base + "/velmora-" + std::to_string(geteuid());
    // The target of the link case. It is a folder of this user with mode 0700, so the link itself
    // must be the ground for the refusal.
    const std::string elsewhere = base + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    // make puts the obstacle in place and returns whether it could; reason is how the record must
    // end. The modes are set with chmod after mkdir because the umask would take bits from the
    // mode given to mkdir.
    const struct
    {
        const char* name;
        std::function<bool()> make;
        const char* reason;
    } cases[] = {
        {"a link to a folder of ours", [&] { return symlink(elsewhere.c_str(), folder.c_str()) == 0; },
         "is not a folder"},
        {"a file", [&] { return close(open(folder.c_str(), O_CREAT | O_WRONLY, 0600)) == 0; },
         "is not a folder"},
        {"a folder others may read",
         [&] { return mkdir(folder.c_str(), 0700) == 0 && chmod(folder.c_str(), 0755) == 0; },
         "has mode 0755, not 0700"},
        {"a folder others may write",
         [&] { return mkdir(folder.c_str(), 0700) == 0 && chmod(folder.c_str(), 01777) == 0; },
         "has mode 1777, not 0700"},
        {"a folder of another user",
         [&] {
             // Giving a folder to another user takes root, so for anyone else this returns false
             // and the case is skipped.
             return geteuid() == 0 && mkdir(folder.c_str(), 0700) == 0 &&
                    chown(folder.c_str(), 65534, 65534) == 0;
         },
         "belongs to uid 65534"},
    };
    for (const auto& c : cases)
    {
        // Clears what the case before left. For a link this removes the link and not the folder it
        // points to.
        std::filesystem::remove_all(folder);
        if (!c.make())
        {
            EXPECT_NE(geteuid(), 0u) << c.name; // only the other user's folder needs root
            continue;
        }
        RecordCapture records;
        AutomationSocket server(base);
        EXPECT_FALSE(server.Start()) << c.name;
        EXPECT_TRUE(server.Path().empty()) << c.name;
        EXPECT_TRUE(records.Contains("No automation socket: XDG_RUNTIME_DIR is not set and " + folder + " " +
                                     c.reason))
            << c.name;
        // Nothing was created through the link on the way to the refusal.
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << c.name;
    }

    // A base folder that cannot hold it.
    RecordCapture records;
    AutomationSocket server(base + "/missing");
    EXPECT_FALSE(server.Start());
    EXPECT_TRUE(records.Contains("No automation socket: XDG_RUNTIME_DIR is not set and " + base +
                                 "/missing/velmora-" + std::to_string(geteuid()) + " cannot be made"));
}

TEST(AutomationPeerTest, OnlyPeersOfTheSameUser)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends of the pair were made by this process, so the peer's user is our own, and asking
    // for the next uid must fail.
    EXPECT_TRUE(AutomationSocket::PeerHasUid(pair[0], geteuid()));
    EXPECT_FALSE(AutomationSocket::PeerHasUid(pair[0], geteuid() + 1));
    close(pair[0]);
    close(pair[1]);
    // With no socket there are no credentials to read, and that counts as a mismatch even for our
    // own uid.
    EXPECT_FALSE(AutomationSocket::PeerHasUid(-1, geteuid()));
}

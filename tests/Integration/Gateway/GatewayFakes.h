#pragma once
// Test peers of a gateway on 127.0.0.1: a fake manager (0x02 message 0x03 frames), a manager of a
// master/slave pair, and a fake watcher (4-byte little-endian length, message, 0x03, blanks to a
// multiple of 4). Each listens on a free port, serves its connections on its own thread (the fake
// manager and the watcher one at a time), answers by a script and records every message it
// received. Header-only, for any test that runs a gateway. Their sockets are close-on-exec: a
// gateway started as a child must not keep them open.

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace gwfake
{
// The index of the first message from `from` on that satisfies the test, waiting for it while the
// peer's thread receives (under its mutex) up to the time given; -1 when none came.
template <typename Message, typename Test>
int WaitForReceived(std::mutex& mutex, const std::vector<Message>& received, const Test& test,
                    int milliseconds, size_t from)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (size_t i = from; i < received.size(); ++i)
            {
                if (test(received[i]))
                    return static_cast<int>(i);
            }
        }
        if (std::chrono::steady_clock::now() >= end)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Binds to 127.0.0.1 on a free port below the ephemeral range: a client that keeps reconnecting
// to a closed ephemeral port can end up connected to itself, a port below the range cannot.
inline int BindBelowEphemeral(int fd)
{
    static unsigned seed = static_cast<unsigned>(::getpid()) * 7919u;
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        seed = seed * 1103515245u + 12345u;
        const int port = 20000 + static_cast<int>((seed >> 8) % 12000);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return port;
    }
    return 0;
}

// One listening socket and a thread serving its connections one after the other.
class FakePeer
{
public:
    FakePeer()
    {
        mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        mPort = BindBelowEphemeral(mListen);
        ::listen(mListen, 4);
    }
    virtual ~FakePeer() { Stop(); }
    FakePeer(const FakePeer&) = delete;
    FakePeer& operator=(const FakePeer&) = delete;

    int Port() const { return mPort; }
    // Messages received so far (frames removed), in order, over all connections.
    std::vector<std::string> Received()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mReceived;
    }
    int Connections() const { return mConnections.load(); }
    // Waits until a received message satisfies the test; its index, or -1.
    // The default leaves room for a slow, loaded machine; a wait that succeeds returns at once.
    int WaitFor(const std::function<bool(const std::string&)>& test, int milliseconds = 30000,
                size_t from = 0)
    {
        return WaitForReceived(mMutex, mReceived, test, milliseconds, from);
    }
    // Sends one message (framed) on the current connection.
    void Send(const std::string& message)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        SendLocked(message);
    }
    // Closes the current connection; the gateway reconnects.
    void Drop()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mPeer >= 0)
        {
            ::shutdown(mPeer, SHUT_RDWR);
        }
    }
    // Stops serving: the listening socket closes first, so later attempts are refused, then
    // the connection.
    void Stop()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
        if (mListen >= 0)
            ::close(mListen);
        mListen = -1;
        std::lock_guard<std::mutex> lock(mMutex);
        if (mPeer >= 0)
            ::close(mPeer);
        mPeer = -1;
    }

protected:
    // Starts the serving thread (after the derived object is built).
    void Start()
    {
        mThread = std::thread([this] { Serve(); });
    }
    virtual std::string Frame(const std::string& message) const = 0;
    // Cuts complete messages off the front of the pending bytes.
    virtual bool Cut(std::string& pending, std::string& message) const = 0;
    // The replies to one received message (called with the lock held).
    virtual void Answer(const std::string& message) = 0;
    // Called with the lock held at least every 50 ms while a connection is served.
    virtual void Tick() {}
    void SendLocked(const std::string& message)
    {
        if (mPeer < 0)
            return;
        const std::string frame = Frame(message);
        ::send(mPeer, frame.data(), frame.size(), MSG_NOSIGNAL);
    }

    std::mutex mMutex;
    std::vector<std::string> mReceived;

private:
    void Serve()
    {
        while (!mStop)
        {
            pollfd p{mListen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int peer = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer < 0)
                continue;
            {
                std::lock_guard<std::mutex> lock(mMutex);
                mPeer = peer;
            }
            ++mConnections;
            std::string pending;
            for (;;)
            {
                if (mStop)
                    return; // Stop closes the connection after the listening socket

                pollfd q{peer, POLLIN, 0};
                const int ready = ::poll(&q, 1, 50);
                {
                    std::lock_guard<std::mutex> lock(mMutex);
                    Tick();
                }
                if (ready <= 0)
                    continue;
                char buffer[4096];
                const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                if (mStop)
                    return;
                pending.append(buffer, static_cast<size_t>(n));
                std::string message;
                std::lock_guard<std::mutex> lock(mMutex);
                while (Cut(pending, message))
                {
                    mReceived.push_back(message);
                    Answer(message);
                }
            }
            std::lock_guard<std::mutex> lock(mMutex);
            ::close(peer);
            mPeer = -1;
        }
    }

    int mListen = -1;
    int mPeer = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int> mConnections{0};
    std::thread mThread;
};

// The manager: answers a logon with 'l' and the logon response, a heartbeat with 'h' while
// heartbeat answers are on; anything else only when the test sends it.
class FakeManager : public FakePeer
{
public:
    explicit FakeManager(char logonResponse = 'A', bool answerHeartbeats = true)
        : mLogonResponse(logonResponse), mAnswerHeartbeats(answerHeartbeats)
    {
        Start();
    }
    ~FakeManager() override { Stop(); }

    static std::string Header(char type, const std::string& gatewayId = "")
    {
        std::string header(1, type);
        header += gatewayId.substr(0, 40);
        header.resize(41, ' ');
        return header;
    }
    void SetAnswerHeartbeats(bool on) { mAnswerHeartbeats = on; }
    void SetLogonResponse(char response) { mLogonResponse = response; }
    // Answers each request to become master this long after it came.
    void SetMasterAnswerDelay(int milliseconds) { mMasterAnswerDelay = milliseconds; }

protected:
    std::string Frame(const std::string& message) const override { return "\x02" + message + "\x03"; }
    bool Cut(std::string& pending, std::string& message) const override
    {
        const size_t end = pending.find('\x03');
        if (end == std::string::npos)
            return false;
        const size_t start = pending[0] == '\x02' ? 1 : 0;
        message = pending.substr(start, end - start);
        pending.erase(0, end + 1);
        return true;
    }
    void Answer(const std::string& message) override
    {
        if (message.empty())
            return;
        const std::string id = message.substr(1, 40);
        if (message[0] == 'L')
            SendLocked(Header('l', id) + std::string(1, mLogonResponse.load()) + "0000000001");
        else if (message[0] == 'H' && mAnswerHeartbeats)
            SendLocked(Header('h', id));
        else if (message[0] == 'M')
        {
            // Every request to become master is granted, at once or after the delay.
            const std::string answer = Header('m', id) + "A";
            if (mMasterAnswerDelay.load() <= 0)
                SendLocked(answer);
            else
                mDelayed.emplace_back(std::chrono::steady_clock::now() +
                                          std::chrono::milliseconds(mMasterAnswerDelay.load()),
                                      answer);
        }
    }
    void Tick() override
    {
        const auto now = std::chrono::steady_clock::now();
        while (!mDelayed.empty() && mDelayed.front().first <= now)
        {
            SendLocked(mDelayed.front().second);
            mDelayed.erase(mDelayed.begin());
        }
    }

private:
    std::atomic<char> mLogonResponse;
    std::atomic<bool> mAnswerHeartbeats;
    std::atomic<int> mMasterAnswerDelay{0};
    // Answers due later, in the order they fall due.
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> mDelayed;
};

// A manager of several gateways at once, as a master and its slave have: one thread serves every
// connection. It accepts every logon, answers heartbeats, grants every request to become master
// and, unless told otherwise, ends the master it had once it grants another: a logon answer 'R'
// on the old master's connection, as the README advises. Every message received is recorded with
// the number of its connection, 0 for the first.
class FailoverManager
{
public:
    struct Message
    {
        int mConnection = 0;
        std::string mText;
    };

    explicit FailoverManager(bool endOldMaster = true) : mEndOldMaster(endOldMaster)
    {
        mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        mPort = BindBelowEphemeral(mListen);
        ::listen(mListen, 8);
        mThread = std::thread([this] { Serve(); });
    }
    ~FailoverManager()
    {
        mStop = true;
        mThread.join();
        ::close(mListen);
        for (const Peer& peer : mPeers)
        {
            if (peer.mFd >= 0)
                ::close(peer.mFd);
        }
    }
    FailoverManager(const FailoverManager&) = delete;
    FailoverManager& operator=(const FailoverManager&) = delete;

    int Port() const { return mPort; }
    std::vector<Message> Received()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mReceived;
    }
    // Waits until a received message satisfies the test; its index, or -1.
    int WaitFor(const std::function<bool(const Message&)>& test, int milliseconds = 30000, size_t from = 0)
    {
        return WaitForReceived(mMutex, mReceived, test, milliseconds, from);
    }
    size_t Count(const std::function<bool(const Message&)>& test)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        size_t n = 0;
        for (const Message& message : mReceived)
            n += test(message) ? 1 : 0;
        return n;
    }
    // The connection whose logon gave this technical state letter, or -1.
    int LogonOf(char state)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const Message& message : mReceived)
        {
            if (message.mText.size() > kLogonState && message.mText[0] == 'L' &&
                message.mText[kLogonState] == state)
                return message.mConnection;
        }
        return -1;
    }

private:
    // Offset of TechnicalState in a logon: type, gateway id (40), host (50).
    static constexpr size_t kLogonState = 91;
    struct Peer
    {
        int mFd = -1;
        std::string mPending;
        // The gateway id of its logon.
        std::string mId;
    };

    static std::string Header(char type, const std::string& gatewayId)
    {
        std::string header(1, type);
        header += gatewayId.substr(0, 40);
        header.resize(41, ' ');
        return header;
    }
    void SendTo(int connection, const std::string& message)
    {
        const int fd = mPeers[static_cast<size_t>(connection)].mFd;
        if (fd < 0)
            return;
        const std::string frame = "\x02" + message + "\x03";
        ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
    }
    void Answer(int connection, const std::string& message)
    {
        const std::string id = message.substr(1, 40);
        switch (message[0])
        {
        case 'L':
            mPeers[static_cast<size_t>(connection)].mId = id;
            SendTo(connection, Header('l', id) + "A0000000001");
            if (message.size() > kLogonState && message[kLogonState] == 'M')
                mMaster = connection;
            break;
        case 'H':
            SendTo(connection, Header('h', id));
            break;
        case 'M':
            SendTo(connection, Header('m', id) + "A");
            if (mEndOldMaster && mMaster >= 0 && mMaster != connection)
                SendTo(mMaster, Header('l', mPeers[static_cast<size_t>(mMaster)].mId) + "R0000000001");
            mMaster = connection;
            break;
        default:
            break;
        }
    }
    void Serve()
    {
        while (!mStop)
        {
            std::vector<pollfd> fds{{mListen, POLLIN, 0}};
            for (const Peer& peer : mPeers)
                fds.push_back({peer.mFd, static_cast<short>(peer.mFd >= 0 ? POLLIN : 0), 0});
            if (::poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            if ((fds[0].revents & POLLIN) != 0)
            {
                const int fd = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0)
                {
                    std::lock_guard<std::mutex> lock(mMutex);
                    mPeers.push_back({fd, "", ""});
                }
            }
            for (size_t i = 1; i < fds.size(); ++i)
            {
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                    continue;
                std::lock_guard<std::mutex> lock(mMutex);
                Peer& peer = mPeers[i - 1];
                char buffer[4096];
                const ssize_t n = ::recv(peer.mFd, buffer, sizeof buffer, 0);
                if (n <= 0)
                {
                    ::close(peer.mFd);
                    peer.mFd = -1;
                    continue;
                }
                peer.mPending.append(buffer, static_cast<size_t>(n));
                for (size_t end = peer.mPending.find('\x03'); end != std::string::npos;
                     end = peer.mPending.find('\x03'))
                {
                    const size_t start = peer.mPending[0] == '\x02' ? 1 : 0;
                    const std::string message = peer.mPending.substr(start, end - start);
                    peer.mPending.erase(0, end + 1);
                    if (message.empty())
                        continue;
                    mReceived.push_back({static_cast<int>(i - 1), message});
                    Answer(static_cast<int>(i - 1), message);
                }
            }
        }
    }

    bool mEndOldMaster;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
    std::mutex mMutex;
    std::vector<Peer> mPeers;
    std::vector<Message> mReceived;
    // The connection of the gateway this manager holds for master, or -1.
    int mMaster = -1;
};

// The watcher: acknowledges a login ("KO") unless told to reject it ("ER"), acknowledges a
// logout; records everything, "AN" and "AD" included.
class FakeWatcher : public FakePeer
{
public:
    explicit FakeWatcher(bool rejectLogin = false) : mRejectLogin(rejectLogin) { Start(); }
    ~FakeWatcher() override { Stop(); }

    static std::string Header(const char* type, uint32_t processId, uint32_t sequence)
    {
        char text[19];
        std::snprintf(text, sizeof text, "%.2s%08u%08u", type, processId, sequence);
        return std::string(text, 18);
    }
    static std::string Ack(const char* acknowledged)
    {
        return Header("KO", 0, 0) + std::string(acknowledged, 2);
    }
    static std::string Error(const char* rejected, const char* code, const std::string& text)
    {
        std::string message = Header("ER", 0, 0) + std::string(rejected, 2) + std::string(code, 4) + text;
        message.resize(124, ' ');
        return message;
    }
    // The type keys of the messages received.
    std::vector<std::string> Types()
    {
        std::vector<std::string> types;
        for (const std::string& message : Received())
            types.push_back(message.substr(0, 2));
        return types;
    }

protected:
    std::string Frame(const std::string& message) const override
    {
        std::string frame(4, '\0');
        const uint32_t n = static_cast<uint32_t>(message.size());
        for (int i = 0; i < 4; ++i)
            frame[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
        frame += message;
        frame += '\x03';
        while ((frame.size() % 4) != 0)
            frame += ' ';
        return frame;
    }
    bool Cut(std::string& pending, std::string& message) const override
    {
        if (pending.size() < 4)
            return false;
        uint32_t n = 0;
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | static_cast<unsigned char>(pending[static_cast<size_t>(i)]);
        const size_t frame = 4 + ((n + 4) & ~size_t(3));
        if (pending.size() < frame)
            return false;
        message = pending.substr(4, n);
        pending.erase(0, frame);
        return true;
    }
    void Answer(const std::string& message) override
    {
        if (message.compare(0, 2, "LI") == 0)
            SendLocked(mRejectLogin ? Error("LI", "0004", "Must be on same host.") : Ack("LI"));
        else if (message.compare(0, 2, "LO") == 0)
            SendLocked(Ack("LO"));
    }

private:
    bool mRejectLogin;
};
} // namespace gwfake

/*
 * Plays the server's side of a framed TCP conversation from a prepared script. The fluent calls
 * append closures to mSteps, and Start launches the thread on which Run executes them one after
 * another until one fails or a stop is asked for. Incoming data passes through ReadSome, which
 * records raw bytes and cuts frames, and DoExpect takes those frames in order. The client socket
 * belongs to the server's thread until it is joined, while the recorded data and the error text
 * are shared with the test's thread under mMutex. Queue the steps before Start, because Run walks
 * mSteps without a lock.
 */
#include "VlxTestServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr char kStart = 0x02;
constexpr char kEnd = 0x03;

using Clock = std::chrono::steady_clock;

// Clamps at 0 because poll treats a negative timeout as endless. Fractions are cut off, so 0.9 ms
// left already counts as 0.
int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}
} // namespace

VlxTestServer::VlxTestServer() : VlxTestServer("127.0.0.1", 0) {}

VlxTestServer::VlxTestServer(const std::string& host, std::uint16_t port)
{
    // Zeroed storage large enough for either family. Both pointers view the same bytes, and the
    // family field is set once the text has parsed as that family.
    sockaddr_storage address{};
    socklen_t length = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1)
    {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        length = sizeof *v4;
    }
    else if (::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1)
    {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        length = sizeof *v6;
    }
    else
    {
        // mListenFd stays -1 and mPort 0. Run fails on that later, but Fail keeps this first and
        // more exact text.
        mError = "not an address: " + host;
        return;
    }
    mListenFd = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mListenFd < 0)
    {
        mError = std::string("socket: ") + std::strerror(errno);
        return;
    }
    // A port given by the test is taken again at once after the connections of a run before.
    const int reuse = 1;
    ::setsockopt(mListenFd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    // getsockname overwrites length, so bind gets its own copy of the size.
    const socklen_t size = length;
    // The calls run in this order and stop at the first that fails, so errno belongs to that one.
    // getsockname is needed because port 0 lets the system choose. From listen on, a client can
    // connect even before an Accept step runs; it waits in the queue.
    if (::bind(mListenFd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(mListenFd, 4) != 0 ||
        ::getsockname(mListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        mError = std::string("bind/listen: ") + std::strerror(errno);
        return;
    }
    mPort = ntohs(address.ss_family == AF_INET6 ? v6->sin6_port : v4->sin_port);
}

// The thread must end before the descriptors are closed, since it polls them. Destroying a thread
// that is still joinable would end the process. After Finish there is nothing left to join.
VlxTestServer::~VlxTestServer()
{
    mStop = true;
    if (mThread.joinable())
        mThread.join();
    if (mClientFd >= 0)
        ::close(mClientFd);
    if (mListenFd >= 0)
        ::close(mListenFd);
}

VlxTestServer& VlxTestServer::Accept(int timeoutMs)
{
    // Arguments are captured by value, here and in the other steps, because the step runs long
    // after this call has returned.
    mSteps.push_back([this, timeoutMs] { return DoAccept(timeoutMs); });
    return *this;
}

VlxTestServer& VlxTestServer::Expect(const std::string& prefix, int timeoutMs)
{
    mSteps.push_back([this, prefix, timeoutMs] { return DoExpect(prefix, timeoutMs); });
    return *this;
}

VlxTestServer& VlxTestServer::Send(const std::string& payload)
{
    mSteps.push_back([this, payload] { return WriteAll(Frame(payload)); });
    return *this;
}

// The builder runs when the step is reached, not when it is queued, so it sees the payload of the
// latest Expect, or an empty string when there was none. It is called after the lock is released,
// so it may itself call Received or Error without deadlock.
VlxTestServer& VlxTestServer::Reply(std::function<std::string(const std::string&)> builder)
{
    mSteps.push_back(
        [this, builder]
        {
            std::string last;
            {
                std::lock_guard<std::mutex> lock(mMutex);
                last = mLastReceived;
            }
            return WriteAll(Frame(builder(last)));
        });
    return *this;
}

VlxTestServer& VlxTestServer::SendAll(std::vector<std::string> payloads)
{
    // std::function copies its closure. The shared pointer makes such a copy share one list
    // instead of duplicating all payloads.
    auto shared = std::make_shared<std::vector<std::string>>(std::move(payloads));
    mSteps.push_back(
        [this, shared]
        {
            std::string chunk;
            chunk.reserve(1 << 20);
            for (const std::string& payload : *shared)
            {
                chunk += kStart;
                chunk += payload;
                chunk += kEnd;
                // The limit is tested after a whole frame was added, so a chunk may exceed
                // 1,048,576 bytes by part of its last frame, and no frame is split between chunks.
                if (chunk.size() >= (1u << 20))
                {
                    if (!WriteAll(chunk))
                        return false;
                    chunk.clear();
                }
            }
            // Sends the remainder. With an empty list this is an empty write, which succeeds even
            // without a client.
            return WriteAll(chunk);
        });
    return *this;
}

VlxTestServer& VlxTestServer::SendRaw(const std::string& bytes)
{
    mSteps.push_back([this, bytes] { return WriteAll(bytes); });
    return *this;
}

VlxTestServer& VlxTestServer::Pause(int milliseconds)
{
    mSteps.push_back(
        [this, milliseconds]
        {
            // Keep recording while pausing, so that the client's sends are not held up.
            const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
            // A client that disconnects during the pause is no failure: ReadSome sets mClientFd to
            // -1 and the rest of the time is slept away in steps of at most 5 ms.
            while (!mStop && RemainingMs(deadline) > 0)
            {
                if (mClientFd < 0)
                    std::this_thread::sleep_for(
                        std::chrono::milliseconds(std::min(5, RemainingMs(deadline))));
                else
                    ReadSome(std::min(20, RemainingMs(deadline)));
            }
            return true;
        });
    return *this;
}

VlxTestServer& VlxTestServer::WaitUntil(std::function<bool()> condition, int timeoutMs)
{
    mSteps.push_back(
        [this, condition = std::move(condition), timeoutMs]
        {
            const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
            // The condition is tested before the deadline, so one that already holds succeeds even
            // with a timeout of 0. A timeout returns false without a text of its own, and Run then
            // records the general one.
            while (!condition())
            {
                if (mStop || RemainingMs(deadline) <= 0)
                    return false;
                if (mClientFd < 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                else
                    ReadSome(std::min(20, RemainingMs(deadline)));
            }
            return true;
        });
    return *this;
}

VlxTestServer& VlxTestServer::Hold(int milliseconds)
{
    mSteps.push_back(
        [this, milliseconds]
        {
            const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
            // Short sleeps let a stop request end the wait within about 5 ms.
            while (!mStop && RemainingMs(deadline) > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(std::min(5, RemainingMs(deadline))));
            return true;
        });
    return *this;
}

VlxTestServer& VlxTestServer::CloseClient()
{
    mSteps.push_back(
        [this]
        {
            if (mClientFd >= 0)
            {
                ::close(mClientFd);
                mClientFd = -1;
            }
            std::lock_guard<std::mutex> lock(mMutex);
            // Resets the parser so that the next connection starts outside a frame; otherwise its
            // first bytes would be appended to the old partial payload. Moving mNextFrame to the
            // end skips untaken frames while Received still returns them.
            mPartial.clear();
            mInFrame = false;
            mNextFrame = mFrames.size();
            return true;
        });
    return *this;
}

// The flags are reset before the thread exists, so it cannot see old values. A previous thread
// must have been joined, because assigning over a joinable one ends the process.
void VlxTestServer::Start()
{
    mStop = false;
    mScriptDone = false;
    mThread = std::thread([this] { Run(); });
}

void VlxTestServer::Run()
{
    // Both are checked because a failed bind leaves a valid descriptor but port 0.
    if (mListenFd < 0 || mPort == 0)
        Fail("the server does not listen");
    else
        for (const Step& step : mSteps)
            if (mStop || !step())
            {
                // A step cut short by a stop request is not reported here as a script failure.
                if (!mStop)
                    Fail("script step failed");
                break;
            }
    {
        // The flag is set under the mutex so that WaitScriptDone cannot test it, miss the
        // notification and then sleep until its timeout.
        std::lock_guard<std::mutex> lock(mMutex);
        mScriptDone = true;
    }
    mDoneCondition.notify_all();
    while (!mStop)
    {
        if (mClientFd < 0 || !ReadSome(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The predicate covers a script that ended before the call as well as spurious wakeups. Without a
// Start this waits the full time and returns false.
bool VlxTestServer::WaitScriptDone(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mMutex);
    mDoneCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return mScriptDone.load(); });
    return mScriptDone;
}

// Waits before setting mStop, since the flag would cut the script short. The join comes before the
// lock, because the thread takes mMutex itself and could never end while it was held here. A
// failed script is also done, hence the additional look at mError.
bool VlxTestServer::Finish(int timeoutMs)
{
    const bool done = WaitScriptDone(timeoutMs);
    if (!done)
        Fail("script did not finish in time");
    mStop = true;
    if (mThread.joinable())
        mThread.join();
    std::lock_guard<std::mutex> lock(mMutex);
    return done && mError.empty();
}

std::string VlxTestServer::Error() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mError;
}

// Keeps the first error, as later ones are often its consequences. It locks mMutex, which is not
// recursive, so callers must not hold it.
void VlxTestServer::Fail(const std::string& error)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mError.empty())
        mError = error;
}

bool VlxTestServer::DoAccept(int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!mStop)
    {
        pollfd p{mListenFd, POLLIN, 0};
        // Waits in slices of at most 50 ms so that mStop is noticed. With a timeout of 0 there is
        // still one poll, which takes a client already queued.
        const int ready = ::poll(&p, 1, std::min(50, RemainingMs(deadline)));
        if (ready > 0)
        {
            const int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
            {
                Fail(std::string("accept: ") + std::strerror(errno));
                return false;
            }
            // Without this, a small frame could be held back until earlier data is acknowledged.
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            // A newly accepted client replaces the old one. The counter goes up before anything is
            // read, so the first client's frames carry number 1.
            if (mClientFd >= 0)
                ::close(mClientFd);
            mClientFd = fd;
            ++mConnections;
            return true;
        }
        if (RemainingMs(deadline) == 0)
            break;
    }
    Fail("no client connected");
    return false;
}

bool VlxTestServer::DoExpect(const std::string& prefix, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // Recorded frames are examined before the connection state, so a frame that arrived
            // just before the client left still counts. It is consumed even when it does not
            // match.
            if (mNextFrame < mFrames.size())
            {
                const std::string& frame = mFrames[mNextFrame++];
                mLastReceived = frame;
                // A frame shorter than the prefix compares as different, and an empty prefix
                // accepts any frame.
                if (frame.compare(0, prefix.size(), prefix) == 0)
                    return true;
                // Written directly because mMutex is held here and Fail would lock it again. Run's
                // later Fail does not replace this text.
                mError = "expected a frame starting with '" + prefix + "', got '" + frame.substr(0, 40) + "'";
                return false;
            }
        }
        if (mStop || RemainingMs(deadline) == 0)
            break;
        if (mClientFd < 0 || !ReadSome(std::min(50, RemainingMs(deadline))))
        {
            Fail("connection ended while waiting for '" + prefix + "'");
            return false;
        }
    }
    Fail("no frame starting with '" + prefix + "' in time");
    return false;
}

// Needs an open client socket, which the callers check first. True means the connection is still
// usable, even if nothing came.
bool VlxTestServer::ReadSome(int timeoutMs)
{
    pollfd p{mClientFd, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready <= 0)
        return ready == 0 || errno == EINTR;
    char buffer[65536];
    const ssize_t n = ::recv(mClientFd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    if (n <= 0)
    {
        ::close(mClientFd);
        mClientFd = -1;
        return false;
    }
    // Raw bytes and frames change under one lock, so a reader sees them in step. For 'a', 0x02,
    // 'X', 0x03 the raw record grows by four bytes and the frames by "X". mInFrame and mPartial
    // are members, so a frame may be spread over several reads.
    std::lock_guard<std::mutex> lock(mMutex);
    mBytes.append(buffer, static_cast<std::size_t>(n));
    for (ssize_t i = 0; i < n; ++i)
    {
        const char c = buffer[i];
        if (!mInFrame)
        {
            // Bytes outside a frame are only recorded among the raw bytes.
            if (c == kStart)
            {
                mInFrame = true;
                mPartial.clear();
            }
        }
        else if (c == kEnd)
        {
            // Both vectors grow together; ReceivedOn relies on equal indexes.
            mFrames.push_back(mPartial);
            mFrameConnections.push_back(mConnections.load());
            mInFrame = false;
        }
        else
            mPartial += c;
    }
    return true;
}

// Sends everything in as many pieces as the socket accepts, and done marks where the next piece
// starts. An empty string returns true at once.
bool VlxTestServer::WriteAll(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        if (mClientFd < 0)
        {
            Fail("no client to send to");
            return false;
        }
        pollfd p{mClientFd, POLLOUT | POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        if (p.revents & POLLIN)
            ReadSome(0); // take what the client sends meanwhile, so neither side blocks
        // ReadSome may just have closed the socket; the next turn then reports the missing client.
        if (mClientFd < 0)
            continue;
        if (!(p.revents & POLLOUT))
            continue;
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a signal that
        // would kill the test process. MSG_DONTWAIT accepts a partial write rather than blocking.
        const ssize_t n =
            ::send(mClientFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
        {
            Fail(std::string("send: ") + std::strerror(errno));
            return false;
        }
        done += static_cast<std::size_t>(n);
        if (mStop)
            return false;
    }
    return true;
}

std::vector<std::string> VlxTestServer::Received() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFrames;
}

std::string VlxTestServer::ReceivedBytes() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mBytes;
}

std::vector<std::string> VlxTestServer::ReceivedOn(int connection) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> frames;
    for (std::size_t i = 0; i < mFrames.size(); ++i)
        if (mFrameConnections[i] == connection)
            frames.push_back(mFrames[i]);
    return frames;
}

std::string VlxTestServer::LeftPad(const std::string& text, std::size_t width, char fill)
{
    // This test also keeps the unsigned subtraction below from wrapping around.
    if (text.size() >= width)
        return text.substr(0, width);
    return std::string(width - text.size(), fill) + text;
}

std::string VlxTestServer::RightPad(const std::string& text, std::size_t width, char fill)
{
    if (text.size() >= width)
        return text.substr(0, width);
    return text + std::string(width - text.size(), fill);
}

// Gives 11 characters, 2 for the type and 9 for the number: "XR" and 42 become "XR000000042". A
// ten-digit sequence loses its last digit.
std::string VlxTestServer::Header(const std::string& serviceType, std::uint32_t sequence)
{
    return RightPad(serviceType, 2, ' ') + LeftPad(std::to_string(sequence), 9, '0');
}

std::string VlxTestServer::Response(std::uint32_t sequence, const std::string& errorNumber,
                                    const std::string& text, const std::string& firmId,
                                    const std::string& clientId)
{
    // The text starts at offset 33, after 11 + 9 + 8 + 5 characters.
    return Header("XR", sequence) + LeftPad(clientId, 9, '0') + RightPad(firmId, 8, ' ') +
           LeftPad(errorNumber, 5, '0') + text;
}

std::string VlxTestServer::LoginAccepted(std::uint32_t targetSequence, const std::string& firmId,
                                         const std::string& accessMode)
{
    // The target sequence travels in the header and the access mode as the text. The omitted
    // client id becomes nine zeros.
    return Response(targetSequence, "00000", accessMode, firmId);
}

std::string VlxTestServer::LoginRefused(const std::string& errorNumber, const std::string& text)
{
    return Response(0, errorNumber, text);
}

std::string VlxTestServer::ServerText(std::uint32_t sequence, const std::string& text)
{
    return Header("MS", sequence) + text;
}

std::string VlxTestServer::Business(std::uint32_t sequence, std::uint32_t messageNumber,
                                    const std::string& body)
{
    return Header("AS", sequence) + LeftPad(std::to_string(messageNumber), 5, '0') + body;
}

// Nothing is escaped, so a payload containing 0x03 would end early for the reader.
std::string VlxTestServer::Frame(const std::string& payload)
{
    std::string framed;
    framed.reserve(payload.size() + 2);
    framed += kStart;
    framed += payload;
    framed += kEnd;
    return framed;
}

std::optional<VlxTestServer::LoginRequest> VlxTestServer::ParseLoginRequest(const std::string& payload)
{
    // 99 is 2 + 9 + 10 + 12 + 2 + 64. The exact size keeps every substr below in range, and the
    // fields keep their padding.
    if (payload.size() != 99 || payload.compare(0, 2, "RS") != 0)
        return std::nullopt;
    return LoginRequest{payload.substr(2, 9), payload.substr(11, 10), payload.substr(21, 12),
                        payload.substr(33, 2), payload.substr(35, 64)};
}

std::string VlxTestServer::SequenceText(const std::string& payload)
{
    return payload.size() >= 11 ? payload.substr(2, 9) : std::string();
}

/*
 * Serves a line protocol on a Unix socket and turns its requests into window messages, driven by
 * Qt socket notifiers. Start opens the listener, Accept makes a Connection for each admitted peer,
 * and Read cuts the incoming bytes into lines for HandleLine. A valid POST is stored in mRequests
 * and its number posted to the Relay, whose handler calls Deliver to send the message to the
 * window. During that call mReplyTo names the asking connection, which is how the static Reply and
 * ReplyError find their way back. Send and Close can end a connection in the middle of this, so
 * callers look it up in mConnections again.
 */
#include "AutomationSocket.h"

#include "Form.h"

#include "MError.h"
#include "MSourcePath.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sstream>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// Holds the pointer that Instance, Reply and ReplyError share. The constructor overwrites it, so
// the socket built last is the one they reach.
AutomationSocket*& TheSocket()
{
    static AutomationSocket* socket = nullptr;
    return socket;
}

constexpr UINT kAllowed[] = {WM_APP + 18, WM_APP + 40, WM_APP + 44, WM_APP + 75, WM_APP + 76};
// Passes between HandleLine and the relay; it is not in kAllowed, so HandleLine refuses it from a
// peer.
constexpr UINT kRelayMessage = WM_APP + 1;

// The messages whose requests wait for the window's TEXT or ERROR.
bool Answers(UINT message)
{
    return message == WM_APP + 75 || message == WM_APP + 76;
}

// Removes the sockets of this user's earlier clients whose processes no longer run (ended by a
// signal or a crash); the socket of a running process stays, whatever that process is.
void RemoveStaleSockets(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    constexpr std::string_view kPrefix = "velmora-";
    constexpr std::string_view kSuffix = ".sock";
    while (const dirent* entry = readdir(dir))
    {
        const std::string_view name = entry->d_name;
        // The name must be longer than prefix and suffix together, so at least one character is
        // left between them: "velmora-4312.sock" leaves "4312", while "velmora-.sock" is skipped.
        if (name.size() <= kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
            name.substr(name.size() - kSuffix.size()) != kSuffix)
            continue;
        const std::string_view digits =
            name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
        int pid = 0;
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        // The middle part must be a number to its last character. Zero and negative values are
        // skipped because kill takes them as process groups instead of one process.
        if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size() || pid <= 0)
            continue;
        // Signal 0 only tests for existence. ESRCH alone proves that the process is gone; EPERM,
        // for example, means that it runs under another user, so its socket stays.
        if (kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        const std::string path = folder + "/" + std::string(name);
        struct stat info
        {
        };
        // lstat does not follow links, so a link with a fitting name is left alone, as are
        // ordinary files and sockets of other users.
        if (lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != geteuid())
            continue;
        if (unlink(path.c_str()) == 0)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Automation socket %s of an ended process removed",
                   path.c_str());
    }
    closedir(dir);
}

bool ParseNumber(const std::string& text, long long& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto result = std::from_chars(begin, end, value);
    // The whole text must be consumed: "12x", "+5" and an empty text fail, and so does a number
    // too large for long long.
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

bool ParseMessage(const std::string& text, UINT& message)
{
    long long value = 0;
    if (text.rfind("WM_APP+", 0) == 0)
    {
        // "WM_APP+75" leaves "75" after the seven characters of the prefix and gives WM_APP + 75.
        // A sign after the plus does not help: "WM_APP+-1" parses as -1 and is refused.
        if (!ParseNumber(text.substr(7), value) || value < 0 || value > 0x3FFF)
            return false;
        message = WM_APP + static_cast<UINT>(value);
        return true;
    }
    if (!ParseNumber(text, value) || value < 0 || value > 0xFFFF)
        return false;
    message = static_cast<UINT>(value);
    return true;
}
} // namespace

struct AutomationSocket::Connection
{
    std::unique_ptr<QSocketNotifier> notifier;
    // The bytes of the line not yet ended, kept between calls of Read because a request may arrive
    // in pieces; Read lets it grow to kMaxLine at most.
    std::string input;
};

// A registered message target without a visible window. Its message carries the request number in
// wParam rather than a pointer, so Deliver can ignore a number that is no longer in mRequests.
class AutomationSocket::Relay : public MessageWindow
{
public:
    explicit Relay(AutomationSocket* owner) : mOwner(owner), mHandle(WindowRegistry::Register(this)) {}
    ~Relay() override { WindowRegistry::Unregister(mHandle); }
    HWND Handle() const { return mHandle; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == kRelayMessage)
            mOwner->Deliver(static_cast<std::uint64_t>(wParam));
        return 0;
    }

private:
    AutomationSocket* mOwner;
    HWND mHandle;
};

AutomationSocket::AutomationSocket(std::string fallbackBase)
    : mFallbackBase(std::move(fallbackBase)), mRelay(std::make_unique<Relay>(this))
{
    TheSocket() = this;
}

AutomationSocket::~AutomationSocket()
{
    Stop();
    // A socket built later may have taken the place; its pointer must survive the end of this one.
    if (TheSocket() == this)
        TheSocket() = nullptr;
}

AutomationSocket* AutomationSocket::Instance()
{
    return TheSocket();
}

bool AutomationSocket::Start()
{
    if (mListen >= 0)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder;
    if (runtime != nullptr && *runtime != '\0')
        folder = runtime;
    else
    {
        std::string why;
        folder = PrivateFolder(mFallbackBase, why);
        if (folder.empty())
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                   "No automation socket: XDG_RUNTIME_DIR is not set and %s", why.c_str());
            return false;
        }
    }
    RemoveStaleSockets(folder);
    std::string path = folder + "/velmora-" + std::to_string(getpid()) + ".sock";
    sockaddr_un address{};
    // Equality is refused too, since the terminating zero copied below needs one more byte than
    // path.size().
    if (path.size() >= sizeof address.sun_path)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Automation socket path too long: %s", path.c_str());
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // The listener must be non-blocking: Accept loops until accept4 fails, and would otherwise
    // hang the event loop once no peer is waiting.
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return false;
    unlink(path.c_str()); // a socket left by an earlier process of this id
    // Created without access for others, then set to 0600 explicitly.
    const mode_t previous = umask(0177);
    const int bound = bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    umask(previous);
    // The mode is set before listen, so no peer can connect until the file has its final
    // permissions.
    if (bound != 0 || chmod(path.c_str(), 0600) != 0 || listen(listener, 8) != 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Automation socket %s not available: %s", path.c_str(),
               std::strerror(errno));
        close(listener);
        unlink(path.c_str());
        return false;
    }
    mListen = listener;
    mPath = path;
    mListenNotifier = std::make_unique<QSocketNotifier>(listener, QSocketNotifier::Read);
    connect(mListenNotifier.get(), &QSocketNotifier::activated, this, [this]() { Accept(); });
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Automation socket listening on %s", path.c_str());
    return true;
}

void AutomationSocket::Stop()
{
    // Close erases the entry from the map, so the loop takes the first one anew each time instead
    // of iterating.
    while (!mConnections.empty())
        Close(mConnections.begin()->first);
    mListenNotifier.reset();
    // The file is removed only by a socket that is listening, so Stop may be called twice or
    // without a successful Start.
    if (mListen >= 0)
    {
        close(mListen);
        mListen = -1;
        unlink(mPath.c_str());
        mPath.clear();
    }
}

std::string AutomationSocket::PrivateFolder(const std::string& base, std::string& why)
{
    const uid_t uid = geteuid();
    const std::string folder = base + "/velmora-" + std::to_string(uid);
    // An existing folder is accepted at this point, and the checks below then apply to new and old
    // folders alike.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    {
        why = folder + " cannot be made: " + std::strerror(errno);
        return {};
    }
    struct stat info
    {
    };
    // lstat examines the name itself, so a link to a fitting folder fails the S_ISDIR test. The
    // mode must match in all twelve bits: 0755 is refused, and so is 01700. Each failing branch
    // fills why and falls through to the empty result.
    if (lstat(folder.c_str(), &info) != 0)
        why = folder + " cannot be examined: " + std::strerror(errno);
    else if (!S_ISDIR(info.st_mode))
        why = folder + " is not a folder";
    else if (info.st_uid != uid)
        why = folder + " belongs to uid " + std::to_string(info.st_uid);
    else if ((info.st_mode & 07777) != 0700)
    {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        why = folder + " has mode " + mode + ", not 0700";
    }
    else
        return folder;
    return {};
}

// Asks the kernel for the credentials the peer had when it connected. A failed query counts as a
// mismatch.
bool AutomationSocket::PeerHasUid(int descriptor, uid_t uid)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return false;
    return credentials.uid == uid;
}

// Takes all waiting peers in one go, until accept4 reports none or fails. The descriptor serves as
// the key in mConnections and is captured by the notifier's lambda, so Read finds its state by
// number.
void AutomationSocket::Accept()
{
    for (;;)
    {
        const int descriptor = accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor < 0)
            return;
        ucred credentials{};
        socklen_t size = sizeof credentials;
        getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size);
        if (!PeerHasUid(descriptor, geteuid()))
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Automation connection of pid %d uid %u refused",
                   static_cast<int>(credentials.pid), static_cast<unsigned>(credentials.uid));
            close(descriptor);
            continue;
        }
        // With kMaxConnections at 16, a seventeenth peer is closed without a status line.
        if (mConnections.size() >= kMaxConnections)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
                   "Automation connection of pid %d refused: too many", static_cast<int>(credentials.pid));
            close(descriptor);
            continue;
        }
        // An accepted connection is routine (a scheduled export connects every minute): it leaves
        // no record, so that the records of Communication Status keep what needs a look.
        auto connection = std::make_unique<Connection>();
        connection->notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        connect(connection->notifier.get(), &QSocketNotifier::activated, this,
                [this, descriptor]() { Read(descriptor); });
        mConnections[descriptor] = std::move(connection);
    }
}

// Does one recv per notification; bytes beyond the buffer trigger the notifier again. One buffer
// can hold several requests or a fraction of one, so lines are cut here and answered in order of
// arrival.
void AutomationSocket::Read(int descriptor)
{
    auto it = mConnections.find(descriptor);
    if (it == mConnections.end())
        return;
    char buffer[4096];
    const ssize_t count = recv(descriptor, buffer, sizeof buffer, 0);
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR))
    {
        Close(descriptor);
        return;
    }
    // Nothing to read yet or interrupted by a signal: the connection stays open and the notifier
    // calls again.
    if (count < 0)
        return;
    Connection& connection = *it->second;
    for (ssize_t i = 0; i < count; ++i)
    {
        const char c = buffer[i];
        if (c != '\n')
        {
            // A line may have exactly kMaxLine characters before its line feed, a carriage return
            // included; the next character ends the connection.
            if (connection.input.size() < kMaxLine)
            {
                connection.input += c;
                continue;
            }
            // A line longer than any request: refused, and nothing more is read from this peer.
            Send(descriptor, "ERROR bad request\n");
            Close(descriptor);
            return;
        }
        std::string line;
        // Swapping empties the stored input before the line is handled, so the next byte starts a
        // new line.
        line.swap(connection.input);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string reply = HandleLine(descriptor, line);
        if (!reply.empty())
            Send(descriptor, reply);
        // Sending the reply may have closed the connection, which destroys the Connection that the
        // reference above names. The rest of the buffer is then dropped.
        if (mConnections.count(descriptor) == 0)
            return;
    }
}

// Splits at white space, so extra blanks between words do no harm, and LIST or POST must have its
// exact number of words. An empty line is a bad request.
std::string AutomationSocket::HandleLine(int connection, const std::string& line)
{
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;)
        parts.push_back(word);
    if (parts.size() == 1 && parts[0] == "LIST")
    {
        std::string reply;
        for (HWND window : mWindows)
        {
            MessageWindow* target = WindowRegistry::Find(window);
            if (target == nullptr)
                continue;
            std::string caption = target->GetWindowText();
            // Line breaks in a caption would split its WINDOW line and confuse a client that reads
            // up to END.
            for (char& c : caption)
                if (c == '\n' || c == '\r')
                    c = ' ';
            reply += "WINDOW " + std::to_string(window) + " " + caption + "\n";
        }
        return reply + "END\n";
    }
    if (parts.size() != 5 || parts[0] != "POST")
        return "ERROR bad request\n";
    long long id = 0;
    long long wParam = 0;
    long long lParam = 0;
    UINT message = 0;
    if (!ParseNumber(parts[1], id) || !ParseMessage(parts[2], message) || !ParseNumber(parts[3], wParam) ||
        !ParseNumber(parts[4], lParam))
        return "ERROR bad request\n";
    const HWND window = static_cast<HWND>(id);
    // Being a live window is not enough: the window must also have been registered through
    // RegisterWindow. This test comes before the message test, so a bad window is reported first.
    if (id <= 0 || id > 0xFFFFFFFFLL || mWindows.count(window) == 0 || !IsWindow(window))
        return "ERROR unknown window\n";
    if (std::find(std::begin(kAllowed), std::end(kAllowed), message) == std::end(kAllowed))
        return "ERROR message not allowed\n";
    const std::uint64_t request = mNextRequest++;
    mRequests[request] =
        Request{connection, window, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)};
    // The window is not called here. Its message waits in the queue while Read sends the "OK", so
    // the "OK" comes ahead of any TEXT or ERROR from the window.
    PostMessage(mRelay->Handle(), kRelayMessage, static_cast<WPARAM>(request), 0);
    return "OK\n";
}

void AutomationSocket::Deliver(std::uint64_t requestId)
{
    auto it = mRequests.find(requestId);
    if (it == mRequests.end())
        return;
    // The request is copied and erased before the window runs, since the handler may lead to code
    // that changes mRequests, and each request is delivered once.
    const Request request = it->second;
    mRequests.erase(it);
    // The window answers through Reply() while it handles the message.
    const int previous = mReplyTo;
    const bool previousReplied = mReplied;
    // If the asking connection is gone, the window still gets its message, but Reply and
    // ReplyError return false.
    mReplyTo = mConnections.count(request.connection) ? request.connection : -1;
    mReplied = false;
    // The window was checked when the request was queued, but may have closed or been unregistered
    // while it waited.
    const bool open = mWindows.count(request.window) != 0 && IsWindow(request.window);
    if (open)
        SendMessage(request.window, request.message, request.wParam, request.lParam);
    const bool replied = mReplied;
    mReplyTo = previous;
    mReplied = previousReplied;
    // A caller waiting for an answer always gets one, also when the window went meanwhile.
    if (Answers(request.message) && !replied && mConnections.count(request.connection) != 0)
        Send(request.connection, open ? "ERROR no answer\n" : "ERROR window closed\n");
}

bool AutomationSocket::Reply(const std::string& text)
{
    AutomationSocket* socket = TheSocket();
    if (socket == nullptr || socket->mReplyTo < 0)
        return false;
    socket->mReplied = true;
    // The length counts the bytes of the text without the closing line feed: "abc" goes out as
    // "TEXT 3", a line feed, "abc" and a line feed. A client can therefore read texts that contain
    // line feeds themselves.
    socket->Send(socket->mReplyTo, "TEXT " + std::to_string(text.size()) + "\n" + text + "\n");
    return true;
}

bool AutomationSocket::ReplyError(const std::string& reason)
{
    AutomationSocket* socket = TheSocket();
    if (socket == nullptr || socket->mReplyTo < 0)
        return false;
    socket->mReplied = true;
    socket->Send(socket->mReplyTo, "ERROR " + reason + "\n");
    return true;
}

// Loops because a non-blocking send may take only part of the data. MSG_NOSIGNAL turns a vanished
// peer into an error return instead of a SIGPIPE that would end the process.
void AutomationSocket::Send(int descriptor, const std::string& data)
{
    std::size_t sent = 0;
    int waits = 0;
    while (sent < data.size())
    {
        const ssize_t count = send(descriptor, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (count > 0)
        {
            sent += static_cast<std::size_t>(count);
            continue;
        }
        // The count covers the whole call and is not reset by progress: at most 99 pauses of a
        // millisecond, about a tenth of a second, before the peer is given up.
        if (count < 0 && (errno == EAGAIN || errno == EINTR) && ++waits < 100)
        {
            usleep(1000);
            continue;
        }
        // A peer that does not read loses its connection rather than stopping the windows.
        Close(descriptor);
        return;
    }
}

// Does nothing for a descriptor already closed, so Read may call it after a Send that has closed
// the connection itself.
void AutomationSocket::Close(int descriptor)
{
    auto it = mConnections.find(descriptor);
    if (it == mConnections.end())
        return;
    // The notifier goes first, so that Qt no longer watches the number when it is closed.
    it->second->notifier.reset();
    mConnections.erase(it);
    close(descriptor);
    if (mReplyTo == descriptor)
        mReplyTo = -1;
    // Queued requests stay and still reach their windows, but lose their address: the system may
    // give the same number to the next peer, which must not receive their answers.
    for (auto& [id, request] : mRequests)
        if (request.connection == descriptor)
            request.connection = -1;
}

#pragma once
// Runs the test gateway as a child process in a temporary directory, and talks to it over
// 127.0.0.1: a feeder it connects to and its operator console.

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tgw
{
// The master/slave link time-out of the tests, in seconds: the shortest a gateway accepts (three
// periods of the link's 2-second heartbeat), so that an idle master is never taken for a dead one.
constexpr int kLinkTimeOut = 6;
// The longest a test waits for what must happen (a start, a connection, a reply, an exit): room
// for a slow, loaded two-core machine under a sanitizer. A wait that succeeds returns at once.
constexpr int kCap = 30000;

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

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A free TCP port of 127.0.0.1 (bound, read and released).
inline int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A temporary working directory holding TGW.xml.
class WorkDir
{
public:
    explicit WorkDir(const std::string& xmlBody = "")
    {
        char pattern[] = "/tmp/tgwXXXXXX";
        mPath = ::mkdtemp(pattern);
        WriteFile(mPath / "TGW.xml", "<CONFIG>\n" + xmlBody + "</CONFIG>\n");
    }
    ~WorkDir() { std::filesystem::remove_all(mPath); }
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

class Process
{
public:
    // Starts tgw with the arguments (trace level 1 so records reach its output). Its standard
    // error goes to the same file, or with errorsApart to a file of its own (ErrorOutput). A
    // non-zero addressSpace limits the process's address space to that many bytes.
    Process(const WorkDir& dir, std::vector<std::string> args, std::vector<std::string> env = {},
            bool errorsApart = false, unsigned long long addressSpace = 0)
        : mOutput(dir.Path() / "output.txt"), mErrors(dir.Path() / "errors.txt")
    {
        int input[2];
        if (::pipe(input) != 0)
            std::abort();
        mPid = ::fork();
        if (mPid == 0)
        {
            if (::chdir(dir.Path().c_str()) != 0)
                _exit(127);
            const int out = ::open(mOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(errorsApart ? ::open(mErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600) : out, 2);
            ::dup2(input[0], 0);
            ::close(input[1]);
            for (const std::string& assignment : env)
                ::putenv(const_cast<char*>(assignment.c_str()));
            if (addressSpace != 0)
            {
                const rlimit limit{addressSpace, addressSpace};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(TGW_PATH));
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(TGW_PATH, argv.data());
            _exit(127);
        }
        ::close(input[0]);
        mInput = input[1];
    }
    ~Process()
    {
        if (mPid > 0 && !mDone)
        {
            ::kill(mPid, SIGKILL);
            Wait(5000);
        }
        if (mInput >= 0)
            ::close(mInput);
    }
    void CloseInput()
    {
        ::close(mInput);
        mInput = -1;
    }
    void Signal(int signal) { ::kill(mPid, signal); }
    // The exit code, or -1 while it still runs after the time.
    int Wait(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!mDone)
        {
            int status = 0;
            const pid_t done = ::waitpid(mPid, &status, WNOHANG);
            if (done == mPid)
            {
                mDone = true;
                mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() >= end)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return mStatus;
    }
    std::string Output() const { return ReadFile(mOutput); }
    // Standard error, when it was written apart.
    std::string ErrorOutput() const { return ReadFile(mErrors); }
    // Waits until the output holds the text.
    bool WaitFor(const std::string& text, int milliseconds = kCap) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (Output().find(text) == std::string::npos)
        {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    std::filesystem::path mOutput;
    std::filesystem::path mErrors;
    pid_t mPid = -1;
    int mInput = -1;
    bool mDone = false;
    int mStatus = -1;
};

// A line client of the console.
class Console
{
public:
    explicit Console(int port)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCap);
        while (mFd < 0 && std::chrono::steady_clock::now() < end)
        {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                mFd = fd;
            else
            {
                ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
        }
    }
    ~Console()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    bool Connected() const { return mFd >= 0; }
    void Send(const std::string& line)
    {
        const std::string data = line + "\r\n";
        ::send(mFd, data.data(), data.size(), MSG_NOSIGNAL);
    }
    // Reads until count CR LF-ended lines arrived or the time ran out; the lines without CR LF.
    // "<closed>" marks the end of the connection.
    std::vector<std::string> Lines(size_t count, int milliseconds = kCap)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        std::vector<std::string> lines;
        while (lines.size() < count)
        {
            const size_t cut = mPending.find("\r\n");
            if (cut != std::string::npos)
            {
                lines.push_back(mPending.substr(0, cut));
                mPending.erase(0, cut + 2);
                continue;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd p{mFd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                break;
            char buffer[4096];
            const ssize_t n = ::recv(mFd, buffer, sizeof buffer, 0);
            if (n <= 0)
            {
                lines.push_back("<closed>");
                break;
            }
            mPending.append(buffer, static_cast<size_t>(n));
        }
        return lines;
    }
    const std::string& Pending() const { return mPending; }

private:
    int mFd = -1;
    std::string mPending;
};

// A feeder the gateway connects to: sends 0x02 message 0x03 frames.
class Feeder
{
public:
    Feeder()
    {
        mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        mPort = BindBelowEphemeral(mListen);
        ::listen(mListen, 4);
    }
    ~Feeder() { Close(); }
    int Port() const { return mPort; }
    // Stops listening first, then closes the connection: the gateway cannot connect again.
    void Close()
    {
        if (mListen >= 0)
            ::close(mListen);
        mListen = -1;
        if (mPeer >= 0)
            ::close(mPeer);
        mPeer = -1;
    }
    bool Accept(int milliseconds = kCap)
    {
        pollfd p{mListen, POLLIN, 0};
        if (::poll(&p, 1, milliseconds) <= 0)
            return false;
        mPeer = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
        return mPeer >= 0;
    }
    void Send(const std::string& message)
    {
        const std::string frame = "\x02" + message + "\x03";
        ::send(mPeer, frame.data(), frame.size(), MSG_NOSIGNAL);
    }

private:
    int mListen = -1;
    int mPeer = -1;
    int mPort = 0;
};

inline size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}
} // namespace tgw

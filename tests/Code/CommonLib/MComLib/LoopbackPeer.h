#pragma once
// Raw POSIX helpers for tests: a listening socket on 127.0.0.1 with a free port, and the peer
// end of accepted connections.

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

class LoopbackListener
{
public:
    explicit LoopbackListener(int backlog = 16)
    {
        mHandle = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(mHandle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mHandle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(mHandle, backlog);
        socklen_t length = sizeof(address);
        ::getsockname(mHandle, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
    }
    ~LoopbackListener()
    {
        if (mHandle >= 0)
            ::close(mHandle);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // The next accepted connection, or -1 after the time-out.
    int Accept(int timeoutMs = 2000)
    {
        pollfd wait{mHandle, POLLIN, 0};
        if (::poll(&wait, 1, timeoutMs) <= 0)
            return -1;
        return ::accept(mHandle, nullptr, nullptr);
    }
    void Close()
    {
        ::close(mHandle);
        mHandle = -1;
    }
    int GetPort() const { return mPort; }
    std::string GetService() const { return std::to_string(mPort); }
    int GetHandle() const { return mHandle; }

private:
    int mHandle = -1;
    int mPort = 0;
};

// A free loopback port that nothing listens on (refused connections).
inline int ClosedLoopbackPort()
{
    LoopbackListener listener;
    return listener.GetPort();
}

// Reads what the peer sent within the time-out.
inline std::string ReadAvailable(int handle, size_t want, int timeoutMs = 2000)
{
    std::string data;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[65536];
    while (data.size() < want && std::chrono::steady_clock::now() < deadline)
    {
        pollfd wait{handle, POLLIN, 0};
        if (::poll(&wait, 1, 50) <= 0)
            continue;
        const ssize_t count = ::recv(handle, buffer, sizeof(buffer), 0);
        if (count <= 0)
            break;
        data.append(buffer, size_t(count));
    }
    return data;
}

inline void SendAll(int handle, const std::string& data)
{
    ::send(handle, data.data(), data.size(), MSG_NOSIGNAL);
}

// Closes with a reset instead of an orderly end.
inline void ResetClose(int handle)
{
    linger value{1, 0};
    ::setsockopt(handle, SOL_SOCKET, SO_LINGER, &value, sizeof(value));
    ::close(handle);
}

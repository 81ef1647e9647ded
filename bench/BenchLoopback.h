#pragma once
// Loopback server side of the network benchmarks: a listener on a free port, sending a byte
// block to the accepted peer, and waiting for that peer to close.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

// A listener on 127.0.0.1 at a free port, given back in port.
inline int ListenLoopback(int& port)
{
    const int handle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(handle, 4);
    socklen_t length = sizeof(address);
    ::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return handle;
}

// Sends the bytes to peer, at most chunk bytes per send; stops early when the peer is gone.
inline void SendAll(int peer, const char* data, std::size_t left, std::size_t chunk = SIZE_MAX)
{
    while (left > 0)
    {
        const ssize_t count = ::send(peer, data, std::min(left, chunk), MSG_NOSIGNAL);
        if (count <= 0)
            break;
        data += count;
        left -= static_cast<std::size_t>(count);
    }
}

// Waits until the client closes its side, then closes the peer.
inline void CloseAfterClient(int peer)
{
    char byte;
    ::recv(peer, &byte, 1, 0);
    ::close(peer);
}

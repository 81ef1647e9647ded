/*
 * Gives socket code written for Winsock the same calls and error codes on top of POSIX
 * descriptors. The calls that fail leave their reason in errno, and the two last-error functions
 * translate it when asked, so they must run before another system call overwrites it. Resolver
 * errors take a separate path, since their numbers overlap those of errno. No state is kept here
 * beyond errno itself.
 */
#include "PlatformSocket.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int WSAErrorFromErrno(int error)
{
    switch (error)
    {
    case EINTR:
        return WSAEINTR;
    case EBADF:
        return WSAEBADF;
    case EACCES:
        return WSAEACCES;
    case EFAULT:
        return WSAEFAULT;
    case EINVAL:
        return WSAEINVAL;
    case EMFILE:
        return WSAEMFILE;
    case EAGAIN:
        return WSAEWOULDBLOCK;
    case EINPROGRESS:
        return WSAEINPROGRESS;
    case EALREADY:
        return WSAEALREADY;
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EDESTADDRREQ:
        return WSAEDESTADDRREQ;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case EPROTOTYPE:
        return WSAEPROTOTYPE;
    case ENOPROTOOPT:
        return WSAENOPROTOOPT;
    case EPROTONOSUPPORT:
        return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT:
        return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP:
        return WSAEOPNOTSUPP;
    case EPFNOSUPPORT:
        return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT:
        return WSAEAFNOSUPPORT;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ENETRESET:
        return WSAENETRESET;
    case ECONNABORTED:
        return WSAECONNABORTED;
    // A send after the peer reset the link fails with EPIPE here, Winsock says "reset".
    case EPIPE:
    case ECONNRESET:
        return WSAECONNRESET;
    case ENOBUFS:
        return WSAENOBUFS;
    case EISCONN:
        return WSAEISCONN;
    case ENOTCONN:
        return WSAENOTCONN;
    case ESHUTDOWN:
        return WSAESHUTDOWN;
    case ETOOMANYREFS:
        return WSAETOOMANYREFS;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case ELOOP:
        return WSAELOOP;
    case ENAMETOOLONG:
        return WSAENAMETOOLONG;
    case EHOSTDOWN:
        return WSAEHOSTDOWN;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    case ENOTEMPTY:
        return WSAENOTEMPTY;
    case EUSERS:
        return WSAEUSERS;
    case EDQUOT:
        return WSAEDQUOT;
    case ESTALE:
        return WSAESTALE;
    case EREMOTE:
        return WSAEREMOTE;
    default:
        // An errno without a case passes through unchanged, so 0 stays 0 and ENOENT keeps its
        // errno number.
        return error;
    }
}

int WSAErrorFromHostError(int error)
{
    switch (error)
    {
    case HOST_NOT_FOUND:
        return WSAHOST_NOT_FOUND;
    case TRY_AGAIN:
        return WSATRY_AGAIN;
    case NO_RECOVERY:
        return WSANO_RECOVERY;
    case NO_DATA:
        return WSANO_DATA;
    default:
        // Unlike the errno translation, an unknown code is not passed through: the caller gets a
        // Winsock code whatever comes in.
        return WSAHOST_NOT_FOUND;
    }
}

int WSAGetLastError()
{
    return WSAErrorFromErrno(errno);
}

int WSAGetLastConnectError()
{
    const int error = errno;
    // A non-blocking connect under way gives EINPROGRESS here but WSAEWOULDBLOCK in Winsock.
    // WSAGetLastError would return WSAEINPROGRESS for it, so use this one after connect.
    return error == EINPROGRESS ? WSAEWOULDBLOCK : WSAErrorFromErrno(error);
}

// POSIX sockets need no library start-up, so this cannot fail.
bool WSAStartupOnce()
{
    return true;
}

int closesocket(SOCKET handle)
{
    return ::close(handle);
}

int ioctlsocket_nonblocking(SOCKET handle, unsigned long on)
{
    const int flags = ::fcntl(handle, F_GETFL, 0);
    if (flags < 0)
        return SOCKET_ERROR;
    // Only O_NONBLOCK changes: F_SETFL replaces the whole set of status flags, so the others, such
    // as O_APPEND, must be carried over from the value just read.
    const int wanted = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(handle, F_SETFL, wanted) < 0 ? SOCKET_ERROR : 0;
}

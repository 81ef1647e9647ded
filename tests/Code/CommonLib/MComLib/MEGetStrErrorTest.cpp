/*
 * Checks the table that turns Winsock error numbers into texts, and the mapping from POSIX errno
 * values to those numbers. The two are also chained, from errno to number to text, as a caller
 * reporting a socket failure would use them. Numbers without an entry must still give a readable
 * text that contains the number.
 */
#include "MEGetStrError.h"
#include "PlatformSocket.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

TEST(MEGetStrError, TextsOfTheRuns)
{
    const struct
    {
        int code;
        const char* text;
    } cases[] = {
        {10004, "Interrupted system call"},
        {10009, "Bad file descriptor"},
        {10014, "Bad address"},
        {10035, "Resource temporarily unavailable"},
        {10048, "Address already in use"},
        {10054, "Connection reset by peer"},
        {10060, "Connection timed out"},
        {10061, "Connection refused"},
        {10071, "Object is remote"},
        {10093, "WinSock was not initialized"},
        {10101, "Graceful shutdown in progress"},
        {11001, "Unknown host"},
        {11004, "No address associated with name"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(MEGetStrError(c.code), c.text) << c.code;
}

TEST(MEGetStrError, CodesOutsideTheRuns)
{
    // 10072 lies just past 10071, which has a text, and 10010 falls in the gap between 10009 and
    // 10014.
    EXPECT_STREQ(MEGetStrError(10072), "Unknown socket error: 10072");
    EXPECT_STREQ(MEGetStrError(10010), "Unknown socket error: 10010");
    EXPECT_STREQ(MEGetStrError(0), "Unknown socket error: 0");
}

TEST(MEGetStrError, PosixErrorsGiveTheWinsockNumbersAndTexts)
{
    // ECONNRESET and EPIPE both give 10054, so the mapping cannot be turned back into a single
    // errno.
    const struct
    {
        int posix;
        int winsock;
        const char* text;
    } cases[] = {
        {EAGAIN, 10035, "Resource temporarily unavailable"},
        {ECONNRESET, 10054, "Connection reset by peer"},
        {EPIPE, 10054, "Connection reset by peer"},
        {ECONNREFUSED, 10061, "Connection refused"},
        {EADDRINUSE, 10048, "Address already in use"},
        {ETIMEDOUT, 10060, "Connection timed out"},
        {EHOSTUNREACH, 10065, "No route to host"},
        {ENOTSOCK, 10038, "Socket operation on non-socket"},
        {EBADF, 10009, "Bad file descriptor"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(WSAErrorFromErrno(c.posix), c.winsock) << c.posix;
        EXPECT_STREQ(MEGetStrError(WSAErrorFromErrno(c.posix)), c.text) << c.posix;
    }
    // Set by hand to stand for a non-blocking connect still under way, which Winsock reports as
    // WSAEWOULDBLOCK.
    errno = EINPROGRESS;
    EXPECT_EQ(WSAGetLastConnectError(), WSAEWOULDBLOCK);
}

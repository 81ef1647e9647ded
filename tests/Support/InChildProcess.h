#pragma once

#include <cerrno>
#include <functional>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A child that runs longer than this is ended, so that a call that blocks fails the test instead
// of hanging it; long enough for a slow, loaded machine.
constexpr unsigned kChildSeconds = 60;

// Starts body in a child process, as the given user and group when uid is not 0, and returns the
// child's id at once (-1 when it could not be started). WaitForChild gives its result.
inline pid_t StartInChild(const std::function<int()>& body, uid_t uid = 0)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::alarm(kChildSeconds);
        if (uid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0))
            ::_exit(100);
        ::_exit(body());
    }
    return child;
}

// The result of a child started by StartInChild (its exit code), or -1 when it did not end by
// itself (a signal, or kChildSeconds passed).
inline int WaitForChild(pid_t child)
{
    int status = 0;
    pid_t ended = -1;
    while (child >= 0 && (ended = ::waitpid(child, &status, 0)) < 0 && errno == EINTR)
    {
    }
    if (ended != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs body in a child process, as the given user and group when uid is not 0, and returns its
// result (the child's exit code), or -1 when the child did not end by itself.
inline int InChild(const std::function<int()>& body, uid_t uid = 0)
{
    return WaitForChild(StartInChild(body, uid));
}

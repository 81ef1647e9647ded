#pragma once

#include <functional>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a child process, as the given user and group when uid is not 0, and returns its
// result (the child's exit code), or -1 when the child did not end by itself: it is ended after
// 5 seconds, so that a call that blocks fails the test instead of hanging it.
inline int InChild(const std::function<int()>& body, uid_t uid = 0)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::alarm(5);
        if (uid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0))
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

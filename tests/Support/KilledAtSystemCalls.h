#pragma once
// Running a piece of code in a child process that is killed at a chosen system call, to see what
// a writer killed midway leaves behind.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Puts the calling process in a mount namespace of its own where /proc is an empty folder: its
// own file table is out of reach, as where no such file system is mounted. False when it cannot
// (only root can).
inline bool HideProcessFiles()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", "/proc", "tmpfs", 0, "size=4k") == 0;
}

// Ends the calling process with SIGSYS, as a kill would, at its first call of one of the system
// calls. False when the filter cannot be set.
inline bool DieAtSystemCalls(const std::vector<long>& calls)
{
#if defined(__x86_64__)
    constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const long call : calls)
    {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Runs body in a child that is killed at its first call of one of the system calls. With
// hideProcessFiles, the child cannot reach its own file table. Success when the child was killed
// there (not when body ran to its end).
inline ::testing::AssertionResult KilledAtSystemCalls(const std::vector<long>& calls, bool hideProcessFiles,
                                                      const std::function<void()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (hideProcessFiles && !HideProcessFiles())
            ::_exit(3);
        if (!DieAtSystemCalls(calls))
            ::_exit(2);
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "status " << status;
}

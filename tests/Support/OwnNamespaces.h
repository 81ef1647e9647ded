#pragma once
// A test of this program run in a child with a user and a mount namespace of its own, in which it
// is root: it may bind files of its own over system files (/etc/hosts, /etc/nsswitch.conf) and so
// give the system's own resolver the answers it needs, a name that resolves only from a given
// moment, or a resolver that does not answer. Nothing of it is seen outside the child.

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace own_namespaces
{
// Runs argv with this process's environment (and extra variables), its output collected; the
// exit code, or -1 when it did not end by itself.
inline int RunCollecting(std::vector<std::string> argv, const std::vector<std::string>& extraEnvironment,
                         std::string& output)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.emplace_back(*variable);
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0)
    {
        ::close(pipeFds[0]);
        output = "cannot start " + argv[0];
        return -1;
    }
    std::array<char, 4096> buffer;
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer.data(), buffer.size())) != 0)
    {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        output.append(buffer.data(), static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace own_namespaces

// Whether this system lets an unprivileged process take a user and a mount namespace.
inline bool OwnNamespacesAvailable()
{
    std::string output;
    return own_namespaces::RunCollecting({"unshare", "--user", "--map-root-user", "--mount", "true"}, {},
                                         output) == 0;
}

// Runs the test named (Suite.Name; a DISABLED_ one too) of this program in a child with a user
// and a mount namespace of its own; its exit code (0 when it passed; 124 or 137 when it ran past
// two minutes), and its output.
inline int RunTestInOwnNamespaces(const std::string& testName, std::string& output,
                                  const std::vector<std::string>& extraEnvironment = {})
{
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    if (length <= 0)
        return -1;
    self.resize(static_cast<size_t>(length));
    // A child that blocks is ended, so that the test fails instead of hanging.
    return own_namespaces::RunCollecting({"timeout", "--kill-after=5", "120", "unshare", "--user",
                                          "--map-root-user", "--mount", self, "--gtest_filter=" + testName,
                                          "--gtest_also_run_disabled_tests"},
                                         extraEnvironment, output);
}

// Whether this process runs in a user namespace of its own (not the system's first one, whose
// map is the whole range of ids onto itself).
inline bool InOwnUserNamespace()
{
    std::string map;
    if (FILE* file = std::fopen("/proc/self/uid_map", "r"))
    {
        char line[256];
        while (std::fgets(line, sizeof line, file) != nullptr)
            map += line;
        std::fclose(file);
    }
    unsigned long inside = 0, outside = 0, count = 0;
    if (std::sscanf(map.c_str(), "%lu %lu %lu", &inside, &outside, &count) != 3)
        return false;
    return !(inside == 0 && outside == 0 && count == 4294967295UL);
}

// In such a child: makes source be seen at target (a file over a file), in place of what was
// bound there before; false when it cannot, and never outside a user namespace of its own.
inline bool BindOver(const std::string& source, const std::string& target)
{
    if (!InOwnUserNamespace())
        return false;
    // Mounts below this namespace stay in it.
    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    while (::umount2(target.c_str(), MNT_DETACH) == 0)
    {
    }
    return ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

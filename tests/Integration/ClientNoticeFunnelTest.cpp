// The built client program holds the process's notice funnel as its error-message sender from
// start-up: the probe (Support/NoticeFunnelProbe.cpp) reads the slot in the real velmora when its
// main function is about to run. And what its start-up sets for the process's signals, read by
// another probe (Support/EventLoopProbe.cpp) when its event loop would start.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// Runs the program with the variables added to the environment; its standard output and error,
// and its exit status.
std::pair<std::string, int> RunProgram(const char* path, const std::vector<std::string>& environment)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {"", -1};
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::dup2(pipeEnds[1], 1);
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[0]);
        for (const std::string& assignment : environment)
            ::putenv(const_cast<char*>(assignment.c_str()));
        // An ignored signal stays ignored in the program: it starts as by default here, whatever
        // the tests set.
        std::signal(SIGXFSZ, SIG_DFL);
        ::execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}
} // namespace

TEST(ClientNoticeFunnel, TheProgramStartsWithTheFunnelInTheErrorMessageSenderSlot)
{
#ifndef VELMORA_PATH
    GTEST_SKIP() << "the client program is built with the Qt folders only";
#else
    const char* const asanOptions = std::getenv("ASAN_OPTIONS");
    // A sanitized build's runtime accepts the probe loaded before it.
    const auto [output, status] = RunProgram(
        VELMORA_PATH, {std::string("LD_PRELOAD=") + NOTICE_FUNNEL_PROBE_PATH, "VELMORA_PROBE_STOP_AT_MAIN=1",
                       "ASAN_OPTIONS=" + (asanOptions ? std::string(asanOptions) + ":" : std::string()) +
                           "verify_asan_link_order=0"});
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("probe: at main start the error-message sender slot holds the notice funnel"),
              std::string::npos)
        << output;
#endif
}

// A write past the file size limit gives the writer an error, which it reports, instead of ending
// the client: the limit's signal is ignored before the windows run.
TEST(ClientStart, TheFileSizeLimitsSignalIsIgnored)
{
#ifndef VELMORA_PATH
    GTEST_SKIP() << "the client program is built with the Qt folders only";
#else
    char pattern[] = "/tmp/velmora-client-start-XXXXXX";
    const char* const dir = ::mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    const std::string home = dir;
    const char* const asanOptions = std::getenv("ASAN_OPTIONS");
    // The client's settings and runtime files stay in a folder of the test's own.
    const auto [output, status] = RunProgram(
        VELMORA_PATH, {std::string("LD_PRELOAD=") + EVENT_LOOP_PROBE_PATH, "QT_QPA_PLATFORM=offscreen",
                       "HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_RUNTIME_DIR=" + home,
                       "ASAN_OPTIONS=" + (asanOptions ? std::string(asanOptions) + ":" : std::string()) +
                           "verify_asan_link_order=0"});
    std::filesystem::remove_all(home);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("probe: at the event loop SIGXFSZ is ignored"), std::string::npos) << output;
#endif
}

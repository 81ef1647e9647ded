// A gateway program holds the process's notice funnel as its error-message sender from start-up
// to the end of its run: the probe (../Support/NoticeFunnelProbe.cpp) reads the slot in the
// real tgw when its main function starts and when it returns.

#include "TgwProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tgw;

TEST(TgwNoticeFunnel, TheFunnelIsTheErrorMessageSenderFromStartUpToTheEndOfTheRun)
{
    const char* const asanOptions = std::getenv("ASAN_OPTIONS");
    WorkDir dir;
    // A sanitized build's runtime accepts the probe loaded before it.
    Process gateway(dir, {"-t", "1", "-N"},
                    {std::string("LD_PRELOAD=") + NOTICE_FUNNEL_PROBE_PATH,
                     "ASAN_OPTIONS=" + (asanOptions ? std::string(asanOptions) + ":" : std::string()) +
                         "verify_asan_link_order=0"});
    ASSERT_TRUE(gateway.WaitFor("Gateway is now ready to process messages")) << gateway.Output();
    gateway.Signal(SIGINT);
    EXPECT_EQ(gateway.Wait(kCap), 0) << gateway.Output();
    const std::string output = gateway.Output();
    EXPECT_NE(output.find("probe: at main start the error-message sender slot holds the notice funnel"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("probe: at main end the error-message sender slot holds the notice funnel"),
              std::string::npos)
        << output;
}

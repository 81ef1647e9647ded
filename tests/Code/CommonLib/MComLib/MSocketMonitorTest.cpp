/*
 * Checks which monitor messages a socket emits over its life by swapping the funnel's sender for
 * one that stores them. Types then reduces the stored messages to their first characters, so a
 * whole history compares as a short string.
 */
#include "LoopbackPeer.h"
#include "MSocket.h"
#include "MonitorFunnel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Keeps every monitor message handed to the funnel while installed.
class CaptureSender : public MonitorMsgSenderBase
{
public:
    CaptureSender() : mPrevious(MonitorFunnel::GetMonitorMsgSender())
    {
        // The previous sender is read in the initializer list, before this call replaces it.
        MonitorFunnel::SetMonitorMsgSender(*this);
    }
    ~CaptureSender() override
    {
        if (mPrevious)
            MonitorFunnel::SetMonitorMsgSender(*mPrevious);
    }
    void SendMonitorMsg(const char* text, uint64_t length) override { mMessages.emplace_back(text, length); }
    std::string Types() const
    {
        std::string types;
        for (const std::string& message : mMessages)
            types += message.empty() ? '-' : message[0];
        return types;
    }

private:
    MonitorMsgSenderBase* mPrevious;
    std::vector<std::string> mMessages;
};
} // namespace

TEST(MSocketMonitor, NewStateUpdatesAndClose)
{
    CaptureSender capture;
    LoopbackListener listener;
    const std::string host = "127.0.0.1";
    MSocketAddress remote(MIpService(listener.GetService()), EnumTransport::tcp, &host);
    {
        // The inner scope destroys the socket while the capture is still installed; that is what
        // adds the final G.
        MSocket socket;
        ASSERT_TRUE(socket.CreateActive(&remote, nullptr));
        socket.SendUpdate(false);
        EXPECT_EQ(capture.Types(), "EF");
        socket.SendUpdate(false);
        EXPECT_EQ(capture.Types(), "EF");
        // True sends an F even though nothing has changed since the last one.
        socket.SendUpdate(true);
        EXPECT_EQ(capture.Types(), "EFF");
        socket.Close();
        socket.SendUpdate(false);
        EXPECT_EQ(capture.Types(), "EFFF");
    }
    EXPECT_EQ(capture.Types(), "EFFFG");
}

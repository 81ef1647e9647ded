// The manager handler: what it tells the gateway and the watcher link, and what it does not read.

#include "BaseGateway.h"
#include "ManagerClientMgr.h"
#include "WatcherLinkMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class HandlerGateway : public BaseGateway
{
public:
    HandlerGateway() : BaseGateway(false, true, 1024, 10000)
    {
        SetManagerRequired(false);
        SetLoadDefaultConfigFile(false);
    }
    std::string GetGatewayName() const override { return "MAP"; }
    void SwitchToMaster() override { ++mSwitches; }
    int mSwitches = 0;
};
} // namespace

TEST(MMapFromManager, ActsOnWholeAnswersOnly)
{
    HandlerGateway gateway;
    const char* args[] = {"map", "-l", "MAP,nolog"};
    ASSERT_TRUE(gateway.Initialise(3, const_cast<char**>(args)));
    WatcherLinkMgr* watcher = gateway.GetWatcherLinkMgr();
    ASSERT_NE(watcher, nullptr);
    MMapFromManager handler(gateway);

    // An entry of 41 bytes (as a replayed log may hold) has no Response: nothing happens.
    const std::string header = "m" + std::string(40, ' ');
    handler.Execute(header.data(), static_cast<uint32_t>(header.size()));
    EXPECT_EQ(gateway.mSwitches, 0);
    EXPECT_FALSE(watcher->IsAcceptedAsMaster());
    const std::string refused = header + "R";
    handler.Execute(refused.data(), static_cast<uint32_t>(refused.size()));
    EXPECT_EQ(gateway.mSwitches, 0);

    const std::string accepted = header + "A";
    handler.Execute(accepted.data(), static_cast<uint32_t>(accepted.size()));
    EXPECT_EQ(gateway.mSwitches, 1);
    EXPECT_TRUE(watcher->IsAcceptedAsMaster());

    // A connect says nothing of the manager; a disconnect or a silence tells the link it is gone.
    handler.ExecuteTechnical("C", 1);
    EXPECT_TRUE(watcher->IsAcceptedAsMaster());
    handler.ExecuteTechnical("D", 1);
    EXPECT_FALSE(watcher->IsAcceptedAsMaster());
    handler.Execute(accepted.data(), static_cast<uint32_t>(accepted.size()));
    handler.ExecuteTechnical("H", 1);
    EXPECT_FALSE(watcher->IsAcceptedAsMaster());

    // A logon answer counts only while the gateway is master.
    const std::string logonAck = "l" + std::string(40, ' ') + "A0000000001";
    handler.Execute(logonAck.data(), static_cast<uint32_t>(logonAck.size()));
    EXPECT_FALSE(watcher->IsAcceptedAsMaster());
}

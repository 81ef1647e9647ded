// The manager handler: what it tells the gateway and the watcher link, and what it does not read;
// the manager connection built from the host and service lists.

#include "BaseGateway.h"
#include "MEventClientManager.h"
#include "ManagerClientMgr.h"
#include "WatcherLinkMgr.h"

#include "../../MLib/RecordCatcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// Not requiring a manager, the gateway builds its connection from lists that pair each host with
// a service, and goes without one (saying why) when they do not; requiring one, it stops when
// either list is empty.
TEST(ManagerClientMgr, ConnectionFromListsThatPairUp)
{
    struct Case
    {
        bool required;
        std::vector<const char*> options;
        bool initialised;
        size_t addresses; // SIZE_MAX: no connection
        const char* record;
    };
    const char* mismatch =
        "Setting MANAGER_HOST_LIST/MANAGER_SERVICE_LIST [127.0.0.1/]: hosts: 1, services: 0: "
        "each host needs the service in its place; no manager connection";
    const char* missing = "Unable to initialize Manager client.  Mandatory XML variable 'MANAGER HOST LIST' "
                          "and 'MANAGER SERVICE LIST' are not set.";
    const Case cases[] = {
        {false, {}, true, 0, nullptr},
        {false, {"-v", "127.0.0.1"}, true, SIZE_MAX, mismatch},
        {false, {"-v", "127.0.0.1,127.0.0.2", "-w", "7001,7002"}, true, 2, nullptr},
        {true, {"-v", "127.0.0.1"}, false, SIZE_MAX, missing},
        {true, {"-v", "127.0.0.1", "-w", "7001"}, true, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        const std::string name = ::testing::PrintToString(c.options);
        RecordCatcher catcher;
        MError::pPublishError = &catcher;
        {
            HandlerGateway gateway;
            gateway.SetManagerRequired(c.required);
            std::vector<const char*> args = {"map", "-l", "MAP,nolog"};
            args.insert(args.end(), c.options.begin(), c.options.end());
            EXPECT_EQ(gateway.Initialise(static_cast<int>(args.size()), const_cast<char**>(args.data())),
                      c.initialised)
                << name;
            MEventClientManager* connection = gateway.GetManagerConnection();
            if (c.addresses == SIZE_MAX)
                EXPECT_EQ(connection, nullptr) << name;
            else
            {
                ASSERT_NE(connection, nullptr) << name;
                EXPECT_EQ(connection->GetAddressList()->GetSize(), c.addresses) << name;
                EXPECT_EQ(gateway.GetMapContainer().GetMap(MEventClientManager::kEventId),
                          gateway.GetManagerHandler())
                    << name;
            }
            if (c.record != nullptr)
            {
                EXPECT_TRUE(catcher.Has(c.record)) << name;
            }
        }
        MError::pPublishError = nullptr;
    }
}

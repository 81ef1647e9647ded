#include "SessionFixture.h"

namespace
{
using VLXEventManagerTest = SessionFixture;

TEST_F(VLXEventManagerTest, MissingHostListLeavesTheSessionWithoutEvents)
{
    MakeSession();
    EXPECT_TRUE(records.Contains(
        "The valid list of host names (HostNameList) and/or a list of its comm ports (PortList) are not provided"));
    EXPECT_FALSE(session->AreEventsReady());
    EXPECT_EQ(session->GetCurrentAppEvent(), nullptr);
    session->Process(); // returns at once
    EXPECT_FALSE(session->IsConnected());
}
} // namespace

/*
 * Defines one global view per manager message type and builds a splitter that chooses a view by
 * the first byte of a message. The views are shared: splitters built here point at the same
 * objects, so a view shows whatever was last assigned to it. The trace decision depends on the
 * global trace settings and on the splitter's current view.
 */
#include "ManagerVirtualObjects.h"

#include "MTrace.h"

MTVirtualObject<ManagerAreYouThere> voAreYouThere('A', "AreYouThere");
MTVirtualObject<ManagerAreYouThereAck> voAreYouThereAck('a', "AreYouThereAck");
MTVirtualObject<ManagerHeartbeat> voHeartbeat('H', "Heartbeat");
MTVirtualObject<ManagerHeartbeatAck> voHeartbeatAck('h', "HeartbeatAck");
MTVirtualObject<ManagerLogon> voLogon('L', "Logon");
MTVirtualObject<ManagerLogonAck> voLogonAck('l', "LogonAck");
MTVirtualObject<ManagerRequestToBeMaster> voRequestToBeMaster('M', "RequestToBeMaster");
MTVirtualObject<ManagerRequestToBeMasterAck> voRequestToBeMasterAck('m', "RequestToBeMasterAck");
MTVirtualObject<ManagerRefresh> voRefresh('R', "Refresh");
MTVirtualObject<ManagerNotice> voNotice('N', "Notice");

ManagerVirtualObjects::ManagerVirtualObjects(MMsgData& source)
    : MVirtualObjects("VoManager", source,
                      {{'A', &voAreYouThere},
                       {'a', &voAreYouThereAck},
                       {'H', &voHeartbeat},
                       {'h', &voHeartbeatAck},
                       {'L', &voLogon},
                       {'l', &voLogonAck},
                       {'M', &voRequestToBeMaster},
                       {'m', &voRequestToBeMasterAck},
                       {'R', &voRefresh},
                       {'N', &voNotice},
                       {0, nullptr}})
{
    // The key is the single byte at the start of the message, matching the one-character keys of
    // the table above.
    mKeyOffset = 0;
    mKeyLength = 1;
}

bool ManagerVirtualObjects::CanTraceObject() const
{
    const int32_t bits = MTrace::mTraceLevelBitTrace;
    // Bits 0x40 and 0x20 together trace heartbeats too, so this test must come before the
    // heartbeat one. With 0x40 alone an 'L' is traced and an 'H' is not; with 0x20 alone nothing
    // is.
    if (MTrace::mTraceLevel > 0 && (bits & 0x60) == 0x60)
        return true;
    if (mCurrent != nullptr && (mCurrent->mKeyText[0] == 'H' || mCurrent->mKeyText[0] == 'h'))
        return false;
    return MTrace::mTraceLevel > 0 && (bits & 0x40) != 0;
}

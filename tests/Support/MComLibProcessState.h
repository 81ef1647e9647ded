#pragma once
// The process-wide state of the event loop and its sockets, with the base library's: the
// selector's don't-wait flag that sending code raises, and the quiet hosts. See
// RestoreAfterEachTest.h.

#include "MEventSocketSelect.h"
#include "MLibProcessState.h"
#include "MSocket.h"
#include "ProcessStateGuard.h"

#include <string>

struct MComLibProcessState
{
    MLibProcessState mBase;
    RestoreValue<bool> mDontWait{MEventSocketSelect::mDontWaitNextTime};
    RestoreValue<std::string> mQuietHosts{MSocket::mNoMessageAddress};
};

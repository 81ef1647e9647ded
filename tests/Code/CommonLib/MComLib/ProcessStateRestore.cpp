// What the event loop and its sockets change for the whole process goes back after each test.
#include "GlobalTimeGuard.h"
#include "MEventSocketSelect.h"
#include "MSocket.h"
#include "ProcessStateGuard.h"
#include "RestoreAfterEachTest.h"
#include "StatesGuard.h"

namespace
{
struct MComLibProcessState
{
    RestoreValue<bool> mDontWait{MEventSocketSelect::mDontWaitNextTime};
    RestoreValue<std::string> mQuietHosts{MSocket::mNoMessageAddress};
    GlobalTimeGuard mClock;
    StatesGuard mStates;
};

const RestoreAfterEachTest<MComLibProcessState> gRestoreMComLibState;
} // namespace

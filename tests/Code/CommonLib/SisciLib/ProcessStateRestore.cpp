// What a test changes of the process-wide state goes back after it, whatever the order.
#include "MComLibProcessState.h"
#include "RestoreAfterEachTest.h"

namespace
{
const RestoreAfterEachTest<MComLibProcessState> gRestoreSisciLibState;
} // namespace

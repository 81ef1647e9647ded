// What a test changes of the process-wide state goes back after it, whatever the order.
#include "MLibProcessState.h"
#include "RestoreAfterEachTest.h"

namespace
{
const RestoreAfterEachTest<MLibProcessState> gRestoreMZLibState;
} // namespace

// What a test changes of the environment or the current directory goes back after it.
#include "ProcessStateGuard.h"
#include "RestoreAfterEachTest.h"

namespace
{
const RestoreAfterEachTest<ProcessEnvironmentState> gRestoreIntegrationState;
} // namespace

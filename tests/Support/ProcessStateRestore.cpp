// What a test changes of the process-wide state goes back after it, whatever the order. Every
// test program builds this file; it restores the state of the deepest of the base libraries the
// program is built on (their headers are on its include path exactly when it links them).
#if __has_include("MEventSocketSelect.h")
#include "MComLibProcessState.h"
using ProgramProcessState = MComLibProcessState;
#elif __has_include("MGlobalTime.h")
#include "MLibProcessState.h"
using ProgramProcessState = MLibProcessState;
#else
#include "ProcessStateGuard.h"
using ProgramProcessState = ProcessEnvironmentState;
#endif
#include "RestoreAfterEachTest.h"

namespace
{
const RestoreAfterEachTest<ProgramProcessState> gRestoreProcessStateAfterEachTest;
} // namespace

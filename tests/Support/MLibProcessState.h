#pragma once
// The process-wide state of the base library that tests change, directly or through the code
// under test: the environment and current directory, the process clock (a read holds it; it
// goes back released), time travel, the technical and business states, the record publisher,
// stamp and standard-error echo, trace levels and the help flag. Built as a whole, it gives all
// of it back when it goes; see RestoreAfterEachTest.h.

#include "GlobalTimeGuard.h"
#include "MBaseArgument.h"
#include "MError.h"
#include "MGlobalTime.h"
#include "MTrace.h"
#include "ProcessStateGuard.h"
#include "StatesGuard.h"

// Lets the clock run again: a read holds it, and a later test would see that instant as now.
struct ReleaseClockHold
{
    ~ReleaseClockHold() { MGlobalTime::msSet = false; }
};

struct MLibProcessState
{
    ProcessEnvironmentState mEnvironment;
    ReleaseClockHold mRelease; // goes after the clock's fields are back
    GlobalTimeGuard mClock;
    RestoreValue<MGlobalTimeInit> mTimeTravel{MGlobalTime::mGlobal};
    StatesGuard mStates;
    RestoreValue<MPublishErrorBase*> mPublisher{MError::pPublishError};
    RestoreValues<bool, int> mRecordStampAndEcho{MError::msStampRealTime, MError::msStandardErrorLevel};
    RestoreValues<int32_t, int32_t, bool> mTrace{MTrace::mTraceLevel, MTrace::mTraceLevelBitTrace,
                                                 MTrace::mTestNoRegression};
    RestoreValue<bool> mHelpRequired{MBaseArgument::mHelpRequired};
};

#pragma once
// Gives back the process's technical and business states (definitions and current index) as a
// test found them; listeners a test added go with it when there were none before.

#include "MStates.h"

#include <cstdint>

class StatesGuard
{
public:
    StatesGuard() = default;
    StatesGuard(const StatesGuard&) = delete;
    StatesGuard& operator=(const StatesGuard&) = delete;
    ~StatesGuard()
    {
        MTechnicalState::mStateDef = mTechnicalDefs;
        MTechnicalState::mState = mTechnicalState;
        MBusinessState::mStateDef = mBusinessDefs;
        MBusinessState::mState = mBusinessState;
        if (mNoTechnicalListeners)
            MTechnicalState::mCallBacks.Clear();
        if (mNoBusinessListeners)
            MBusinessState::mCallBacks.Clear();
    }

private:
    MStateDefs mTechnicalDefs = MTechnicalState::mStateDef;
    uint64_t mTechnicalState = MTechnicalState::mState;
    MStateDefs mBusinessDefs = MBusinessState::mStateDef;
    uint64_t mBusinessState = MBusinessState::mState;
    bool mNoTechnicalListeners = MTechnicalState::mCallBacks.empty();
    bool mNoBusinessListeners = MBusinessState::mCallBacks.empty();
};

#pragma once
// Setting the status letter of an event or rule for one technical state.

#include "MStates.h"

#include <cstdint>

inline void SetTechnicalStatus(MStatusByStates& status, uint64_t state, char letter)
{
    if (status.mTechnical.size() < 7)
        status.mTechnical.resize(7, 'c');
    if (state < status.mTechnical.size())
        status.mTechnical[state] = letter;
}

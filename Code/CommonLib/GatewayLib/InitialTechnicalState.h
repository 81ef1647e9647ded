#pragma once
// The initial technical state a gateway is configured with ("InitTechState"): 'A' StandAlone,
// 'M' Master, 'S' Slave, 'L' LinkedSlave. Any other letter is held unchanged and reads as
// StandAlone.

#include "MEnumAlpha.h"

inline constexpr const char* InitialTechnicalStateNames[4] = {"StandAlone", "Master", "Slave", "LinkedSlave"};
MENUM_SHARED(EnumInitialTechnicalState, InitialTechnicalStateStrs, InitialTechnicalStateNames, "AMSL");

using InitialTechnicalState = MEnumAlpha<EnumInitialTechnicalState, 4>;

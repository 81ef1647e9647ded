#pragma once
// The initial technical state a gateway is configured with ("InitTechState"): 'A' StandAlone,
// 'M' Master, 'S' Slave, 'L' LinkedSlave. Any other letter is held unchanged and reads as
// StandAlone.

#include "MEnumAlpha.h"
#include "MSettingTraits.h"

#include <string>

inline constexpr const char* InitialTechnicalStateNames[4] = {"StandAlone", "Master", "Slave", "LinkedSlave"};
MENUM_SHARED(EnumInitialTechnicalState, InitialTechnicalStateStrs, InitialTechnicalStateNames, "AMSL");

using InitialTechnicalState = MEnumAlpha<EnumInitialTechnicalState, 4>;

// The text of the setting "InitTechState" and of option '-', as given.
struct InitialStateText
{
    std::string mText;
    // The letter: the text without the blanks around it.
    char Letter() const;
};

// Exactly one of the letters A, M, S and L (upper case), blanks around it aside, from the
// command line, the environment and the XML file alike: "m", "X", "Master" or an empty text
// would start the gateway in a role nobody asked for.
template <> struct MSettingTraits<InitialStateText>
{
    static bool IsSet(const InitialStateText& v) { return !v.mText.empty(); }
    static std::string OwnText(const InitialStateText& v) { return v.mText; }
    static void Assign(InitialStateText& v, const std::string& text) { v.mText = text; }
    static const char* Validate(const std::string& text);
};

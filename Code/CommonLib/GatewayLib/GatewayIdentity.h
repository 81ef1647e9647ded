#pragma once
// What the manager and watcher messages say of the gateway: its technical state letter, its
// business state name and its build date. Inline: the manager and watcher libraries use it.

#include "MBaseArgument.h"
#include "MStates.h"

#include <cstring>
#include <string>

namespace GatewayIdentity
{
// The letter of the current technical state ("IRMSAPL"); NUL outside the seven states.
inline char TechnicalLetter()
{
    static const char letters[] = "IRMSAPL";
    const uint64_t state = MTechnicalState::mState;
    return state < 7 ? letters[state] : '\0';
}

// The name of the current business state; empty when none is defined.
inline std::string BusinessStateName()
{
    const MStateDefs& states = MBusinessState::mStateDef;
    if (MBusinessState::mState >= states.size())
        return "";
    return states[MBusinessState::mState].GetTitle();
}

// The build date, '-' after it, then as much of the build time as fits in width characters.
inline std::string CompileDate(size_t width)
{
    std::string text = MBaseArgument::mCompileDate;
    if (text.size() < width)
        text += '-';
    text += MBaseArgument::mCompileTime;
    return text.substr(0, width);
}
} // namespace GatewayIdentity

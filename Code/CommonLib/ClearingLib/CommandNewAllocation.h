#pragma once

#include "ExternalCommand.h"

// Allocates part of an allocation row to an account, or gives it up to another firm.
class CommandNewAllocation : public ExternalCommand
{
public:
    M_EXTERNAL_COMMAND(CommandNewAllocation, CommandTypeNewAllocation, COMMANDNEWALLOCATION_FIELDS,
                       COMMANDNEWALLOCATION_WALKED_FIELDS, COMMANDNEWALLOCATION_UNWALKED_FIELDS)
};

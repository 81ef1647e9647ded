#pragma once

#include "ExternalCommand.h"

// Cancels an allocation, named by its key, for the firm of the cancelling user.
class CommandCancelAllocation : public ExternalCommand
{
public:
    M_EXTERNAL_COMMAND(CommandCancelAllocation, CommandTypeCancelAllocation, COMMANDCANCELALLOCATION_FIELDS,
                       COMMANDCANCELALLOCATION_FIELDS, COMMANDCANCELALLOCATION_UNWALKED_FIELDS)
};

#include "CommandCancelAllocation.h"

#include "MError.h"

// Allocation rows and their trade, leg and instrument records are not kept by this program's
// data managers yet: the command is checked and refused.
bool CommandCancelAllocation::Execute(DataMgr* manager)
{
    if (!CheckSender(manager, "CommandCancelAllocation", &FirmBaseKey))
        return false;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s: allocation rows cannot be executed against yet",
           "CommandCancelAllocation");
    return false;
}

M_EXTERNAL_COMMAND_DEFINE(CommandCancelAllocation, COMMANDCANCELALLOCATION_FIELDS,
                          COMMANDCANCELALLOCATION_UNWALKED_FIELDS)

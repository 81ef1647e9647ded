#include "CommandNewAllocation.h"

#include "MError.h"

// Allocation rows and their trade, leg and instrument records are not kept by this program's
// data managers yet: the command is checked and refused.
bool CommandNewAllocation::Execute(DataMgr* manager)
{
    if (!CheckSender(manager, "CommandNewAllocation", &FirmBaseKey))
        return false;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s: allocation rows cannot be executed against yet",
           "CommandNewAllocation");
    return false;
}

M_EXTERNAL_COMMAND_DEFINE(CommandNewAllocation, COMMANDNEWALLOCATION_WALKED_FIELDS,
                          COMMANDNEWALLOCATION_UNWALKED_FIELDS)

#include "CommandNewAllocation.h"

bool CommandNewAllocation::Execute(DataMgr*)
{
    return RefuseExecution("CommandNewAllocation");
}

M_EXTERNAL_COMMAND_DEFINE(CommandNewAllocation, COMMANDNEWALLOCATION_WALKED_FIELDS,
                          COMMANDNEWALLOCATION_UNWALKED_FIELDS)

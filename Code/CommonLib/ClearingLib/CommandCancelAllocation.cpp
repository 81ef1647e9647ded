#include "CommandCancelAllocation.h"

bool CommandCancelAllocation::Execute(DataMgr*)
{
    return RefuseExecution("CommandCancelAllocation");
}

M_EXTERNAL_COMMAND_DEFINE(CommandCancelAllocation, COMMANDCANCELALLOCATION_FIELDS,
                          COMMANDCANCELALLOCATION_UNWALKED_FIELDS)

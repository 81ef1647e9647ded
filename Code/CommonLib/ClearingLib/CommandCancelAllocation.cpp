#include "CommandCancelAllocation.h"

bool CommandCancelAllocation::Execute(DataMgr*)
{
    return RefuseExecution("CommandCancelAllocation");
}

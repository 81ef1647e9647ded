#include "CommandNewAllocation.h"

bool CommandNewAllocation::Execute(DataMgr*)
{
    return RefuseExecution("CommandNewAllocation");
}

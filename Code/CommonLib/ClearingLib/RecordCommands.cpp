#include "RecordCommands.h"

bool CommandUpdateAgreement::Execute(DataMgr*)
{
    return RefuseExecution("CommandUpdateAgreement");
}

bool CommandDeleteAgreement::Execute(DataMgr*)
{
    return RefuseExecution("CommandDeleteAgreement");
}

bool CommandUpdateAllocationKey::Execute(DataMgr*)
{
    return RefuseExecution("CommandUpdateAllocationKey");
}

bool CommandDeleteAllocationKey::Execute(DataMgr*)
{
    return RefuseExecution("CommandDeleteAllocationKey");
}

#include "RecordCommands.h"

template <class R, uint32_t Type, class Attributes>
void MTRecordCommand<R, Type, Attributes>::ObjectIterator(MObjectFormat& format)
{
    ExternalCommand::ObjectIterator(format);
    MTObjectClassFunction<MTRecordCommand> descriptor(this);
    format.ClassStart(descriptor);
    MWalkField(format, Record);
    format.ClassEnd();
}

template void
MTRecordCommand<Agreement, CommandTypeUpdateAgreement, AgreementCommandAttributes>::ObjectIterator(
    MObjectFormat&);
template void
MTRecordCommand<Agreement, CommandTypeDeleteAgreement, AgreementCommandAttributes>::ObjectIterator(
    MObjectFormat&);
template void MTRecordCommand<AllocationKey, CommandTypeUpdateAllocationKey,
                              AllocationKeyCommandAttributes>::ObjectIterator(MObjectFormat&);
template void MTRecordCommand<AllocationKey, CommandTypeDeleteAllocationKey,
                              AllocationKeyCommandAttributes>::ObjectIterator(MObjectFormat&);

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

#pragma once

#include "Agreement.h"
#include "AllocationKey.h"
#include "ExternalCommand.h"

// A command that carries one whole business record after its envelope, walked as one class
// with one attribute (named by Attributes) by the record's own walk. The sender copies the
// edited record into Record and fills the envelope's user and client sequence number.
template <class R, uint32_t Type, class Attributes>
class MTRecordCommand : public ExternalCommand, public Attributes
{
public:
    using Attributes::GetAttribut;
    using Attributes::GetTag;

    R Record;

    MTRecordCommand() : ExternalCommand(Type) {}

    // Defined in RecordCommands.cpp for the four commands below.
    void ObjectIterator(MObjectFormat& format);
    M_DESC_FORMAT_MEMBERS

    // No static walk and no equality: the envelope's own would leave the record out.
    static void StaticIterator(MStaticFormat& format) = delete;
    bool operator==(const MTRecordCommand& other) const = delete;
};

extern template void
MTRecordCommand<Agreement, CommandTypeUpdateAgreement, AgreementCommandAttributes>::ObjectIterator(
    MObjectFormat&);
extern template void
MTRecordCommand<Agreement, CommandTypeDeleteAgreement, AgreementCommandAttributes>::ObjectIterator(
    MObjectFormat&);
extern template void MTRecordCommand<AllocationKey, CommandTypeUpdateAllocationKey,
                                     AllocationKeyCommandAttributes>::ObjectIterator(MObjectFormat&);
extern template void MTRecordCommand<AllocationKey, CommandTypeDeleteAllocationKey,
                                     AllocationKeyCommandAttributes>::ObjectIterator(MObjectFormat&);

// Creates an agreement (record key 0:0) or changes the stored one.
class CommandUpdateAgreement
    : public MTRecordCommand<Agreement, CommandTypeUpdateAgreement, AgreementCommandAttributes>
{
public:
    bool Execute(DataMgr* manager) override;
};

// Deletes the stored agreement.
class CommandDeleteAgreement
    : public MTRecordCommand<Agreement, CommandTypeDeleteAgreement, AgreementCommandAttributes>
{
public:
    bool Execute(DataMgr* manager) override;
};

// Creates an allocation key (none stored with its quick id, firm and class model) or
// changes the stored one.
class CommandUpdateAllocationKey
    : public MTRecordCommand<AllocationKey, CommandTypeUpdateAllocationKey, AllocationKeyCommandAttributes>
{
public:
    bool Execute(DataMgr* manager) override;
};

// Deletes the stored allocation key.
class CommandDeleteAllocationKey
    : public MTRecordCommand<AllocationKey, CommandTypeDeleteAllocationKey, AllocationKeyCommandAttributes>
{
public:
    bool Execute(DataMgr* manager) override;
};

/*
 * Carries out the four commands that create, change or delete agreements and allocation keys, and
 * gives their shared template its walk over envelope and record. Each Execute first checks the
 * sender against the record's firm, then works in a lambda handed to InTransaction: it looks up
 * what is stored, compares keys, and only then runs the writing action. A refusal or a failed
 * write leaves the lambda as false. Agreements are found by record key, allocation keys by quick
 * id, firm and class model.
 */
#include "RecordCommands.h"

#include "MError.h"

// The body is visible in this source file alone, so a further record command needs its own
// instantiation below, or its users fail to link.
template <class R, uint32_t Type, class Attributes>
void MTRecordCommand<R, Type, Attributes>::ObjectIterator(MObjectFormat& format)
{
    // The envelope is walked before the record's class opens, which keeps its fields outside that
    // class.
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

namespace
{
using ClearingExecution::InTransaction;
using ClearingExecution::IsSet;
using ClearingExecution::NewRecordKey;

// Plain actions: no report of their own.
constexpr uint64_t kFetchAllocationKey = 62;
// Serves two lookups: FetchOwnAgreement fills in just the record key, while the duplicate check in
// CommandUpdateAgreement fills in two firms and a class model.
constexpr uint64_t kFetchAgreement = 64;

// The stored agreement with the record's key, when it belongs to the firm.
bool FetchOwnAgreement(DataMgr* manager, const ::BaseKey& key, const ::BaseKey& firm, Agreement& stored)
{
    // The reset leaves the key as the sole search value, whatever the caller's object held before.
    stored = Agreement();
    stored.BaseKey = key;
    // Another firm's agreement is reported exactly like a missing one. In that case stored may
    // already hold the foreign row, so callers must not use it after false.
    if (!manager->Execute(&stored, kFetchAgreement, nullptr) || !(stored.FirmBaseKey == firm))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Agreement (%s) not found", key.GetString().c_str());
        return false;
    }
    return true;
}
} // namespace

bool CommandUpdateAgreement::Execute(DataMgr* manager)
{
    // Comes before InTransaction, so a refused sender never starts a transaction.
    if (!CheckSender(manager, "CommandUpdateAgreement", &Record.FirmBaseKey))
        return false;
    return InTransaction(
        manager,
        [&]
        {
            if (IsSet(Record.BaseKey))
            {
                // A change: only of an agreement stored for the session's firm.
                Agreement stored;
                if (!FetchOwnAgreement(manager, Record.BaseKey, GetSession()->mFirmBaseKey, stored))
                    return false;
                // Looks for an agreement that already has the requested firms and class model.
                // Finding the same record is fine, as when just ManualAllocation changes. If key A
                // asks for a class model that key B already has for the same firms, the probe
                // returns B and the change is refused.
                Agreement probe(Record.FirmBaseKey, Record.SourceFirmBaseKey, Record.ClassModel);
                if (manager->Execute(&probe, kFetchAgreement, nullptr) && !(probe.BaseKey == Record.BaseKey))
                {
                    MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Agreement llready defined");
                    return false;
                }
                // Just these business fields come from the sender; the object written keeps its
                // stored firms and creation date.
                stored.ManualAllocation = Record.ManualAllocation;
                stored.ClassModel = Record.ClassModel;
                stored.ExchangeRecord = Record.ExchangeRecord;
                stored.UpdateSession = BaseKey::msCurrentSession;
                return manager->ExecuteWithMsg(&stored, 128, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                               "Unable to update agreement (%s)",
                                               stored.BaseKey.GetString().c_str());
            }
            if (!NewRecordKey(Record.BaseKey))
                return false;
            Record.CreationDate.SetNow();
            Record.UpdateSession = BaseKey::msCurrentSession;
            return manager->ExecuteWithMsg(&Record, 5, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                           "Unable to create agreement between firm (%s) and (%s)",
                                           Record.FirmBaseKey.GetString().c_str(),
                                           Record.SourceFirmBaseKey.GetString().c_str());
        });
}

bool CommandDeleteAgreement::Execute(DataMgr* manager)
{
    if (!CheckSender(manager, "CommandDeleteAgreement", &Record.FirmBaseKey))
        return false;
    return InTransaction(
        manager,
        [&]
        {
            Agreement stored;
            // The firm compared is that of the stored row, so a key of another firm is refused
            // even when Record names the sender's own.
            if (!FetchOwnAgreement(manager, Record.BaseKey, GetSession()->mFirmBaseKey, stored))
                return false;
            return manager->ExecuteWithMsg(&Record, 42, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                           "Unable to delete agreement (%s)",
                                           Record.BaseKey.GetString().c_str());
        });
}

bool CommandUpdateAllocationKey::Execute(DataMgr* manager)
{
    if (!CheckSender(manager, "CommandUpdateAllocationKey", &Record.FirmBaseKey))
        return false;
    return InTransaction(
        manager,
        [&]
        {
            // The fetch goes into a separate object because Record must keep the sender's values
            // for the write.
            AllocationKey probe;
            probe.QuickId = Record.QuickId;
            probe.FirmBaseKey = Record.FirmBaseKey;
            probe.ClassModelCode = Record.ClassModelCode;
            if (manager->Execute(&probe, kFetchAllocationKey, nullptr))
            {
                // The stored key of the firm's quick id and class model is the one changed.
                if (!(probe.BaseKey == Record.BaseKey))
                {
                    // Reached, for example, when a record with key 0:0 reuses a stored quick id
                    // for the same firm and class model: the keys differ, and nothing is
                    // overwritten.
                    MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Allocation key (%s) not found",
                           Record.BaseKey.GetString().c_str());
                    return false;
                }
                // Here the sender's whole record goes to the write, unlike the agreement change,
                // which copies chosen fields onto the stored row.
                Record.UpdateSession = BaseKey::msCurrentSession;
                return manager->ExecuteWithMsg(&Record, 129, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                               "Unable to update allocation key (%s)",
                                               Record.BaseKey.GetString().c_str());
            }
            if (!NewRecordKey(Record.BaseKey))
                return false;
            Record.CreationDate.SetNow();
            Record.UpdateSession = BaseKey::msCurrentSession;
            // The arguments of the error text are evaluated even when the insert succeeds, so the
            // bound on the name lookup matters on each call: 8 is looked up, 9 gives an empty
            // text.
            const size_t model = Record.ClassModelCode.Get();
            return manager->ExecuteWithMsg(
                &Record, 6, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                "Unable to create allocation key with QuickId (%s), Firm (%s) and ClassModel (%s)",
                Record.QuickId.c_str(), Record.FirmBaseKey.GetString().c_str(),
                model <= 8 ? TypeClassModel::Name(model) : "");
        });
}

bool CommandDeleteAllocationKey::Execute(DataMgr* manager)
{
    if (!CheckSender(manager, "CommandDeleteAllocationKey", &Record.FirmBaseKey))
        return false;
    return InTransaction(
        manager,
        [&]
        {
            // Only a key stored for the firm under the record's key is deleted.
            AllocationKey probe;
            // The right record key alone is not enough: with a changed quick id, the lookup misses
            // or returns another key, and the delete is refused.
            probe.QuickId = Record.QuickId;
            probe.FirmBaseKey = Record.FirmBaseKey;
            probe.ClassModelCode = Record.ClassModelCode;
            if (!manager->Execute(&probe, kFetchAllocationKey, nullptr) || !(probe.BaseKey == Record.BaseKey))
            {
                MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Allocation key (%s) not found",
                       Record.BaseKey.GetString().c_str());
                return false;
            }
            Record.UpdateSession = BaseKey::msCurrentSession;
            return manager->ExecuteWithMsg(&Record, 43, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                           "Unable to delete allocation key (%s)",
                                           Record.BaseKey.GetString().c_str());
        });
}

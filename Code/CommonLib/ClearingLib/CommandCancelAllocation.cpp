/*
 * Puts an allocation into the cancel-in-progress state for the sender's firm. After the sender
 * check, one transaction loads the firm and the row, validates the cancel, stamps the row and
 * stores it. A failure at any step cancels the whole transaction.
 */
#include "CommandCancelAllocation.h"

#include "ClearingExecution.h"
#include "CommandValAllocation.h"
#include "MError.h"
#include "TradeAllocationIndexes.h"

namespace
{
bool FetchFirm(DataMgr* manager, const ::BaseKey& key, Firm& firm)
{
    firm = Firm();
    firm.BaseKey = key;
    return manager->ExecuteWithMsg(&firm, 70, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                   "Unable to find firm (%s)", key.GetString().c_str());
}
using TradeAllocationIndex::StatusCancelInProgress;
} // namespace

bool CommandCancelAllocation::Execute(DataMgr* manager)
{
    if (!CheckSender(manager, "CommandCancelAllocation", &FirmBaseKey))
        return false;
    return ClearingExecution::InTransaction(
        manager,
        [&]
        {
            Firm firm;
            if (!FetchFirm(manager, FirmBaseKey, firm))
                return false;
            AccountInformation row(CancelBaseKey);
            if (!CommandValAllocation::Get(manager, row) ||
                !CommandValAllocation::ValidateToCancel(manager, row, firm.Symbol))
                return false;
            Firm giveUpFirm;
            const Firm* rowFirm = nullptr;
            // A row without a give-up firm goes to Update with a null firm, so the lookup must not
            // run for an unset key.
            if (ClearingExecution::IsSet(row.GiveUpFirmBaseKey))
            {
                if (!FetchFirm(manager, row.GiveUpFirmBaseKey, giveUpFirm))
                    return false;
                rowFirm = &giveUpFirm;
            }
            // The cancel sequence comes from the same counter as record keys. Once it is set,
            // CommandNewAllocation refuses to allocate from this row.
            if (!ClearingExecution::NewRecordKey(row.CancelSequence))
                return false;
            row.ClearingStatus = TypeClearingStatus(StatusCancelInProgress);
            return CommandValAllocation::Update(manager, row, rowFirm);
        });
}

M_EXTERNAL_COMMAND_DEFINE(CommandCancelAllocation, COMMANDCANCELALLOCATION_FIELDS,
                          COMMANDCANCELALLOCATION_UNWALKED_FIELDS)

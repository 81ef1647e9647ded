#pragma once

#include "CommandValAllocation.h"
#include "ExternalCommand.h"

// Allocates part of an allocation row to an account, or gives it up to another firm.
class CommandNewAllocation : public ExternalCommand
{
public:
    M_EXTERNAL_COMMAND(CommandNewAllocation, CommandTypeNewAllocation, COMMANDNEWALLOCATION_FIELDS,
                       COMMANDNEWALLOCATION_WALKED_FIELDS, COMMANDNEWALLOCATION_UNWALKED_FIELDS)

    // The row may be allocated from: status, not cancelled, enough volume, not an allocation.
    bool ValidateToAllocate(DataMgr* manager, const AccountInformation& row) const;
    // Gives the volume up to the command's give-up firm; every lookup and check runs before
    // the first store.
    bool GiveUp(DataMgr* manager, AccountInformation& row, const Firm* firm);
    // Turns the row into the new allocation and creates it.
    bool CreateNewAllocation(DataMgr* manager, AccountInformation& row, const Firm* firm);
    // The opposite side, leg, trade, instrument, class and system of the row.
    bool FetchInformation(DataMgr* manager, AccountInformation& row, AccountInformation& opposite,
                          TransactionLeg& leg, Trade& trade, TradingInstrument& instrument,
                          InstrumentClass& instrumentClass, InstrumentSystem& system);
};

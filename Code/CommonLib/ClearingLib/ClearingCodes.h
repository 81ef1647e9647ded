#pragma once
// The numbers the clearing side and the client share: the message numbers of the business
// records the server broadcasts (service type "AS"), and the data-manager action codes of the
// clearing commands. A record that a command stores or publishes is broadcast under the same
// number as the action's code.

#include <cstdint>

// Message numbers of the business broadcasts.
enum BusinessMsgNumber : uint32_t
{
    MsgNumberAgreement = 5,
    MsgNumberAllocationKey = 6,
    MsgNumberSubAllocation = 10,
    MsgNumberTradeAllocation = 11,
    MsgNumberFirm = 18,
    MsgNumberAgreementDeleted = 42,
    MsgNumberAllocationKeyDeleted = 43,
    MsgNumberFirmDeleted = 50,
    MsgNumberAgreementUpdated = 128,
    MsgNumberAllocationKeyUpdated = 129,
    MsgNumberTradeAllocationUpdate = 134,
    MsgNumberTradeAllocationClearing = 135,
    MsgNumberTradeAllocationKill = 136,
    MsgNumberFirmUpdated = 142,
    MsgNumberTradeAllocationPriceUpdate = 162,
    MsgNumberTradeAllocationGroupPrice = 163,
};

// Data-manager action codes of the clearing commands.
enum ClearingActionCode : uint32_t
{
    ActionCodeCreateAllocationRow = 4,
    ActionCodeCreateAgreement = MsgNumberAgreement,
    ActionCodeCreateAllocationKey = MsgNumberAllocationKey,
    ActionCodeCreateSubAllocation = MsgNumberSubAllocation,
    ActionCodeCreateTradeAllocation = MsgNumberTradeAllocation,
    ActionCodeDeleteAgreement = MsgNumberAgreementDeleted,
    ActionCodeDeleteAllocationKey = MsgNumberAllocationKeyDeleted,
    ActionCodeFetchAllocationRow = 61,
    ActionCodeFetchAllocationKey = 62,
    ActionCodeFetchAgreement = 64,
    ActionCodeFetchFirm = 70,
    ActionCodeFetchInstrumentSystem = 71,
    ActionCodeFetchInstrumentClass = 72,
    ActionCodeFetchTrade = 84,
    ActionCodeFetchTradingInstrument = 86,
    ActionCodeFetchTransactionLeg = 87,
    ActionCodeUpdateAllocationRow = 127,
    ActionCodeUpdateAgreement = MsgNumberAgreementUpdated,
    ActionCodeUpdateAllocationKey = MsgNumberAllocationKeyUpdated,
    ActionCodePublishAllocationUpdate = MsgNumberTradeAllocationUpdate,
    ActionCodePublishClearingUpdate = MsgNumberTradeAllocationClearing,
    ActionCodePublishKill = MsgNumberTradeAllocationKill,
};

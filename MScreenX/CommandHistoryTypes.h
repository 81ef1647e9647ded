#pragma once
// Vocabularies of a command-history row: the command's action, the kind of business item it
// concerns and its status. Index-coded enumerations without code characters.

#include "MEnum.h"

#include <cstdint>

// MEnum<unsigned char, EnumActionType, 11>
enum EnumActionType : int
{
    ActionUnknown = 0,
    ActionAdd = 1,
    ActionUpdate = 2,
    ActionDelete = 3,
    ActionCancel = 4,
    ActionTransfer = 5,
    ActionReject = 6,
    ActionExecute = 7,
    ActionConfirm = 8,
    ActionQuery = 9,
    ActionReset = 10
};
extern const char* const ActionTypeString[11];
MENUM_DEF(EnumActionType, ActionTypeString, nullptr);

// MEnum<unsigned char, EnumActionStatusType, 6>
enum EnumActionStatusType : int
{
    ActionStatusWaiting = 0,
    ActionStatusSent = 1,
    ActionStatusSentRejected = 2,
    ActionStatusDone = 3,
    ActionStatusFailed = 4,
    ActionStatusUnsupported = 5
};
extern const char* const ActionStatusTypeString[6];
MENUM_DEF(EnumActionStatusType, ActionStatusTypeString, nullptr);

// MEnum<unsigned long, EnumBusinessItemType, 349>; the client uses indexes 1 to 4.
enum EnumBusinessItemType : int
{
    BusinessItemMBOOrder = 0,
    BusinessItemTradeAllocation = 1,
    BusinessItemAllocation = 2,
    BusinessItemAgreement = 3,
    BusinessItemAllocationKey = 4
};
constexpr std::size_t kBusinessItemTypeCount = 349;
extern const char* const BusinessItemTypeString[kBusinessItemTypeCount];
MENUM_DEF(EnumBusinessItemType, BusinessItemTypeString, nullptr);

using TypeActionType = MEnum<unsigned char, EnumActionType, 11>;
using TypeActionStatusType = MEnum<unsigned char, EnumActionStatusType, 6>;
using TypeBusinessItemType = MEnum<uint32_t, EnumBusinessItemType, kBusinessItemTypeCount>;

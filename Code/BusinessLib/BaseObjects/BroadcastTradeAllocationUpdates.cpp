// How the server's messages change a stored trade-allocation row: each copies its fixed
// set of fields into the row and leaves every other field as it was.

#include "BroadcastTradeAllocation.h"
#include "BroadcastTradeAllocationClearing.h"
#include "BroadcastTradeAllocationGroupPriceUpdate.h"
#include "BroadcastTradeAllocationKill.h"
#include "BroadcastTradeAllocationPriceUpdate.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "TradeAllocationIndexes.h"

namespace
{
using TradeAllocationIndex::ClearingTypeGiveUp;
using TradeAllocationIndex::StatusCancelAccepted;
using TradeAllocationIndex::TradeCancel;
} // namespace

// Copies the whole parent row first and then overlays the sub-allocation, so whatever the message
// does not carry, such as prices and group name, is inherited from the parent.
BroadcastTradeAllocation::BroadcastTradeAllocation(const BroadcastTradeAllocation& parent,
                                                   const BroadcastSubAllocation& subAllocation)
    : BroadcastTradeAllocation(parent)
{
    Update(subAllocation);
}

// Unlike the other overloads, this one also replaces the row's key and creation date, so the row
// takes on the identity of the sub-allocation.
void BroadcastTradeAllocation::Update(const BroadcastSubAllocation& message)
{
    BaseKey = message.BaseKey;
    CreationDate = message.CreationDate;
    FirmIdentification = message.FirmIdentification;
    GiveUpFirm = message.GiveUpFirm;
    TraderIdentification = message.TraderIdentification;
    AllocationVolume = message.AllocationVolume;
    OriginalVolume = message.OriginalVolume;
    AccountType = message.AccountType;
    PostingAction = message.PostingAction;
    HedgeSpec = message.HedgeSpec;
    ClientAccountNumber = message.ClientAccountNumber;
    ClearingStatus = message.ClearingStatus;
    ClearingFirm = message.ClearingFirm;
    ClearingType = message.ClearingType;
    SubAccount = message.SubAccount;
    QuickId = message.QuickId;
    PreviousAllocationIdentifier = message.PreviousAllocationIdentifier;
    // A new allocation starts with neither transaction flag.
    SetApsEligible(false);
}

// The error text is overwritten even when the message's text is empty, so an earlier error does
// not linger. The flags are replaced as a set, not merged.
void BroadcastTradeAllocation::Update(const BroadcastTradeAllocationClearing& message)
{
    ClearingNo = message.ClearingNo;
    SubClearingNo = message.SubClearingNo;
    ClearingStatus = message.ClearingStatus;
    ErrorDescription = message.ErrorDescription;
    TransactionFlags = message.TransactionFlagSet;
}

// The message's UserId and CancelUserId are not copied; they are outside its walk, so the row
// keeps its own.
void BroadcastTradeAllocation::Update(const BroadcastTradeAllocationUpdate& message)
{
    AllocationVolume = message.AllocationVolume;
    ClearingStatus = message.ClearingStatus;
    CancelSequence = message.CancelSequence;
    TransactionFlags = message.TransactionFlagSet;
}

// The message has no clearing status of its own. The row's status changes only for a cancelled
// give-up; other clearing types keep theirs.
void BroadcastTradeAllocation::Update(const BroadcastTradeAllocationKill& message)
{
    TradeStatus = message.TradeStatus;
    CancellationDateTime = message.CancellationDateTime;
    CancelSequence = message.CancelSequence;
    TransactionFlags = message.TransactionFlagSet;
    // A killed give-up needs no cancel from the clearing house.
    if (message.TradeStatus.Get() == TradeCancel && ClearingType.Get() == ClearingTypeGiveUp)
        ClearingStatus.Set(StatusCancelAccepted);
}

// Sets the current price and the undo price together. After a price update of 10 and a group price
// of 12, AllocationPrice is 12 and OriginalPrice still 10, so UpdateOnDelete brings back 10.
void BroadcastTradeAllocation::Update(const BroadcastTradeAllocationPriceUpdate& message)
{
    AllocationPriceType = message.AllocationPriceType;
    AllocationPrice = message.AllocationPrice;
    // The price a later group price is undone to.
    OriginalPrice = message.AllocationPrice;
}

// OriginalPrice must stay untouched here, or the undo would return a group price.
// AllocationGroupAction is not examined, so the caller has to choose between this and
// UpdateOnDelete.
void BroadcastTradeAllocation::Update(const BroadcastTradeAllocationGroupPriceUpdate& message)
{
    AllocationPrice = message.AllocationGroupPrice;
    AllocationGroupName = message.AllocationGroupName;
    AllocationGroupPricingAlgo = message.AllocationGroupPricingAlgo;
}

// Undoes group pricing from the row's own OriginalPrice, without a message. AllocationPriceType
// needs no restoring, because the group update does not change it.
void BroadcastTradeAllocation::UpdateOnDelete()
{
    AllocationPrice = OriginalPrice;
    AllocationGroupName.Clear();
    AllocationGroupPricingAlgo.Clear();
}

/*
 * Decides from a row's type, status, volume and firm fields which actions and reports it qualifies
 * for, and fills the fields that take more than a plain copy. The predicates only read the row,
 * and those that take a firm consult it for give-up rows alone. SetDerivedTradeSideFields is
 * called at the end of the trade-side constructor because it reads ClassModel, which must be set
 * by then. Owner data and the transaction flags each pack several values into one field, so their
 * setters and getters must agree on the layout.
 */
#include "BroadcastTradeAllocation.h"

#include "TradeAllocationIndexes.h"

#include <cstring>

namespace
{
using TradeAllocationIndex::AllocationTypeMultipleAllocation;
using TradeAllocationIndex::ClassModelEquityOption;
using TradeAllocationIndex::ClassModelSponsoredOption;
using TradeAllocationIndex::ClearingTypeAllocation;
using TradeAllocationIndex::ClearingTypeGiveUp;
using TradeAllocationIndex::ClearingTypeTrade;
using TradeAllocationIndex::StatusAccepted;
using TradeAllocationIndex::StatusCancelAccepted;
using TradeAllocationIndex::StatusCancelInProgress;
using TradeAllocationIndex::StatusCancelRejected;
using TradeAllocationIndex::StatusCancelSent;
using TradeAllocationIndex::StatusRejected;
using TradeAllocationIndex::StatusSent;
using TradeAllocationIndex::StatusSentInProgress;
using TradeAllocationIndex::StatusWaiting;
using TradeAllocationIndex::TradeActive;
using TradeAllocationIndex::TradeCancel;

// Bits of the transaction flags.
constexpr uint32_t ApsEligible = 1;
// The setters below never add this bit without ApsEligible. From flags 3, SetApsEligible(false)
// gives 0; from flags 0, SetApsLocked(true) leaves 0. Bits outside these two are kept.
constexpr uint32_t ApsLocked = 2;

// These limits apply when owner data is read, not when it is written: SetOwnerData is bound only
// by the size of the whole field.
constexpr uint64_t OwnerDataOrderIdMax = 20;
constexpr uint64_t OwnerDataMemoMax = 16;

// A null firm stands for any firm; otherwise its text must equal the field's.
bool Matches(const TypeFirmIdentification* firm, const TypeFirmIdentification& field)
{
    return !firm || std::strcmp(firm->c_str(), field.c_str()) == 0;
}

// Parts of owner data: [orderId, orderIdLength) and [memo, memoLength).
struct OwnerDataParts
{
    // Both pointers refer into the text given to Split, so they last only as long as that text,
    // and the parts must be read by length because no terminator ends them. A part that is absent
    // stays null with length 0.
    const char* mOrderId = nullptr;
    uint64_t mOrderIdLength = 0;
    const char* mMemo = nullptr;
    uint64_t mMemoLength = 0;
};

// For "AB12  #note" the '#' is at position 6, the order id shrinks to 4 characters and the memo
// gets 11 - 6 - 1 = 4. Only the first '#' separates, so a later one stays in the memo.
OwnerDataParts Split(const char* text)
{
    OwnerDataParts parts;
    const uint64_t length = std::strlen(text);
    if (length == 0)
        return parts;
    const char* hash = static_cast<const char*>(std::memchr(text, '#', length));
    if (!hash)
    {
        // Blanks at the end are kept on this path; they are trimmed only in front of a '#'.
        parts.mOrderId = text;
        parts.mOrderIdLength = length < OwnerDataOrderIdMax ? length : OwnerDataOrderIdMax;
        return parts;
    }
    const uint64_t position = static_cast<uint64_t>(hash - text);
    // The cut to 20 comes before the trimming, so a blank left at the end by the cut is removed as
    // well. Text that starts with '#' gives an order id of length 0.
    uint64_t orderId = position < OwnerDataOrderIdMax ? position : OwnerDataOrderIdMax;
    while (orderId > 0 && text[orderId - 1] == ' ')
        --orderId;
    parts.mOrderId = text;
    parts.mOrderIdLength = orderId;
    const uint64_t memo = length - position - 1;
    parts.mMemo = hash + 1;
    parts.mMemoLength = memo < OwnerDataMemoMax ? memo : OwnerDataMemoMax;
    return parts;
}
} // namespace

void BroadcastTradeAllocation::SetDerivedTradeSideFields(const TypePrice4& legPrice,
                                                         const char* instrumentSymbol4,
                                                         const char* instrumentSystemRep1,
                                                         const Firm* giveUpFirm)
{
    // The leg's 4-decimal price read as a 7-decimal one through its text.
    uint64_t length = 0;
    bool terminated = false;
    const char* price = legPrice.GetCharArray(length, terminated);
    AllocationPrice.SetCharArray(price, length, terminated);
    OriginalPrice = AllocationPrice;

    // Blank unless an option class supplies a fifth character: "ABCDE" gives 'E'. The length test
    // keeps the read at index 4 inside shorter symbols.
    StrikePriceCode = MChar(' ');
    const unsigned char model = ClassModel.Get();
    if ((model == ClassModelEquityOption || model == ClassModelSponsoredOption) &&
        std::strlen(instrumentSymbol4) >= 5)
        StrikePriceCode = MChar(instrumentSymbol4[4]);

    // First 6 characters, blank-padded.
    Sico.Assign(instrumentSystemRep1, std::strlen(instrumentSystemRep1));

    GiveUpFirm = TypeFirmIdentification("");
    if (giveUpFirm)
        GiveUpFirm = giveUpFirm->Symbol;
}

// A volume of 0 still passes; only a negative one is refused. The firm matters for give-up rows
// alone, where it must equal GiveUpFirm; trade rows ignore it.
bool BroadcastTradeAllocation::CanBeAllocated(const TypeFirmIdentification* firm) const
{
    const unsigned char status = ClearingStatus.Get();
    if (AllocationType.Get() != AllocationTypeMultipleAllocation ||
        (status != StatusWaiting && status != StatusAccepted && status != StatusSentInProgress) ||
        TradeStatus.Get() != TradeActive || AllocationVolume.mValue < 0)
        return false;
    switch (ClearingType.Get())
    {
    case ClearingTypeTrade:
        return true;
    case ClearingTypeGiveUp:
        return Matches(firm, GiveUpFirm);
    default:
        return false;
    }
}

bool BroadcastTradeAllocation::CanBeDeleted() const
{
    return AllocationType.Get() == AllocationTypeMultipleAllocation &&
           ClearingType.Get() == ClearingTypeAllocation && TradeStatus.Get() == TradeActive &&
           AllocationVolume.mValue > 0 && ClearingStatus.Get() == StatusAccepted;
}

// Equal volumes mean nothing has been taken off the row: 100 of 100 passes, 60 of 100 does not.
// The sign is not tested, so a row with 0 of 0 passes here and is refused by CanBeGivedBack.
bool BroadcastTradeAllocation::CanBeFullyGivedBack(const TypeFirmIdentification* firm) const
{
    const unsigned char status = ClearingStatus.Get();
    return AllocationType.Get() == AllocationTypeMultipleAllocation &&
           (status == StatusWaiting || status == StatusAccepted) &&
           ClearingType.Get() == ClearingTypeGiveUp && TradeStatus.Get() == TradeActive &&
           AllocationVolume.mValue == OriginalVolume.mValue && Matches(firm, GiveUpFirm);
}

bool BroadcastTradeAllocation::CanBeGivedBack(const TypeFirmIdentification* firm) const
{
    return AllocationVolume.mValue > 0 && CanBeFullyGivedBack(firm);
}

// Neither the trade status nor the volume counts here. For give-up rows a null firm answers false,
// unlike in the other rules, and the comparison is with FirmIdentification, not GiveUpFirm.
bool BroadcastTradeAllocation::CanBeInQUARLOReport(const TypeFirmIdentification* firm) const
{
    const unsigned char status = ClearingStatus.Get();
    if (AllocationType.Get() != AllocationTypeMultipleAllocation ||
        (status != StatusAccepted && status != StatusCancelSent && status != StatusCancelAccepted &&
         status != StatusCancelRejected))
        return false;
    switch (ClearingType.Get())
    {
    case ClearingTypeAllocation:
        return true;
    case ClearingTypeGiveUp:
        return firm && Matches(firm, FirmIdentification);
    default:
        return false;
    }
}

bool BroadcastTradeAllocation::IsWaitingForQLRH() const
{
    const unsigned char status = ClearingStatus.Get();
    return status == StatusWaiting || status == StatusSent || status == StatusCancelInProgress ||
           status == StatusSentInProgress;
}

// Works by exclusion: any clearing status other than the two named here is summarized while the
// trade is active.
bool BroadcastTradeAllocation::CanBeSummarized() const
{
    const unsigned char status = ClearingStatus.Get();
    return status != StatusRejected && status != StatusCancelAccepted && TradeStatus.Get() == TradeActive;
}

// Looks at the row's cancel sequence, not at TradeStatus, so it can differ from the TradeActive
// test used by the other rules.
bool BroadcastTradeAllocation::IsActive() const
{
    return CancelSequence.Session.mValue == 0 && CancelSequence.Identifier.mValue == 0 &&
           ClearingStatus.Get() != StatusRejected;
}

bool BroadcastTradeAllocation::NeedToConsolidateClearingStatus(const BroadcastTradeAllocation& other) const
{
    return ClearingStatus.Get() != other.ClearingStatus.Get();
}

bool BroadcastTradeAllocation::NeedToConsolidateVolume(const BroadcastTradeAllocation& other) const
{
    return TradeVolume.mValue != other.TradeVolume.mValue;
}

// One-way test: this row must be the earlier version. Going from cancelled back to active answers
// false.
bool BroadcastTradeAllocation::NeedToConsolidateTradeStatus(const BroadcastTradeAllocation& other) const
{
    return TradeStatus.Get() == TradeActive && other.TradeStatus.Get() == TradeCancel;
}

void BroadcastTradeAllocation::SetApsEligible(bool eligible)
{
    const uint32_t flags = TransactionFlags.Get();
    TransactionFlags.Set(eligible ? flags | ApsEligible : flags & ~(ApsEligible | ApsLocked));
}

void BroadcastTradeAllocation::SetApsLocked(bool locked)
{
    const uint32_t flags = TransactionFlags.Get();
    TransactionFlags.Set(locked && (flags & ApsEligible) ? flags | ApsLocked : flags & ~ApsLocked);
}

// With a capacity of 50, a 48-character order id leaves room for '#' and one memo character. An id
// of 50 or more fills the field, so neither '#' nor memo is stored. A '#' inside the id would
// become the split point on reading.
void BroadcastTradeAllocation::SetOwnerData(const std::string& orderId, const std::string& memo)
{
    // Joined in place: the order id, '#', the memo, as far as the field holds.
    constexpr uint64_t capacity = TypeText50::GetMaxSize();
    char* out = ClientOwnerData.GetBuffer();
    uint64_t n = orderId.size() < capacity ? orderId.size() : capacity;
    std::memcpy(out, orderId.data(), n);
    if (n < capacity)
        out[n++] = '#';
    const uint64_t room = capacity - n;
    const uint64_t m = memo.size() < room ? memo.size() : room;
    std::memcpy(out + n, memo.data(), m);
    // Writes at index 50 when the field is full, so the buffer must hold one character beyond its
    // capacity. It also cuts off what a longer earlier value left behind.
    out[n + m] = '\0';
}

void BroadcastTradeAllocation::GetOwnerData(TypeClientOrderId& orderId, TypeClientMemo& memo) const
{
    const OwnerDataParts parts = Split(ClientOwnerData.c_str());
    orderId.Assign(parts.mOrderId, parts.mOrderIdLength);
    memo.Assign(parts.mMemo, parts.mMemoLength);
}

void BroadcastTradeAllocation::GetOwnerData(std::string& orderId, std::string& memo) const
{
    const OwnerDataParts parts = Split(ClientOwnerData.c_str());
    // An absent part has a null pointer, so an empty literal takes its place and the caller's
    // string is cleared.
    orderId.assign(parts.mOrderId ? parts.mOrderId : "", parts.mOrderIdLength);
    memo.assign(parts.mMemo ? parts.mMemo : "", parts.mMemoLength);
}

M_BUSINESS_RECORD_DESCRIBED_DEFINE(BroadcastTradeAllocation, BaseBusiness2, BROADCASTTRADEALLOCATION_FIELDS,
                                   M_NO_FIELDS)

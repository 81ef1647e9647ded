/*
 * Turns incoming trading messages into trade allocation rows, pairs the buy and sell rows of a
 * trade, and passes new trades, cancels and price changes on. Execute strips the header, Dispatch
 * decodes the body by its two-letter type, and the Process methods look rows up, change copies and
 * write them back by DataIndex. A small trade-info row per trade holds the keys of both sides and
 * links them. SendZxCommand is the way out to a queue. Decoded records, search probes and the ZX
 * buffer are members reused from call to call, so one object can't serve two threads at once.
 */
#include "BtaManager.h"

#include "ClearingExecution.h"
#include "MComVectorMessageBase.h"
#include "MError.h"
#include "MException.h"
#include "MMsgFormat.h"
#include "MTrace.h"
#include "TradeAllocationIndexes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>

namespace
{
// These two values agree with BtaTradeAllocationTradeSideKey, which files verb 0 under level 0 and
// other verbs under level 1.
constexpr int32_t kVerbBuy = 0;
constexpr int32_t kVerbSell = 1;
using ClearingExecution::IsSet;
using TradeAllocationIndex::ClearingTypeAllocation;
using TradeAllocationIndex::ClearingTypeGiveUp;
using TradeAllocationIndex::ClearingTypeTrade;
// Values of TradeStatus: ProcessBTA stores new rows as active, and only an active row can take the
// cancel path that sends a trade cancel.
constexpr unsigned char kActive = 0;
constexpr unsigned char kCancel = 1;

::BaseKey Plain(const ::BaseKey& key)
{
    // Rebuilds the key from its two raw numbers, so that keys held in row fields can be compared
    // with, and assigned to, plain ::BaseKey values.
    return ::BaseKey(key.Session.mValue, key.Identifier.mValue);
}

// n right-aligned in width characters with '0' in front; a longer number keeps its first
// width digits.
void ZeroFilled(char* out, size_t width, int64_t n)
{
    // The longest 64-bit value has 19 digits, so 24 bytes hold it with its terminator. Negative
    // input is written as zero.
    char digits[24];
    const int length = std::snprintf(digits, sizeof(digits), "%lld", static_cast<long long>(n < 0 ? 0 : n));
    // Exactly width characters are written and no terminator, which lets callers patch a field in
    // the middle of a message. With width 4, 42 becomes "0042" and 12345 becomes "1234".
    if (static_cast<size_t>(length) >= width)
        std::memcpy(out, digits, width);
    else
    {
        std::memset(out, '0', width - static_cast<size_t>(length));
        std::memcpy(out + width - static_cast<size_t>(length), digits, static_cast<size_t>(length));
    }
}

// The signed 4-digit form: held within -999..9999; a negative value as '-' and the last
// three digits of its magnitude.
void Signed4(char* out, int64_t value)
{
    // The clamp guarantees four characters: -7 gives "-007", -1500 gives "-999" and 12000 gives
    // "9999".
    value = std::clamp<int64_t>(value, -999, 9999);
    if (value >= 0)
        ZeroFilled(out, 4, value);
    else
    {
        out[0] = '-';
        ZeroFilled(out + 1, 3, -value);
    }
}

// Header of the ZX message after construction.
constexpr char kZxHeader[] = "D0000"
                             "0000000000"
                             "                 "
                             "0000"
                             "00"
                             "0000"
                             "0000"
                             "0000"
                             "0174"
                             "0001"
                             "0000"
                             "0000"
                             "0000"
                             "ZX"
                             "              "
                             "00000000";
// Later code patches this header at fixed offsets: 5 and 86 for the sequence, 15 for the time, 32
// for microseconds, 46 for the counter, 54 for the tech level and 66 for the length. The check
// catches a changed total, but not two fields whose widths change by opposite amounts.
static_assert(sizeof(kZxHeader) - 1 == 94);
} // namespace

template <class R> void GetCommand(R& record, MMsgFormat& format, BtaManager&)
{
    record.ObjectIterator(format);
    if (MTrace::mTraceLevel >= 4)
    {
        // One static per record type, so the type name is worked out once, at the first traced
        // message of that type.
        static const std::string name = MemTblTypeName(typeid(R).name());
        record.GetDescFormat(DescFormat, name);
    }
}

// The counter is kept by reference and must outlive this object. The tables and the ZX buffer are
// owned here and freed in the destructor.
BtaManager::BtaManager(TypeBtaCounter& counter)
    : MMapMessage(""), mCounterRef(counter), mZxMessage(new char[kZxSize]()),
      mBtaTable(new MemTbl<BroadcastTradeAllocation>(1, 0)), mBtiTable(new MemTbl<BroadcastTradeInfo>(1, 0)),
      mFloorTradeTable(new MemTbl<BroadcastFloorTrade>(1, 0))
{
    std::memcpy(mZxMessage, kZxHeader, 94);
    // The base key index serves the any-key searches of GetBTA. The trade-side index refuses such
    // searches through maySetKey, so its number is kept for GetAllBtaForTradeSide to name it
    // explicitly.
    mBaseKeyIndex =
        mBtaTable->mRoot.addKeyVector(new MemTblKeyVector<BroadcastTradeAllocation, ::BaseKey>(true));
    mTradeSideKeyIndex = mBtaTable->mRoot.addKeyVector(new BtaTradeAllocationTradeSideKey(true));
    mBtiTable->mRoot.addKeyVector(new MemTblKeyVector<BroadcastTradeInfo, BroadcastTradeInfoKey1>(true));
}

BtaManager::~BtaManager()
{
    delete mBtaTable;
    delete mBtiTable;
    delete mFloorTradeTable;
    delete[] mZxMessage;
}

// ---- incoming messages ----

void BtaManager::Execute(const char* message, uint32_t length)
{
    // A message exactly as long as the header passes and is dispatched with an empty body.
    if (message == nullptr || length < kProtocolHeaderSize)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Trading message of %u bytes dropped: shorter than its header", length);
        return;
    }
    const char type[3] = {message[0], message[1], '\0'};
    // The reader works on a terminated copy of the body, never past it.
    mBody.assign(message + kProtocolHeaderSize, length - kProtocolHeaderSize);
    // The reader works directly on the characters of mBody, so mBody must not be assigned again
    // until Dispatch has returned.
    MMsgFormat reader(mBody.data(), static_cast<int32_t>(mBody.size()), false);
    try
    {
        // A failure while decoding or processing ends this message only. Table changes made before
        // the exception stay in place, as nothing is rolled back.
        Dispatch(type, reader);
    }
    catch (const MException& error)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Trading message %s dropped: %s", type,
               error.mText.c_str());
    }
    catch (const std::exception& error)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Trading message %s dropped: %s", type, error.what());
    }
    // Runs after failed messages too, but not after one dropped for its length. It stands outside
    // the try block, so an exception thrown here leaves Execute.
    SendWaitingTrade(true);
}

void BtaManager::Dispatch(const char* type, MMsgFormat& reader)
{
    const auto is = [type](const char* key) { return type[0] == key[0] && type[1] == key[1]; };
    if (is("IH"))
    {
        // The tenth heartbeat in a row triggers the send and restarts the count. Any other message
        // type in between, even one that no branch below handles, sets the count back to zero.
        if (++mHeartBeatCount > 9)
        {
            SendWaitingTrade(false);
            mHeartBeatCount = 0;
        }
        return;
    }
    mHeartBeatCount = 0;
    if (is("BS"))
    {
        GetCommand(mSub, reader, *this);
        BroadcastTradeAllocation* parent = GetBTA(mSub.BroadcastAllocationBaseKey);
        if (parent == nullptr)
            return;
        // The new row starts as a copy of its parent and then takes the fields of the
        // sub-allocation, so what the message doesn't carry is inherited. If the resulting key is
        // already stored, the message is a repeat and is ignored.
        BroadcastTradeAllocation row(*parent);
        row.Update(mSub);
        if (GetBTA(Plain(row.BaseKey)) == nullptr)
            ProcessBTA(row);
    }
    else if (is("BA"))
    {
        // Starting from an empty record keeps values of the previous BA message out of fields that
        // this one leaves unset.
        mBta = BroadcastTradeAllocation();
        GetCommand(mBta, reader, *this);
        FilterOwnerData(mBta);
        // Only a key above the last one handled counts as new. With identifier 50 handled last in
        // a session, 51 is processed as a new row, while a second 50 is treated as an update or
        // cancel of the stored row.
        if (mLastBtaKey < Plain(mBta.BaseKey))
            ProcessBTA(mBta);
        else
            ProcessUpdateCancel(Plain(mBta.CancelSequence), Plain(mBta.BaseKey), mBta.CancellationDateTime,
                                mBta.AllocationVolume, mBta.TransactionFlags);
    }
    else if (is("BR"))
    {
        GetCommand(mPriceUpdate, reader, *this);
        if (BroadcastTradeAllocation* stored = GetBTA(mPriceUpdate.ParentTrade))
        {
            BroadcastTradeAllocation row(*stored);
            ProcessPriceUpdate(mPriceUpdate, row);
        }
    }
    else if (is("BU"))
    {
        GetCommand(mUpdate, reader, *this);
        ProcessUpdateCancel(mUpdate.CancelSequence, mUpdate.BaseKey, mUpdate.CreationDate,
                            mUpdate.AllocationVolume, mUpdate.TransactionFlagSet);
    }
    else if (is("BK"))
    {
        GetCommand(mKill, reader, *this);
        // The first call writes the kill's fields into the stored row, and the second reads that
        // row again and so sees them. The volume of zero takes effect only if neither cancel
        // branch of the second call applies.
        ProcessUpdateCancel(mKill);
        ProcessUpdateCancel(mKill.CancelSequence, mKill.BaseKey, mKill.CancellationDateTime, TypeNumber(0),
                            mKill.TransactionFlagSet);
    }
    else if (is("BC"))
    {
        GetCommand(mClearing, reader, *this);
        SendWaitingTrade(false);
        ProcessUpdateClearing(mClearing);
    }
    else if (is("BT") || is("BV"))
    {
        mFloorTrade = BroadcastFloorTrade();
        GetCommand(mFloorTrade, reader, *this);
        ProcessFloorTrade(mFloorTrade);
    }
    else if (is("BG"))
    {
        mGroupPriceUpdate = BroadcastTradeAllocationGroupPriceUpdate();
        GetCommand(mGroupPriceUpdate, reader, *this);
        ProcessGroupPriceUpdate(mGroupPriceUpdate);
    }
}

void BtaManager::ProcessBTA(BroadcastTradeAllocation& row)
{
    CheckAndSendWaitingTrade(row);
    const int32_t allocationType = row.AllocationType.Get();
    // Rows of these two types leave before mLastBtaKey moves and before the insert, so they are
    // neither stored nor counted as handled.
    if (allocationType == 1 || allocationType == 3)
        return;
    mLastBtaKey = Plain(row.BaseKey);
    switch (row.ClearingType.Get())
    {
    case ClearingTypeAllocation:
        ProcessAllocation(row);
        break;
    case ClearingTypeGiveUp:
        ProcessGiveUp(row);
        break;
    case ClearingTypeTrade:
        ProcessTrade(row);
        break;
    default:
        break;
    }
    // The insert comes last so that changes made to the row by the handlers above, such as a
    // clearing number taken over in ProcessGiveUp, are stored with it. A row is stored even when
    // its handler logged an error or its clearing type has no handler.
    row.TradeStatus = TypeTradeStatus(kActive);
    InsertBtaTable(row);
}

void BtaManager::ProcessTrade(BroadcastTradeAllocation& row)
{
    BroadcastTradeInfo* stored = GetBTI(row.TradeIdentifier);
    // The first side of a trade only leaves its key in a new info row. If a buy for trade 7 comes
    // first, nothing is sent until the sell for trade 7 finds that row and fetches the buy through
    // it.
    if (stored == nullptr)
    {
        BroadcastTradeInfo info(row.TradeIdentifier);
        SetTradeFirmInfo(info, row);
        mBtiTable->mRoot.insert(&info);
        return;
    }
    BroadcastTradeInfo info(*stored);
    SetTradeFirmInfo(info, row);
    const bool buy = row.Verb.Get() == kVerbBuy;
    BroadcastTradeAllocation other;
    // If the opposite row can't be found, nothing is sent and the changed info copy is not written
    // back.
    if (!FillBTAWithVerb(other, &info, TypeVerb(static_cast<unsigned char>(buy ? kVerbSell : kVerbBuy))))
        return;
    if (buy)
        SendTrade(info, row, other);
    else
        SendTrade(info, other, row);
    SendAllocationStatus(row, GetTradeStatus());
    SendAllocationStatus(other, GetTradeStatus());
    // The opposite row is already in the table and needs an update, while the current one is
    // inserted by ProcessBTA after this method returns.
    UpdateBtaTable(other);
    mBtiTable->mRoot.update(&info, static_cast<uint32_t>(info.DataIndex));
}

void BtaManager::ProcessAllocation(BroadcastTradeAllocation& row)
{
    BroadcastTradeInfo* stored = GetBTI(row.TradeIdentifier);
    if (stored == nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Mother trade not found");
        return;
    }
    BroadcastTradeInfo info(*stored);
    BroadcastTradeAllocation trade;
    // Looks up the mother trade on the allocation's own side. The pair passed to SendTrade is thus
    // the allocation and its mother trade, with the allocation in the position that its verb calls
    // for.
    if (!FillBTAWithVerb(trade, &info, row.Verb))
        return;
    if (row.Verb.Get() == kVerbBuy)
        SendTrade(info, row, trade);
    else
        SendTrade(info, trade, row);
    SendAllocationStatus(row, GetTradeStatus());
    mBtiTable->mRoot.update(&info, static_cast<uint32_t>(info.DataIndex));
}

void BtaManager::ProcessGiveUp(BroadcastTradeAllocation& row)
{
    if (row.ClassModel.Get() == 2 && row.AllocationType.Get() == 4)
        if (BroadcastTradeInfo* info = GetBTI(row.TradeIdentifier))
            SetWaitingTrade(static_cast<uint32_t>(info->DataIndex), info->TradeIdentifier, false);
    // A give-up without a clearing number takes it from the allocation it follows. That one is
    // searched in the same session: session 3 with previous identifier 120 looks for key (3, 120).
    // If it is missing, the number stays zero and processing goes on.
    if (row.ClearingNo.Get() == 0)
    {
        const ::BaseKey previous(row.BaseKey.Session.mValue, row.PreviousAllocationIdentifier.Get());
        if (BroadcastTradeAllocation* found = GetBTA(previous))
            row.ClearingNo = found->ClearingNo;
        else
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Can not find BTA %s",
                   previous.GetString().c_str());
    }
    row.SubClearingNo = 0;
    SendAllocationStatus(row, TypeBtaClearingStatus(2));
}

void BtaManager::ProcessUpdateCancel(const ::BaseKey& cancelSequence, const ::BaseKey& key,
                                     const MDateTime& time, const TypeNumber& volume,
                                     const TypeTransactionFlagSet& flags)
{
    SendWaitingTrade(false);
    BroadcastTradeAllocation* stored = GetBTA(key);
    if (stored == nullptr)
        return;
    BroadcastTradeAllocation copy(*stored);
    copy.TransactionFlags = flags;
    const int32_t clearingType = copy.ClearingType.Get();
    // This branch handles the first cancel of an active trade or allocation. Give-ups and rows
    // that are no longer active go to the branches below.
    if (copy.TradeStatus.Get() == kActive && clearingType != ClearingTypeGiveUp && IsSet(cancelSequence))
    {
        copy.CancelSequence = cancelSequence;
        copy.CancellationDateTime = time;
        // Moving the mark to the cancel's key means that a BA row with a key up to and including
        // it is later taken as an update, not as new.
        mLastBtaKey = cancelSequence;
        BroadcastTradeInfo* info = GetBTI(copy.TradeIdentifier);
        if (info == nullptr)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Information to cancel not found");
            return;
        }
        const bool buy = copy.Verb.Get() == kVerbBuy;
        int32_t side = copy.Verb.Get();
        if (clearingType == ClearingTypeTrade)
        {
            if (!buy)
                return; // the buy side's cancel covers both sides
            // A trade is cancelled together with its sell row. For an allocation the side stays
            // its own, which fetches the mother trade, as in ProcessAllocation.
            side = kVerbSell;
        }
        BroadcastTradeAllocation other;
        if (!FillBTAWithVerb(other, info, TypeVerb(static_cast<unsigned char>(side))))
            return;
        BroadcastTradeInfo infoCopy(*info);
        if (buy)
            SendCancelTrade(infoCopy, copy, other);
        else
            SendCancelTrade(infoCopy, other, copy);
        SendAllocationStatus(copy, GetCancelStatus());
        UpdateBtaTable(copy);
        // For an allocation the other row is the mother trade, which stays valid and is therefore
        // neither reported as cancelled nor updated here.
        if (clearingType == ClearingTypeTrade)
        {
            SendAllocationStatus(other, GetCancelStatus());
            UpdateBtaTable(other);
        }
        return;
    }
    // A cancel sequence that the row already carries is a repeat: it skips this branch, so no
    // second status goes out for it, and only volume and flags are brought up to date.
    if (IsSet(cancelSequence) && !(cancelSequence == Plain(copy.CancelSequence)))
    {
        copy.CancelSequence = cancelSequence;
        copy.CancellationDateTime = time;
        copy.TradeStatus = TypeTradeStatus(kCancel);
        if (clearingType == ClearingTypeGiveUp)
            SendAllocationStatus(copy, TypeBtaClearingStatus(5));
        AcceptedCancel(copy);
        UpdateBtaTable(copy);
        return;
    }
    if (volume.Get() != copy.AllocationVolume.Get())
    {
        copy.AllocationVolume = volume.Get();
        AcceptedCancel(copy);
    }
    UpdateBtaTable(copy);
}

void BtaManager::ProcessUpdateCancel(const BroadcastTradeAllocationKill& kill)
{
    BroadcastTradeAllocation* stored = GetBTA(kill.BaseKey);
    if (stored == nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Information to Alloc Kill not found");
        return;
    }
    BroadcastTradeAllocation copy(*stored);
    copy.Update(kill);
    UpdateBtaTable(copy);
}

void BtaManager::ProcessUpdateClearing(const BroadcastTradeAllocationClearing& clearing)
{
    BroadcastTradeAllocation* stored = GetBTA(clearing.BaseKey);
    if (stored == nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Information to BTA update not found");
        return;
    }
    BroadcastTradeAllocation copy(*stored);
    copy.Update(clearing);
    UpdateBtaTable(copy);
}

void BtaManager::ProcessFloorTrade(BroadcastFloorTrade& floorTrade)
{
    mFloorTradeTable->mRoot.insert(&floorTrade);
}

void BtaManager::ProcessPriceUpdate(const BroadcastTradeAllocationPriceUpdate& message,
                                    BroadcastTradeAllocation& row)
{
    SendWaitingTrade(true);
    const unsigned char type = message.AllocationPriceType.Get();
    // Price types above 2 are stored as 0, so 5 becomes 0 while 2 is kept.
    row.AllocationPriceType = TypeAllocationPriceType(type <= 2 ? type : 0);
    row.AllocationPrice = message.AllocationPrice;
    UpdateBtaTable(row);
}

void BtaManager::ProcessGroupPriceUpdate(const BroadcastTradeAllocationGroupPriceUpdate& message)
{
    SendWaitingTrade(false);
    if (message.TradeList.empty())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Price Group Update requested without any trades. Will skip.");
        return;
    }
    std::vector<uint32_t> listed;
    ::BaseKey lastFound;
    for (const ::BaseKey& key : message.TradeList)
    {
        if (BroadcastTradeAllocation* row = GetBTA(key))
        {
            // Table indexes are collected first and the rows fetched again below, so an entry
            // whose row can't be fetched by then is skipped.
            listed.push_back(static_cast<uint32_t>(row->DataIndex));
            lastFound = key;
        }
        else
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                   "Unknown Bta Trade base key [%s] received in BG message. Will skip.",
                   key.GetString().c_str());
    }
    if (listed.empty())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Price Group Update requested without any valid trades. Will skip.");
        return;
    }
    const bool end = message.EndOfMessageBlock.Get() == 'Y';
    for (uint32_t index : listed)
    {
        BroadcastTradeAllocation* listedRow = mBtaTable->get(index);
        if (listedRow == nullptr)
            continue;
        const ::BaseKey listedKey = Plain(listedRow->BaseKey);
        // One listed key stands for its whole trade side: a listed buy row of trade 7 asks for the
        // rows filed under trade 7 and level 0.
        MemTblResultBase* cursor = GetAllBtaForTradeSide(listedRow->TradeIdentifier, listedRow->Verb);
        for (void* p = cursor->First(); p != nullptr; p = cursor->Next())
        {
            auto& row = *static_cast<BroadcastTradeAllocation*>(p);
            const ::BaseKey key = Plain(row.BaseKey);
            // The first flag marks the row that the message named itself. The second marks the
            // last key found in the final block: for a list A, B, C with C unknown, that is B.
            ProcessGroupPriceUpdate(message, row, key == listedKey, end && key == lastFound);
        }
    }
    if (end)
        ProcessGroupPriceEnd();
}

void BtaManager::ProcessGroupPriceUpdate(const BroadcastTradeAllocationGroupPriceUpdate& message,
                                         BroadcastTradeAllocation& row, bool, bool)
{
    // The row is edited in place, which leaves the index order intact because none of these fields
    // is part of the base key or trade-side key. Action A applies the group's price and labels, D
    // returns to the original price and clears them, and other actions change nothing.
    switch (message.AllocationGroupAction.Get())
    {
    case 'A':
        row.AllocationPrice = message.AllocationGroupPrice;
        row.AllocationGroupPricingAlgo = message.AllocationGroupPricingAlgo;
        row.AllocationGroupName = message.AllocationGroupName;
        break;
    case 'D':
        row.AllocationPrice = row.OriginalPrice;
        row.AllocationGroupPricingAlgo = TypeAllocationGroupPricingAlgo();
        row.AllocationGroupName = TypeAllocationGroupName();
        break;
    default:
        break;
    }
}

// ---- lookups ----

void BtaManager::SetTradeFirmInfo(BroadcastTradeInfo& info, const BroadcastTradeAllocation& row)
{
    info.TradeIdentifier = row.TradeIdentifier.Get();
    // Only the key of the row's own side is overwritten, so the info row gathers both keys over
    // two calls.
    if (row.Verb.Get() == kVerbSell)
    {
        info.BaseKeySellTradeAllocation = Plain(row.BaseKey);
        info.NbSellAllocation = 500;
    }
    else
    {
        info.BaseKeyBuyTradeAllocation = Plain(row.BaseKey);
        info.NbBuyAllocation = 1;
    }
}

BroadcastTradeAllocation* BtaManager::GetBTA(const ::BaseKey& key)
{
    // The shared probe needs only its key set, as the search compares nothing else. Callers must
    // test for null, and they copy the row before changing it.
    mProbe.BaseKey = key;
    return static_cast<BroadcastTradeAllocation*>(mBtaTable->mRoot.findDataPtr(&mProbe, MemTblRoot::kAnyKey));
}

BroadcastTradeInfo* BtaManager::GetBTI(const TypeNumber& tradeIdentifier)
{
    mInfoProbe.TradeIdentifier = tradeIdentifier.Get();
    return static_cast<BroadcastTradeInfo*>(mBtiTable->mRoot.findDataPtr(&mInfoProbe, MemTblRoot::kAnyKey));
}

BroadcastTradeAllocation* BtaManager::GetOtherSide(const BroadcastTradeInfo* info,
                                                   const BroadcastTradeAllocation& row)
{
    if (Plain(row.BaseKey) == info->BaseKeySellTradeAllocation)
        return GetBTA(info->BaseKeyBuyTradeAllocation);
    return GetBTA(info->BaseKeySellTradeAllocation);
}

bool BtaManager::FillBTAWithVerb(BroadcastTradeAllocation& out, const BroadcastTradeInfo* info,
                                 const TypeVerb& side)
{
    const ::BaseKey key =
        side.Get() == kVerbBuy ? info->BaseKeyBuyTradeAllocation : info->BaseKeySellTradeAllocation;
    // The key is set before the search, so on failure out still tells which row was wanted. An
    // info row whose opposite side hasn't arrived fails here too.
    out.BaseKey = key;
    if (BroadcastTradeAllocation* stored = GetBTA(key))
    {
        out = *stored;
        return true;
    }
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Unable to find BTA - BaseKey [%s]",
           key.GetString().c_str());
    return false;
}

void BtaManager::FilterOwnerData(BroadcastTradeAllocation& row)
{
    char* text = const_cast<char*>(row.OrderNumber.c_str());
    for (; *text != '\0'; ++text)
        if (*text == ';')
            *text = ' ';
}

MemTblResultBase* BtaManager::GetAllBtaForTradeSide(const TypeNumber& tradeIdentifier,
                                                    const TypeVerb& side) const
{
    // Only the two fields read by BtaTradeAllocationTradeSideKey need filling.
    BroadcastTradeAllocation probe;
    probe.TradeIdentifier = tradeIdentifier.Get();
    probe.Verb = side;
    return mBtaTable->mRoot.lower_bound(&probe, mTradeSideKeyIndex);
}

// ---- tables and day cycle ----

void BtaManager::ResetDailyData()
{
    mBtaTable->mRoot.clear();
    mBtiTable->mRoot.clear();
    mFloorTradeTable->mRoot.clear();
}

void BtaManager::InsertBtaTable(BroadcastTradeAllocation& row)
{
    mBtaTable->mRoot.insert(&row);
}

void BtaManager::UpdateBtaTable(BroadcastTradeAllocation& row)
{
    // DataIndex tells which stored row is replaced, so the row passed in must be a copy of one
    // fetched from the table.
    mBtaTable->mRoot.update(&row, static_cast<uint32_t>(row.DataIndex));
}

void BtaManager::RemoveBtaTable(BroadcastTradeAllocation& row)
{
    mBtaTable->mRoot.remove(static_cast<uint32_t>(row.DataIndex));
}

// ---- ZX messages ----

void BtaManager::SetZxCommandTechLevel(const MIntX<int32_t, 2147483647, INT32_MIN, 0>& level)
{
    // SendZxCommand never rewrites these four characters, so a level set once applies to later
    // messages until it is set again.
    Signed4(mZxMessage + 54, level.Get());
}

void BtaManager::SetTimeStamp(char* header, const MDateTime& time)
{
    const int64_t ns = time.GetValue();
    const time_t seconds = static_cast<time_t>(ns / 1000000000);
    // The fraction is split over two fields: 123456789 ns is 123456 microseconds, so the local
    // time ends in 123 and offset 32 gets "0456".
    const int64_t micro = (ns % 1000000000) / 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64]; // 17 digits for any time the clock gives; room for what the format allows
    std::snprintf(text, sizeof(text), "%04d%02d%02d%02d%02d%02d%03d", (local.tm_year + 1900) % 10000,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(micro / 1000));
    std::memcpy(header + 15, text, 17);
    Signed4(header + 32, micro % 1000);
}

bool BtaManager::SendZxCommand(MComVectorMessageBase* queue, MMsgFormat& body, const TypeBtaCounter& value)
{
    const int64_t length = body.GetPos();
    // Checked before the shared buffer is touched, since the body is copied behind the 94 header
    // bytes.
    if (queue == nullptr || length < 0 || static_cast<uint64_t>(length) > kMaxZxBody)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "ZX message refused: body of %lld bytes over %u",
               static_cast<long long>(length), static_cast<unsigned>(kMaxZxBody));
        return false;
    }
    const size_t count = queue->GetNbElement();
    // The number is the queue's size before the push, so an empty queue gives 0. A count above
    // 2147483647 turns negative here and ZeroFilled then writes zeros.
    const int64_t sequence = static_cast<int32_t>(static_cast<uint32_t>(count));
    SetTimeStamp(mZxMessage, MDateTime());
    ZeroFilled(mZxMessage + 5, 10, sequence);
    // The length runs from offset 70 to the end: 24 remaining header bytes plus the body, so a
    // body of 100 bytes gives "0124".
    ZeroFilled(mZxMessage + 66, 4, 24 + length);
    Signed4(mZxMessage + 46, value.Get());
    ZeroFilled(mZxMessage + 86, 8, sequence);
    std::memcpy(mZxMessage + 94, body.GetBuffer(), static_cast<size_t>(length));
    mZxMessage[94 + length] = '\0';
    queue->push_back2(mZxMessage, kFmrHeaderSize, mZxMessage + kFmrHeaderSize,
                      kProtocolHeaderSize + static_cast<size_t>(length));
    // An unchanged size is taken as a failed push. As the sequence comes from the size, the next
    // message then gets the same number.
    if (queue->GetNbElement() == count)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "ZX message of %lld bytes not queued",
               static_cast<long long>(24 + length));
        return false;
    }
    return true;
}

#pragma once

#include "BaseKey.h"
#include "BlockArena.h"
#include "Firm.h"
#include "InterfaceView.h"
#include "SAgreement.h"
#include "SAllocationKey.h"
#include "SBroadcastTradeAllocation.h"
#include "TypeFirmIdentification.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

class AllocationKey;
class BroadcastSubAllocation;
class BroadcastTradeAllocationGroupPriceUpdate;
class BroadcastTradeAllocationPriceUpdate;

// The session's store of the business items it received: firms, agreements, allocation keys
// and trade allocations, each by record key, with the lookups the windows and dialogs make.
// It changes rows and answers questions; it neither reads messages nor tells windows. The data
// windows reference its rows: a row is changed in place or freed only after
// InterfaceView::RecordChanging, and rows let go of at once (emptied, the store gone) are handed over
// to the row references still reading them (InterfaceView::RecordsLetGo).
class ClientStore
{
public:
    // Session of the give-up firm key that stands for any firm; shown as "000*".
    static constexpr int32_t kAnyGiveUpFirmSession = 999;

    using TradeMap = std::pmr::map<BaseKey, SBroadcastTradeAllocation>;
    // Rows of the runs the trade allocations are cut into for work in parallel.
    static constexpr std::size_t kTradeRunRows = 2048;

    // Trade-allocation nodes come from upstream, or from the store's own arena when none is given.
    // Every runRows-th new trade allocation's key is kept as a cut between runs.
    explicit ClientStore(std::pmr::memory_resource* upstream = nullptr, std::size_t runRows = kTradeRunRows);
    ~ClientStore();
    ClientStore(const ClientStore&) = delete;
    ClientStore& operator=(const ClientStore&) = delete;

    // Empties every store and returns the arena's blocks, once no row reference reads them.
    void Clear();

    // ---- Changes ------------------------------------------------------------------------
    void StoreFirm(const Firm& firm);
    void EraseFirm(const BaseKey& key);
    // Takes the firm codes stored now for the row's firms; returns the stored row.
    const SAgreement& StoreAgreement(SAgreement&& row);
    bool EraseAgreement(const BaseKey& key);
    // Takes the row out of the store, still alive in the handle; an empty handle when none is. The
    // row references still to read it copy it first, whoever ends the handle.
    std::map<BaseKey, SAgreement>::node_type ExtractAgreement(const BaseKey& key);
    // Takes the firm codes stored now ("000*" for any give-up firm); returns the stored row.
    const SAllocationKey& StoreAllocationKey(SAllocationKey&& row);
    bool EraseAllocationKey(const BaseKey& key);
    std::map<BaseKey, SAllocationKey>::node_type ExtractAllocationKey(const BaseKey& key);
    // Stores the row under its key, replacing a stored one; returns the stored row.
    SBroadcastTradeAllocation& StoreTradeAllocation(SBroadcastTradeAllocation&& row);
    // A new row made from the stored parent of the sub-allocation; null when the parent is unknown.
    const SBroadcastTradeAllocation* StoreSubAllocation(const BroadcastSubAllocation& subAllocation);
    // Applies an update message to the row stored under its key (a price update: its parent
    // trade); null when no row is stored there.
    template <class Message> const SBroadcastTradeAllocation* UpdateTradeAllocation(const Message& message);
    // Changes every row a group price update concerns, in the message's order from its last
    // trade, and calls changed(row) for each.
    template <class Changed>
    void ApplyGroupPrice(const BroadcastTradeAllocationGroupPriceUpdate& message, Changed changed);

    // ---- Whole stores, in key order -------------------------------------------------------
    const std::map<BaseKey, Firm>& Firms() const { return mFirms; }
    const std::map<BaseKey, SAgreement>& Agreements() const { return mAgreements; }
    const std::map<BaseKey, SAllocationKey>& AllocationKeys() const { return mAllocationKeys; }
    const TradeMap& TradeAllocations() const { return mTrades->mRows; }
    // Keys that cut the trade allocations into runs of about runRows rows, in the order they
    // were stored (not sorted): every runRows-th new key. Rows arrive about in key order, and
    // where they do not the cuts are still a sample of the keys.
    const std::vector<BaseKey>& TradeAllocationCuts() const { return mTradeCuts; }

    // ---- Lookups --------------------------------------------------------------------------
    TypeFirmIdentification GetFirmSymbol(const BaseKey& key) const;
    // Key of the first firm in key order whose code is symbol; the null key when none is.
    // A firm code in one form whether written stored ("0101") or prefixed ("QPX101").
    static std::string NormalFirmCode(const char* code);
    BaseKey FirstFirmWithSymbol(const TypeFirmIdentification& symbol) const;
    void GetFirmList(std::vector<TypeFirmIdentification>& list) const;
    void GetAgreementFirmList(std::vector<TypeFirmIdentification>& list) const;
    bool IsAgreementUnique(const SAgreement& agreement) const;
    std::string GetQuickId(const BaseKey& key) const;
    BaseKey GetAllocationKeyBaseKey(const std::string& quickId) const;
    bool GetAllocationKey(AllocationKey& key, const std::string& quickId) const;
    void GetQuickIdList(std::vector<std::string>& list) const;
    bool HasAllocationKeys() const { return !mAllocationKeys.empty(); }
    bool IsAllocationKeyUnique(const AllocationKey& key) const;
    void FindAllocationHistory(const BroadcastTradeAllocation& trade,
                               std::vector<SBroadcastTradeAllocation>& list) const;
    bool IsGiveUpReceived(const BroadcastTradeAllocation& row, BroadcastTradeAllocation& giveUp) const;
    void FindRelatedRecordsForGroupPriceMsg(const BaseKey& key, bool deleting,
                                            std::vector<SBroadcastTradeAllocation>& list) const;

private:
    // Key of the row an update message changes: its own key, or for a price update its parent trade.
    template <class Message> static const BaseKey& RowKeyOf(const Message& message)
    {
        return static_cast<const BaseKey&>(message.BaseKey);
    }
    static const BaseKey& RowKeyOf(const BroadcastTradeAllocationPriceUpdate& message);
    // The stored rows a group price for key concerns, collected before any is changed.
    void CollectRelated(const BaseKey& key, bool deleting, std::vector<SBroadcastTradeAllocation*>& rows);
    static void ApplyGroupPriceTo(SBroadcastTradeAllocation& row,
                                  const BroadcastTradeAllocationGroupPriceUpdate& message, bool deleting);
    static bool IsGroupDelete(const BroadcastTradeAllocationGroupPriceUpdate& message);
    static const std::vector<BaseKey>& TradeListOf(const BroadcastTradeAllocationGroupPriceUpdate& message);

    // A firm code's one form packed into 8 bytes: equal codes, equal numbers.
    static uint64_t FirmCodeKey(const char* code);
    // Key of the first allocation key in key order whose quick id is quickId; null when none is.
    const BaseKey* FirstAllocationKeyWithQuickId(const TypeQuickId& quickId) const;

    // Hashes a quick id by its text.
    struct QuickIdHash
    {
        std::size_t operator()(const TypeQuickId& quickId) const;
    };
    // The keys of the stored rows sharing a code, in key order: the first is the one a scan of
    // the store in key order finds. Nearly always one key.
    using KeysOfCode = std::vector<BaseKey>;

    std::map<BaseKey, Firm> mFirms;
    // The keys of the stored firms by their code's one form; changed with mFirms, never apart.
    std::unordered_map<uint64_t, KeysOfCode> mFirmsByCode;
    std::map<BaseKey, SAgreement> mAgreements;
    std::map<BaseKey, SAllocationKey> mAllocationKeys;
    // The keys of the stored allocation keys by quick id; changed with mAllocationKeys.
    std::unordered_map<TypeQuickId, KeysOfCode, QuickIdHash> mAllocationKeysByQuickId;
    // Trade-allocation rows are never erased one by one: their nodes come from an arena of
    // pre-mapped blocks that is released when the store is emptied. Both are held apart, so that
    // they can be handed over whole.
    struct TradeRows
    {
        explicit TradeRows(std::pmr::memory_resource* upstream)
            : mRows(upstream != nullptr ? upstream : &mArena)
        {
        }
        BlockArena mArena;
        TradeMap mRows;
    };
    // Hands the rows of every store over to the row references still reading them, or frees them.
    void LetGoOfRows();

    std::pmr::memory_resource* mUpstream;
    std::unique_ptr<TradeRows> mTrades;
    std::size_t mTradeRunRows;
    std::size_t mNewTrades = 0;
    std::vector<BaseKey> mTradeCuts;
};

template <class Message>
const SBroadcastTradeAllocation* ClientStore::UpdateTradeAllocation(const Message& message)
{
    const auto row = mTrades->mRows.find(RowKeyOf(message));
    if (row == mTrades->mRows.end())
        return nullptr;
    InterfaceView::RecordChanging(&row->second);
    row->second.Update(message);
    return &row->second;
}

template <class Changed>
void ClientStore::ApplyGroupPrice(const BroadcastTradeAllocationGroupPriceUpdate& message, Changed changed)
{
    const bool deleting = IsGroupDelete(message);
    const std::vector<BaseKey>& trades = TradeListOf(message);
    std::vector<SBroadcastTradeAllocation*> related;
    for (std::size_t i = trades.size(); i-- > 0;)
    {
        // Collected first, changed after: the walk must not see rows it already changed.
        related.clear();
        CollectRelated(trades[i], deleting, related);
        for (SBroadcastTradeAllocation* row : related)
        {
            InterfaceView::RecordChanging(row);
            ApplyGroupPriceTo(*row, message, deleting);
            changed(static_cast<const SBroadcastTradeAllocation&>(*row));
        }
    }
}

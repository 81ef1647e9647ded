// The client store on its own: no session, no socket.

#include "ClientStore.h"

#include "AllocationKey.h"
#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocationGroupPriceUpdate.h"
#include "BroadcastTradeAllocationPriceUpdate.h"
#include "BroadcastTradeAllocationUpdate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory_resource>
#include <new>
#include <string>
#include <vector>

namespace
{
// Firms get keys in session 1, so id 5 is the firm that the lookups report as "1:5".
Firm MakeFirmClientStore(int32_t id, const char* symbol)
{
    Firm firm{TypeFirmIdentification(symbol)};
    firm.BaseKey = BaseKey(1, id);
    return firm;
}

// Trade rows get keys in session 5. Rows with the same tradeId belong to one trade, which the
// group price test builds on.
SBroadcastTradeAllocation StoredTradeRow(int32_t id, int32_t tradeId, int32_t volume = 1)
{
    BroadcastTradeAllocation row(BaseKey(5, id));
    row.TradeIdentifier = tradeId;
    row.AllocationVolume = volume;
    return SBroadcastTradeAllocation(row);
}

// Memory that runs out after a given number of allocations.
class RunningOut : public std::pmr::memory_resource
{
public:
    explicit RunningOut(int allowed) : mAllowed(allowed) {}

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        // The count is tested before it is lowered: with 2 allowed, the first two calls see 2 and
        // 1 and pass, and the third sees 0 and throws. Later calls go on throwing.
        if (mAllowed-- <= 0)
            throw std::bad_alloc();
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override
    {
        // Freed memory does not raise the allowance again; the count is of allocations made, not
        // of those still held.
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override
    {
        return this == &other;
    }
    int mAllowed;
};
} // namespace

// Rows take the firm codes stored when they arrive; the give-up firm of session 999 is any firm.
TEST(ClientStore, RowsTakeTheFirmCodesStoredWhenTheyArrive)
{
    ClientStore store;
    store.StoreFirm(MakeFirmClientStore(1, "0042"));
    SAgreement agreement(Agreement(BaseKey(1, 1), BaseKey(1, 2), TypeClassModel()));
    agreement.BaseKey = BaseKey(2, 1);
    const SAgreement& stored = store.StoreAgreement(std::move(agreement));
    EXPECT_STREQ(stored.FirmSymbol.GetString(), "0042");
    // Firm 1:2 was never stored, so its code stays empty and the agreement is stored all the same.
    EXPECT_STREQ(stored.SourceFirmSymbol.GetString(), "");

    SAllocationKey key(AllocationKey(TypeQuickId("Q1"), BaseKey(1, 1), TypeClassModel()));
    key.BaseKey = BaseKey(3, 1);
    key.GiveUpFirmBaseKey = BaseKey(ClientStore::kAnyGiveUpFirmSession, 7);
    // No firm 999:7 exists in the store: the session number alone yields the code 000*.
    EXPECT_STREQ(store.StoreAllocationKey(std::move(key)).GiveUpFirmSymbol.GetString(), "000*");

    store.StoreFirm(MakeFirmClientStore(1, "0100")); // replaces; stored rows keep their codes
    EXPECT_STREQ(store.Agreements().at(BaseKey(2, 1)).FirmSymbol.GetString(), "0042");
    // The lookup follows the replacement at once, unlike the stored agreement, which holds a copy
    // of the old code.
    EXPECT_EQ(store.FirstFirmWithSymbol(TypeFirmIdentification("0100")).GetString(), "1:1");
    store.EraseFirm(BaseKey(1, 1));
    // "0:0" is the text of a default BaseKey, the answer when nothing matches.
    EXPECT_EQ(store.FirstFirmWithSymbol(TypeFirmIdentification("0100")).GetString(), "0:0");

    // The result tells whether a row was there, so the second erase of the same key gives false.
    EXPECT_TRUE(store.EraseAgreement(BaseKey(2, 1)));
    EXPECT_FALSE(store.EraseAgreement(BaseKey(2, 1)));
    EXPECT_TRUE(store.EraseAllocationKey(BaseKey(3, 1)));
    EXPECT_FALSE(store.HasAllocationKeys());
}

// Every third new key cuts the rows into runs; a replaced row is not new, and emptying the
// store forgets the cuts.
TEST(ClientStore, EveryRunRowsNewKeyIsACut)
{
    ClientStore store(nullptr, 3);
    for (const int32_t id : {9, 4, 7, 4, 1, 8, 2})
        store.StoreTradeAllocation(StoredTradeRow(id, 10));
    // The new keys are 9, 4, 7, 1, 8 and 2, the second 4 being a replacement, so the third is 7
    // and the sixth is 2. The cuts stand in order of arrival, not of key. Counting the second 4
    // would put the second cut at 8.
    EXPECT_EQ(store.TradeAllocationCuts(), (std::vector<BaseKey>{BaseKey(5, 7), BaseKey(5, 2)}));
    store.Clear();
    EXPECT_TRUE(store.TradeAllocationCuts().empty());
    for (const int32_t id : {3, 5, 6})
        store.StoreTradeAllocation(StoredTradeRow(id, 10));
    EXPECT_EQ(store.TradeAllocationCuts(), std::vector<BaseKey>{BaseKey(5, 6)});
}

// Sub-allocations and updates change stored rows only; a group price hands every row it changes
// to the caller as it changes it, so a row related to two keys of the list is handed twice.
TEST(ClientStore, TradeRowsAreChangedInPlaceAndReported)
{
    ClientStore store;
    store.StoreTradeAllocation(StoredTradeRow(1, 10, 5));
    store.StoreTradeAllocation(StoredTradeRow(2, 10, 6));
    EXPECT_EQ(store.StoreTradeAllocation(StoredTradeRow(1, 10, 7)).AllocationVolume.Get(), 7); // replaced
    EXPECT_EQ(store.TradeAllocations().size(), 2u);

    BroadcastSubAllocation sub;
    sub.BaseKey = BaseKey(6, 1);
    sub.BroadcastAllocationBaseKey = BaseKey(5, 99);
    // A sub-allocation whose parent row is not stored gives nullptr, so callers have to test the
    // result.
    EXPECT_EQ(store.StoreSubAllocation(sub), nullptr);
    sub.BroadcastAllocationBaseKey = BaseKey(5, 1);
    sub.AllocationVolume = 3;
    // The sub-allocation becomes a row of its own under key 6:1. It takes trade number 10 from its
    // parent 5:1, since the sub-allocation carries none here.
    const SBroadcastTradeAllocation* child = store.StoreSubAllocation(sub);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->BaseKey.GetString(), "6:1");
    EXPECT_EQ(child->TradeIdentifier.Get(), 10);
    EXPECT_EQ(store.TradeAllocations().at(BaseKey(5, 1)).AllocationVolume.Get(), 7); // parent unchanged

    BroadcastTradeAllocationUpdate update;
    update.BaseKey = BaseKey(5, 9);
    EXPECT_EQ(store.UpdateTradeAllocation(update), nullptr);
    BroadcastTradeAllocationPriceUpdate price;
    // The price update's own key 8:8 does not pick the row; ParentTrade does, so the row returned
    // is 5:2.
    price.BaseKey = BaseKey(8, 8);
    price.ParentTrade = BaseKey(5, 2);
    price.AllocationPrice = 12345;
    const SBroadcastTradeAllocation* priced = store.UpdateTradeAllocation(price);
    ASSERT_NE(priced, nullptr);
    EXPECT_EQ(priced->BaseKey.GetString(), "5:2");
    EXPECT_EQ(priced->AllocationPrice.Get(), 12345);

    BroadcastTradeAllocationGroupPriceUpdate group;
    group.TradeList.push_back(BaseKey(5, 1));
    group.TradeList.push_back(BaseKey(5, 2));
    group.AllocationGroupPrice = 500;
    group.AllocationGroupAction.Set('A');
    std::vector<std::string> changed;
    // All three rows are of trade 10, so either key of the list reaches 5:1, 5:2 and 6:1, and two
    // keys make six calls. The callback already reads 500, which means a row is changed before it
    // is handed over. A caller that counts changed rows has to allow for repeats.
    store.ApplyGroupPrice(
        group, [&](const SBroadcastTradeAllocation& row)
        { changed.push_back(row.BaseKey.GetString() + " " + std::to_string(row.AllocationPrice.Get())); });
    EXPECT_EQ(changed,
              (std::vector<std::string>{"5:1 500", "5:2 500", "6:1 500", "5:1 500", "5:2 500", "6:1 500"}));

    // Clear ends the life of the rows, so the pointers child and priced must not be used from here
    // on.
    store.Clear();
    EXPECT_TRUE(store.TradeAllocations().empty());
    store.StoreTradeAllocation(StoredTradeRow(3, 11)); // the arena serves again after its release
    EXPECT_EQ(store.TradeAllocations().size(), 1u);
}

// Memory running out while a row is stored leaves the rows stored before it, and the store usable.
TEST(ClientStore, AllocationFailureLeavesTheStoredRows)
{
    // The memory is declared before the store because the store works on it by pointer and has to
    // be destroyed first. The two allowed allocations carry rows 1 and 2, and row 3 is the one
    // that fails.
    RunningOut memory(2);
    ClientStore store(&memory);
    store.StoreTradeAllocation(StoredTradeRow(1, 10));
    store.StoreTradeAllocation(StoredTradeRow(2, 10));
    EXPECT_THROW(store.StoreTradeAllocation(StoredTradeRow(3, 10)), std::bad_alloc);
    ASSERT_EQ(store.TradeAllocations().size(), 2u);
    // The allowance is used up by now, so replacing row 2 can succeed only by writing into the row
    // already held.
    EXPECT_EQ(store.StoreTradeAllocation(StoredTradeRow(2, 10, 9)).AllocationVolume.Get(),
              9); // no allocation
    store.Clear();
    EXPECT_TRUE(store.TradeAllocations().empty());
}

TEST(ClientStore, FirmCodesCompareInOneForm)
{
    // The prefix QPX is dropped and short codes are filled with zeros on the left up to four
    // characters: QPX101 becomes 101 and then 0101. Five characters stay as they are, and an empty
    // code stays empty instead of becoming 0000.
    const std::pair<const char*, const char*> cases[] = {
        {"QPX101", "0101"}, {"0101", "0101"}, {"101", "0101"}, {"QPX12345", "12345"}, {"", ""},
    };
    for (const auto& [code, normal] : cases)
        EXPECT_EQ(ClientStore::NormalFirmCode(code), normal) << code;
}

namespace
{
// The lookups as plain scans in key order, to hold the indexed ones against.
BaseKey ScanFirstFirmWithSymbol(const ClientStore& store, const TypeFirmIdentification& symbol)
{
    // Both sides are brought to the normal form, so 100 finds a firm stored as QPX100. The map is
    // walked in ascending key, which makes the first match the lowest key.
    const std::string wanted = ClientStore::NormalFirmCode(symbol.GetString());
    for (const auto& [key, firm] : store.Firms())
        if (ClientStore::NormalFirmCode(firm.Symbol.GetString()) == wanted)
            return key;
    return BaseKey();
}

BaseKey ScanFirstQuickId(const ClientStore& store, const std::string& quickId)
{
    // The wanted text goes through TypeQuickId first, so it is compared in the form in which
    // stored ids are held, and only up to the first zero byte.
    const TypeQuickId wanted(quickId);
    for (const auto& [key, stored] : store.AllocationKeys())
        if (std::strcmp(stored.QuickId.GetString(), wanted.GetString()) == 0)
            return key;
    return BaseKey();
}

const SAllocationKey* ScanAllocationKeyNamed(const ClientStore& store, const std::string& quickId)
{
    // Here the raw string is compared over its full length, so a text with a zero byte inside,
    // such as Q1\0x, equals no stored id. This is where the lookup by name differs from the one
    // that returns a key.
    for (const auto& entry : store.AllocationKeys())
        if (quickId == entry.second.QuickId.GetString())
            return &entry.second;
    return nullptr;
}

struct StoreIndexStep
{
    // The two firm kinds have to stay in front: the test tells firm steps from key steps by kind
    // <= DropFirm.
    enum Kind
    {
        AddFirm,
        DropFirm,
        AddKey,
        ExtractKey,
        DropKey,
        Reset
    } kind;
    int32_t id;
    const char* code;  // firm code or quick id stored
    std::string probe; // firm code (firm steps and reset) or quick id looked up after the change
    // The expected key as text, 1:id for firms and 3:id for allocation keys, or "0:0" when nothing
    // is to be found.
    const char* found;
};
} // namespace

// Firm and quick-id lookups go through indexes kept with the stores: after every kind of change
// they find what a scan in key order finds, the lowest key winning among equal codes.
TEST(ClientStore, CodeIndexesFindWhatAScanFinds)
{
    // The steps keep only a pointer to the code, so this string has to live as long as they do.
    const std::string longId = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The steps build on one another, so moving or inserting one changes what later ones find. For
    // code 0100: firms 5, 2 and 9 hold it, and 2 wins; with 2 dropped 5 wins; with 5 stored anew
    // under 0042 it is 9.
    const StoreIndexStep steps[] = {
        {StoreIndexStep::AddFirm, 5, "0100", "100", "1:5"},
        {StoreIndexStep::AddFirm, 2, "QPX100", "0100", "1:2"}, // same code prefixed; lower key wins
        {StoreIndexStep::AddFirm, 9, "0100", "QPX0100", "1:2"},
        {StoreIndexStep::DropFirm, 2, "", "0100", "1:5"},
        {StoreIndexStep::AddFirm, 5, "0042", "0100", "1:9"}, // replaced under another code
        {StoreIndexStep::AddFirm, 5, "0042", "42", "1:5"},   // replaced by the same
        {StoreIndexStep::AddFirm, 3, "abc", "ABC", "0:0"},   // case counts
        {StoreIndexStep::AddFirm, 4, "", "", "1:4"},         // a firm without code
        {StoreIndexStep::AddFirm, 6, " 100", "100", "1:9"},  // blanks are kept
        {StoreIndexStep::AddFirm, 7, "QPX123456789", "12345", "1:7"},
        {StoreIndexStep::AddFirm, 8, "QPX7", "7", "1:8"},
        {StoreIndexStep::AddFirm, 10, "QPX", "0QPX", "1:10"}, // too short to carry the prefix
        {StoreIndexStep::DropFirm, 77, "", "0100", "1:9"},    // unknown
        {StoreIndexStep::AddKey, 4, "Q1", "Q1", "3:4"},
        {StoreIndexStep::AddKey, 2, "Q1", "Q1", "3:2"},
        {StoreIndexStep::AddKey, 2, "Q7", "Q1", "3:4"}, // replaced under another quick id
        {StoreIndexStep::AddKey, 8, longId.c_str(), longId, "3:8"},
        {StoreIndexStep::AddKey, 6, "", "", "3:6"},
        {StoreIndexStep::ExtractKey, 4, "", "Q1", "0:0"},
        {StoreIndexStep::AddKey, 1, "q1", "Q1", "0:0"},
        {StoreIndexStep::AddKey, 3, "Q1 ", std::string("Q1 \0x", 5), "3:3"},
        {StoreIndexStep::DropKey, 2, "", "Q7", "0:0"},
        {StoreIndexStep::DropKey, 2, "", "Q7", "0:0"}, // gone already
        {StoreIndexStep::Reset, 0, "", "0100", "0:0"},
        {StoreIndexStep::AddFirm, 1, "100", "0100", "1:1"},
        {StoreIndexStep::AddKey, 4, "Q1", "Q1", "3:4"},
    };
    // These are looked up after each step, not just the code that the step touched, so an index
    // entry left behind or removed by mistake shows up at the step that caused it.
    const std::string firmProbes[] = {"0100", "100",     "QPX100", "QPX0100",  "0042",         "abc",  "ABC",
                                      "",     " 100",    "12345",  "QPX12345", "QPX123456789", "9999", "7",
                                      "0007", "QPX0007", "QPX",    "0QPX",     "QP",           "Q"};
    const std::string quickIdProbes[] = {
        "Q1", "q1", "Q1 ", "Q7", "", longId, longId.substr(0, 20), std::string("Q1\0x", 4), "Q9"};

    ClientStore store;
    for (const StoreIndexStep& step : steps)
    {
        // The position comes from the address of the element, which works only while the loop
        // variable is a reference into the array.
        const std::string where = std::to_string(&step - steps) + ": " + step.code + " -> " + step.probe;
        switch (step.kind)
        {
        case StoreIndexStep::AddFirm:
            store.StoreFirm(MakeFirmClientStore(step.id, step.code));
            break;
        case StoreIndexStep::DropFirm:
            store.EraseFirm(BaseKey(1, step.id));
            break;
        case StoreIndexStep::AddKey:
        {
            SAllocationKey key(AllocationKey(TypeQuickId(step.code), BaseKey(1, 5), TypeClassModel()));
            key.BaseKey = BaseKey(3, step.id);
            store.StoreAllocationKey(std::move(key));
            break;
        }
        case StoreIndexStep::ExtractKey:
            // The result is not empty only if the key was stored, so this also checks the step
            // itself. What was extracted is discarded at once.
            EXPECT_FALSE(store.ExtractAllocationKey(BaseKey(3, step.id)).empty()) << where;
            break;
        case StoreIndexStep::DropKey:
            store.EraseAllocationKey(BaseKey(3, step.id));
            break;
        case StoreIndexStep::Reset:
            store.Clear();
            break;
        }
        // Reset empties both stores, but its probe is a firm code, so it is checked on the firm
        // side.
        const bool firmStep = step.kind <= StoreIndexStep::DropFirm || step.kind == StoreIndexStep::Reset;
        const BaseKey found = firmStep ? store.FirstFirmWithSymbol(TypeFirmIdentification(step.probe.c_str()))
                                       : store.GetAllocationKeyBaseKey(step.probe);
        // The literal from the table guards against the index and the scan being wrong in the same
        // way; the loops below then compare the two over the full list of probes.
        EXPECT_EQ(found.GetString(), step.found) << where;

        for (const std::string& probe : firmProbes)
        {
            const TypeFirmIdentification symbol(probe.c_str());
            EXPECT_EQ(store.FirstFirmWithSymbol(symbol), ScanFirstFirmWithSymbol(store, symbol))
                << where << " / " << probe;
        }
        for (const std::string& probe : quickIdProbes)
        {
            EXPECT_EQ(store.GetAllocationKeyBaseKey(probe), ScanFirstQuickId(store, probe))
                << where << " / " << probe;
            AllocationKey key;
            const SAllocationKey* scanned = ScanAllocationKeyNamed(store, probe);
            // A miss has to be reported as false by the lookup; the record in key is compared only
            // after a hit.
            ASSERT_EQ(store.GetAllocationKey(key, probe), scanned != nullptr) << where << " / " << probe;
            if (scanned)
            {
                EXPECT_EQ(key, scanned->GetRecord()) << where << " / " << probe;
            }
        }
    }
}

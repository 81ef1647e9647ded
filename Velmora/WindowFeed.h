#pragma once

#include "BaseKey.h"
#include "CommandHistory.h"
#include "CommandHistoryStore.h"
#include "PendingRows.h"
#include "SAgreement.h"
#include "SAllocationKey.h"
#include "SBroadcastTradeAllocation.h"
#include "VLXClientData.h"

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

class ClientStore;

// The feed of the data windows: the record of every registered window (its kind, its data
// source, whether it still needs its full load), the rows waiting for the windows, and the
// pass that hands them over. A window learns of news by WM_APP+1, sent synchronously, and
// pulls the pending rows of its kind while handling it.
class WindowFeed
{
public:
    // A window record with the initial values, unless the window has one.
    void AddWindow(HWND window);
    void RemoveWindow(HWND window);
    bool HasWindow(HWND window) const { return mClientData.find(window) != mClientData.end(); }
    // Binds the data source and kind of a window that has a record; others are ignored.
    void RegisterClientData(HWND window, InterfaceView* view, ChildType type);

    // Whether rows of the kind are pending (always for the command history).
    bool NeedToUpdateClient(ChildType type) const;
    // The next feed clears the selection of every trade-allocation window.
    void RemoveSelection() { mRemoveSelection = true; }
    // A command-history line was stored or changed; the next pass hands it over once.
    void QueueHistoryLine(int32_t sequence) { mHistoryChanged.push_back(sequence); }
    // The new and changed command-history lines of this pass, in ascending number, each once;
    // they point into the session's history and are valid during the pass.
    const std::vector<const CommandHistory*>& GetCommandHistoryToUpdate() const { return mHistoryToUpdate; }

    // One pass: every window in handle order gets its full load and WM_APP+1, or WM_APP+1 when
    // rows of its kind are pending or the selection request took marks off its rows; then the
    // pending lists and the selection request are cleared.
    void Feed(const ClientStore& store, const CommandHistoryStore& history);
    // A pass for the command-history windows alone, while the session is not ready for the
    // others: the changed lines (a command refused for want of a connection among them) show
    // at once; the other pending rows wait for the next full pass.
    void FeedHistory(const CommandHistoryStore& history);
    // Every window's data source is emptied and its full load due again; each gets WM_APP+1.
    // The pending lists are emptied first (the full load brings every row); the deleted rows
    // stay alive until ClearPending.
    void ClearWindows();
    // Empties the pending lists and frees the deleted rows.
    void ClearPending();

    // Pending rows, queued by the session as they change: references into the store, each row
    // once per feed.
    using AgreementNode = std::map<BaseKey, SAgreement>::node_type;
    using AllocationKeyNode = std::map<BaseKey, SAllocationKey>::node_type;
    void QueueTrade(const SBroadcastTradeAllocation& row) { mTradesToUpdate.Add(row); }
    void QueueAgreement(const SAgreement& row) { mAgreementsToUpdate.Add(row); }
    void QueueAllocationKey(const SAllocationKey& row) { mAllocationKeysToUpdate.Add(row); }
    // A deletion: the row given is queued; the row taken out of the store is kept alive, where
    // the windows' data sources still see it, until the feed that delivers the deletion has run.
    void QueueAgreementDeleted(AgreementNode&& stored, SAgreement&& row);
    void QueueAllocationKeyDeleted(AllocationKeyNode&& stored, SAllocationKey&& row);
    // A deleted row given by value.
    void QueueAgreementDeleted(SAgreement&& row);
    void QueueAllocationKeyDeleted(SAllocationKey&& row);

    // What the windows pull while handling WM_APP+1.
    PendingRows<SBroadcastTradeAllocation>& GetTradesToUpdate() { return mTradesToUpdate; }
    PendingRows<SAgreement>& GetAgreementsToUpdate() { return mAgreementsToUpdate; }
    PendingRows<SAgreement>& GetAgreementsToDelete() { return mAgreementsToDelete; }
    PendingRows<SAllocationKey>& GetAllocationKeysToUpdate() { return mAllocationKeysToUpdate; }
    PendingRows<SAllocationKey>& GetAllocationKeysToDelete() { return mAllocationKeysToDelete; }

private:
    // Hands every stored item of the window's kind to its data source.
    static void FullLoad(const VLXClientData& record, const ClientStore& store,
                         const CommandHistoryStore& history);
    static void LoadHistory(const VLXClientData& record, const CommandHistoryStore& history);
    // Turns the changed numbers into the lines of this pass.
    void CollectHistory(const CommandHistoryStore& history);

    std::map<HWND, VLXClientData> mClientData;
    PendingRows<SBroadcastTradeAllocation> mTradesToUpdate;
    PendingRows<SAgreement> mAgreementsToUpdate;
    PendingRows<SAgreement> mAgreementsToDelete;
    PendingRows<SAllocationKey> mAllocationKeysToUpdate;
    PendingRows<SAllocationKey> mAllocationKeysToDelete;
    // The deleted rows the delete lists refer to.
    std::vector<AgreementNode> mDeletedAgreementNodes;
    std::vector<AllocationKeyNode> mDeletedAllocationKeyNodes;
    std::deque<SAgreement> mDeletedAgreements;
    std::deque<SAllocationKey> mDeletedAllocationKeys;
    bool mRemoveSelection = false;
    std::vector<int32_t> mHistoryChanged;
    std::vector<const CommandHistory*> mHistoryToUpdate;
};

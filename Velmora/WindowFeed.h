#pragma once

#include "CommandHistory.h"
#include "SAgreement.h"
#include "SAllocationKey.h"
#include "SBroadcastTradeAllocation.h"
#include "VLXClientData.h"

#include <cstdint>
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
    // rows of its kind are pending; then the pending lists and the selection request are cleared.
    void Feed(const ClientStore& store, const std::map<int32_t, CommandHistory>& history);
    // Every window's data source is emptied and its full load due again; each gets WM_APP+1.
    void ClearWindows();
    // Empties the pending lists.
    void ClearPending();

    // Pending rows, queued by the session as they change.
    void QueueTrade(const SBroadcastTradeAllocation& row) { mTradesToUpdate.push_back(row); }
    void QueueAgreement(const SAgreement& row) { mAgreementsToUpdate.push_back(row); }
    void QueueAgreementDeleted(SAgreement&& row) { mAgreementsToDelete.push_back(std::move(row)); }
    void QueueAllocationKey(const SAllocationKey& row) { mAllocationKeysToUpdate.push_back(row); }
    void QueueAllocationKeyDeleted(SAllocationKey&& row)
    {
        mAllocationKeysToDelete.push_back(std::move(row));
    }

    // What the windows pull while handling WM_APP+1.
    std::vector<SBroadcastTradeAllocation>& GetTradesToUpdate() { return mTradesToUpdate; }
    std::vector<SAgreement>& GetAgreementsToUpdate() { return mAgreementsToUpdate; }
    std::vector<SAgreement>& GetAgreementsToDelete() { return mAgreementsToDelete; }
    std::vector<SAllocationKey>& GetAllocationKeysToUpdate() { return mAllocationKeysToUpdate; }
    std::vector<SAllocationKey>& GetAllocationKeysToDelete() { return mAllocationKeysToDelete; }

private:
    // Hands every stored item of the window's kind to its data source.
    static void FullLoad(const VLXClientData& record, const ClientStore& store,
                         const std::map<int32_t, CommandHistory>& history);

    std::map<HWND, VLXClientData> mClientData;
    std::vector<SBroadcastTradeAllocation> mTradesToUpdate;
    std::vector<SAgreement> mAgreementsToUpdate;
    std::vector<SAgreement> mAgreementsToDelete;
    std::vector<SAllocationKey> mAllocationKeysToUpdate;
    std::vector<SAllocationKey> mAllocationKeysToDelete;
    bool mRemoveSelection = false;
    std::vector<int32_t> mHistoryChanged;
    std::vector<const CommandHistory*> mHistoryToUpdate;
};

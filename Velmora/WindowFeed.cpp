/*
 * Keeps a record for each registered window and brings rows to the windows, either by a full load
 * into the data source or by a message that tells the window to pull the pending rows. The queue
 * functions gather changes between passes, and Feed clears them only after its walk over the
 * windows. A window must be added before a data source can be bound to it. SendMessage returns
 * only after the window's handler has run, so the walks have to cope with windows that vanish on
 * the way.
 */
#include "WindowFeed.h"

#include "TInterfaceView.h"

#include "ClientStore.h"
#include "ClientWindowMessages.h"

#include <algorithm>

namespace
{
// Hands every stored row to the window's data source when it is one for rows of type T.
template <class T, class Store> void LoadAll(InterfaceView* view, const Store& store)
{
    // A data source for another row type casts to null and is left alone, and so does a null view,
    // which dynamic_cast accepts.
    auto* typed = dynamic_cast<TInterfaceViewBase<T>*>(view);
    if (typed == nullptr)
        return;
    for (const auto& entry : store)
        typed->AddData(entry.second);
}
} // namespace

void WindowFeed::AddWindow(HWND window)
{
    // An existing record stays as it is, so adding a window twice neither loses its data source
    // nor makes its full load due again.
    mClientData.try_emplace(window);
}

void WindowFeed::RemoveWindow(HWND window)
{
    mClientData.erase(window);
}

void WindowFeed::RegisterClientData(HWND window, InterfaceView* view, ChildType type)
{
    const auto record = mClientData.find(window);
    if (record == mClientData.end())
        return;
    record->second.mView = view;
    record->second.mChildType = type;
}

bool WindowFeed::NeedToUpdateClient(ChildType type) const
{
    switch (type)
    {
    case ChildTradeAllocation:
        return !mTradesToUpdate.empty();
    case ChildAgreement:
        // A deletion alone is news too, even when no row was changed.
        return !mAgreementsToUpdate.empty() || !mAgreementsToDelete.empty();
    case ChildAllocationKey:
        return !mAllocationKeysToUpdate.empty() || !mAllocationKeysToDelete.empty();
    case ChildCommandHistory:
        return true;
    default:
        return false;
    }
}

void WindowFeed::FullLoad(const VLXClientData& record, const ClientStore& store,
                          const CommandHistoryStore& history)
{
    switch (record.mChildType)
    {
    case ChildTradeAllocation:
        LoadAll<SBroadcastTradeAllocation>(record.mView, store.TradeAllocations());
        break;
    case ChildAgreement:
        LoadAll<SAgreement>(record.mView, store.Agreements());
        break;
    case ChildAllocationKey:
        LoadAll<SAllocationKey>(record.mView, store.AllocationKeys());
        break;
    case ChildCommandHistory:
        LoadHistory(record, history);
        break;
    default:
        break;
    }
}

void WindowFeed::LoadHistory(const VLXClientData& record, const CommandHistoryStore& history)
{
    if (auto* lines = dynamic_cast<TInterfaceViewBase<CommandHistory>*>(record.mView))
        history.ForEach([lines](const CommandHistory& line) { lines->AddData(line); });
}

void WindowFeed::CollectHistory(const CommandHistoryStore& history)
{
    // The changed history lines, each once, looked up in the history as it stands now.
    std::sort(mHistoryChanged.begin(), mHistoryChanged.end());
    // unique drops only neighbouring repeats, hence the sort before it: 7, 5, 7 becomes 5, 7, 7
    // and then 5, 7.
    mHistoryChanged.erase(std::unique(mHistoryChanged.begin(), mHistoryChanged.end()), mHistoryChanged.end());
    mHistoryToUpdate.clear();
    for (const int32_t sequence : mHistoryChanged)
        if (const CommandHistory* line = history.Find(sequence))
            mHistoryToUpdate.push_back(line);
}

void WindowFeed::FeedHistory(const CommandHistoryStore& history)
{
    // Without a changed line no window is told, and a full load still due waits for a later pass.
    if (mHistoryChanged.empty())
        return;
    CollectHistory(history);
    for (auto record = mClientData.begin(); record != mClientData.end();)
    {
        const HWND window = record->first;
        VLXClientData& data = record->second;
        if (data.mChildType == ChildCommandHistory)
        {
            // The history is the session's own: a window due for its full load gets it now.
            if (data.mFullLoad)
            {
                LoadHistory(data, history);
                // The mark is cleared before the message goes out: the handler may remove this
                // window, and data would then refer to an erased record.
                data.mFullLoad = false;
            }
            SendMessage(window, WM_VLX_NEW_DATA, 0, 0);
        }
        // The search goes by the copied handle, because the iterator may have been erased by the
        // handler.
        record = mClientData.upper_bound(window);
    }
    mHistoryChanged.clear();
    mHistoryToUpdate.clear();
}

void WindowFeed::Feed(const ClientStore& store, const CommandHistoryStore& history)
{
    // Done before the walk, so that handlers find this pass's lines in GetCommandHistoryToUpdate.
    CollectHistory(history);
    // The window's handler runs inside SendMessage and may remove windows: walk by key.
    for (auto record = mClientData.begin(); record != mClientData.end();)
    {
        const HWND window = record->first;
        VLXClientData& data = record->second;
        // Marks taken away change what the window shows even when no row of its kind came.
        bool unmarked = false;
        if (data.mChildType == ChildTradeAllocation && mRemoveSelection && data.mView != nullptr)
            unmarked = data.mView->RemoveSelection();
        bool notify;
        if (data.mFullLoad)
        {
            FullLoad(data, store, history);
            data.mFullLoad = false;
            // After a full load the window is told even when nothing is pending, since its whole
            // content is new.
            notify = true;
        }
        else
            notify = unmarked || NeedToUpdateClient(data.mChildType);
        if (notify)
            SendMessage(window, WM_VLX_NEW_DATA, 0, 0);
        // The next greater handle is looked up afresh. With windows 3, 5 and 8, a handler of 3
        // that removes 3 and 5 lets the walk go on at 8.
        record = mClientData.upper_bound(window);
    }
    ClearPending();
    mRemoveSelection = false;
}

void WindowFeed::QueueAgreementDeleted(AgreementNode&& stored, SAgreement&& row)
{
    // An empty node means that no stored row was taken out, so there is no deletion to deliver.
    if (stored.empty())
        return;
    // The node owns the row, which keeps its address when the node is moved, also when the vector
    // grows. Pointers that data sources hold to the row therefore stay valid.
    mDeletedAgreementNodes.push_back(std::move(stored));
    QueueAgreementDeleted(std::move(row));
}

void WindowFeed::QueueAllocationKeyDeleted(AllocationKeyNode&& stored, SAllocationKey&& row)
{
    if (stored.empty())
        return;
    mDeletedAllocationKeyNodes.push_back(std::move(stored));
    QueueAllocationKeyDeleted(std::move(row));
}

void WindowFeed::QueueAgreementDeleted(SAgreement&& row)
{
    // The delete list refers to the row inside the deque. Adding at the end of a deque leaves the
    // other elements in place, whereas a growing vector would move them and break those
    // references.
    mAgreementsToDelete.Add(mDeletedAgreements.emplace_back(std::move(row)));
}

void WindowFeed::QueueAllocationKeyDeleted(SAllocationKey&& row)
{
    mAllocationKeysToDelete.Add(mDeletedAllocationKeys.emplace_back(std::move(row)));
}

void WindowFeed::ClearWindows()
{
    mTradesToUpdate.clear();
    mAgreementsToUpdate.clear();
    mAgreementsToDelete.clear();
    mAllocationKeysToUpdate.clear();
    mAllocationKeysToDelete.clear();
    std::vector<HWND> windows;
    for (auto& [window, data] : mClientData)
        windows.push_back(window);
    for (HWND window : windows)
    {
        // A window's handler may remove windows meanwhile.
        const auto it = mClientData.find(window);
        if (it == mClientData.end())
            continue;
        if (it->second.mView != nullptr)
            it->second.mView->ClearAllData();
        // Set before the message, because the handler may remove the window and leave the iterator
        // invalid.
        it->second.mFullLoad = true;
        SendMessage(window, WM_VLX_NEW_DATA, 0, 0);
    }
}

void WindowFeed::ClearPending()
{
    mHistoryChanged.clear();
    mHistoryToUpdate.clear();
    mTradesToUpdate.clear();
    mAgreementsToUpdate.clear();
    mAgreementsToDelete.clear();
    mAllocationKeysToUpdate.clear();
    mAllocationKeysToDelete.clear();
    // The kept rows are freed only after the lists that refer to them have been emptied.
    mDeletedAgreementNodes.clear();
    mDeletedAllocationKeyNodes.clear();
    mDeletedAgreements.clear();
    mDeletedAllocationKeys.clear();
}

// The feed of the data windows and the tracking of the commands they send: window records,
// full loads and WM_APP+1, the command map, the command history and the server's responses.

#include "VLXEventManager.h"

#include "CommandHistory.h"
#include "MError.h"
#include "MEventClientClearing.h"
#include "MSourcePath.h"
#include "SAgreement.h"
#include "SAllocationKey.h"
#include "SBroadcastTradeAllocation.h"
#include "TInterfaceView.h"

#include <string>

namespace
{
// Hands every stored row to the window's data source when it is one for rows of type T.
template <class T, class Store> void LoadAll(InterfaceView* view, const Store& store)
{
    auto* typed = dynamic_cast<TInterfaceViewBase<T>*>(view);
    if (typed == nullptr)
        return;
    for (const auto& entry : store)
        typed->AddData(entry.second);
}

// The nine-digit sequence number of a header without its leading '0' characters, read as a
// signed decimal number: an optional sign, then digits; nothing readable gives 0.
int32_t ClientSequenceOf(const OrboMsgHeader& header)
{
    const char* text = header.Raw() + 2;
    const char* const end = text + 9;
    while (text < end && *text == '0')
        ++text;
    bool negative = false;
    if (text < end && (*text == '-' || *text == '+'))
        negative = *text++ == '-';
    int32_t value = 0; // nine digits at most: no overflow
    while (text < end && *text >= '0' && *text <= '9')
        value = value * 10 + (*text++ - '0');
    return negative ? -value : value;
}
} // namespace

// ---- Window records ---------------------------------------------------------------------

void VLXEventManager::InitClientEvents(HWND window)
{
    mClientData.try_emplace(window);
}

void VLXEventManager::RemoveClientEvents(HWND window)
{
    mClientData.erase(window);
}

void VLXEventManager::RegisterClientData(HWND window, InterfaceView* view, ChildType type)
{
    const auto record = mClientData.find(window);
    if (record == mClientData.end())
        return;
    record->second.mView = view;
    record->second.mChildType = type;
}

bool VLXEventManager::NeedToUpdateClient(ChildType type) const
{
    switch (type)
    {
    case ChildTradeAllocation:
        return !mTradesToUpdate.empty();
    case ChildAgreement:
        return !mAgreementsToUpdate.empty() || !mAgreementsToDelete.empty();
    case ChildAllocationKey:
        return !mAllocationKeysToUpdate.empty() || !mAllocationKeysToDelete.empty();
    case ChildCommandHistory:
        return true;
    default:
        return false;
    }
}

void VLXEventManager::FullLoad(VLXClientData& record) const
{
    switch (record.mChildType)
    {
    case ChildTradeAllocation:
        LoadAll<SBroadcastTradeAllocation>(record.mView, mTradeAllocations);
        break;
    case ChildAgreement:
        LoadAll<SAgreement>(record.mView, mAgreements);
        break;
    case ChildAllocationKey:
        LoadAll<SAllocationKey>(record.mView, mAllocationKeys);
        break;
    case ChildCommandHistory:
        LoadAll<CommandHistory>(record.mView, mCommandHistory);
        break;
    default:
        break;
    }
}

void VLXEventManager::UpdateClientData()
{
    if (mLoading || IsStopped())
        return;
    // The window's handler runs inside SendMessage and may remove windows: walk by key.
    for (auto record = mClientData.begin(); record != mClientData.end();)
    {
        const HWND window = record->first;
        VLXClientData& data = record->second;
        if (data.mChildType == ChildTradeAllocation && mRemoveSelection && data.mView != nullptr)
            data.mView->RemoveSelection();
        bool notify;
        if (data.mFullLoad)
        {
            FullLoad(data);
            data.mFullLoad = false;
            notify = true;
        }
        else
            notify = NeedToUpdateClient(data.mChildType);
        if (notify)
            SendMessage(window, WM_VLX_NEW_DATA, 0, 0);
        record = mClientData.upper_bound(window);
    }
    mTradesToUpdate.clear();
    mAgreementsToUpdate.clear();
    mAgreementsToDelete.clear();
    mAllocationKeysToUpdate.clear();
    mAllocationKeysToDelete.clear();
    mRemoveSelection = false;
    if (mLive && !IsSuperUser())
    {
        AdjustLastReportDate();
        GenerateScheduledReports();
    }
}

// ---- Commands ---------------------------------------------------------------------------

void VLXEventManager::RegisterClientSequence(HWND window, int32_t sequenceNumber)
{
    mCommandMap.insert_or_assign(sequenceNumber, window);
}

void VLXEventManager::SendData(const ClearingSS& envelope)
{
    if (!CanSendCommand())
    {
        // Never shown as sent when it cannot go out.
        const auto row = mCommandHistory.find(ClientSequenceOf(envelope.Header()));
        if (row != mCommandHistory.end())
        {
            row->second.ExecutionTime.SetNow();
            row->second.CommandStatus = TypeActionStatusType(ActionStatusFailed);
            row->second.ErrorMessage = "Not connected";
        }
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Command %.9s not sent: not connected",
               envelope.Header().Raw() + 2);
        return;
    }
    const std::string_view bytes = envelope.Bytes();
    ActiveConnection()->push_back(bytes.data(), bytes.size());
    if (mLogger.IsActive())
    {
        ClearingSS logged = envelope; // the description walk takes a record it may change
        mLogger.LogServerMsg(logged, true, "ClearingSS");
    }
}

void VLXEventManager::RegisterResponse(const char* data, uint64_t size)
{
    ClearingXR& response = mResponses.emplace_back();
    if (!response.Read(std::string_view(data, size)))
    {
        mResponses.pop_back();
        return;
    }
    if (mLogger.IsActive())
        mLogger.LogServerMsg(response, false, "ClearingXR");
    const int32_t sequence = ClientSequenceOf(response.Header());
    const auto sender = mCommandMap.find(sequence);
    if (sender == mCommandMap.end())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s", response.GetErrorMessage());
        mLogger.LogError(response.GetErrorMessage());
        return;
    }
    if (mClientData.find(sender->second) == mClientData.end())
        return;
    const auto row = mCommandHistory.find(sequence);
    if (row == mCommandHistory.end())
        return;
    CommandHistory& history = row->second;
    history.ExecutionTime.SetNow();
    if (response.IsSuccess())
        history.CommandStatus = TypeActionStatusType(ActionStatusDone);
    else
    {
        history.CommandStatus = TypeActionStatusType(ActionStatusFailed);
        history.ErrorMessage = response.GetErrorMessage();
        history.ErrorCode = std::string(response.GetErrorNumber());
    }
}

bool VLXEventManager::GetResponse(ClearingXR& response) const
{
    for (const ClearingXR& received : mResponses)
        if (std::string_view(received.Header().Raw() + 2, 9) ==
            std::string_view(response.Header().Raw() + 2, 9))
        {
            response = received;
            return true;
        }
    return false;
}

void VLXEventManager::SetVLXCommandHistory(const CommandHistory& row)
{
    mCommandHistory.insert_or_assign(row.SequenceNumber.Get(), row);
}

EnumActionType VLXEventManager::GetActionType(EditBOMode mode)
{
    switch (mode)
    {
    case EditBOCreate:
    case EditBOCopy:
        return ActionAdd;
    case EditBOModify:
        return ActionUpdate;
    case EditBODelete:
        return ActionDelete;
    default:
        return ActionUnknown;
    }
}

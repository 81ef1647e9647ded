#include "VLXInterfaceViews.h"

#include "CommandHistory.h"
#include "SAgreement.h"
#include "SAllocationKey.h"
#include "SBroadcastTradeAllocation.h"
#include "TInterfaceView.h"
#include "VLXEventManager.h"

namespace
{
template <class T> void AddPending(InterfaceView& view, const PendingRows<T>& rows)
{
    auto* typed = dynamic_cast<TInterfaceViewBase<T>*>(&view);
    if (typed == nullptr)
        return;
    // References into the store: the data source keeps the row it is handed, no copy.
    for (const T& row : rows)
        typed->AddData(row);
}

template <class T> void DeletePending(InterfaceView& view, const PendingRows<T>& rows)
{
    for (const T& row : rows)
        view.DeleteDataByKey(row.BaseKey);
}

template <class T> std::unique_ptr<InterfaceView> NewView(const char* typeName)
{
    auto view = std::make_unique<TInterfaceView<T>>(typeName);
    // The rows are the session's: the client store and the command history announce every change
    // in place and every row they free, and hand over the rows they let go of at once, so that an
    // export or a print reads on from them whatever becomes of the window.
    view->SetRecordsOwnerAnnounces(true);
    return view;
}
} // namespace

std::unique_ptr<InterfaceView> NewInterfaceView(ChildType type)
{
    switch (type)
    {
    case ChildTradeAllocation:
        return NewView<SBroadcastTradeAllocation>("SBroadcastTradeAllocation");
    case ChildAgreement:
        return NewView<SAgreement>("SAgreement");
    case ChildAllocationKey:
        return NewView<SAllocationKey>("SAllocationKey");
    case ChildCommandHistory:
        return NewView<CommandHistory>("CommandHistory");
    default:
        return nullptr;
    }
}

std::vector<std::string> GetDefaultTitles(ChildType type)
{
    const std::unique_ptr<InterfaceView> view = NewInterfaceView(type);
    return view ? view->GetTitleFormat().get_Titles() : std::vector<std::string>();
}

void PullPendingRows(VLXEventManager& session, InterfaceView& view, ChildType type)
{
    switch (type)
    {
    case ChildTradeAllocation:
        AddPending(view, session.GetTradesToUpdate());
        break;
    case ChildAgreement:
        AddPending(view, session.GetAgreementsToUpdate());
        DeletePending(view, session.GetAgreementsToDelete());
        break;
    case ChildAllocationKey:
        AddPending(view, session.GetAllocationKeysToUpdate());
        DeletePending(view, session.GetAllocationKeysToDelete());
        break;
    default:
        break;
    }
}

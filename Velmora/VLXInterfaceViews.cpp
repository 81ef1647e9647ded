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
} // namespace

std::unique_ptr<InterfaceView> NewInterfaceView(ChildType type)
{
    switch (type)
    {
    case ChildTradeAllocation:
        return std::make_unique<TInterfaceView<SBroadcastTradeAllocation>>("SBroadcastTradeAllocation");
    case ChildAgreement:
        return std::make_unique<TInterfaceView<SAgreement>>("SAgreement");
    case ChildAllocationKey:
        return std::make_unique<TInterfaceView<SAllocationKey>>("SAllocationKey");
    case ChildCommandHistory:
        return std::make_unique<TInterfaceView<CommandHistory>>("CommandHistory");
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

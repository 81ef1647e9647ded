#include "CommandValAllocation.h"

#include "MError.h"

#include <algorithm>
#include <cstring>

bool CommandValAllocation::sgHold = false;

std::vector<BroadcastTradeAllocation>& CommandValAllocation::sgBTAVector()
{
    static std::vector<BroadcastTradeAllocation> queue;
    return queue;
}

std::vector<BroadcastSubAllocation>& CommandValAllocation::sgBSAVector()
{
    static std::vector<BroadcastSubAllocation> queue;
    return queue;
}

bool CommandValAllocation::Hold(DataMgr*, bool hold)
{
    sgHold = hold;
    return true;
}

namespace
{
std::string FirmText(const TypeFirmIdentification& firm)
{
    return firm.c_str();
}

bool PublishAllocation(DataMgr* manager, BroadcastTradeAllocation& allocation)
{
    return manager->ExecuteWithMsg(&allocation, 11, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                   "Broadcast Allocation [%s - %s] creation fail",
                                   FirmText(allocation.FirmIdentification).c_str(),
                                   allocation.BaseKey.GetString().c_str());
}

bool PublishSubAllocation(DataMgr* manager, BroadcastSubAllocation& subAllocation)
{
    return manager->ExecuteWithMsg(&subAllocation, 10, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                   "Broadcast Sub Allocation [%s - %s] creation fail",
                                   FirmText(subAllocation.FirmIdentification).c_str(),
                                   subAllocation.BaseKey.GetString().c_str());
}

// Publishes the queue from its front, dropping each entry once published.
template <class R, class F> bool Drain(std::vector<R>& queue, F publish)
{
    size_t done = 0;
    bool ok = true;
    for (; done < queue.size(); ++done)
        if (!publish(queue[done]))
        {
            ok = false;
            break;
        }
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(done));
    return ok;
}
} // namespace

bool CommandValAllocation::Flush(DataMgr* manager)
{
    sgHold = false;
    if (!Drain(sgBTAVector(),
               [manager](BroadcastTradeAllocation& r) { return PublishAllocation(manager, r); }))
        return false;
    return Drain(sgBSAVector(),
                 [manager](BroadcastSubAllocation& r) { return PublishSubAllocation(manager, r); });
}

bool CommandValAllocation::Publish(DataMgr* manager, BroadcastTradeAllocation& allocation)
{
    if (sgHold)
    {
        sgBTAVector().push_back(allocation);
        return true;
    }
    return PublishAllocation(manager, allocation);
}

bool CommandValAllocation::Publish(DataMgr* manager, BroadcastSubAllocation& subAllocation)
{
    if (sgHold)
    {
        sgBSAVector().push_back(subAllocation);
        return true;
    }
    return PublishSubAllocation(manager, subAllocation);
}

bool CommandValAllocation::GetAgreement(DataMgr* manager, Agreement& agreement)
{
    if (manager->Execute(&agreement, 64, nullptr))
        return true;
    agreement.ClassModel = TypeClassModel(static_cast<unsigned char>(0));
    return manager->Execute(&agreement, 64, nullptr);
}

bool CommandValAllocation::GetAllocationKey(DataMgr* manager, AllocationKey& key,
                                            const TypeTraderIdentification& trader,
                                            const TypeFirmIdentification& firm)
{
    const TypeClassModel own = key.ClassModelCode;
    const TypeClassModel all(static_cast<unsigned char>(0));
    const auto lookup = [&](const TypeClassModel& model)
    {
        key.ClassModelCode = model;
        return manager->Execute(&key, 62, nullptr);
    };
    // The identifications as stored (not their prefixed wire form), at most 20 characters.
    const auto quickId = [&key](const char* text)
    { key.QuickId.Assign(text, std::min<uint64_t>(std::strlen(text), 20)); };
    if (lookup(own) || lookup(all))
        return true;
    quickId(trader.c_str());
    if (lookup(own) || lookup(all))
        return true;
    quickId(firm.c_str());
    return lookup(own) || lookup(all);
}

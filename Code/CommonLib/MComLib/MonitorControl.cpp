/*
 * Numbers the monitor controls and keeps the process-wide registry through which they are all
 * asked to send updates. The constructor registers a control under its address and the destructor
 * removes it, so an entry lasts as long as its object.
 */
#include "MonitorControl.h"

#include "MMsgFormat.h"

#include <vector>

int32_t MonitorControl::mNextId = 0;

// Never destroyed: a control with static storage duration may leave it at exit.
MonitorControl::View& MonitorControl::GetView()
{
    static auto* view = new View;
    return *view;
}

MMsgWriter& MonitorControl::GetMsgWriter()
{
    static MMsgWriter writer;
    return writer;
}

bool MonitorControl::View::AddControl(MonitorControl* control)
{
    return mControls.emplace(reinterpret_cast<uint64_t>(control), control).second;
}

bool MonitorControl::View::RemoveControl(MonitorControl* control)
{
    return mControls.erase(reinterpret_cast<uint64_t>(control)) != 0;
}

void MonitorControl::View::SendUpdate(bool force)
{
    // A control may be destroyed by another's update: visit the keys still registered.
    std::vector<uint64_t> keys;
    keys.reserve(mControls.size());
    for (const auto& entry : mControls)
        keys.push_back(entry.first);
    for (uint64_t key : keys)
    {
        // Looked up again because an earlier update may have removed this key.
        auto it = mControls.find(key);
        if (it != mControls.end())
            it->second->SendUpdate(force);
    }
}

MonitorControl::MonitorControl()
{
    // Added as unsigned because signed overflow is undefined; after 2147483647 the ids go on from
    // -2147483648.
    mNextId = static_cast<int32_t>(static_cast<uint32_t>(mNextId) + 1u);
    mId = mNextId;
    mReferenceId = mId;
    GetView().AddControl(this);
}

MonitorControl::~MonitorControl()
{
    GetView().RemoveControl(this);
}

void MonitorControl::SendAllUpdatedControls(bool force)
{
    GetView().SendUpdate(force);
}

#pragma once
// How a gateway's event loop waits for socket activity: three settings and the selector made
// from them, handed to every part of the gateway that opens a socket.

#include "ArgumentMgr.h"
#include "MIntX.h"

#include <cstdint>

class MEventMediator;
class MEventSocketSelect;

class SocketSelect
{
public:
    using Long = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
    // The longest wait for socket activity, in microseconds, a gateway takes: one second.
    static constexpr int32_t kMaxDelayUs = 1000000;

    SocketSelect() = default;
    SocketSelect(const SocketSelect&) = delete;
    SocketSelect& operator=(const SocketSelect&) = delete;
    virtual ~SocketSelect();

    // Hook: the default delay in microseconds before its setting is read.
    virtual void SetDefaultSocketSelectWaitTime(int32_t& /*delay*/) {}
    virtual MEventSocketSelect* CreateSocketSelect(MEventMediator& mediator, const ArgumentMgr& reader);

    // Reads the settings and creates the selector. A negative idle count or delay ends the
    // process at start-up: nothing is sized from them.
    void InitSocketSelect(MEventMediator& mediator, const ArgumentMgr& reader);
    MEventSocketSelect* GetSocketSelect() const { return mSelect; }

    const MBoolArg& GetNeverBlock() const { return mNeverBlock; }
    int32_t GetIdleBeforeBlock() const { return mIdleBeforeBlock.mValue; }
    int32_t GetDelayUs() const { return mDelayUs.mValue; }

private:
    MEventSocketSelect* mSelect = nullptr;
    MBoolArg mNeverBlock;
    Long mIdleBeforeBlock;
    Long mDelayUs;
};

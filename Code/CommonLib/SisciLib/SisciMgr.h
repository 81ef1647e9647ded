#pragma once
// The process's interconnect library state: whether it was initialised, whether the
// interface is the failing stub, and the names of the interface's error codes.

#include "Sisci.h"

#include <cstdint>

class SisciMgr
{
public:
    SisciMgr() = default;
    SisciMgr(const SisciMgr&) = delete;
    SisciMgr& operator=(const SisciMgr&) = delete;
    // Terminates the library when it was initialised.
    ~SisciMgr();

    // The node id of the local node on the adapter, or 0 (reported) on failure.
    uint32_t GetLocalNodeId(uint32_t adapterNo) const;
    static const char* GetSisciErrorStr(uint64_t code);

    // The interface the links call: the stub unless a test installs another.
    SisciInterface& Interface() const { return *mInterface; }
    void SetInterface(SisciInterface* interface)
    {
        mInterface = interface != nullptr ? interface : &SisciInterface::Stub();
    }

    bool mInitialized = false;
    bool mStub = true;

private:
    SisciInterface* mInterface = &SisciInterface::Stub();
};

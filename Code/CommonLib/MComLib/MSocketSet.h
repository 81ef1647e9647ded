#pragma once
// Sets of sockets that the socket selector waits on: a dense registered set, a working copy that
// a wait reduces to the ready sockets, and a wait number so that a reader looks once per wait.

#include "PlatformSocket.h"

#include <cstdint>
#include <vector>

class MEventSocketSelect;
class MSocket;

// Winsock's fd_set: a count and the handles, kept dense.
struct MFdSet
{
    static constexpr unsigned msCapacity = 64;
    uint32_t fd_count = 0;
    SOCKET fd_array[msCapacity] = {};

    bool Contains(SOCKET handle) const
    {
        for (uint32_t i = 0; i < fd_count; ++i)
            if (fd_array[i] == handle)
                return true;
        return false;
    }
};

class MSocketSet
{
public:
    MSocketSet(MEventSocketSelect& selector, bool readSet);
    virtual ~MSocketSet();

    virtual void Register(SOCKET handle);
    virtual void Unregister(SOCKET handle);
    virtual bool IsActive(SOCKET handle) const;
    virtual void SetActive(SOCKET handle, bool active);
    // False when the caller already looked since the last wait; else notes the wait and
    // answers whether the last wait found the socket ready.
    virtual bool IsActive(const MSocket& socket, uint64_t& waitNumber) const;
    // Refreshes the active set from the registered one for the next wait.
    virtual MFdSet* Get();

    void Register(const MSocket& socket);
    void Unregister(const MSocket& socket);
    bool IsActive(const MSocket& socket) const;
    void SetActive(const MSocket& socket, bool active);

    uint16_t GetCount() const { return mCount; }
    uint64_t GetWaitNumber() const { return mWaitNumber; }
    void AddWait() { ++mWaitNumber; }
    int GetHighest() const { return mHighest; }
    bool IsReadSet() const { return mReadSet; }
    MEventSocketSelect& GetSelector() const { return mSelector; }
    const MFdSet& GetRegistered() const { return mRegistered; }
    MFdSet& GetActive() { return mActive; }

protected:
    MFdSet mRegistered;
    MFdSet mActive;
    uint16_t mCount = 0;
    uint64_t mWaitNumber = 0;
    int mHighest = 0;
    MEventSocketSelect& mSelector;
    bool mReadSet;
};

// Variant keeping activity as one bit per handle; it is never waited on.
class MSocketSetEpoll : public MSocketSet
{
public:
    MSocketSetEpoll(MEventSocketSelect& selector, bool readSet);

    void Register(SOCKET handle) override;
    void Unregister(SOCKET handle) override;
    bool IsActive(SOCKET handle) const override;
    void SetActive(SOCKET handle, bool active) override;
    bool IsActive(const MSocket& socket, uint64_t& waitNumber) const override;
    MFdSet* Get() override;

    int GetActiveCount() const { return mActiveCount; }

private:
    // The selector's per-handle registration hooks.
    void NotifySelector(bool registered, SOCKET handle);

    std::vector<bool> mBits;
    int mActiveCount = 0;
};

/*
 * Keeps the sockets that a wait watches and answers which of them it found ready. In the plain
 * set, Get copies the registered handles into the active set, the wait reduces that copy, and
 * IsActive searches what is left. The overloads taking an MSocket check its handle and forward to
 * the virtual ones taking a SOCKET, so they work for both classes. MSocketSetEpoll keeps one bit
 * per handle instead and passes registrations on to the selector.
 */
#include "MSocketSet.h"

#include "MEventSocketSelect.h"
#include "MSocket.h"

#include <cstdlib>
#include <cstring>

MSocketSet::MSocketSet(MEventSocketSelect& selector, bool readSet) : mSelector(selector), mReadSet(readSet) {}

MSocketSet::~MSocketSet() = default;

void MSocketSet::Register(SOCKET handle)
{
    // A handle is held once, and a new one is ignored when the array already holds msCapacity
    // entries.
    if (mRegistered.Contains(handle) || mRegistered.fd_count >= MFdSet::msCapacity)
        return;
    mRegistered.fd_array[mRegistered.fd_count++] = handle;
    ++mCount;
    if (handle > mHighest)
        mHighest = handle;
}

void MSocketSet::Unregister(SOCKET handle)
{
    uint32_t i = 0;
    while (i < mRegistered.fd_count && mRegistered.fd_array[i] != handle)
        ++i;
    if (i == mRegistered.fd_count)
        return;
    // Closes the gap so that the array stays dense and in order: removing 7 from {5, 7, 9} moves
    // one handle down. For the last entry the length is zero.
    std::memmove(&mRegistered.fd_array[i], &mRegistered.fd_array[i + 1],
                 (mRegistered.fd_count - i - 1) * sizeof(SOCKET));
    --mRegistered.fd_count;
    --mCount;
    if (handle == mHighest && mHighest > 0)
    {
        // Searches downwards for the next registered handle: with 5 and 7 left after 9 went, it
        // tries 8 and stops at 7. It ends at 0 when none is left.
        do
            --mHighest;
        while (mHighest > 0 && !mRegistered.Contains(mHighest));
    }
}

bool MSocketSet::IsActive(SOCKET handle) const
{
    return mActive.Contains(handle);
}

void MSocketSet::SetActive(SOCKET, bool) {}

bool MSocketSet::IsActive(const MSocket& socket, uint64_t& waitNumber) const
{
    // The caller keeps waitNumber between calls. One that starts at 0 gets false until AddWait has
    // been called.
    if (waitNumber == mWaitNumber)
        return false;
    waitNumber = mWaitNumber;
    return IsActive(socket);
}

MFdSet* MSocketSet::Get()
{
    // Works on a copy because the wait drops handles from it, while the registered set must
    // survive for the next wait.
    mActive.fd_count = mRegistered.fd_count;
    std::memcpy(mActive.fd_array, mRegistered.fd_array, mRegistered.fd_count * sizeof(SOCKET));
    return &mActive;
}

void MSocketSet::Register(const MSocket& socket)
{
    if (socket.GetHandle() != MSocket::msNoHandle && socket.IsOpen())
        Register(socket.GetHandle());
}

void MSocketSet::Unregister(const MSocket& socket)
{
    // Unlike Register, this does not ask for an open socket, so one that has closed but still has
    // its handle can be removed.
    if (socket.GetHandle() != MSocket::msNoHandle)
        Unregister(socket.GetHandle());
}

bool MSocketSet::IsActive(const MSocket& socket) const
{
    if (socket.GetHandle() == MSocket::msNoHandle || !socket.IsOpen())
        return false;
    return IsActive(socket.GetHandle());
}

void MSocketSet::SetActive(const MSocket& socket, bool active)
{
    if (socket.GetHandle() != MSocket::msNoHandle)
        SetActive(socket.GetHandle(), active);
}

MSocketSetEpoll::MSocketSetEpoll(MEventSocketSelect& selector, bool readSet) : MSocketSet(selector, readSet)
{
}

void MSocketSetEpoll::Register(SOCKET handle)
{
    if (handle < 0)
        return;
    if (size_t(handle) < mBits.size())
        mBits[handle] = false;
    else
        mBits.resize(size_t(handle) + 1, false);
    NotifySelector(true, handle);
}

void MSocketSetEpoll::Unregister(SOCKET handle)
{
    if (handle < 0 || size_t(handle) >= mBits.size())
        return;
    // Clears the bit through SetActive so that mActiveCount follows.
    SetActive(handle, false);
    NotifySelector(false, handle);
}

bool MSocketSetEpoll::IsActive(SOCKET handle) const
{
    return handle >= 0 && size_t(handle) < mBits.size() && mBits[handle];
}

void MSocketSetEpoll::SetActive(SOCKET handle, bool active)
{
    if (handle < 0 || size_t(handle) >= mBits.size())
        return;
    // Counts only real changes, so setting the same state twice does not shift mActiveCount.
    if (mBits[handle] != active)
        mActiveCount += active ? 1 : -1;
    mBits[handle] = active;
}

bool MSocketSetEpoll::IsActive(const MSocket& socket, uint64_t&) const
{
    // The wait number plays no part here: each call reads the current bit, reached through the
    // virtual IsActive of the handle.
    return MSocketSet::IsActive(socket);
}

MFdSet* MSocketSetEpoll::Get()
{
    // This variant is never waited on; a wait on it is a programming error.
    std::abort();
}

void MSocketSetEpoll::NotifySelector(bool registered, SOCKET handle)
{
    if (registered)
        mSelector.Register(mReadSet, handle);
    else
        mSelector.Unregister(mReadSet, handle);
}

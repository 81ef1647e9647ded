/*
 * Queues a message by checking its length, reserving room in the store, copying the bytes in and
 * committing them, and serves messages back by index. Reserve and Emplace split the same push in
 * two, so that a caller can write the bytes in place. A sender can loop over StillMessageToSend,
 * GetMsg at GetPos and SetNextPos; a position equal to the store's count means everything was
 * sent. Reading a message does not move the position.
 */
#pragma once
// Outgoing queue over a message store (chunked or round-robin): pushes at the end, a read
// position that the sending side advances, and an optional purge once everything was sent.

#include "MComVectorMessageBase.h"
#include "MDescFormat.h"
#include "MTrace.h"

#include <cstdio>
#include <cstring>
#include <ostream>

template <class Store> class MComVectorMessageMasterBase : public MComVectorMessageBase
{
public:
    // Keeps the address only: derived queues pass a member that is constructed after this base, so
    // the store must not be touched here. It is not owned.
    explicit MComVectorMessageMasterBase(Store* store) : mStore(store) {}

    size_t GetNbElement() override { return mStore->Count(); }

    void push_back(const std::string& message) override { push_back(message.data(), message.size()); }

    void push_back(const void* data, size_t length) override
    {
        if (!mStore->CheckLength(length))
            return;
        if (mTracePushes)
            TracePushBackForNonRegression(data, length);
        char* room = mStore->InternalReserve(length);
        // An empty message may come with a null pointer, which memcpy must not get even for zero
        // bytes.
        if (length)
            std::memcpy(room, data, length);
        mStore->Commit(length);
    }

    void* Reserve(size_t length) override
    {
        if (!mStore->CheckLength(length))
            return nullptr;
        return mStore->InternalReserve(length);
    }

    // Second half of Reserve: the bytes must already be in the reserved room, as data is only
    // traced here and not copied.
    void Emplace(const void* data, size_t length) override
    {
        if (!mStore->CheckLength(length) || !mStore->CanCommit(length))
            return;
        if (mTracePushes)
            TracePushBackForNonRegression(data, length);
        mStore->Commit(length);
    }

    void push_back2(const void* first, size_t firstLength, const void* second, size_t secondLength) override
    {
        const size_t length = firstLength + secondLength;
        if (!mStore->CheckLength(length))
            return;
        if (mTracePushes)
            TracePushBack2ForNonRegression(first, firstLength, second, secondLength);
        char* room = mStore->InternalReserve(length);
        if (firstLength)
            std::memcpy(room, first, firstLength);
        // With lengths 4 and 10, one message of 14 bytes is committed and its second part starts
        // at offset 4.
        if (secondLength)
            std::memcpy(room + firstLength, second, secondLength);
        mStore->Commit(length);
    }

    const char* GetMsg(size_t& length, size_t index) override
    {
        if (index < mStore->Count())
        {
            const auto& info = (*mStore)[index];
            length = info.mLength;
            return info.mData;
        }
        length = 0;
        return nullptr;
    }

    size_t GetPos() const override { return mPosition; }
    void SetPos(size_t position) override { mPosition = position; }

    bool SetNextPos() override
    {
        const size_t count = mStore->Count();
        ++mPosition;
        if (mPosition < count)
            return true;
        // With 3 messages, moving on from 2 gives 3 and false, and a further call stays at 3.
        mPosition = count;
        return false;
    }

    bool SetPrevPos() override
    {
        if (mPosition == 0)
            return false;
        --mPosition;
        return true;
    }

    bool StillMessageToSend() override
    {
        const size_t count = mStore->Count();
        if (count > mPosition)
            return true;
        if (count == 0)
            return false;
        // With purging on, this query changes state once all is sent: the position returns to 0,
        // and the dump comes before the purge while the messages are still there.
        if (mPurgeSent)
        {
            mPosition = 0;
            DumpVector();
            mStore->Purge();
        }
        return false;
    }

    void RemoveSentMessages() override { mPurgeSent = true; }

    void Remove(size_t count) override
    {
        for (size_t i = 0; i < count && mStore->Count() > 0; ++i)
            mStore->RemoveLast();
        SetPos(mPosition);
    }

    void clear() override
    {
        mPosition = 0;
        DumpVector();
        mStore->Clear();
    }

    void GetDescFormat(MDescFormat& out, const std::string& path) override
    {
        char text[256];
        std::snprintf(text, sizeof text, "Master ID[%2X] NextToSend/Max %d/%d %s ptr[%p]",
                      static_cast<unsigned>(mId), static_cast<int>(mPosition),
                      static_cast<int>(GetNbElement()), GetDescription().c_str(),
                      static_cast<const void*>(this));
        out.Add(path + ".MComVector", text);
    }

    // With the trace on and the non-regression option set: every message still held.
    void DumpVector()
    {
        if (MTrace::mTraceLevel <= 0 || !MTrace::mTestNoRegression || !tttt)
            return;
        const size_t count = mStore->Count();
        *tttt << "------" << count << '\n';
        tttt->flush();
        // Starts at the first message the store still has, so fewer messages than the count
        // written above may follow.
        for (size_t i = mStore->FirstAvailable(); i < count; ++i)
        {
            size_t length = 0;
            // Reads the store directly, since an override of GetMsg may count bytes or report lost
            // messages.
            const char* data = StoreMsg(i, length);
            if (data)
                tttt->write(data, static_cast<std::streamsize>(length));
            *tttt << '\n';
            tttt->flush();
        }
    }

    bool GetPurgeSent() const { return mPurgeSent; }
    Store& GetStore() { return *mStore; }

protected:
    const char* StoreMsg(size_t index, size_t& length)
    {
        const auto& info = (*mStore)[index];
        length = info.mLength;
        return info.mData;
    }

    Store* mStore;
    size_t mPosition = 0;
    bool mPurgeSent = false;
};

/*
 * Lets a second reader walk an existing queue at its own pace: pushes, reads and confirmations go
 * to the shared queue, and only the read position lives here. Messages are not copied, so what one
 * cursor pushes, removes or clears changes the queue for its other readers. The shared queue must
 * outlive this object.
 */
#pragma once
// Second read cursor over another queue: forwards the store operations, keeps its own position.

#include "MComVectorMessageBase.h"

class MComVectorMessagePos : public MComVectorMessageBase
{
public:
    explicit MComVectorMessagePos(MComVectorMessageBase& shared) : mShared(&shared) {}

    size_t GetNbElement() override { return mShared->GetNbElement(); }
    void push_back(const std::string& message) override { mShared->push_back(message); }
    void push_back(const void* data, size_t length) override { mShared->push_back(data, length); }
    void* Reserve(size_t length) override { return mShared->Reserve(length); }
    void Emplace(const void* data, size_t length) override { mShared->Emplace(data, length); }
    void push_back2(const void* first, size_t firstLength, const void* second, size_t secondLength) override
    {
        mShared->push_back2(first, firstLength, second, secondLength);
    }
    void Remove(size_t count) override;
    void clear() override;
    // Compares with this cursor's position and does not ask the shared queue, whose own answer
    // depends on its own position and can purge the store.
    bool StillMessageToSend() override { return GetNbElement() > GetPos(); }
    void ConfirmationFromSlave(unsigned long long sequence) override
    {
        mShared->ConfirmationFromSlave(sequence);
    }
    const char* GetMsg(size_t& length, size_t index) override { return mShared->GetMsg(length, index); }
    size_t GetPos() const override { return mPosition; }
    void SetPos(size_t position) override;
    bool SetNextPos() override;
    bool SetPrevPos() override;
    void GetDescFormat(MDescFormat& out, const std::string& path) override;
    size_t GetFirstAvailableMsgSeqNo() override { return mShared->GetFirstAvailableMsgSeqNo(); }
    int32_t GetNonRegressionIdentifier() const override { return mShared->GetNonRegressionIdentifier(); }
    void SetNonRegressionIdentifier(int32_t id) override { mShared->SetNonRegressionIdentifier(id); }
    void SetLastConfirmed(unsigned long long sequence) override { mShared->SetLastConfirmed(sequence); }

private:
    // Not owned; set once from a reference and never reseated.
    MComVectorMessageBase* mShared;
    size_t mPosition = 0;
};

#pragma once
// The handler interface of a gateway's event-loop entries and the table that maps event ids to
// handlers.

#include <cstdint>
#include <string>
#include <vector>

// Text of a technical entry: the technical message type letter, then text.
using TechnicalInfoData = char;

class MMapMessage
{
public:
    explicit MMapMessage(const std::string& name = "") : mName(name.empty() ? "No name" : name) {}
    MMapMessage(const MMapMessage&) = delete;
    MMapMessage& operator=(const MMapMessage&) = delete;
    virtual ~MMapMessage() = default;

    // A data entry of the handler's event.
    virtual void Execute(const char* /*data*/, uint32_t /*length*/) {}
    // A technical entry of the handler's event.
    virtual void ExecuteTechnical(const TechnicalInfoData* /*data*/, uint32_t /*length*/) {}

    int32_t GetIdentifier() const { return mIdentifier; }
    void SetIdentifier(int32_t id) { mIdentifier = id; }
    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }

private:
    int32_t mIdentifier = 0;
    std::string mName;
};

// Handlers by event id; the table does not own them.
class MMapContainer
{
public:
    void AddMap(int32_t id, MMapMessage* handler)
    {
        if (id < 0)
            return;
        if (static_cast<size_t>(id) >= mHandlers.size())
            mHandlers.resize(static_cast<size_t>(id) + 1, nullptr);
        mHandlers[static_cast<size_t>(id)] = handler;
        if (handler != nullptr)
            handler->SetIdentifier(id);
    }
    // The handler for every id from first to last, last excluded.
    void AddMultiMap(int32_t first, MMapMessage* handler, int32_t last)
    {
        if (first >= 0 && first < last)
        {
            if (static_cast<size_t>(last) > mHandlers.size())
                mHandlers.resize(static_cast<size_t>(last), nullptr);
            for (int32_t id = first; id < last; ++id)
                mHandlers[static_cast<size_t>(id)] = handler;
        }
        if (handler != nullptr)
            handler->SetIdentifier(first);
    }
    // Outside the table nothing happens.
    void RemoveMap(int32_t id)
    {
        if (id >= 0 && static_cast<size_t>(id) < mHandlers.size())
            mHandlers[static_cast<size_t>(id)] = nullptr;
    }
    MMapMessage* GetMap(int32_t id) const
    {
        if (id < 0 || static_cast<size_t>(id) >= mHandlers.size())
            return nullptr;
        MMapMessage* handler = mHandlers[static_cast<size_t>(id)];
        if (handler != nullptr)
            handler->SetIdentifier(id);
        return handler;
    }
    size_t size() const { return mHandlers.size(); }

private:
    std::vector<MMapMessage*> mHandlers;
};

#pragma once
// Pull-style mediator of the client: built-in settings, its own selector, and one call that
// hands out the next entry of the loop with its event id and direction.

#include "MEventMediator.h"

#include <cstdint>
#include <memory>

class MEventSocketSelect;

class MEventMediatorLegacy : public MEventMediator
{
public:
    static constexpr uint32_t kReadNone = 4294967295u;

    MEventMediatorLegacy();
    ~MEventMediatorLegacy() override;

    // Next entry's data, size, event id and direction; null only when the stop flag is set.
    const char* GetNextInfo(uint64_t& size, int32_t& eventId, EVENT_DIRECTION& direction);

    MEventSocketSelect* GetOwnSelector() const { return mOwnSelector.get(); }
    uint32_t GetReadCursor() const { return mReadCursor; }

private:
    std::unique_ptr<MEventSocketSelect> mOwnSelector;
    uint32_t mReadCursor = kReadNone;
};

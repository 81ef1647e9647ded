#pragma once
// An event of the loop whose input is a recorded event log: each poll hands over the next
// replayed entry, so recorded traffic passes through the mediator's normal input path.

#include "EventLogSettings.h"
#include "MEvent.h"
#include "MEventLog.h"

#include <cstdint>
#include <memory>

class MEventMediator;

class MEventReadLog : public MEvent
{
public:
    // passModulo: entries handed over in a row before the mediator moves on (below 1 counts 1).
    MEventReadLog(int32_t id, const EventLogSettings& settings, MEventMediator* mediator, int32_t passModulo);
    ~MEventReadLog() override;

    // 2 (entry, then the next event) when the pass counter is a multiple of the modulo, else 3
    // (entry, then ask again); 0 once the log is exhausted, after which the event is inactive.
    int PrepareInfo(bool) override;
    const char* GetActiveInfo(uint64_t& size) override;

    void OnOpen() { set_Actif(true); }
    void OnClose() { set_Actif(false); }

    MEventLog* GetLog() const { return mLog.get(); }
    int32_t GetPassModulo() const { return mPassModulo; }

    // Entries handed over by all replay events of the process; never reset.
    static inline uint64_t iPass = 0;

private:
    const char* mData = nullptr;
    uint64_t mLength = 0;
    int32_t mPassModulo;
    std::unique_ptr<MEventLog> mLog;
};

#pragma once

#include "DemoDay.h"

#include "Agreement.h"
#include "AllocationKey.h"
#include "BroadcastTradeAllocation.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The demo server's clearing desk: the generated day as it stands, changed by the commands the
// demo user sends. Each command is answered as the VLX server answers it: its response ("Done",
// or the refusal with its text), then the broadcasts of the rows it changed. Not thread-safe:
// the server calls it under one lock.
class DemoDesk
{
public:
    explicit DemoDesk(uint32_t trades, bool oddKeys = false, uint32_t unstoredGiveUpEvery = 0);

    // A broadcast: its message number and record body.
    struct Broadcast
    {
        uint32_t messageNumber;
        std::string body;
    };
    struct Outcome
    {
        std::string response; // the "XR" payload
        std::vector<Broadcast> broadcasts;
    };

    // The download of the day as it stands now, body by body in the server's order: firms,
    // agreements, allocation keys, trade allocations.
    void ForEachRecord(const std::function<void(uint32_t messageNumber, std::string_view body)>& visit) const;
    std::size_t RecordCount() const;

    // Runs the command text of an "SS" envelope carrying the sequence number.
    Outcome Execute(uint32_t sequence, std::string_view command);

    // An "AS" payload: header with the sequence number, the message number, the body.
    static std::string Payload(uint32_t sequence, uint32_t messageNumber, std::string_view body);

private:
    BroadcastTradeAllocation* FindTrade(int32_t identifier);
    BroadcastTradeAllocation& Changed(int32_t identifier, const BroadcastTradeAllocation& row);
    std::string Allocate(std::string_view command, std::vector<Broadcast>& out);
    std::string Cancel(std::string_view command, std::vector<Broadcast>& out);
    std::string UpdateAgreement(std::string_view command, bool erase, std::vector<Broadcast>& out);
    std::string UpdateAllocationKey(std::string_view command, bool erase, std::vector<Broadcast>& out);

    DemoDay mDay;
    uint32_t mTrades;
    std::size_t mFirstTrade = 0; // the day's payload of trade allocation 1
    std::map<int32_t, Agreement> mAgreements;
    std::map<int32_t, AllocationKey> mAllocationKeys;
    // The day's trade allocations that changed, and the ones made since (identifiers above
    // the day's), by identifier.
    std::unordered_map<int32_t, BroadcastTradeAllocation> mChanged;
    std::vector<int32_t> mNew;
    int32_t mNextTrade;
    int32_t mNextAgreement = 0;
    int32_t mNextAllocationKey = 0;
    int32_t mNextCancel = 0;
};

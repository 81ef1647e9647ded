#pragma once
// The server-side keeper of trade allocations: a gateway handler fed with the trading
// protocol's trade-allocation messages, which pairs the sides of each trade, links
// allocations and give-ups to their trade, applies updates, kills, clearing answers and price
// updates, and decides when the outgoing operations run. Those do nothing here; a derived
// handler gives them their effect.

#include "BroadcastFloorTrade.h"
#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocation.h"
#include "BroadcastTradeAllocationClearing.h"
#include "BroadcastTradeAllocationGroupPriceUpdate.h"
#include "BroadcastTradeAllocationKill.h"
#include "BroadcastTradeAllocationPriceUpdate.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "BroadcastTradeInfo.h"
#include "MMapMessage.h"
#include "MemTbl.h"

#include <cstdint>
#include <string>

class MComVectorMessageBase;
class MMsgFormat;

using TypeBtaCounter = MIntX<int32_t, 2147483647, INT32_MIN, 0>;
using TypeBtaClearingStatus = MEnum<unsigned char, EnumClearingStatus, 9>;

class BtaManager;

// Reads a record from a trading message; at trace level 4 or more it is described to the
// record dump under its type name.
template <class R> void GetCommand(R& record, MMsgFormat& format, BtaManager& manager);

class BtaManager : public MMapMessage
{
public:
    // Layout of the outgoing ZX message.
    static constexpr size_t kZxSize = 8191;
    static constexpr size_t kFmrHeaderSize = 70;
    static constexpr size_t kProtocolHeaderSize = 24;
    static constexpr size_t kMaxZxBody = 8096;

    explicit BtaManager(TypeBtaCounter& counter);
    ~BtaManager() override;

    // One trading-protocol message: the two-character type, the body from byte 24.
    void Execute(const char* message, uint32_t length) override;

    virtual void ClearData() {}
    virtual void ResetDailyData();
    virtual void ProcessBTA(BroadcastTradeAllocation& row);
    virtual void ProcessTrade(BroadcastTradeAllocation& row);
    virtual void ProcessAllocation(BroadcastTradeAllocation& row);
    virtual void ProcessGiveUp(BroadcastTradeAllocation& row);
    void ProcessUpdateCancel(const ::BaseKey& cancelSequence, const ::BaseKey& key, const MDateTime& time,
                             const TypeNumber& volume, const TypeTransactionFlagSet& flags);
    virtual void ProcessUpdateCancel(const BroadcastTradeAllocationKill& kill);
    virtual void AcceptedCancel(BroadcastTradeAllocation&) {}
    virtual void ProcessFloorTrade(BroadcastFloorTrade& floorTrade);
    virtual void ProcessPriceUpdate(const BroadcastTradeAllocationPriceUpdate& message,
                                    BroadcastTradeAllocation& row);
    void ProcessGroupPriceUpdate(const BroadcastTradeAllocationGroupPriceUpdate& message);
    virtual void ProcessGroupPriceUpdate(const BroadcastTradeAllocationGroupPriceUpdate& message,
                                         BroadcastTradeAllocation& row, bool listed, bool last);
    virtual void ProcessGroupPriceEnd() {}
    virtual void ProcessUpdateClearing(const BroadcastTradeAllocationClearing& clearing);
    virtual void SendCancelTrade(const BroadcastTradeInfo&, BroadcastTradeAllocation&,
                                 BroadcastTradeAllocation&)
    {
    }
    virtual void SendTrade(BroadcastTradeInfo&, BroadcastTradeAllocation&, BroadcastTradeAllocation&) {}
    virtual void SendAllocationStatus(const BroadcastTradeAllocation&, const TypeBtaClearingStatus&) {}
    virtual TypeBtaClearingStatus GetTradeStatus() { return TypeBtaClearingStatus(8); }
    virtual TypeBtaClearingStatus GetCancelStatus() { return TypeBtaClearingStatus(7); }
    virtual void SendWaitingTrade(bool) {}
    virtual void CheckAndSendWaitingTrade(const BroadcastTradeAllocation&) {}
    virtual void SetWaitingTrade(uint32_t, const TypeNumber&, bool) {}
    virtual void InsertBtaTable(BroadcastTradeAllocation& row);
    virtual void UpdateBtaTable(BroadcastTradeAllocation& row);
    virtual void RemoveBtaTable(BroadcastTradeAllocation& row);
    virtual void SetZxCommandTechLevel(const MIntX<int32_t, 2147483647, INT32_MIN, 0>& level);
    virtual void StartOfDay() { ResetDailyData(); }
    virtual void EndOfDay() {}

    // Completes the ZX message around the body written in the format and queues it; false,
    // with an error record, for a body over 8096 bytes or a message the queue did not take.
    bool SendZxCommand(MComVectorMessageBase* queue, MMsgFormat& body, const TypeBtaCounter& value);

    void SetTradeFirmInfo(BroadcastTradeInfo& info, const BroadcastTradeAllocation& row);
    BroadcastTradeAllocation* GetBTA(const ::BaseKey& key);
    BroadcastTradeInfo* GetBTI(const TypeNumber& tradeIdentifier);
    BroadcastTradeInfo* GetBTIWC(const TypeNumber& tradeIdentifier) { return GetBTI(tradeIdentifier); }
    BroadcastTradeAllocation* GetOtherSide(const BroadcastTradeInfo* info,
                                           const BroadcastTradeAllocation& row);
    bool FillBTAWithVerb(BroadcastTradeAllocation& out, const BroadcastTradeInfo* info, const TypeVerb& side);
    static void FilterOwnerData(BroadcastTradeAllocation& row);
    MemTblResultBase* GetAllBtaForTradeSide(const TypeNumber& tradeIdentifier, const TypeVerb& side) const;

    const ::BaseKey& LastBtaKey() const { return mLastBtaKey; }
    int32_t HeartBeatCount() const { return mHeartBeatCount; }
    const char* ZxMessage() const { return mZxMessage; }
    MemTbl<BroadcastTradeAllocation>& BtaTable() { return *mBtaTable; }
    MemTbl<BroadcastTradeInfo>& BtiTable() { return *mBtiTable; }
    MemTbl<BroadcastFloorTrade>& FloorTradeTable() { return *mFloorTradeTable; }
    uint64_t BaseKeyIndex() const { return mBaseKeyIndex; }
    uint64_t TradeSideKeyIndex() const { return mTradeSideKeyIndex; }

protected:
    TypeBtaCounter& mCounterRef;

private:
    void Dispatch(const char* type, MMsgFormat& reader);
    static void SetTimeStamp(char* header, const MDateTime& time);

    char* mZxMessage;
    ::BaseKey mLastBtaKey;
    int32_t mHeartBeatCount = 0;
    MemTbl<BroadcastTradeAllocation>* mBtaTable;
    MemTbl<BroadcastTradeInfo>* mBtiTable;
    MemTbl<BroadcastFloorTrade>* mFloorTradeTable;
    uint64_t mBaseKeyIndex = 0;
    uint64_t mTradeSideKeyIndex = 0;
    // Decode records and probes, built once and reused for every message.
    std::string mBody;
    BroadcastTradeAllocation mBta;
    BroadcastTradeAllocationUpdate mUpdate;
    BroadcastTradeAllocationKill mKill;
    BroadcastSubAllocation mSub;
    BroadcastTradeAllocationClearing mClearing;
    BroadcastFloorTrade mFloorTrade;
    BroadcastTradeAllocationPriceUpdate mPriceUpdate;
    BroadcastTradeAllocationGroupPriceUpdate mGroupPriceUpdate;
    BroadcastTradeAllocation mProbe;
    BroadcastTradeInfo mInfoProbe;
};

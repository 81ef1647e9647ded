/*
 * Answers command records from in-memory maps. Execute takes a record and a numeric code, then
 * looks the record up, changes a map or logs a publication, and its result tells whether that
 * worked. Two copies of one State carry the transaction: starting copies the committed one into
 * the working one, writes go to the working one, and saving copies it back. Rows placed straight
 * into mCommitted are therefore visible at once outside a transaction, and inside one only from
 * the next start. The list of codes and the counters lie outside State and survive a cancel.
 */
#pragma once
// A data manager for the command tests: keeps agreements and allocation keys, and the stores
// and publications of each action code; all of it takes effect at SaveTrans only and is
// dropped at CancelTrans. Chosen action codes can be made to fail.

#include "AccountInformation.h"
#include "Agreement.h"
#include "AllocationKey.h"
#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocation.h"
#include "BroadcastTradeAllocationClearing.h"
#include "BroadcastTradeAllocationKill.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "DataMgr.h"
#include "Firm.h"
#include "InstrumentClass.h"
#include "InstrumentSystem.h"
#include "Trade.h"
#include "TradingInstrument.h"
#include "TransactionLeg.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TestDataMgr : public DataMgr
{
public:
    // Start, save and cancel copy this struct as a whole, so whatever must be rolled back belongs
    // in it. The two logs are members for that reason: a cancelled store leaves no entry behind.
    struct State
    {
        std::map<::BaseKey, Agreement> mAgreements;
        std::map<::BaseKey, AllocationKey> mKeys;
        // Action code and key text of every store and publication, in order.
        std::vector<std::pair<uint64_t, std::string>> mStored;
        std::vector<std::pair<uint64_t, std::string>> mPublished;
        // From here down the tables are read through Fetch. Execute writes only mRows among them,
        // by codes 4 and 127; the others have to be filled directly.
        std::map<::BaseKey, AccountInformation> mRows;
        std::map<::BaseKey, Firm> mFirms;
        std::map<::BaseKey, TransactionLeg> mLegs;
        std::map<::BaseKey, Trade> mTrades;
        std::map<::BaseKey, TradingInstrument> mInstruments;
        std::map<::BaseKey, InstrumentClass> mClasses;
        std::map<::BaseKey, InstrumentSystem> mSystems;
    };

    bool ConnectionStartTrans() override
    {
        // A full copy, so lookups inside the transaction see the committed rows together with its
        // own writes.
        mWork = mCommitted;
        return true;
    }
    bool ConnectionSaveTrans() override
    {
        mCommitted = mWork;
        ++mSaves;
        return true;
    }
    bool ConnectionCancelTrans() override
    {
        // Discards the working copy by overwriting it; mCommitted was never touched by the
        // transaction.
        mWork = mCommitted;
        ++mCancels;
        return true;
    }
    bool IsActionCodeActive(uint64_t, bool& single) override
    {
        single = true;
        return true;
    }
    bool ShouldRetry(bool) override { return false; }
    void FreeResources(uint64_t) override {}
    void FreeAllResources() override {}

    bool Execute(Command* record, uint64_t code, void*) override
    {
        // Noted before the failure check, so mCodes also lists calls that fail, in the order they
        // came.
        mCodes.push_back(code);
        if (mFailCodes.count(code) != 0)
            return false;
        // Outside a transaction nothing may change.
        State& state = mTransaction ? mWork : mCommitted;
        // The storing and publishing cases below return false when mTransaction is not set, so
        // only lookups ever run on the committed copy.
        switch (code)
        {
        case 64:
        {
            auto& agreement = *static_cast<Agreement*>(record);
            // A record with a set key is matched by that key alone; otherwise firm, source firm
            // and class model must all agree. The map is ordered by key, so the lowest key wins if
            // several agreements share those three.
            for (const auto& [key, stored] : state.mAgreements)
                if (ClearingExecution_IsSet(agreement.BaseKey)
                        ? key == agreement.BaseKey
                        : stored.FirmBaseKey == agreement.FirmBaseKey &&
                              stored.SourceFirmBaseKey == agreement.SourceFirmBaseKey &&
                              stored.ClassModel == agreement.ClassModel)
                {
                    agreement = stored;
                    return true;
                }
            return false;
        }
        case 62:
        {
            auto& allocationKey = *static_cast<AllocationKey*>(record);
            // Always a search by quick id, firm and class model code; the key in the incoming
            // record is ignored.
            for (const auto& [key, stored] : state.mKeys)
                if (stored.QuickId == allocationKey.QuickId &&
                    stored.FirmBaseKey == allocationKey.FirmBaseKey &&
                    stored.ClassModelCode == allocationKey.ClassModelCode)
                {
                    allocationKey = stored;
                    return true;
                }
            return false;
        }
        case 5:
        case 128:
        case 42:
        case 6:
        case 129:
        case 43:
        {
            if (!mTransaction)
                return false;
            if (code == 5 || code == 128 || code == 42)
            {
                auto& agreement = *static_cast<Agreement*>(record);
                // Codes 5 and 128 both overwrite by key, so storing an existing key is no error.
                // Erasing an unknown key changes nothing, yet is logged and succeeds too.
                if (code == 42)
                    state.mAgreements.erase(agreement.BaseKey);
                else
                    state.mAgreements[agreement.BaseKey] = agreement;
                state.mStored.emplace_back(code, agreement.BaseKey.GetString());
            }
            else
            {
                auto& allocationKey = *static_cast<AllocationKey*>(record);
                if (code == 43)
                    state.mKeys.erase(allocationKey.BaseKey);
                else
                    state.mKeys[allocationKey.BaseKey] = allocationKey;
                state.mStored.emplace_back(code, allocationKey.BaseKey.GetString());
                // Kept outside State, so it shows the session of the last key stored or erased
                // even after a cancel.
                mLastKeySession = allocationKey.UpdateSession;
            }
            return true;
        }
        case 61:
            return Fetch(state.mRows, record);
        case 70:
            return Fetch(state.mFirms, record);
        case 71:
            return Fetch(state.mSystems, record);
        case 72:
            return Fetch(state.mClasses, record);
        case 84:
            return Fetch(state.mTrades, record);
        case 86:
            return Fetch(state.mInstruments, record);
        case 87:
            return Fetch(state.mLegs, record);
        case 4:
        case 127:
        {
            if (!mTransaction)
                return false;
            auto& row = *static_cast<AccountInformation*>(record);
            state.mRows[row.BaseKey] = row;
            state.mStored.emplace_back(code, row.BaseKey.GetString());
            return true;
        }
        case 134:
        case 135:
        case 136:
        {
            if (!mTransaction)
                return false;
            // The three update messages share their header: the key of the row they change.
            const ::BaseKey key = code == 134 ? static_cast<BroadcastTradeAllocationUpdate*>(record)->BaseKey
                                  : code == 135
                                      ? static_cast<BroadcastTradeAllocationClearing*>(record)->BaseKey
                                      : static_cast<BroadcastTradeAllocationKill*>(record)->BaseKey;
            // Only the code and the key text are kept; the other fields of the message cannot be
            // checked from this log.
            state.mPublished.emplace_back(code, key.GetString());
            return true;
        }
        case 10:
        case 11:
        {
            if (!mTransaction)
                return false;
            const ::BaseKey key = code == 10
                                      ? static_cast<BroadcastSubAllocation*>(record)->BaseKey
                                      : ::BaseKey(static_cast<BroadcastTradeAllocation*>(record)->BaseKey);
            state.mPublished.emplace_back(code, key.GetString());
            return true;
        }
        default:
            return false;
        }
    }

    template <class T> static bool Fetch(std::map<::BaseKey, T>& table, Command* record)
    {
        T& out = *static_cast<T*>(record);
        // The key is rebuilt from its two numbers, so T may declare its key member with another
        // type than the map's. A miss leaves the record as it came.
        auto it = table.find(::BaseKey(out.BaseKey.Session.mValue, out.BaseKey.Identifier.mValue));
        if (it == table.end())
            return false;
        out = it->second;
        return true;
    }

    static bool ClearingExecution_IsSet(const ::BaseKey& key)
    {
        // One non-zero part is enough: session 0 with identifier 7 counts as set, and only 0 with
        // 0 selects the search by firm and class model.
        return key.Session.mValue != 0 || key.Identifier.mValue != 0;
    }

    State mCommitted;
    State mWork;
    // Codes listed here return false before any lookup or change, inside and outside a
    // transaction.
    std::set<uint64_t> mFailCodes;
    std::vector<uint64_t> mCodes;
    int mSaves = 0;
    int mCancels = 0;
    int32_t mLastKeySession = 0;
};

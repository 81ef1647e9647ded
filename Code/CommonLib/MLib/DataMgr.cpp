/*
 * Keeps the transaction state of a data manager and spreads work over a group of them. The base
 * class lets a save, cancel or start reach the connection only when it changes the open flag. The
 * group forwards transaction calls to its members and routes each action code through a table
 * entry, computed on first use and kept afterwards.
 */
#include "DataMgr.h"

#include "MTrace.h"

#include <cstdarg>
#include <cstdio>

bool DataMgr::SaveTrans()
{
    if (!mTransaction)
        return true;
    // Cleared before the call, so the transaction counts as closed even if the connection reports
    // failure. Starts are not counted: after two starts, one save closes it.
    mTransaction = false;
    return ConnectionSaveTrans();
}

bool DataMgr::CancelTrans()
{
    if (!mTransaction)
        return true;
    mTransaction = false;
    return ConnectionCancelTrans();
}

bool DataMgr::StartTrans()
{
    if (mTransaction)
        return true;
    mTransaction = ConnectionStartTrans();
    return mTransaction;
}

bool DataMgr::ExecuteWithMsg(Command* record, int actionCode, void* data, const char* source, int line,
                             ERROR_LEVEL level, const char* format, ...)
{
    // The cast through int64_t keeps the sign: -1 becomes the largest 64-bit value, which
    // DataMultiMgr rejects as beyond its bound.
    const bool result = Execute(record, static_cast<uint64_t>(static_cast<int64_t>(actionCode)), data);
    if (result && MTrace::mTraceLevel <= 4)
        return true;
    char text[300] = {};
    if (format != nullptr)
    {
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof(text), format, arguments);
        va_end(arguments);
    }
    if (result)
        MError::mTrace = true;
    // The text goes through "%s" so that a percent sign in it is not read as a format again.
    MError(source, static_cast<uint32_t>(line), result ? ERROR_LEVEL_DEBUG : level, "%s", text);
    return result;
}

DataMultiMgr::~DataMultiMgr()
{
    for (DataMgr* manager : mManagers)
    {
        manager->FreeAllResources();
        delete manager;
    }
}

void DataMultiMgr::AddDataMgr(DataMgr* manager)
{
    // Takes ownership. Add managers before the first lookup of an action code, since an entry
    // already computed is not extended.
    mManagers.push_back(manager);
}

DataMultiMgr::Data& DataMultiMgr::GetDataInfo(uint64_t actionCode)
{
    if (actionCode >= kMaxActionCode)
    {
        mNone = Data();
        mNone.mComputed = true;
        return mNone;
    }
    // Growing the table can move its entries, so a reference returned earlier may not survive a
    // lookup of a higher code.
    if (mActions.size() <= actionCode)
        mActions.resize(actionCode + 1);
    Data& entry = mActions[actionCode];
    if (entry.mComputed)
        return entry;
    uint64_t bestSpeed = 0;
    for (uint64_t i = 0; i < mManagers.size(); ++i)
    {
        bool single = true;
        if (!mManagers[i]->IsActionCodeActive(actionCode, single))
            continue;
        entry.mSingle = entry.mSingle && single;
        entry.mManagers.push_back(i);
        // Compared as unsigned values of the sign-extended speed: a negative one ranks last.
        const uint64_t speed = static_cast<uint64_t>(static_cast<int64_t>(mManagers[i]->GetAccessSpeed()));
        // The first match is taken whatever its speed, then only a strictly lower value wins:
        // speeds 10, 5, 5 select index 1.
        if (!entry.mFound || speed < bestSpeed)
        {
            entry.mBest = i;
            bestSpeed = speed;
        }
        entry.mFound = true;
    }
    entry.mComputed = true;
    return entry;
}

bool DataMultiMgr::SaveTrans()
{
    bool all = true;
    // The call stands before "&& all" so that a failure does not keep later managers from being
    // saved.
    for (DataMgr* manager : mManagers)
        all = manager->SaveTrans() && all;
    return all;
}

bool DataMultiMgr::CancelTrans()
{
    bool all = true;
    for (DataMgr* manager : mManagers)
        all = manager->CancelTrans() && all;
    return all;
}

bool DataMultiMgr::StartTrans()
{
    bool all = true;
    // A false result can leave some managers with an open transaction, which the caller still has
    // to end.
    for (DataMgr* manager : mManagers)
        all = manager->StartTrans() && all;
    return all;
}

bool DataMultiMgr::Execute(Command* record, uint64_t actionCode, void* data)
{
    const Data& entry = GetDataInfo(actionCode);
    if (!entry.mFound)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "The command received has no known behavior defined [Cmd id: %i, %s]",
               static_cast<int>(actionCode), GetDescription().c_str());
        return false;
    }
    // One manager answering single = false is enough to run the action on all that serve it, in
    // the order added, up to the first failure.
    if (entry.mSingle)
        return mManagers[entry.mBest]->Execute(record, actionCode, data);
    for (uint64_t index : entry.mManagers)
        if (!mManagers[index]->Execute(record, actionCode, data))
            return false;
    return true;
}

bool DataMultiMgr::IsActionCodeActive(uint64_t actionCode, bool& single)
{
    const Data& entry = GetDataInfo(actionCode);
    single = entry.mSingle;
    return entry.mFound;
}

bool DataMultiMgr::Start()
{
    for (DataMgr* manager : mManagers)
        if (!manager->Start())
            return false;
    return true;
}

bool DataMultiMgr::ShouldRetry(bool flag)
{
    bool any = false;
    // Called before the "||" so that every manager receives the flag.
    for (DataMgr* manager : mManagers)
        any = manager->ShouldRetry(flag) || any;
    return any;
}

void DataMultiMgr::FreeResources(uint64_t actionCode)
{
    for (DataMgr* manager : mManagers)
        manager->FreeResources(actionCode);
}

void DataMultiMgr::FreeAllResources()
{
    for (DataMgr* manager : mManagers)
        manager->FreeAllResources();
}

#pragma once
// What every server-side command execution shares: the sending session it is checked
// against, new record keys, and the transaction the execution runs in.

#include "BaseKey.h"
#include "DataMgr.h"

#include <cstdint>
#include <string>

// The session that sent a command, as the server knows it: its firm and its user.
struct ClearingSession
{
    ::BaseKey mFirmBaseKey;
    std::string mFirmSymbol;
    std::string mUserId;
};

namespace ClearingExecution
{
// A new key of the current session. False, with an error record, once the identifier counter
// has reached its last value: a key is never given twice.
bool NewRecordKey(::BaseKey& key);
// True when count more new keys can be made; else false with an error record. Checked before
// the first store of a command that needs several keys.
bool KeysLeft(int32_t count);

// A key counts as set when either part is not 0.
inline bool IsSet(const ::BaseKey& key)
{
    return key.Session.mValue != 0 || key.Identifier.mValue != 0;
}

// Runs body inside a transaction of the manager: opens one when none is open, cancels it on
// failure (an enclosing one too: nothing half done is kept) and saves only one it opened.
template <class Body> bool InTransaction(DataMgr* manager, Body body)
{
    const bool opened = !manager->IsTransactionOpen();
    if (opened && !manager->StartTrans())
        return false;
    if (!body())
    {
        manager->CancelTrans();
        return false;
    }
    return opened ? manager->SaveTrans() : true;
}
} // namespace ClearingExecution

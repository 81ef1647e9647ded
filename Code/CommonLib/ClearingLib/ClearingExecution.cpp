/*
 * Guards the session's identifier counter: one function tests it and takes a key, the other only
 * tests and sets nothing aside.
 */
#include "ClearingExecution.h"

#include "MError.h"

#include <cstdint>

bool ClearingExecution::NewRecordKey(::BaseKey& key)
{
    if (BaseKey::msLastIdentifier >= INT32_MAX)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "No key left in session %d: record not created",
               BaseKey::msCurrentSession);
        return false;
    }
    key = BaseKey::NewKey();
    return true;
}

bool ClearingExecution::KeysLeft(int32_t count)
{
    // Subtracting keeps the test free of overflow; for two keys the highest passing counter is
    // 2147483645.
    if (BaseKey::msLastIdentifier <= INT32_MAX - count)
        return true;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "No key left in session %d: record not created",
           BaseKey::msCurrentSession);
    return false;
}

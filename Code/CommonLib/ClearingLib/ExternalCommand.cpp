/*
 * Decides whether a command may run for the session that sent it, and defines the walks and
 * equality of the two envelope classes. CheckSender stops at the first failed check, logs it and
 * returns false.
 */
#include "ExternalCommand.h"

#include "MError.h"
#include "MStringUtil.h"

#include <string>

bool ExternalCommand::CheckSender(DataMgr* manager, const char* commandName, const ::BaseKey* firm) const
{
    if (manager == nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s: no data manager to execute against", commandName);
        return false;
    }
    // Must come before the user and firm checks, which read through mSession.
    if (mSession == nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s: no sending session, command refused", commandName);
        return false;
    }
    // Trailing blanks are trimmed on both sides, so "AB  " matches "AB".
    if (TrimRightBlanks(UserId.c_str()) != TrimRightBlanks(mSession->mUserId.c_str()))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
               "%s: user [%s] is not the session's user, command refused", commandName, UserId.c_str());
        return false;
    }
    // A null firm skips this check, for commands that name no firm.
    if (firm != nullptr && !(*firm == mSession->mFirmBaseKey))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
               "%s: firm (%s) is not the session's firm, command refused", commandName,
               firm->GetString().c_str());
        return false;
    }
    return true;
}

M_RECORD_DEFINE_WALKS_NAMED(IdentifiedCommand, IDENTIFIEDCOMMAND_FIELDS)
M_RECORD_DEFINE_WALK_BODY_NAMED(ExternalCommand, EXTERNALCOMMAND_FIELDS,
                                IdentifiedCommand::ObjectIterator(format);
                                , IdentifiedCommand::StaticIterator(format);
                                , static_cast<const IdentifiedCommand&>(*this) ==
                                      static_cast<const IdentifiedCommand&>(other))

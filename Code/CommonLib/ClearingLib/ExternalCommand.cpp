#include "ExternalCommand.h"

#include "MError.h"

bool ExternalCommand::RefuseExecution(const char* commandName)
{
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
           "%s: commands are executed by the clearing server, not here", commandName);
    return false;
}

M_RECORD_DEFINE_WALKS_NAMED(IdentifiedCommand, IDENTIFIEDCOMMAND_FIELDS)
M_RECORD_DEFINE_WALK_BODY_NAMED(ExternalCommand, EXTERNALCOMMAND_FIELDS,
                                IdentifiedCommand::ObjectIterator(format);
                                , IdentifiedCommand::StaticIterator(format);
                                , static_cast<const IdentifiedCommand&>(*this) ==
                                      static_cast<const IdentifiedCommand&>(other))

#include "ExternalCommand.h"

#include "MError.h"

bool ExternalCommand::RefuseExecution(const char* commandName)
{
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
           "%s: commands are executed by the clearing server, not here", commandName);
    return false;
}

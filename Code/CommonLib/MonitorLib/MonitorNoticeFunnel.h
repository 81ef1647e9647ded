#pragma once
// The process's funnel object, installed as the error-message sender while the statics are built.

#include "MError.h"
#include "MonitorFunnel.h"

extern MonitorFunnel TheNoticeFunnel;

// Severity code of a notice for an error level: 'C', 'E', 'W' and 'I' for critical, error,
// warning and info, '?' for every other level.
char MonitorSeverityOf(ERROR_LEVEL level);

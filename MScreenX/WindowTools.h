#pragma once

#include "MError.h"
#include "MTTimePoint.h"

#include <cstdio>
#include <string>

// Utilities the windows share that need no window: a point in time from a duration counted back
// from now, console and file output of messages and log lines, dated log file names, file-name
// helpers, zipping a file and boolean words. Those that act on controls are in
// MScreenX/Forms/WindowControls.h.
namespace WindowTools
{
// Now (process clock) minus the duration given as text, counted as elapsed time also across a
// clock change; the start of a delta filter's time window.
MDateTime CalculateTimeFromDelta(const std::string& duration);

// The message to the standard output and, when given, to the file, followed by n line ends
// (n of 0, 1 or 2; any other n gives one).
void WriteOutputMsg(std::FILE* file, const std::string& message, int lineEnds);
// "number;first;second;" and a newline into the file; without the number (0) the line starts
// with ";".
void CreateLogEntry(std::FILE* file, const std::string& first, const std::string& second, int number);
// An error record of the message at the level, naming the source file and line (this module's
// position for line 0), then CreateLogEntry(file, first, message, line).
void CreateErrorLogEntry(std::FILE* file, const std::string& first, const std::string& message,
                         ERROR_LEVEL level, const std::string& sourceFile, int line);

// The dated log file in the working directory of the section of the application's ini:
// <dir>/<program base name>_<yyyymmdd>_<hhnnss>.log. A missing working directory is shown in a
// box captioned "<application> Setup Error", recorded and answered false.
bool GetLogFile(const std::string& programPath, std::string& logFile, const std::string& section,
                const std::string& applicationName, const std::string& iniFileName, std::string& iniPath);

// The name without its extension (directory kept); unchanged without one.
std::string GetShortFileName(const std::string& name);
// The text before the first "_"; empty without one.
std::string GetBillingFirmFromFile(const std::string& name);

// The file deflated into a new zip archive beside it (its extension changed to ".zip"; an old
// archive is replaced) under its own name. false when the file cannot be read or the archive
// written (an error record says which).
bool SaveToZIP(const std::string& path);

// "true" or "false" in any case set the value and answer true; any other text answers false and
// leaves the value alone.
bool ValidateBoolString(bool& value, const std::string& text);
} // namespace WindowTools

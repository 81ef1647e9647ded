#include "MComReport.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>

void MComReport(const char* module, unsigned line, int level, const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    std::fprintf(stderr, "%s:%u [%d] %s\n", module, line, level, text);
}

int MComTraceLevel() { return 0; }
bool MComTraceFull() { return false; }
bool MComTraceFirst() { return false; }

void MComTrace(const std::string& line) { std::cout << line << std::endl; }

std::string MComEventTimeText() { return std::string(); }

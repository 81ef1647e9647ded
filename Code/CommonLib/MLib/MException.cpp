/*
 * Builds an exception's text in a fixed stack buffer, then throws it with the code.
 */
#include "MException.h"

#include "MTrace.h"

#include <cstdarg>
#include <cstdio>

void MException::Raise(int32_t code, const char* format, ...)
{
    char text[kMaxTextLength + 1];
    text[0] = '\0';
    if (format != nullptr)
    {
        va_list args;
        va_start(args, format);
        int written = std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        // A failed conversion leaves the buffer contents unreliable, so the text becomes empty.
        if (written < 0)
            text[0] = '\0';
    }
    if (MTrace::mTraceLevel > 0)
    {
        *tttt << "Raising MException(" << code << "," << text << ")" << std::endl;
    }
    throw MException(code, text);
}

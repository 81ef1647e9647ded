#pragma once

#include <cstdint>
#include <string>

// The framework's exception: raised by low-level conversions that cannot go
// on and have no error value to return. The catcher reads code and text.
class MException
{
public:
    // Longest text that Raise keeps.
    static constexpr size_t kMaxTextLength = 2047;

    MException(int32_t code, const std::string& text) : mCode(code), mText(text) {}
    MException(int32_t code, const char* text) : mCode(code), mText(text != nullptr ? text : "") {}
    ~MException() {}

    // Formats the text (cut to 2,047 characters), traces it when tracing is
    // on and throws an MException with the code and the text.
    [[noreturn]] static void Raise(int32_t code, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    int32_t mCode;
    std::string mText;
};

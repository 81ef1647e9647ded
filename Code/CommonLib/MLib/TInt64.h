#pragma once

#include "AToI.h"
#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MScanDecimal.h"
#include "MTInterface.h"
#include "MValueForms.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace TInt64Util
{
// Lenient 64-bit assignment: digit scan of the text, a leading sign skipped and applied;
// the smallest 64-bit value becomes -9223372036854775807.
int64_t Assign(const char* text, uint64_t length);
// Strict test of a typed 64-bit text.
const char* Validate(const char* text);
// Signed decimal text of value in buffer (at least 21 characters); returns its length.
uint64_t Write(char* buffer, int64_t value);
// Reads a 64-bit wire field within +-9223372036854775807 and moves past its delimiter.
int64_t ReadWire(MMsgFormat& format);
// Writes a 64-bit wire field and its delimiter.
void WriteWire(MMsgFormat& format, int64_t value);
} // namespace TInt64Util

// 64-bit integer with range [Min, Max] and a null value. Its text is built in a buffer
// shared by the type.
template <class T, T Max, T Min, T Null> class TInt64 : public MValueForms<TInt64<T, Max, Min, Null>>
{
    static_assert(sizeof(T) == 8);

public:
    TInt64(T value = Null) : mValue(value) {}
    operator T() const { return mValue; }
    T Get() const { return mValue; }
    TInt64& operator=(T value)
    {
        mValue = value;
        return *this;
    }

    // Writes the signed decimal text of value into buffer and sets its length.
    static char* MIToAGetWithDigit(char* buffer, int64_t value, uint64_t& length)
    {
        length = TInt64Util::Write(buffer, value);
        return buffer;
    }

    void Assign(const char* text, uint64_t length) { mValue = TInt64Util::Assign(text, length); }
    static const char* Validate(const char* text) { return TInt64Util::Validate(text); }

    void GetMsgFormat(MMsgFormat& format) const { TInt64Util::WriteWire(format, mValue); }
    void SetMsgFormat(MMsgFormat& format) { mValue = TInt64Util::ReadWire(format); }
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        static char buffer[24];
        length = TInt64Util::Write(buffer, mValue);
        terminated = true;
        return buffer;
    }
    void SetCharArray(const char* text, uint64_t length, bool) { Assign(text, length); }
    void Clear() { mValue = Null; }

    bool operator==(const TInt64& other) const { return mValue == other.mValue; }
    bool operator<(const TInt64& other) const { return mValue < other.mValue; }

    static void InterfaceSetup(MInterface& column) { TInt64::SetupColumn(column, EditInterfaceNumber, 19); }
    void InterfaceSet(const char* text)
    {
        if (!text)
            return;
        mValue = TInt64Util::Assign(text, std::strlen(text));
        if (mValue < Min)
            mValue = Min;
    }
    static const char* InterfaceValidate(const char* text) { return Validate(text); }

    T mValue;
};

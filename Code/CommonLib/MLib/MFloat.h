#pragma once

#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MTInterface.h"
#include "MValueForms.h"
#include "TInt64.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace MFloatUtil
{
// Text of a value scaled by 10^decimals: "-" when negative, the integer part, "." and
// exactly decimals digits. Returns the length (buffer of at least 48 characters).
uint64_t Write(char* buffer, int64_t value, int decimals);
// Assignment from text: '.' (or else ',') separates the decimals; extra decimals are
// dropped, missing ones filled; a sign applies; anything else gives 0. Wraps, never
// overflows.
int64_t Assign(const char* text, uint64_t length, int decimals);
// Strict test of a typed decimal text.
const char* Validate(const char* text, int decimals);
// The check of a typed decimal with at most the given digits before and after the point.
const char* ValidateDigits(const char* text, int before, int after);
} // namespace MFloatUtil

// Scaled decimal: a signed 64-bit integer holding the value times 10^D.
template <int D, long long Null> class MFloat : public MValueForms<MFloat<D, Null>>
{
public:
    MFloat(int64_t value = Null) : mValue(value) {}
    int64_t Get() const { return mValue; }
    MFloat& operator=(int64_t value)
    {
        mValue = value;
        return *this;
    }

    void AssignStringWithLen(const char* text, uint64_t length)
    {
        mValue = MFloatUtil::Assign(text, length, D);
    }

    void GetMsgFormat(MMsgFormat& format) const { TInt64Util::WriteWire(format, mValue); }
    void SetMsgFormat(MMsgFormat& format) { mValue = TInt64Util::ReadWire(format); }
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        static char buffer[48];
        length = MFloatUtil::Write(buffer, mValue, D);
        terminated = true;
        return buffer;
    }
    void SetCharArray(const char* text, uint64_t length, bool) { AssignStringWithLen(text, length); }
    void Clear() { mValue = Null; }

    bool operator==(const MFloat& other) const { return mValue == other.mValue; }
    bool operator<(const MFloat& other) const { return mValue < other.mValue; }
    // A signed 64-bit number in the order of operator< (grid sorting).
    int64_t InterfaceSortKey() const { return mValue; }

    static void InterfaceSetup(MInterface& column) { MFloat::SetupColumn(column, EditInterfaceNumber, 32); }
    static const char* InterfaceValidate(const char* text) { return MFloatUtil::Validate(text, D); }

    int64_t mValue;
};

// Field descriptors of the common instances are compiled once, in MObjectFunctionInstances.cpp.
extern template class MTObjectFunction<MFloat<3, 0>>;
extern template class MTObjectFunction<MFloat<4, 0>>;
extern template class MTObjectFunction<MFloat<7, 0>>;

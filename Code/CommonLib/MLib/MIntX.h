#pragma once

#include "AToI.h"
#include "MCharacterClass.h"
#include "MDescFormat.h"
#include "MIToA.h"
#include "MMsgFormat.h"
#include "MScanDecimal.h"
#include "MTInterface.h"
#include "MValueForms.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace MIntXText
{
inline constexpr const char* InvalidNull = "Invalid null value!";
inline constexpr const char* Negative = "Negative value!";
inline constexpr const char* OutOfRange = "Value outside of the range!";
inline constexpr const char* InvalidNumeric = "Invalid numeric value!";
} // namespace MIntXText

// Strict test of a typed integer text for an integer of Digits digits at most, whose
// extremes are the texts MaxText (positive) and MinText (magnitude after '-'); unsigned
// types refuse a '-'. On success value holds the converted number.
const char* MIntXValidate(const char* text, bool isSigned, uint64_t digits, const char* maxText,
                          const char* minText, int64_t& value);

// 1 when the text starts with a sign, else 0.
inline uint64_t MScanSignLength(const char* text)
{
    return *text == '-' || *text == '+' ? 1 : 0;
}

// Bounded integers whose text readers clamp into their range (the instrument class format
// and the referential instrument's numbers). Their conversions saturate before they clamp, so
// no digit string, however long, wraps into the range; the wire reader refuses the number
// it read. Every other instance keeps the wrapping digit scan.
template <class T, T Max, T Min, T Null> inline constexpr bool MIntXClampsText = false;
template <> inline constexpr bool MIntXClampsText<int32_t, 256, 0, 0> = true;
template <> inline constexpr bool MIntXClampsText<int32_t, 9999, 0, 0> = true;
template <> inline constexpr bool MIntXClampsText<int32_t, 9, 0, 0> = true;
template <> inline constexpr bool MIntXClampsText<int32_t, 999999, 0, 0> = true;
template <> inline constexpr bool MIntXClampsText<int32_t, 5, 0, 0> = true;
template <> inline constexpr bool MIntXClampsText<int32_t, 99999, 1, 0> = true;

// Lenient reading of a text: a first digit or '+' reads the whole text, '-' reads it and
// negates; any other first character gives 0. A character that is not a digit counts as the
// digit 0. The magnitude saturates at the largest signed 64-bit value.
int64_t MIntXLenientSaturated(const char* text, uint64_t length);
// Checked wire scan in 64-bit saturating arithmetic: an optional sign and at least one digit
// (else MException code 1); a number other than the null value outside [minimum, maximum]
// raises MException code 2. Returns the characters read, sign included.
uint64_t MIntXScanSaturated(const char* text, uint64_t length, int64_t nullValue, int64_t minimum,
                            int64_t maximum, int64_t& value);

// Bounded integer of type T (32-bit long is int32_t here) with range [Min, Max] and a
// null value. Text: decimal digits, '-' first when negative.
template <class T, T Max, T Min, T Null> class MIntX : public MValueForms<MIntX<T, Max, Min, Null>>
{
    static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
    using U = std::make_unsigned_t<T>;

public:
    MIntX(T value = Null) : mValue(value) {}
    operator T() const { return mValue; }
    T Get() const { return mValue; }
    MIntX& operator=(T value)
    {
        mValue = value;
        return *this;
    }

    // Lenient assignment: the digit scan of the whole text, the sign counting as a zero
    // digit, negated for '-'; no range test (a too large number wraps).
    void Assign(const char* text, uint64_t length)
    {
        if (length == 0)
        {
            mValue = 0;
            return;
        }
        const char first = text[0];
        if (first == '+' || first == '-' || IsDigit(first))
        {
            U value = AToIDigitTables::Scan<U>(text, length);
            if (first == '-')
                value = static_cast<U>(U(0) - value);
            mValue = static_cast<T>(value);
        }
        else
            mValue = 0;
    }

    // Strict test of a typed text: null when valid, otherwise the message.
    static const char* Validate(const char* text)
    {
        int64_t value = 0;
        const char* message = MIntXValidate(text, std::is_signed_v<T>, Digits(), MaxText(), MinText(), value);
        if (message)
            return message;
        if (value < static_cast<int64_t>(Min) || value > static_cast<int64_t>(Max))
            return MIntXText::OutOfRange;
        return nullptr;
    }

    void GetMsgFormat(MMsgFormat& format) const
    {
        uint64_t length = 0;
        const char* text = MIToA::GetWithDigit(mValue, length);
        format.Append(text, length);
        format.AddDelimiter();
    }
    // An empty field gives the null value; otherwise a checked decimal scan.
    void SetMsgFormat(MMsgFormat& format)
    {
        const int64_t available = format.Available();
        if (available <= 0 || *format.Current() == MMsgFormat::msDelimiter)
        {
            mValue = Null;
            format.GoToAfterDelimiter();
            return;
        }
        const char* text = format.Current();
        if constexpr (Clamps)
        {
            int64_t value = 0;
            const uint64_t read =
                MIntXScanSaturated(text, static_cast<uint64_t>(available), Null, Min, Max, value);
            mValue = static_cast<T>(value);
            format.GoToAfterDelimiter(static_cast<int64_t>(read));
            return;
        }
        const uint64_t digits =
            MScanCheckDecimal(text, static_cast<uint64_t>(available), Null, mValue, Min, Max);
        // The scan counts digits only; the sign is consumed with them.
        format.GoToAfterDelimiter(static_cast<int64_t>(digits + MScanSignLength(text)));
    }
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        terminated = true;
        return MIToA::GetWithDigit(mValue, length);
    }
    // Clamping instances: an empty text gives the null value, any other the clamped lenient
    // reading.
    void SetCharArray(const char* text, uint64_t length, bool)
    {
        if constexpr (Clamps)
            mValue = length == 0 ? Null : ClampedReading(text, length);
        else
            Assign(text, length);
    }
    // Clamping instances: an empty description counts as 0 before the clamp (so it gives Min).
    void SetDescFormat(MDescFormat& format, const std::string& path)
    {
        const std::string text = format.Retrieve(path);
        if constexpr (Clamps)
            mValue = ClampedReading(text.data(), text.size());
        else
            Assign(text.data(), text.size());
    }
    void Clear() { mValue = Null; }

    bool operator==(const MIntX& other) const { return mValue == other.mValue; }
    bool operator<(const MIntX& other) const { return mValue < other.mValue; }
    // A signed 64-bit number in the order of operator< (grid sorting).
    int64_t InterfaceSortKey() const
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t))
            return static_cast<int64_t>(static_cast<uint64_t>(mValue) ^ (uint64_t{1} << 63));
        else
            return static_cast<int64_t>(mValue);
    }

    static void InterfaceSetup(MInterface& column) { MIntX::SetupColumn(column, EditInterfaceNumber, 10); }
    // As the lenient assignment, then clamped into [Min, Max]; an absent text gives Null.
    void InterfaceSet(const char* text)
    {
        if (!text)
        {
            mValue = Null;
            return;
        }
        if constexpr (Clamps)
        {
            mValue = ClampedReading(text, std::strlen(text));
            return;
        }
        Assign(text, std::strlen(text));
        if (mValue < Min)
            mValue = Min;
        else if (mValue > Max)
            mValue = Max;
    }
    // A filter operand: clamping instances read it as a character array (empty gives the
    // null value); the others as a typed text.
    void InterfaceSetOperand(const char* text)
    {
        if constexpr (Clamps)
            SetCharArray(text, text ? std::strlen(text) : 0, true);
        else
            InterfaceSet(text);
    }
    static const char* InterfaceValidate(const char* text) { return Validate(text); }

    T mValue;

private:
    static constexpr bool Clamps = MIntXClampsText<T, Max, Min, Null>;
    static T ClampedReading(const char* text, uint64_t length)
    {
        const int64_t value = MIntXLenientSaturated(text, length);
        if (value < static_cast<int64_t>(Min))
            return Min;
        if (value > static_cast<int64_t>(Max))
            return Max;
        return static_cast<T>(value);
    }
    static constexpr uint64_t Digits() { return std::numeric_limits<U>::digits10 + 1; }
    static const char* MaxText()
    {
        static const std::string text = std::to_string(std::numeric_limits<T>::max());
        return text.c_str();
    }
    static const char* MinText()
    {
        static const std::string text =
            std::to_string(static_cast<uint64_t>(0) -
                           static_cast<uint64_t>(static_cast<int64_t>(std::numeric_limits<T>::min())));
        return text.c_str();
    }
};

// Its field descriptor is compiled once, in MObjectFunctionInstances.cpp.
extern template class MTObjectFunction<MIntX<int32_t, 2147483647, 0, 0>>;

#pragma once

#include "MCharacterClass.h"
#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MTInterface.h"
#include "MValueForms.h"

#include <cstdint>
#include <cstring>
#include <string>

// Decimal base tag of MStringInt.
struct MBase10
{
};

// Non-negative number held as exactly N characters, right-aligned and left-padded with
// Pad. The characters are not tested for being digits.
template <uint64_t N, char Pad, bool Negative, class Base>
class MStringInt : public MValueForms<MStringInt<N, Pad, Negative, Base>>
{
public:
    MStringInt() { std::memset(mData, Pad, N); }
    MStringInt(const char* text) { Assign(text, text ? std::strlen(text) : 0); }

    const char* GetBuffer() const { return mData; }

    // Leading blanks and '0' are skipped; the integer part (up to '.') is stored
    // right-aligned; nothing left, or a '.', stores N '0'.
    void Assign(const char* text, uint64_t length)
    {
        uint64_t i = 0;
        while (i < length && (text[i] == ' ' || text[i] == '0'))
            ++i;
        if (i == length || text[i] == '.')
        {
            std::memset(mData, '0', N);
            return;
        }
        uint64_t end = i;
        while (end < length && text[end] != '.')
            ++end;
        const uint64_t k = end - i;
        if (k >= N)
        {
            std::memcpy(mData, text + i, N);
            return;
        }
        std::memset(mData, Pad, N - k);
        std::memcpy(mData + (N - k), text + i, k);
    }

    void GetMsgFormat(MMsgFormat& format) const { format.Append(mData, N); }
    void SetMsgFormat(MMsgFormat& format) { format.TakeExactly(mData, N); }
    // The number without its leading '0', in a buffer shared by the type.
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        static char buffer[N + 1];
        uint64_t i = 0;
        while (i < N && mData[i] == '0')
            ++i;
        length = N - i;
        std::memcpy(buffer, mData + i, length);
        buffer[length] = '\0';
        terminated = true;
        return buffer;
    }
    void SetCharArray(const char* text, uint64_t length, bool) { Assign(text, length); }
    void Clear() { std::memset(mData, Pad, N); }

    bool operator==(const MStringInt& other) const { return std::memcmp(mData, other.mData, N) == 0; }
    bool operator<(const MStringInt& other) const { return std::memcmp(mData, other.mData, N) < 0; }

    static void InterfaceSetup(MInterface& column) { MStringInt::SetupColumn(column, EditInterfaceText, N); }
    // Blanks, digits, then optionally '.' followed only by '0'.
    static const char* InterfaceValidate(const char* text)
    {
        if (!text)
            return "Invalid value!";
        while (*text == ' ')
            ++text;
        while (IsDigit(*text))
            ++text;
        if (*text == '.')
        {
            ++text;
            while (*text == '0')
                ++text;
        }
        return *text ? "Invalid value!" : nullptr;
    }

private:
    char mData[N];
};

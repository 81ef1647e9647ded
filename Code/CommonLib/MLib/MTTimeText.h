#pragma once
// A time of day kept as fixed characters (hours, minutes and seconds as two digits each at
// given positions), blank or filled with Pad when there is no time.

#include "MDescFormat.h"
#include "MExtendedTm.h"
#include "MInterface.h"
#include "MMsgFormat.h"
#include "MTInterface.h"
#include "MTTimePoint.h"
#include "MTimeTraits.h"
#include "MVal.h"

#include <cstdint>
#include <cstring>
#include <string>

template <uint64_t N, uint64_t HourPos, uint64_t MinutePos, uint64_t SecondPos, EnumTimeUnit Unit, char Pad,
          class V>
class MTTimeText
{
    static_assert(HourPos + 2 <= N && MinutePos + 2 <= N && SecondPos + 2 <= N);

public:
    MTTimeText() { Clear(); }

    const char* GetBuffer() const { return mData; }
    // Characters before the trailing fill.
    uint64_t GetSize() const
    {
        uint64_t n = N;
        while (n > 0 && mData[n - 1] == Pad)
            --n;
        return n;
    }

    // Hours, minutes and seconds of tm, each taken modulo 100 as two digits; a part whose
    // remainder is negative is written as '-' and the last digit of its magnitude.
    void SetTime(const std::tm& tm)
    {
        PutPart(mData + HourPos, tm.tm_hour);
        PutPart(mData + MinutePos, tm.tm_min);
        PutPart(mData + SecondPos, tm.tm_sec);
    }
    // A text of fewer than N characters is followed by fill, a longer one gives its first N.
    void Assign(const char* text, uint64_t length)
    {
        if (length >= N)
        {
            std::memmove(mData, text, N);
            return;
        }
        if (length)
            std::memmove(mData, text, length);
        std::memset(mData + length, Pad, N - length);
    }
    MTTimeText& operator=(const char* text)
    {
        Assign(text, text ? std::strlen(text) : 0);
        return *this;
    }

    // The characters as they stand, fill included, plain or verbose.
    void GetDescFormat(MDescFormat& format, const std::string& path) const
    {
        format.Add(path, std::string(mData, N));
    }
    void SetDescFormat(MDescFormat& format, const std::string& path)
    {
        const std::string text = format.Retrieve(path);
        Assign(text.data(), text.size());
    }
    void GetMsgFormat(MMsgFormat& format) const { format.Append(mData, N); }
    // Exactly N characters; a shorter rest raises before the field is written.
    void SetMsgFormat(MMsgFormat& format) { format.TakeExactly(mData, N); }
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        length = GetSize();
        terminated = false;
        return mData;
    }
    void SetCharArray(const char* text, uint64_t length, bool) { Assign(text, length); }
    void Clear() { std::memset(mData, Pad, N); }

    bool operator==(const MTTimeText& other) const { return std::memcmp(mData, other.mData, N) == 0; }
    bool operator!=(const MTTimeText& other) const { return !(*this == other); }
    bool operator<(const MTTimeText& other) const { return std::memcmp(mData, other.mData, N) < 0; }

    // A filter bound is read as a time of day and written in this form, so that the
    // comparison is one of characters. The shared conversion cache of the time-of-day points
    // spares the conversion while the bound stays the same.
    void InterfaceSetOperand(const char* text)
    {
        MTime point;
        point = text;
        const int64_t count = point.GetValue();
        if (count != MTime::msExtendedTmSource)
        {
            MTimeTraits::Convert(count, MTime::msExtendedTm);
            MTime::msExtendedTmSource = count;
        }
        SetTime(MTime::msExtendedTm);
    }

private:
    static void PutPart(char* out, int value)
    {
        const int part = value % 100;
        if (part % 10 < 0)
        {
            out[0] = '-';
            out[1] = static_cast<char>('0' - part % 10);
            return;
        }
        out[0] = static_cast<char>('0' + part / 10);
        out[1] = static_cast<char>('0' + part % 10);
    }

    char mData[N];
};

// Grid column of a time text: the cell shows all the characters, fill included; sorting and
// equality compare the characters as unsigned bytes.
template <uint64_t N, uint64_t H, uint64_t M, uint64_t S, EnumTimeUnit Unit, char Pad, class V>
struct MInterfaceKind<MTTimeText<N, H, M, S, Unit, Pad, V>>
{
    using T = MTTimeText<N, H, M, S, Unit, Pad, V>;
    static void Setup(MInterface& column)
    {
        column.SetInterfaceType(EditInterfaceText);
        column.SetMaxInputLength(N);
    }
    static void Text(const T& value, std::string& out) { out.assign(value.GetBuffer(), N); }
    static void Set(T& value, const char* text)
    {
        if (text)
            value.Assign(text, std::strlen(text));
    }
    static const char* Validate(const char* text) { return MValidateText<V>(text); }
    static bool Less(const T& a, const T& b) { return a < b; }
    static bool Equal(const T& a, const T& b) { return a == b; }
    static constexpr bool HasSortKey = false;
    static int64_t SortKey(const T&) { return 0; }
};

// Six characters HHMMSS, blank when there is no time.
using MTimeText6 = MTTimeText<6, 0, 2, 4, TimeUnitSecond, ' ', MValAccept>;

/*
 * Holds a fixed-width text in one array that is kept full at all times: Assign pads what the text
 * leaves over, and the default constructor and Clear write only Pad. GetSize finds the text's end
 * by trimming, so pad characters that ended the original text are lost on reading. The wire form
 * and the comparisons use all N characters instead.
 */
#pragma once

#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MTInterface.h"
#include "MVal.h"
#include "MValueForms.h"

#include <cstdint>
#include <cstring>
#include <string>

// Exactly N characters, the text left-aligned and padded on the right with Pad; no
// terminator.
template <uint64_t N, char Pad, class V> class MRPString : public MValueForms<MRPString<N, Pad, V>>
{
public:
    MRPString() { std::memset(mData, Pad, N); }
    MRPString(const char* text) { Assign(text, text ? std::strlen(text) : 0); }

    const char* GetBuffer() const { return mData; }
    // Characters without the trailing pad characters.
    uint64_t GetSize() const
    {
        uint64_t n = N;
        while (n > 0 && mData[n - 1] == Pad)
            --n;
        return n;
    }
    std::string GetString() const { return std::string(mData, GetSize()); }

    // Text beyond N characters is cut silently. With N = 5, "AB" fills positions 0 and 1 and Pad
    // the other three. memmove allows text to point into mData, and the length test keeps a null
    // text with length 0 away from it.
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
    MRPString& operator=(const char* text)
    {
        Assign(text, text ? std::strlen(text) : 0);
        return *this;
    }

    void GetDescFormat(MDescFormat& format, const std::string& path) const
    {
        format.Add(path, std::string(mData, format.GetVerbose() ? N : GetSize()));
    }
    void GetMsgFormat(MMsgFormat& format) const { format.Append(mData, N); }
    // N characters, or what remains padded with Pad.
    void SetMsgFormat(MMsgFormat& format)
    {
        // With N = 8 and 3 characters left, n is 3 and Assign pads the other 5. Skip then moves by
        // n, not N, so a short last field does not raise. No delimiter is read, as GetMsgFormat
        // writes none.
        const int64_t available = format.Available();
        const uint64_t n = available < 0 ? 0 : (static_cast<uint64_t>(available) < N ? available : N);
        Assign(format.Current(), n);
        format.Skip(static_cast<int64_t>(n));
    }
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        length = GetSize();
        // The array has no NUL, so callers must go by length.
        terminated = false;
        return mData;
    }
    void SetCharArray(const char* text, uint64_t length, bool) { Assign(text, length); }
    void Clear() { std::memset(mData, Pad, N); }

    bool operator==(const MRPString& other) const { return std::memcmp(mData, other.mData, N) == 0; }
    bool operator<(const MRPString& other) const { return std::memcmp(mData, other.mData, N) < 0; }

    static void InterfaceSetup(MInterface& column) { MRPString::SetupColumn(column, EditInterfaceText, N); }
    static const char* InterfaceValidate(const char* text) { return MValidateText<V>(text); }

private:
    char mData[N];
};

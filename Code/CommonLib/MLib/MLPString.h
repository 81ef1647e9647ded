/*
 * Fixed-width text kept against the right edge, so that the whole width can go into a message as
 * it stands while readers get the part after the padding. Text set by callers passes through
 * Assign, which lays out text and padding; SetMsgFormat instead fills the width straight from the
 * message.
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

// Exactly N characters, the text right-aligned and padded on the left with Pad; no
// terminator.
template <uint64_t N, char Pad, class V> class MLPString : public MValueForms<MLPString<N, Pad, V>>
{
public:
    MLPString() { std::memset(mData, Pad, N); }
    MLPString(const char* text) { Assign(text, text ? std::strlen(text) : 0); }

    const char* GetBuffer() const { return mData; }
    // Number of leading pad characters.
    uint64_t GetPadding() const
    {
        // Pad characters that begin the text itself count too: with N 5 and Pad '0', "007" is
        // stored as 00007 and read back as "7". A field of padding alone gives N, hence an empty
        // text.
        uint64_t n = 0;
        while (n < N && mData[n] == Pad)
            ++n;
        return n;
    }
    std::string GetString() const
    {
        const uint64_t pad = GetPadding();
        return std::string(mData + pad, N - pad);
    }

    void Assign(const char* text, uint64_t length)
    {
        if (length >= N)
        {
            // Text that is too long keeps its first N characters: "12345" becomes "123" for N 3.
            std::memmove(mData, text, N);
            return;
        }
        // The text moves before the padding is written, because it may lie inside mData, for
        // instance when it came from GetCharArray; padding first could overwrite it.
        std::memmove(mData + (N - length), text, length);
        std::memset(mData, Pad, N - length);
    }
    MLPString& operator=(const char* text)
    {
        Assign(text, text ? std::strlen(text) : 0);
        return *this;
    }

    void GetDescFormat(MDescFormat& format, const std::string& path) const
    {
        format.Add(path, format.GetVerbose() ? std::string(mData, N) : GetString());
    }
    void GetMsgFormat(MMsgFormat& format) const { format.Append(mData, N); }
    // Read only when the whole width is present.
    void SetMsgFormat(MMsgFormat& format) { format.TakeExactly(mData, N); }
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        const uint64_t pad = GetPadding();
        length = N - pad;
        // The pointer leads into this object and no terminator follows, so callers must go by
        // length.
        terminated = false;
        return mData + pad;
    }
    void SetCharArray(const char* text, uint64_t length, bool) { Assign(text, length); }
    void Clear() { std::memset(mData, Pad, N); }

    bool operator==(const MLPString& other) const { return std::memcmp(mData, other.mData, N) == 0; }
    bool operator<(const MLPString& other) const { return std::memcmp(mData, other.mData, N) < 0; }

    static void InterfaceSetup(MInterface& column) { MLPString::SetupColumn(column, EditInterfaceText, N); }
    static const char* InterfaceValidate(const char* text) { return MValidateText<V>(text); }

private:
    char mData[N];
};

/*
 * Holds a short text inside the object itself, in an array of N + 1 characters with no length
 * stored beside it. The terminating NUL is therefore the only record of the length, and GetSize,
 * the comparisons and both output forms rely on it. Text enters through two bounded copies, one
 * taking a known length and one scanning for a stop character, and both cut at N and write the NUL
 * last. Wire fields use the scanning copy with the message delimiter as the stop character;
 * character arrays use the other.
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

// Text of at most N characters followed by a terminating NUL. V validates typed text.
template <uint64_t N, class V> class MZString : public MValueForms<MZString<N, V>>
{
public:
    MZString() { mData[0] = '\0'; }
    MZString(const char* text) { Assign(text, text ? std::strlen(text) : 0); }
    // A NUL inside the string is copied with the rest, but the text then ends there for GetSize
    // and the comparisons.
    MZString(const std::string& text) { Assign(text.data(), text.size()); }

    const char* GetString() const { return mData; }
    const char* c_str() const { return mData; }
    // Whoever writes through this pointer has N + 1 bytes and must leave a NUL among them.
    char* GetBuffer() { return mData; }
    uint64_t GetSize() const { return std::strlen(mData); }
    bool IsEmpty() const { return mData[0] == '\0'; }
    static constexpr uint64_t GetMaxSize() { return N; }

    // Keeps the first N characters of a longer text.
    void Assign(const char* text, uint64_t length)
    {
        // After the cut the terminator lands at mData[N] at the latest, the last element.
        if (length > N)
            length = N;
        // With length 0 the source is not touched, so a null pointer is accepted. memmove allows
        // text to point into this object's own buffer.
        if (length)
            std::memmove(mData, text, length);
        mData[length] = '\0';
    }
    // Copies until a NUL, the stop character (unless it is NUL) or N characters; returns
    // the number copied.
    uint64_t Assign(const char* text, char stop) { return AssignBounded(text, N, stop); }
    // Reads at most available characters, so the source needs no NUL of its own. With N = 8,
    // available = 6 and stop ';', "ABC;12" stores "ABC" and returns 3. The source must not overlap
    // mData, because memcpy does the copying.
    uint64_t AssignBounded(const char* text, uint64_t available, char stop)
    {
        const uint64_t limit = available < N ? available : N;
        uint64_t n = 0;
        // The limit is tested before text[n], so with available = 0 nothing is read.
        while (n < limit && text[n] != '\0' && text[n] != stop)
            ++n;
        std::memcpy(mData, text, n);
        mData[n] = '\0';
        return n;
    }
    MZString& operator=(const char* text)
    {
        Assign(text, text ? std::strlen(text) : 0);
        return *this;
    }

    // An empty text still produces a field: no characters, then the delimiter.
    void GetMsgFormat(MMsgFormat& format) const
    {
        format.Append(mData, std::strlen(mData));
        format.AddDelimiter();
    }
    void SetMsgFormat(MMsgFormat& format)
    {
        const int64_t available = format.Available();
        // A negative remainder counts as 0; cast directly to unsigned, -1 would become a huge
        // limit.
        const uint64_t n = AssignBounded(
            format.Current(), available > 0 ? static_cast<uint64_t>(available) : 0, MMsgFormat::msDelimiter);
        format.GoToAfterDelimiter(static_cast<int64_t>(n));
    }
    // The pointer leads into the object, so it follows later changes and ends with the object.
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        length = std::strlen(mData);
        terminated = true;
        return mData;
    }
    void SetCharArray(const char* text, uint64_t length, bool) { Assign(text, length); }
    void Clear() { mData[0] = '\0'; }

    // Characters left behind the NUL by an earlier, longer text play no part in the comparison.
    bool operator==(const MZString& other) const { return std::strcmp(mData, other.mData) == 0; }
    bool operator<(const MZString& other) const { return std::strcmp(mData, other.mData) < 0; }

    static void InterfaceSetup(MInterface& column) { MZString::SetupColumn(column, EditInterfaceText, N); }
    static const char* InterfaceValidate(const char* text) { return MValidateText<V>(text); }

private:
    char mData[N + 1];
};

// Field descriptors of the common instances are compiled once, in MObjectFunctionInstances.cpp.
extern template class MTObjectFunction<MZString<8, MValAccept>>;
extern template class MTObjectFunction<MZString<10, MValAccept>>;
extern template class MTObjectFunction<MZString<20, MValAccept>>;
extern template class MTObjectFunction<MZString<30, MValAccept>>;
extern template class MTObjectFunction<MZString<50, MValAccept>>;
extern template class MTObjectFunction<MZString<80, MValAccept>>;

#pragma once

#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MTInterface.h"
#include "MVal.h"
#include "MValueForms.h"

#include <cstdint>
#include <cstring>
#include <string>

// Growable text: capacity, length and an owned buffer of capacity + 1 characters,
// without terminator. A new value has capacity Initial (or its length when longer); a
// text longer than the capacity replaces the buffer by one of max(length, capacity +
// Step) characters. An empty new value takes its buffer only when a text is first stored:
// most records leave some of their texts empty.
template <uint64_t Initial, uint64_t Step, class V>
class MString : public MValueForms<MString<Initial, Step, V>>
{
public:
    MString() : mCapacity(Initial), mLength(0), mBuffer(NoBuffer()) {}
    MString(const char* text, uint64_t length)
        : mCapacity(length > Initial ? length : Initial), mLength(length),
          mBuffer(length ? new char[mCapacity + 1] : NoBuffer())
    {
        if (length)
            std::memcpy(mBuffer, text, length);
    }
    MString(const char* text) : MString(text, text ? std::strlen(text) : 0) {}
    MString(const std::string& text) : MString(text.data(), text.size()) {}
    MString(const MString& other) : MString(other.mBuffer, other.mLength) {}
    MString(MString&& other) noexcept
        : mCapacity(other.mCapacity), mLength(other.mLength), mBuffer(other.mBuffer)
    {
        other.mCapacity = 0;
        other.mLength = 0;
        other.mBuffer = nullptr;
    }
    MString& operator=(const MString& other)
    {
        if (this != &other)
            Assign(other.mBuffer, other.mLength);
        return *this;
    }
    MString& operator=(MString&& other) noexcept
    {
        std::swap(mCapacity, other.mCapacity);
        std::swap(mLength, other.mLength);
        std::swap(mBuffer, other.mBuffer);
        return *this;
    }
    MString& operator=(const char* text)
    {
        Assign(text, text ? std::strlen(text) : 0);
        return *this;
    }
    ~MString()
    {
        if (mBuffer != NoBuffer())
            delete[] mBuffer;
    }

    const char* GetBuffer() const { return mBuffer; }
    uint64_t GetSize() const { return mLength; }
    uint64_t GetCapacity() const { return mCapacity; }
    std::string GetString() const { return std::string(mBuffer ? mBuffer : "", mLength); }

    void Assign(const char* text, uint64_t length)
    {
        Reserve(length, false);
        if (length)
            std::memmove(mBuffer, text, length);
        mLength = length;
    }
    void Append(const char* text, uint64_t length)
    {
        Reserve(mLength + length, true);
        if (length)
            std::memmove(mBuffer + mLength, text, length);
        mLength += length;
    }

    void GetMsgFormat(MMsgFormat& format) const
    {
        format.Append(mBuffer, mLength);
        format.AddDelimiter();
    }
    void SetMsgFormat(MMsgFormat& format)
    {
        const int64_t n = format.GetDelimitedLen();
        Assign(format.Current(), static_cast<uint64_t>(n));
        format.GoToAfterDelimiter(n);
    }
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        length = mLength;
        terminated = false;
        return mBuffer;
    }
    void SetCharArray(const char* text, uint64_t length, bool) { Assign(text, length); }
    void Clear() { mLength = 0; }

    bool operator==(const MString& other) const
    {
        return mLength == other.mLength &&
               (mLength == 0 || std::memcmp(mBuffer, other.mBuffer, mLength) == 0);
    }
    bool operator<(const MString& other) const
    {
        const uint64_t common = mLength < other.mLength ? mLength : other.mLength;
        const int c = common ? std::memcmp(mBuffer, other.mBuffer, common) : 0;
        return c != 0 ? c < 0 : mLength < other.mLength;
    }

    static void InterfaceSetup(MInterface& column) { MString::SetupColumn(column, EditInterfaceText, 250); }
    void InterfaceSet(const char* text) { Assign(text ? text : "", text ? std::strlen(text) : 0); }
    static const char* InterfaceValidate(const char* text) { return MValidateText<V>(text); }

private:
    // The empty text of a value whose buffer is not taken yet; never written.
    static char* NoBuffer()
    {
        static char none[1] = {};
        return none;
    }

    void Reserve(uint64_t length, bool keep)
    {
        const bool pending = mBuffer == NoBuffer();
        if (length <= mCapacity && mBuffer && (!pending || length == 0))
            return;
        // A pending buffer is the one of capacity Initial that the value would have had from the start.
        const uint64_t capacity = pending && length <= mCapacity ? mCapacity
                                  : length > mCapacity + Step    ? length
                                                                 : mCapacity + Step;
        char* grown = new char[capacity + 1];
        if (keep && mLength)
            std::memcpy(grown, mBuffer, mLength);
        if (!pending)
            delete[] mBuffer;
        mBuffer = grown;
        mCapacity = capacity;
    }

    uint64_t mCapacity;
    uint64_t mLength;
    char* mBuffer;
};

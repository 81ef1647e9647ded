#pragma once
// A value with an "empty" flag: an empty value is not set and leaves the system default.
// Wire: the delimiter alone when empty, else the value's own form. Text: "Empty" or the
// value's text.

#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MTInterface.h"

#include <cstdint>
#include <cstring>
#include <string>

template <class T> class MCanBeEmpty
{
public:
    MCanBeEmpty() = default;
    explicit MCanBeEmpty(const T& value) : mValue(value), mEmpty(false) {}

    bool IsEmpty() const { return mEmpty; }
    const T& Get() const { return mValue; }
    void Set(const T& value)
    {
        mValue = value;
        mEmpty = false;
    }
    void Clear()
    {
        mValue = T();
        mEmpty = true;
    }

    bool operator==(const MCanBeEmpty& other) const
    {
        return mEmpty == other.mEmpty && mValue == other.mValue;
    }
    bool operator!=(const MCanBeEmpty& other) const { return !(*this == other); }
    // An empty value sorts before a value; values compare as T does.
    bool operator<(const MCanBeEmpty& other) const
    {
        if (mEmpty != other.mEmpty)
            return mEmpty;
        return mValue.InterfaceLess(other.mValue);
    }

    void GetMsgFormat(MMsgFormat& format) const
    {
        if (mEmpty)
            format.AddDelimiter();
        else
            mValue.GetMsgFormat(format);
    }
    void SetMsgFormat(MMsgFormat& format)
    {
        if (format.Available() >= 1 && *format.Current() == MMsgFormat::msDelimiter)
        {
            format.NbCharRetrieved(1);
            mValue = T();
            mEmpty = true;
            return;
        }
        mValue.SetMsgFormat(format);
        mEmpty = false;
    }

    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        if (mEmpty)
        {
            terminated = true;
            length = 5;
            return "Empty";
        }
        return mValue.GetCharArray(length, terminated);
    }
    // Empty text or "Empty" empties the value; any other text sets it.
    void SetCharArray(const char* text, uint64_t length, bool terminated)
    {
        if (!text || length == 0 || (length == 5 && std::memcmp(text, "Empty", 5) == 0))
        {
            Clear();
            return;
        }
        mEmpty = false;
        mValue.SetCharArray(text, length, terminated);
    }
    void GetDescFormat(MDescFormat& format, const std::string& path) const
    {
        uint64_t length = 0;
        bool terminated = false;
        const char* text = GetCharArray(length, terminated);
        format.Add(path, std::string(text, length));
    }
    void SetDescFormat(MDescFormat& format, const std::string& path)
    {
        const std::string text = format.Retrieve(path);
        SetCharArray(text.data(), text.size(), true);
    }

    // Grid column: a typed value is always set.
    static void InterfaceSetup(MInterface& column) { T::InterfaceSetup(column); }
    void InterfaceSet(const char* text)
    {
        mEmpty = false;
        mValue.InterfaceSet(text);
    }
    static const char* InterfaceValidate(const char* text) { return T::InterfaceValidate(text); }
    bool InterfaceLess(const MCanBeEmpty& other) const { return *this < other; }

private:
    T mValue{};
    bool mEmpty = true;
};

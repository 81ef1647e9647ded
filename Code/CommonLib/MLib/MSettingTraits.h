#pragma once
// What "set", "own text", assignment and validation mean for each value type that a gateway
// setting or command-line option is read into. One specialisation per type.

#include "MChar.h"
#include "MIntX.h"
#include "MTTimePoint.h"
#include "MTimeDuration.h"
#include "MZString.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

// Boolean setting: a value and an unset marker.
struct MBoolArg
{
    MBoolArg() = default;
    explicit MBoolArg(bool value) : mValue(value), mUnset(false) {}
    operator bool() const { return mValue; }

    bool mValue = false;
    bool mUnset = true;
};

// A list setting: the items and the text they were cut from at every ','.
template <class T> class MVectorArg : public std::vector<T>
{
public:
    const std::string& GetText() const { return mText; }
    std::string mText;
};

template <class T> struct MSettingTraits;

// Plain texts (MString kind): set when not empty; never fail.
template <> struct MSettingTraits<std::string>
{
    static bool IsSet(const std::string& v) { return !v.empty(); }
    static std::string OwnText(const std::string& v) { return v; }
    static void Assign(std::string& v, const std::string& text) { v = text; }
    static const char* Validate(const std::string&) { return nullptr; }
};

template <uint64_t N, class V> struct MSettingTraits<MZString<N, V>>
{
    static bool IsSet(const MZString<N, V>& v) { return !v.IsEmpty(); }
    static std::string OwnText(const MZString<N, V>& v) { return v.c_str(); }
    static void Assign(MZString<N, V>& v, const std::string& text) { v.Assign(text.data(), text.size()); }
    static const char* Validate(const std::string&) { return nullptr; }
};

template <> struct MSettingTraits<MChar>
{
    static bool IsSet(const MChar& v) { return v.Get() != ' '; }
    static std::string OwnText(const MChar& v) { return std::string(1, v.Get()); }
    // An empty text gives the NUL character.
    static void Assign(MChar& v, const std::string& text) { v = MChar(text.empty() ? '\0' : text[0]); }
    static const char* Validate(const std::string& text)
    {
        const unsigned char c = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
        return std::isprint(c) ? nullptr : "Invalid char!";
    }
};

template <class T, T Max, T Min, T Null> struct MSettingTraits<MIntX<T, Max, Min, Null>>
{
    using Type = MIntX<T, Max, Min, Null>;
    static bool IsSet(const Type& v) { return v.mValue != 0; }
    static std::string OwnText(const Type& v) { return std::to_string(v.mValue); }
    // A leading digit or '+' starts a decimal number, '-' its negation, anything else 0;
    // the number is held within the bounds.
    static void Assign(Type& v, const std::string& text)
    {
        if (text.empty() ||
            !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '+' || text[0] == '-'))
        {
            v.mValue = 0;
            return;
        }
        const bool negative = text[0] == '-';
        size_t i = std::isdigit(static_cast<unsigned char>(text[0])) ? 0 : 1;
        int64_t value = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        {
            value = value * 10 + (text[i] - '0');
            if (value > int64_t{1} << 40)
                value = int64_t{1} << 40;
        }
        if (negative)
            value = -value;
        if (value < static_cast<int64_t>(Min))
            value = static_cast<int64_t>(Min);
        if (value > static_cast<int64_t>(Max))
            value = static_cast<int64_t>(Max);
        v.mValue = static_cast<T>(value);
    }
    static const char* Validate(const std::string& text) { return Type::Validate(text.c_str()); }
};

template <> struct MSettingTraits<MDateTime>
{
    static bool IsSet(const MDateTime& v) { return v.GetValue() != 0; }
    static std::string OwnText(const MDateTime& v) { return v.GetText('/', ':'); }
    static void Assign(MDateTime& v, const std::string& text) { v = text.c_str(); }
    // A date and time as written or refused, never another: the date YYYY/MM/DD or YYYYMMDD,
    // then optionally the time after a blank (or, after YYYYMMDD, at once), H:MM:SS with an optional
    // fraction of 3 or 6 digits or the digits HHMMSS, HHMMSSmmm or HHMMSSmmmuuu; each field in its
    // range (no 13th month or 30 February read as another day, no trailing text passed over). A
    // text from now ("n...") is read as before.
    static const char* Validate(const std::string& text);
};

// A duration setting is read as written or refused, never cut: "H:MM:SS" (hours of any number of
// digits, minutes and seconds of one or two digits under 60), optionally followed by '.' and a
// fraction of a second of 1 to 9 digits, or the digits HHMMSS, HHMMSSmmm or HHMMSSmmmuuu; blanks
// around it aside; at most 672:00:00 (28 days, the longest duration). An empty text is no value.
template <> struct MSettingTraits<MTimeDuration>
{
    static bool IsSet(const MTimeDuration& v) { return !v.IsNull(); }
    // Read back as written: a day or more is not folded away as in the duration's own text.
    static std::string OwnText(const MTimeDuration& v) { return Text(v.GetCount()); }
    // Any text that does not read gives the null duration.
    static void Assign(MTimeDuration& v, const std::string& text);
    static const char* Validate(const std::string& text);
    // The nanoseconds the text gives, or why it gives none (the text is not empty).
    static const char* Read(const std::string& text, int64_t& nanoseconds);
    // A count of nanoseconds as whole hours, minutes, seconds and the fraction that is not 0
    // ("700:00:00", "00:00:30.5"): the form the settings take, without the days folded away.
    static std::string Text(int64_t nanoseconds);
};

template <> struct MSettingTraits<MBoolArg>
{
    static bool IsSet(const MBoolArg& v) { return !v.mUnset; }
    static std::string OwnText(const MBoolArg& v) { return v.mValue ? "true" : "false"; }
    static void Assign(MBoolArg& v, const std::string& text)
    {
        if (text.empty())
            return;
        v.mUnset = false;
        v.mValue = text[0] == 't' || text[0] == 'T';
    }
    static const char* Validate(const std::string& text);
};

// Cuts a list text at every ',' into its non-empty pieces.
std::vector<std::string> MSplitListText(const std::string& text);

template <class T> struct MSettingTraits<MVectorArg<T>>
{
    static bool IsSet(const MVectorArg<T>& v) { return !v.empty(); }
    static std::string OwnText(const MVectorArg<T>& v) { return v.mText; }
    static void Assign(MVectorArg<T>& v, const std::string& text)
    {
        v.clear();
        v.mText = text;
        for (const std::string& piece : MSplitListText(text))
        {
            T item;
            MSettingTraits<T>::Assign(item, piece);
            v.push_back(item);
        }
    }
    static const char* Validate(const std::string& text)
    {
        for (const std::string& piece : MSplitListText(text))
        {
            if (const char* error = MSettingTraits<T>::Validate(piece))
                return error;
        }
        return nullptr;
    }
};

/*
 * Finds settings in arguments, environment variables, the XML configuration and defaults, and
 * checks and converts their texts. GetConnSetting looks up the XML text and leaves the choice of
 * source to GetConnSettingArg, which also shows the outcome. The parsed configuration is one
 * static object shared by all readers, so it must be loaded before a lookup can find anything
 * there. The setting traits then validate a text, with null meaning accepted, and ReportBadSetting
 * words the error for a refused one.
 */
#include "ArgumentMgr.h"

#include "MBaseArgument.h"
#include "MCharacterClass.h"
#include "MDateTimeUtil.h"
#include "MError.h"
#include "MStringUtil.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <regex>

MXmlCfgParser ArgumentMgr::mXmlCfgFile;

// Reads an optional sign and the leading digits and stops at the first other character: "12abc"
// gives 12, while "abc", " 5" and "-" give 0.
int32_t ArgumentSettingTraits<int32_t>::FromText(const std::string& text)
{
    if (text.empty())
        return 0;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-')
    {
        negative = true;
        i = 1;
    }
    else if (text[0] == '+')
        i = 1;
    else if (!IsDigit(text[0]))
        return 0;
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
    {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2147483648 on each step keeps a long digit string from overflowing
        // the 64-bit value. One above the largest positive number is needed so that -2147483648
        // can still be reached.
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Here the XML comes before the environment, the reverse of GetConnSettingArg. The return value
// names the source; on null the text is left unchanged.
const char* ArgumentMgr::FindEnvXml(const char* name, std::string& text)
{
    // As written, white space inside an item included (see GetConnSetting).
    const std::string& withBlanks = mXmlCfgFile.FindTagValueWithBlanks(name);
    const std::string& xml = withBlanks.empty() ? mXmlCfgFile.FindTagStringValue(name) : withBlanks;
    if (!xml.empty())
    {
        text = xml;
        return "Xml";
    }
    // A variable that is set but empty still counts as found.
    if (const char* env = std::getenv(name))
    {
        text = env;
        return "Env";
    }
    return nullptr;
}

void ArgumentMgr::ShowEnvXml(const char* source, const char* name, const std::string& value,
                             const std::string& defaultText, bool recordDefault)
{
    MError::ShowSetting(source, name, name, value.c_str(), defaultText.c_str());
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // A password's value is never recorded.
    const bool secret = upper.find("PASSWORD") != std::string::npos;
    // The recorded text may be the default instead of the value, as the caller chooses.
    const std::string& recorded = recordDefault ? defaultText : value;
    MBaseArgument::AddParameter(name, secret ? "" : recorded.c_str());
}

// Builds a variable name from the part of a label before the first colon, in upper case. "Host
// name: x" gives HOST_NAME. Letters, digits and underscores stay, a blank becomes an underscore
// and other characters vanish, so "Max-Size" gives MAXSIZE. A null label gives an empty name.
MEnvVar::MEnvVar(const char* displayName)
{
    mText.reserve(10);
    const char* name = displayName != nullptr ? displayName : "";
    size_t end = 0;
    while (name[end] != '\0' && name[end] != ':')
        ++end;
    // A blank in the last place before the colon is dropped, so "Port :" gives PORT without a
    // trailing underscore.
    for (size_t i = 0; i < end; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (std::isalnum(c) || c == '_')
            mText.push_back(static_cast<char>(std::toupper(c)));
        else if (c == ' ' && i + 1 < end)
            mText.push_back('_');
    }
}

// Matches the word anywhere in the name and in any case, so "dbPassword2" is secret too.
bool ArgumentMgr::IsSecretName(const std::string& name)
{
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper.find("PASSWORD") != std::string::npos;
}

// The first source that has a value wins: argument, environment, XML, default. An empty argument,
// XML text or default counts as absent, but an environment variable that is set counts even when
// empty. Without a source it returns false and leaves the result as the caller passed it.
bool ArgumentMgr::GetConnSettingArg(const char* displayName, const std::string& argument,
                                    const std::string& envName, const std::string& xmlText,
                                    std::string& result, const std::string& defaultText) const
{
    const char* label = nullptr;
    if (!argument.empty())
    {
        label = "Argument";
        result = argument;
    }
    else if (const char* env = envName.empty() ? nullptr : std::getenv(envName.c_str()))
    {
        label = "Env";
        result = env;
    }
    else if (!xmlText.empty())
    {
        label = "Xml";
        result = xmlText;
    }
    else if (!defaultText.empty())
    {
        label = "Default";
        result = defaultText;
    }
    if (label == nullptr)
    {
        MError::ShowSetting("Not Found", displayName, envName.c_str(), result.c_str(), defaultText.c_str());
        return false;
    }
    // Applied to the winning text from whichever source, and before it is shown, so the display
    // has the final value.
    ReplaceVariableEnvironment(result);
    MError::ShowSetting(label, displayName, envName.c_str(), result.c_str(), defaultText.c_str());
    return true;
}

bool ArgumentMgr::GetConnSetting(const char* displayName, const std::string& argument,
                                 const std::string& envName, std::string& result,
                                 const std::string& defaultText) const
{
    std::string tag = envName;
    // The XML tag is the variable name without the application prefix; ReportBadSetting puts the
    // prefix back to name the variable.
    Remove(tag, mApplicationName + "_", 1, 1);
    // A setting is the text written, as its environment variable gives it: white space written
    // inside one of its items, which reading the file drops, stays, and the setting's checks
    // see "7 100", never "7100". Blanks around its items do not count.
    const std::string& withBlanks = mXmlCfgFile.FindTagValueWithBlanks(tag.c_str());
    const std::string& xmlText =
        withBlanks.empty() ? mXmlCfgFile.FindTagStringValue(tag.c_str()) : withBlanks;
    // What is recorded is the XML text, even if an argument or a variable wins below.
    MBaseArgument::AddParameter(tag.c_str(), IsSecretName(tag) ? "" : xmlText.c_str());
    const bool found = GetConnSettingArg(displayName, argument, envName, xmlText, result, defaultText);
    // The word DEFAULT, in exactly this case, asks for the default from any source. If the default
    // is empty, the call still returns true with an empty result.
    if (found && result == "DEFAULT")
        result = defaultText;
    return found;
}

bool ArgumentMgr::GetConnSettingAttribute(const std::string& tag, const std::string& attribute,
                                          std::string& result, const std::string& defaultText) const
{
    const std::string name = tag + "/" + attribute;
    const std::string& xmlText = mXmlCfgFile.FindTagAttrStringValue(tag.c_str(), attribute.c_str());
    MBaseArgument::AddParameter(name.c_str(), IsSecretName(name) ? "" : xmlText.c_str());
    // Attributes have neither an argument nor a variable: the two empty strings leave the XML text
    // and the default as sources.
    const bool found =
        GetConnSettingArg(name.c_str(), std::string(), std::string(), xmlText, result, defaultText);
    if (found && result == "DEFAULT")
        result = defaultText;
    return found;
}

uint32_t ArgumentMgr::GetNbAttribute(const char* displayName) const
{
    // The label is turned into a tag name by the same rules as a variable name. The temporary
    // MEnvVar lives until the call ends, so its text stays valid for the lookup.
    return mXmlCfgFile.GetNbTagAttr(MEnvVar(displayName).c_str());
}

// The line is the caller's, so the report points to the check that failed. A null attribute means
// the tag's own value was refused.
void ReportBadSetting(uint32_t line, const std::string& tag, const std::string* attribute, const char* error,
                      const std::string& value)
{
    if (attribute == nullptr)
        MError("GatewayLib/ArgumentMgr", line, ERROR_LEVEL_CRITICAL, "XML Tag <%s> : '%s' Value[%s]",
               tag.c_str(), error, value.c_str());
    else
        MError("GatewayLib/ArgumentMgr", line, ERROR_LEVEL_CRITICAL,
               "XML Tag <%s> Attribute <%s>: '%s' Value[%s]", tag.c_str(), attribute->c_str(), error,
               value.c_str());
}

// Chooses the wording by the likely origin of the value: GetConnSettingArg prefers a set variable
// to the XML, so the variable is named when it exists.
void ReportBadSetting(uint32_t line, const ArgumentMgr& reader, const std::string& tag, const char* error,
                      const std::string& value)
{
    const std::string variable = reader.GetApplicationName() + "_" + tag;
    // With an empty tag the variable name would be just the prefix, so such a report goes to the
    // XML wording.
    if (tag.empty() || std::getenv(variable.c_str()) == nullptr)
    {
        ReportBadSetting(line, tag, nullptr, error, value);
        return;
    }
    MError("GatewayLib/ArgumentMgr", line, ERROR_LEVEL_CRITICAL, "Environment variable %s : '%s' Value[%s]",
           variable.c_str(), error, value.c_str());
}

// Takes t, f, true and false in any case. Digits, "yes" and an empty text are refused.
const char* MSettingTraits<MBoolArg>::Validate(const std::string& text)
{
    auto lower = [](std::string t)
    {
        for (char& c : t)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    const std::string l = lower(text);
    if (text.size() == 1)
        return l == "t" || l == "f" ? nullptr : "Invalid value!";
    return l == "true" || l == "false" ? nullptr : "Invalid value!";
}

namespace
{
// True for a text of decimal digits only whose length lies within both bounds, so signs and blanks
// fail here.
bool DurationDigits(const std::string& text, size_t least, size_t most)
{
    return text.size() >= least && text.size() <= most &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

// The digits as a number, held at the bound (past it, only that it is past matters).
int64_t DurationNumber(const std::string& digits, int64_t bound)
{
    int64_t value = 0;
    // Capping at bound + 1 on each step prevents overflow for a digit string of any length and
    // still shows that the bound was passed: with bound 672, "99999" gives 673.
    for (const char c : digits)
        value = std::min(bound + 1, value * 10 + (c - '0'));
    return value;
}
} // namespace

// Reads either H:MM:SS with an optional fraction or the joined digits, and returns null or the
// text of the complaint. The output is written only on success.
const char* MSettingTraits<MTimeDuration>::Read(const std::string& text, int64_t& nanoseconds)
{
    static constexpr const char* kForm =
        "Invalid duration! (H:MM:SS with minutes and seconds under 60, a fraction of a second after '.', "
        "or HHMMSS)";
    constexpr int64_t kNano = 1000000000;
    // 28 days, which is 2419200 seconds or 672 hours.
    constexpr int64_t kMaxSeconds = 28LL * 24 * 3600;
    const size_t first = text.find_first_not_of(" \t\r\n");
    // A text of nothing but white space is an error here, while Validate accepts a truly empty one
    // before calling.
    if (first == std::string::npos)
        return kForm;
    const std::string value = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    std::string hours, minutes, seconds, fraction;
    const size_t colon = value.find(':');
    if (colon != std::string::npos)
    {
        const size_t second = value.find(':', colon + 1);
        // Exactly two colons are required, so "1:30" and "1:2:3:4" are both refused.
        if (second == std::string::npos || value.find(':', second + 1) != std::string::npos)
            return kForm;
        hours = value.substr(0, colon);
        minutes = value.substr(colon + 1, second - colon - 1);
        seconds = value.substr(second + 1);
        const size_t point = seconds.find('.');
        if (point != std::string::npos)
        {
            fraction = seconds.substr(point + 1);
            seconds.erase(point);
            if (!DurationDigits(fraction, 1, 9))
                return kForm;
        }
        // Hours may have any number of digits because the range check below limits them.
        if (!DurationDigits(hours, 1, std::string::npos) || !DurationDigits(minutes, 1, 2) ||
            !DurationDigits(seconds, 1, 2))
            return kForm;
    }
    else
    {
        // Leaves lengths 6, 9 and 12: HHMMSS alone or with three or six digits of fraction.
        // "013000250" is 1 hour 30 minutes and 0.250 seconds.
        if (!DurationDigits(value, 6, 12) || value.size() % 3 != 0)
            return kForm;
        hours = value.substr(0, 2);
        minutes = value.substr(2, 2);
        seconds = value.substr(4, 2);
        fraction = value.substr(6);
    }
    const int64_t h = DurationNumber(hours, kMaxSeconds / 3600);
    const int64_t m = DurationNumber(minutes, 99);
    const int64_t s = DurationNumber(seconds, 99);
    if (m >= 60 || s >= 60)
        return kForm;
    const int64_t whole = h * 3600 + m * 60 + s;
    int64_t part = DurationNumber(fraction, kNano);
    // Scales the fraction to nine digits: "25" is multiplied by ten seven times and gives
    // 250000000 nanoseconds. A missing fraction stays 0.
    for (size_t digits = fraction.size(); digits < 9; ++digits)
        part *= 10;
    // Exactly 672:00:00 passes, but any fraction on top of it does not. Hours capped at 673 still
    // land above the limit.
    if (whole > kMaxSeconds || (whole == kMaxSeconds && part != 0))
        return "Value outside of the range! (at most 672:00:00)";
    nanoseconds = whole * kNano + part;
    return nullptr;
}

// An empty or unreadable text gives the null duration without a report; the reason for a refusal
// comes from Validate.
void MSettingTraits<MTimeDuration>::Assign(MTimeDuration& v, const std::string& text)
{
    int64_t nanoseconds = 0;
    if (text.empty() || Read(text, nanoseconds) != nullptr)
        v = MTimeDuration::msNull;
    else
        v.Set(nanoseconds, TimeUnitNanoSecond);
}

const char* MSettingTraits<MTimeDuration>::Validate(const std::string& text)
{
    if (text.empty())
        return nullptr;
    int64_t nanoseconds = 0;
    return Read(text, nanoseconds);
}

// Writes hours, minutes and seconds with at least two digits each and a fraction only when there
// is one: 5400250000000 nanoseconds give "01:30:00.25".
std::string MSettingTraits<MTimeDuration>::Text(int64_t nanoseconds)
{
    constexpr int64_t kNano = 1000000000;
    const bool negative = nanoseconds < 0;
    // Negated as an unsigned number because the smallest int64_t has no positive counterpart.
    const uint64_t count =
        negative ? 0 - static_cast<uint64_t>(nanoseconds) : static_cast<uint64_t>(nanoseconds);
    const uint64_t whole = count / kNano;
    char text[64];
    std::snprintf(text, sizeof text, "%s%02llu:%02llu:%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(whole / 3600),
                  static_cast<unsigned long long>(whole / 60 % 60),
                  static_cast<unsigned long long>(whole % 60));
    std::string result = text;
    if (const uint64_t part = count % kNano)
    {
        std::snprintf(text, sizeof text, ".%09llu", static_cast<unsigned long long>(part));
        std::string digits = text;
        // The part is not zero here, so a digit always remains after the point once the trailing
        // zeros are cut.
        digits.erase(digits.find_last_not_of('0') + 1);
        result += digits;
    }
    return result;
}

// An empty text is accepted as no date. Otherwise the text must give a valid, non-zero time and
// also have one of the exact forms, since a successful conversion alone does not prove that the
// whole text was read.
const char* MSettingTraits<MDateTime>::Validate(const std::string& text)
{
    static constexpr const char* kInvalid =
        "Invalid date! (YYYY/MM/DD or YYYYMMDD, then optionally a blank and H:MM:SS[.mmm] or "
        "HHMMSS[mmm], each field in its range)";
    if (text.empty())
        return nullptr;
    MDateTime probe(MDateTime::NoInit);
    probe = text.c_str();
    if (!probe.IsValid() || probe.GetValue() == 0)
        return kInvalid;
    // A text starting with n that the probe has accepted skips the form checks, which know only
    // digits and separators.
    if (text[0] == 'n' || text[0] == 'N')
        return nullptr;
    // The reader cuts a field to two digits, drops a fraction of one or two and passes over what
    // follows a time: only the forms it reads whole are taken.
    static const std::regex kForm(
        "(\\d{4}/\\d{1,2}/\\d{1,2}|\\d{8})"
        "( (\\d{1,2}:\\d{1,2}:\\d{1,2}(\\.(\\d{3}|\\d{6}))?|\\d{6}|\\d{9}|\\d{12}))?");
    // Date and time joined without a blank, as in "20240131093000": eight digits, then six, nine
    // or twelve.
    static const std::regex kJoined("\\d{8}(\\d{6}|\\d{9}|\\d{12})");
    MExtendedTm read;
    // All three checks must pass. "2024/1/5 9:05:00" has an accepted form, while "2024/1/5 9:05"
    // lacks the seconds and "2024/1/5 9:05:00.5" has too short a fraction.
    if ((!std::regex_match(text, kForm) && !std::regex_match(text, kJoined)) ||
        !MDateTimeUtil::Convert(text.c_str(), DateTimeStringDateTime, read) ||
        !probe.ReadsAsWritten(text.c_str()))
        return kInvalid;
    return nullptr;
}

// Splits at commas and drops empty pieces, so "a,,b," gives "a" and "b". Blanks are kept: "a, b"
// gives "a" and " b". An empty text gives an empty list.
std::vector<std::string> MSplitListText(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        if (comma > start)
            pieces.push_back(text.substr(start, comma - start));
        // After the last piece this moves past the end of the text, which is what stops the loop.
        start = comma + 1;
    }
    return pieces;
}

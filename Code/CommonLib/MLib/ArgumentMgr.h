#pragma once
// Settings reader shared by the framework's processes: the XML configuration of the process
// and the class-wide read of one setting from that file, the environment or a default.

#include "MXmlCfgParser.h"

#include <cstdint>
#include <string>

// Conversion of a setting's text to its value and back; one specialisation per value type.
template <class T> struct ArgumentSettingTraits;

template <> struct ArgumentSettingTraits<int32_t>
{
    // A leading digit or '+' gives the decimal value, a leading '-' its negation, any other
    // text 0; the value is held within the 32-bit range.
    static int32_t FromText(const std::string& text);
    static std::string ToText(const int32_t& value) { return std::to_string(value); }
};

template <> struct ArgumentSettingTraits<std::string>
{
    static std::string FromText(const std::string& text) { return text; }
    static std::string ToText(const std::string& value) { return value; }
};

class ArgumentMgr
{
public:
    // The process's XML configuration.
    static MXmlCfgParser mXmlCfgFile;

    // The setting named name: the XML tag of that name when it has a value, else the
    // environment variable of that name when it exists (even empty), else the default.
    // With show, the read is logged with its source and recorded as a parameter.
    template <class T> static T GetEnvXml(const char* name, const T& defaultValue, bool show)
    {
        std::string text;
        const char* source = FindEnvXml(name, text);
        if (!source)
        {
            if (show)
                ShowEnvXml("Default", name, "", ArgumentSettingTraits<T>::ToText(defaultValue), true);
            return defaultValue;
        }
        if (show)
            ShowEnvXml(source, name, text, ArgumentSettingTraits<T>::ToText(defaultValue), false);
        return ArgumentSettingTraits<T>::FromText(text);
    }

private:
    // "Xml" or "Env" with the text found, or null when neither gives the setting.
    static const char* FindEnvXml(const char* name, std::string& text);
    static void ShowEnvXml(const char* source, const char* name, const std::string& value,
                           const std::string& defaultText, bool recordDefault);
};

#pragma once
// Settings reader shared by the framework's processes: the XML configuration of the process,
// the class-wide read of one setting from that file, the environment or a default, and the
// gateway's read of a named setting from its command line, environment, XML file or default.

#include "MError.h"
#include "MSettingTraits.h"
#include "MSourcePath.h"
#include "MXmlCfgParser.h"

#include <cstdlib>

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

// The normalised form of a setting's display name: read up to the first ':', letters, digits
// and '_' upper-cased, an inner blank made '_', everything else dropped. It is the setting's
// XML tag and, after the application name and '_', its environment variable.
class MEnvVar
{
public:
    explicit MEnvVar(const char* displayName);
    const std::string& str() const { return mText; }
    const char* c_str() const { return mText.c_str(); }

private:
    std::string mText;
};

class ArgumentMgr
{
public:
    // The application name is owned by the derived gateway and filled during its start-up.
    explicit ArgumentMgr(std::string& applicationName) : mApplicationName(applicationName) {}
    ArgumentMgr(const ArgumentMgr&) = delete;
    ArgumentMgr& operator=(const ArgumentMgr&) = delete;
    virtual ~ArgumentMgr() = default;

    // Hook for a derived gateway; nothing in the framework calls it.
    virtual bool GetConnSettingDerived(const char*, const std::string&, const std::string&, std::string&,
                                       const std::string&) const
    {
        return false;
    }

    // Resolves one setting from the argument text, the environment variable envName, the XML tag
    // (envName without its application prefix) and the default; "DEFAULT" means the default.
    bool GetConnSetting(const char* displayName, const std::string& argument, const std::string& envName,
                        std::string& result, const std::string& defaultText) const;
    // The choice between the four sources, with its log record.
    bool GetConnSettingArg(const char* displayName, const std::string& argument, const std::string& envName,
                           const std::string& xmlText, std::string& result,
                           const std::string& defaultText) const;
    // One attribute of an XML tag (both normalised): only the XML file and the default apply.
    bool GetConnSettingAttribute(const std::string& tag, const std::string& attribute, std::string& result,
                                 const std::string& defaultText) const;
    uint32_t GetNbAttribute(const char* displayName) const;

    const std::string& GetApplicationName() const { return mApplicationName; }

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

    // Whether a setting name holds "PASSWORD" in any letter case.
    static bool IsSecretName(const std::string& name);

private:
    std::string& mApplicationName;

    // "Xml" or "Env" with the text found, or null when neither gives the setting.
    static const char* FindEnvXml(const char* name, std::string& text);
    static void ShowEnvXml(const char* source, const char* name, const std::string& value,
                           const std::string& defaultText, bool recordDefault);
};

// Critical record of a setting whose text does not validate.
void ReportBadSetting(uint32_t line, const std::string& tag, const std::string* attribute, const char* error,
                      const std::string& value);
// The same for a setting of the reader, named as the environment variable "<application>_<TAG>"
// when that variable is set (it gives the value before the XML file), else as the XML tag.
void ReportBadSetting(uint32_t line, const ArgumentMgr& reader, const std::string& tag, const char* error,
                      const std::string& value);

// Reads the setting displayName into value: command line (a value already set), environment,
// XML file, default. With checkAlways the text is validated even when nothing set the value; a
// bad text writes the critical record and ends the process with exitOnError, else gives false.
template <class T>
bool GetSetting(const ArgumentMgr& reader, const char* displayName, T& value, const std::string& defaultText,
                bool checkAlways, bool exitOnError)
{
    using Traits = MSettingTraits<T>;
    const MEnvVar tag(displayName);
    std::string result = Traits::IsSet(value) ? Traits::OwnText(value) : std::string();
    const std::string envName =
        tag.str().empty() ? std::string() : reader.GetApplicationName() + "_" + tag.str();
    const std::string argument = result;
    reader.GetConnSetting(displayName, argument, envName, result, defaultText);
    Traits::Assign(value, result);
    if (Traits::IsSet(value) || checkAlways)
    {
        if (const char* error = Traits::Validate(result))
        {
            if (argument.empty())
                ReportBadSetting(118, reader, tag.str(), error, result);
            else
                ReportBadSetting(118, tag.str(), nullptr, error, result);
            if (exitOnError)
                std::exit(1);
            return false;
        }
    }
    return true;
}

// The same for one attribute of an XML tag; only the XML file and the default apply.
template <class T>
bool GetSettingAttribute(const ArgumentMgr& reader, const char* tagName, const char* attributeName, T& value,
                         const std::string& defaultText, bool checkAlways, bool exitOnError)
{
    using Traits = MSettingTraits<T>;
    const MEnvVar tag(tagName);
    const MEnvVar attribute(attributeName);
    std::string result = Traits::IsSet(value) ? Traits::OwnText(value) : std::string();
    reader.GetConnSettingAttribute(tag.str(), attribute.str(), result, defaultText);
    Traits::Assign(value, result);
    if (Traits::IsSet(value) || checkAlways)
    {
        if (const char* error = Traits::Validate(result))
        {
            ReportBadSetting(157, tag.str(), &attribute.str(), error, result);
            if (exitOnError)
                std::exit(1);
            return false;
        }
    }
    return true;
}

#pragma once
// Setting rules of the socket value types: service texts and host;service pairs.

#include "ArgumentMgr.h"
#include "MArgument.h"
#include "MSocketAddress.h"

template <> struct MSettingTraits<MIpService>
{
    // A port number or a '#' local service name.
    static bool IsSet(const MIpService& v)
    {
        size_t length = 0;
        v.get_local(length);
        return v.IsNumeric() || length > 0;
    }
    static std::string OwnText(const MIpService& v) { return v.str(); }
    static void Assign(MIpService& v, const std::string& text) { v = MIpService(text); }
    static const char* Validate(const std::string&) { return nullptr; }
};

template <> struct MArgumentTraits<MIpService>
{
    static const char* Set(MIpService& variable, const char* text)
    {
        if (text == nullptr)
            return "No argument specified!";
        variable = MIpService(text);
        return nullptr;
    }
};

template <> struct MSettingTraits<MIpHostService>
{
    static bool IsSet(const MIpHostService& v) { return !v.GetHost().empty(); }
    static std::string OwnText(const MIpHostService& v) { return v.GetText(); }
    static void Assign(MIpHostService& v, const std::string& text) { v = text.c_str(); }
    static const char* Validate(const std::string& text) { return MIpHostService::Validate(text.c_str()); }
};

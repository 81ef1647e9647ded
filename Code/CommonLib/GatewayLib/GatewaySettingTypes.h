#pragma once
// Setting rules of the socket value types (service texts and host;service pairs) and of the
// fixed-width numbers of the shared-memory settings.

#include "ArgumentMgr.h"
#include "MArgument.h"
#include "MSocketAddress.h"
#include "MStringInt.h"

#include <string_view>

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

// A number held as N '0'-filled characters: set when not all '0'; blanks, digits and a '.'
// followed only by '0' validate ("12.0" holds 12).
template <uint64_t N, char Pad, bool Negative, class Base>
struct MSettingTraits<MStringInt<N, Pad, Negative, Base>>
{
    using Type = MStringInt<N, Pad, Negative, Base>;
    static bool IsSet(const Type& v)
    {
        return std::string_view(v.GetBuffer(), N).find_first_not_of(Pad) != std::string_view::npos;
    }
    static std::string OwnText(const Type& v) { return std::string(v.GetBuffer(), N); }
    static void Assign(Type& v, const std::string& text) { v.Assign(text.data(), text.size()); }
    static const char* Validate(const std::string& text) { return Type::InterfaceValidate(text.c_str()); }
};

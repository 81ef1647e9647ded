/*
 * Maps the names of version strings to fixed texts and to the version that the build passes in
 * VELMORA_VERSION.
 */
#include "VersionResource.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.0.0"
#endif

namespace
{
// The file version has four dotted numbers; the build's version gives the first ones.
std::string FourPartVersion()
{
    std::string version = VELMORA_VERSION;
    int dots = 0;
    for (char c : version)
        dots += c == '.';
    for (; dots < 3; ++dots)
        version += ".0";
    return version;
}
} // namespace

std::string VersionResource::GetValue(const std::string& name)
{
    // Names are matched exactly, including case.
    if (name == "FileDescription" || name == "ProductName" || name == "InternalName")
        return "Velmora";
    if (name == "FileVersion")
        return FourPartVersion();
    if (name == "ProductVersion")
        return VELMORA_VERSION;
    if (name == "CompanyName")
        return "Velmora";
    if (name == "LegalCopyright")
        return "Velmora developers";
    return std::string();
}

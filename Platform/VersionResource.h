#pragma once

#include <string>

// The program's version information, compiled in from the build: the string values a version
// resource would hold ("CompanyName", "FileDescription", "FileVersion", "InternalName",
// "LegalCopyright", "ProductName", "ProductVersion"). Other names give an empty text.
class VersionResource
{
public:
    static std::string GetValue(const std::string& name);
};

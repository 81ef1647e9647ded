#pragma once
// Header of a data file as named text properties (a property is absent or non-empty).
// The file format that carries the header lays the properties out.

#include <cstdint>
#include <map>
#include <string>

class MFileHeaderBase
{
public:
    static const std::string VersionPropertyName;
    static const std::string FileCrTimeStampPropertyName;
    static const std::string FilePropertyName;

    MFileHeaderBase() = default;
    virtual ~MFileHeaderBase();

    void Clear() { mProperties.clear(); }
    // An empty value removes the property.
    void SetProperty(const std::string& name, const std::string& value);
    // The value, or an empty string when absent.
    std::string GetProperty(const std::string& name) const;
    // "Version" as a decimal number; 0 removes it.
    void SetVersion(uint64_t version);
    const std::map<std::string, std::string>& GetProperties() const { return mProperties; }

protected:
    std::map<std::string, std::string> mProperties;
};

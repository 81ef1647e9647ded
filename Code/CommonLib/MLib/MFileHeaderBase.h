#pragma once
// Header of a data file as named text properties (a property is absent or non-empty).
// The file format that carries the header lays the properties out.

#include "MFilePath.h"
#include "MTTimePoint.h"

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
    void ClearProperty(const std::string& name) { mProperties.erase(name); }
    // "Version" as a decimal number; 0 removes it.
    void SetVersion(uint64_t version);
    std::string GetVersionString() const { return GetProperty(VersionPropertyName); }
    // "Version" read as a 32-bit number: digits ('+' and other bytes count 0), a leading '-'
    // negates modulo 2^32, any other first character gives 0.
    uint64_t GetVersion() const;
    // "FileCrTimestamp" as YYYYMMDDhhmmss in local time; a time of value 0 removes it.
    void SetFileCrTimestamp(const MDateTime& timestamp);
    // The time stamp read back (cut or padded with '0' to 14 characters); 0 when absent.
    MDateTime GetFileCrTimestamp() const;
    // "FileName"; a value longer than a path may be reads as empty, with an error record.
    MFilePath GetFileName() const;
    const std::map<std::string, std::string>& GetProperties() const { return mProperties; }

protected:
    std::map<std::string, std::string> mProperties;
};

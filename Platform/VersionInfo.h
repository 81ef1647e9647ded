#pragma once

#include <cstdint>
#include <string>

// The version strings of a program file. Only the running program carries version information
// (compiled in, see VersionResource); any other file has none and every getter answers an empty
// text. Each getter keeps the last value it read.
class VersionInfo
{
public:
    explicit VersionInfo(const std::string& fileName);

    // The value of a name of the string table; empty when the file has no version information
    // or the name is not in it.
    std::string GetQueryValue(const std::string& name) const;

    std::string GetCompanyName();
    std::string GetFileDescription();
    std::string GetFileVersion();
    std::string GetInternalName();
    std::string GetLegalCopyright();
    std::string GetOriginalFilename();
    std::string GetProductName();
    std::string GetProductVersion();

    bool HasVersionInfo() const { return mHasVersionInfo; }
    // The string table's language (US English) and code page (Windows-1252).
    static constexpr uint16_t kLanguage = 0x0409;
    static constexpr uint16_t kCodePage = 0x04E4;

private:
    std::string mCompanyName;
    std::string mFileDescription;
    std::string mFileVersion;
    std::string mInternalName;
    std::string mLegalCopyright;
    std::string mOriginalFilename;
    std::string mProductName;
    std::string mProductVersion;
    std::string mFileName;
    bool mHasVersionInfo = false;
};

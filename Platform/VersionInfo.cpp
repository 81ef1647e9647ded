/*
 * Answers version queries for a file after deciding once, in the constructor, whether it is the
 * running executable. Each named getter goes through GetQueryValue, which asks VersionResource
 * only in that case, and stores the answer in its member. Because the getters write on every call,
 * threads sharing one object need a lock of their own.
 */
#include "VersionInfo.h"

#include "ExecutablePath.h"
#include "VersionResource.h"

#include <filesystem>
#include <system_error>

namespace
{
bool SameFile(const std::string& a, const std::string& b)
{
    // Two empty names would otherwise compare equal as written.
    if (a.empty() || b.empty())
        return false;
    std::error_code error;
    // Compares the files themselves, so a link or a relative path matches too; with the error
    // code, a missing file gives false instead of an exception.
    if (std::filesystem::equivalent(a, b, error))
        return true;
    // A path that does not exist (a program directory given to tests) compares as written.
    return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}
} // namespace

VersionInfo::VersionInfo(const std::string& fileName)
    : mFileName(fileName), mHasVersionInfo(SameFile(fileName, ExecutablePath::Get()))
{
}

std::string VersionInfo::GetQueryValue(const std::string& name) const
{
    return mHasVersionInfo ? VersionResource::GetValue(name) : std::string();
}

std::string VersionInfo::GetCompanyName()
{
    return mCompanyName = GetQueryValue("CompanyName");
}

std::string VersionInfo::GetFileDescription()
{
    return mFileDescription = GetQueryValue("FileDescription");
}

std::string VersionInfo::GetFileVersion()
{
    return mFileVersion = GetQueryValue("FileVersion");
}

std::string VersionInfo::GetInternalName()
{
    return mInternalName = GetQueryValue("InternalName");
}

std::string VersionInfo::GetLegalCopyright()
{
    return mLegalCopyright = GetQueryValue("LegalCopyright");
}

std::string VersionInfo::GetOriginalFilename()
{
    return mOriginalFilename = GetQueryValue("OriginalFilename");
}

std::string VersionInfo::GetProductName()
{
    return mProductName = GetQueryValue("ProductName");
}

std::string VersionInfo::GetProductVersion()
{
    return mProductVersion = GetQueryValue("ProductVersion");
}

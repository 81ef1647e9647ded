/*
 * Keeps header values as text in a map and converts the version, creation time and file name from
 * that text, the first two also to it. An empty value is erased rather than stored, so the getters
 * treat a missing property as empty or 0. Converting happens on each call; nothing but the text is
 * kept.
 */
#include "MFileHeaderBase.h"

#include "AToI.h"

const std::string MFileHeaderBase::VersionPropertyName = "Version";
const std::string MFileHeaderBase::FileCrTimeStampPropertyName = "FileCrTimestamp";
const std::string MFileHeaderBase::FilePropertyName = "FileName";

MFileHeaderBase::~MFileHeaderBase() = default;

void MFileHeaderBase::SetProperty(const std::string& name, const std::string& value)
{
    if (value.empty())
        mProperties.erase(name);
    else
        mProperties[name] = value;
}

std::string MFileHeaderBase::GetProperty(const std::string& name) const
{
    const auto found = mProperties.find(name);
    return found == mProperties.end() ? std::string() : found->second;
}

void MFileHeaderBase::SetVersion(uint64_t version)
{
    // Version 7 is stored as "7"; 0 becomes an empty text, which SetProperty turns into a removal.
    SetProperty(VersionPropertyName, version == 0 ? std::string() : std::to_string(version));
}

uint64_t MFileHeaderBase::GetVersion() const
{
    const auto found = mProperties.find(VersionPropertyName);
    if (found == mProperties.end() || found->second.empty())
        return 0;
    const std::string& text = found->second;
    const char first = text[0];
    uint32_t value = 0;
    if ((first >= '0' && first <= '9') || first == '+' || first == '-')
        AToIBase<10>::GetUnsigned(value, text.data(), text.size());
    // For "-5" the digits give 5, and 0 - 5 in 32 bits returns 4294967291.
    if (first == '-')
        value = 0u - value;
    return value;
}

void MFileHeaderBase::SetFileCrTimestamp(const MDateTime& timestamp)
{
    if (timestamp.GetValue() == 0)
    {
        ClearProperty(FileCrTimeStampPropertyName);
        return;
    }
    uint64_t length = 0;
    bool terminated = false;
    const char* text = timestamp.GetCharArray(length, terminated);
    // The text is built from pointer and length, so it does not depend on a terminating zero.
    SetProperty(FileCrTimeStampPropertyName, std::string(text, length));
}

MDateTime MFileHeaderBase::GetFileCrTimestamp() const
{
    std::string text = GetProperty(FileCrTimeStampPropertyName);
    // A bare date is completed to midnight: "20240131" becomes "20240131000000". An absent
    // property becomes fourteen zeros.
    text.resize(14, '0');
    MDateTime timestamp(MDateTime::NoInit);
    timestamp = text.c_str();
    return timestamp;
}

MFilePath MFileHeaderBase::GetFileName() const
{
    MFilePath path;
    path.Assign(GetProperty(FilePropertyName).c_str());
    return path;
}

#include "MFileHeaderBase.h"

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
    SetProperty(VersionPropertyName, version == 0 ? std::string() : std::to_string(version));
}

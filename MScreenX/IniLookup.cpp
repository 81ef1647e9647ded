#include "IniLookup.h"

#include "ExecutablePath.h"
#include "MError.h"
#include "MemIniFile.h"
#include "Registry.h"
#include "UserName.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char kEndOfList[] = "EndOfList";

std::vector<std::string> CopyNames(const char* const names[])
{
    std::vector<std::string> result;
    for (std::size_t i = 0; names != nullptr && names[i] != nullptr && std::strcmp(names[i], kEndOfList) != 0;
         ++i)
        result.emplace_back(names[i]);
    return result;
}

bool FileExists(const std::string& path)
{
    struct stat info
    {
    };
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool WriteAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size())
    {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Creates the per-user file as a byte copy of the application ini, read by the ini reader's
// rules (a regular file of at most its size, opened without blocking): one that cannot be read
// is recorded and the copy starts empty. The file is the user's own: mode 0600, and an
// existing file is never replaced.
bool CreateUserCopy(const std::string& source, const std::string& target)
{
    std::string content;
    const int error = MemIniFile::ReadFile(source, content);
    if (error == EFBIG)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Cannot copy the application ini file %s into the user's ini file %s: it is larger than %zu "
               "MiB; the user's ini starts empty",
               source.c_str(), target.c_str(), MemIniFile::kMaxFileSize >> 20);
    else if (error != 0 && error != ENOENT)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Cannot copy the application ini file %s into the user's ini file %s: %s; the user's ini "
               "starts empty",
               source.c_str(), target.c_str(), MemIniFile::ErrorText(error).c_str());
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0)
        return false;
    const bool written = WriteAll(out, content);
    return ::close(out) == 0 && written;
}
} // namespace

IniLookup::IniLookup(const char* const applicationNames[], const char* const userNames[], bool useUserId)
    : mUserNames(CopyNames(userNames)), mApplicationNames(CopyNames(applicationNames)), mUseUserId(useUserId)
{
    GetIniFilePath(ApplicationName(0), ApplicationName(1), mApplicationIniPath, "IniFile");
    mApplicationIni = std::make_unique<BaseIniFile>(mApplicationIniPath);
    if (!mUseUserId)
        ConfigureUserIni();
}

IniLookup::~IniLookup()
{
    mApplicationIni.reset();
    mUserIni.reset();
}

const std::string& IniLookup::ApplicationName(std::size_t index) const
{
    static const std::string none;
    return index < mApplicationNames.size() ? mApplicationNames[index] : none;
}

BaseIniFile* IniLookup::ReturnIni(const char* name) const
{
    const std::string text = name ? name : "";
    if (std::find(mApplicationNames.begin(), mApplicationNames.end(), text) != mApplicationNames.end())
        return mApplicationIni.get();
    if (mUserIni && std::find(mUserNames.begin(), mUserNames.end(), text) != mUserNames.end())
        return mUserIni.get();
    return mApplicationIni.get();
}

bool IniLookup::IsSafeUserId(const std::string& userId)
{
    if (userId.empty() || userId.find("..") != std::string::npos)
        return false;
    for (unsigned char c : userId)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '[' || c == ']')
            return false;
    return true;
}

bool IniLookup::SetUserIni(const std::string& userId)
{
    if (!IsSafeUserId(userId))
    {
        // Never open another user's ini for an id that is refused.
        Logout();
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "User id '%s' refused for the user's ini file",
               userId.c_str());
        return false;
    }
    mUserId = userId;
    return ConfigureUserIni();
}

bool IniLookup::ConfigureUserIni()
{
    const std::string owner = mUseUserId ? mUserId : GetUserName();
    if (!IsSafeUserId(owner))
    {
        Logout();
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "User name '%s' refused for the user's ini file",
               owner.c_str());
        return false;
    }
    const std::string fileName = ApplicationName(0) + "." + owner + (mUseUserId ? ".qora.ini" : ".win.ini");
    std::string found;
    if (GetIniFilePath(ApplicationName(0), fileName, found, "IniFile"))
        mUserIniPath = found;
    else
    {
        mUserIniPath = ExecutablePath::Directory() + fileName;
        // Whatever is already there (a link, a device) is the user's own: opened as it is.
        struct stat info
        {
        };
        if (::lstat(mUserIniPath.c_str(), &info) != 0 && !CreateUserCopy(mApplicationIniPath, mUserIniPath))
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot create the user's ini file %s: %s",
                   mUserIniPath.c_str(), std::strerror(errno));
    }
    mUserIni.reset();
    mUserIni = std::make_unique<BaseIniFile>(mUserIniPath);
    for (std::size_t i = 3; i < mApplicationNames.size(); ++i)
        mUserIni->DeleteKey(ApplicationName(2), mApplicationNames[i]);
    return true;
}

void IniLookup::Logout()
{
    mUserIni.reset();
}

bool IniLookup::GetIniFilePath(const std::string& programName, const std::string& fileName, std::string& path,
                               const std::string& registryValueName)
{
    path = ExecutablePath::Directory() + fileName;
    if (FileExists(path))
        return true;
    Registry registry;
    if (!registry.OpenKeyReadOnly("\\Software\\OrboTools\\" + programName))
        return false;
    path = registry.ReadString(registryValueName);
    if (!path.empty())
    {
        if (path.back() != '/')
            path += '/';
        path += fileName;
    }
    return FileExists(path);
}

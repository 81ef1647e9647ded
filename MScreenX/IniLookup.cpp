#include "IniLookup.h"

#include "ExecutablePath.h"
#include "FileSystemText.h"
#include "MError.h"
#include "MemIniFile.h"
#include "Registry.h"
#include "UserName.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>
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

// Reads the application ini for the user's copy by the ini reader's rules (a regular file of at
// most its size, opened without blocking): one that cannot be read is recorded and the copy
// starts empty.
std::string ReadApplicationCopy(const std::string& source, const std::string& target)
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
    return content;
}

// Puts the keys of an ini text into an open ini, the first value of each key.
void PutKeys(const std::string& text, BaseIniFile& ini)
{
    MemIniFile source("");
    source.SetText(text);
    std::vector<std::string> sections;
    source.ReadSections(sections);
    std::vector<std::string> keys;
    for (const std::string& section : sections)
    {
        source.ReadSection(section, keys);
        for (const std::string& key : keys)
            ini.SetKeyValue(section, key, source.ReadString(section, key, std::string()));
    }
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
    // A user id is 8-bit text: its letters go into the file name in the file system's encoding. A
    // login name is one already.
    const std::string suffix = mUseUserId ? ".qora.ini" : ".win.ini";
    const std::string fileName =
        ApplicationName(0) + "." + (mUseUserId ? Latin1ToFileSystem(owner) : owner) + suffix;
    // The name of the id's 8-bit bytes, which older clients gave the file: one found so is the
    // user's ini, kept under its name.
    const std::string eightBitName = ApplicationName(0) + "." + owner + suffix;
    std::string found;
    // The copy that could not be written.
    std::string unwritten;
    if (GetIniFilePath(ApplicationName(0), fileName, found, "IniFile"))
        mUserIniPath = found;
    else if (eightBitName != fileName && GetIniFilePath(ApplicationName(0), eightBitName, found, "IniFile"))
        mUserIniPath = found;
    else
    {
        mUserIniPath = ExecutablePath::Directory() + fileName;
        // Whatever is already there (a file, a device) is the user's own: opened as it is. A
        // link to nothing gets the copy where it leads, as the write-back would write there.
        std::string target = mUserIniPath;
        int error = MemIniFile::FollowLinks(target);
        struct stat info
        {
        };
        if (error == 0 && ::lstat(target.c_str(), &info) != 0)
        {
            const std::string content = ReadApplicationCopy(mApplicationIniPath, mUserIniPath);
            error = MemIniFile::CreateWhole(target, content);
            // Made meanwhile, by another login of the same user (whose copy is whole, as this
            // one would be) or by the user: it is the user's ini, opened as it is.
            if (error == EEXIST)
                error = 0;
            if (error != 0)
                unwritten = content;
        }
        if (error != 0)
        {
            const std::string place = target == mUserIniPath ? "" : " (a link to " + target + ")";
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                   "Cannot create the user's ini file %s%s: %s; no part of it is left", mUserIniPath.c_str(),
                   place.c_str(), std::strerror(error));
        }
    }
    mUserIni.reset();
    // A device in the user ini's place (a link to the null device) keeps the user's settings
    // from being kept: they live in memory only, as the user chose, without a word.
    struct stat info
    {
    };
    const bool device =
        ::stat(mUserIniPath.c_str(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode));
    mUserIni = std::make_unique<BaseIniFile>(device ? std::string() : mUserIniPath);
    // What the copy would have held: written whole to the user's ini at the first write-back
    // that succeeds, or copied again at the next login.
    PutKeys(unwritten, *mUserIni);
    // Only keys that are there go, so that an ini without them stays unchanged and is not
    // written back.
    std::vector<std::string> keys;
    mUserIni->GetSection(ApplicationName(2), keys);
    for (const std::string& key : keys)
        for (std::size_t i = 3; i < mApplicationNames.size(); ++i)
            if (::strcasecmp(key.c_str(), mApplicationNames[i].c_str()) == 0)
            {
                mUserIni->DeleteKey(ApplicationName(2), key);
                break;
            }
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

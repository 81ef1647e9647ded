/*
 * Splits a path text into drive, location, title and extension, and rebuilds, normalises and
 * resolves it from those parts; a separate set of static functions searches a directory. setPath
 * also drops the cached directory list, which getDirCount and getDir fill again on first use. That
 * cache and the conversion text are mutable, so even const calls can write to the object. A search
 * runs from FindFirst through FindNext to FindEnd, with Advance loading each entry into the
 * handle.
 */
#include "MPath.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

// mConversion is not copied: it only backs the pointer from operator const char*, and a copy fills
// its own when converted.
MPath::MPath(const MPath& other)
    : mRawPath(other.mRawPath), mDrive(other.mDrive), mLocation(other.mLocation),
      mFileTitle(other.mFileTitle), mExtension(other.mExtension), mDirList(other.mDirList),
      mDirListFilled(other.mDirListFilled)
{
}

MPath& MPath::operator=(const MPath& other)
{
    if (this != &other)
    {
        mRawPath = other.mRawPath;
        mDrive = other.mDrive;
        mLocation = other.mLocation;
        mFileTitle = other.mFileTitle;
        mExtension = other.mExtension;
        mDirList = other.mDirList;
        mDirListFilled = other.mDirListFilled;
    }
    return *this;
}

// The parts come from the text without its double quotes; only mRawPath keeps them. For
// "C:\data\report.csv" the drive is "C:", the location "\data\", the title "report" and the
// extension "csv".
void MPath::setPath(const std::string& path, bool isDirectory)
{
    mRawPath = path;
    mDrive.clear();
    mLocation.clear();
    mFileTitle.clear();
    mExtension.clear();
    mDirList.clear();
    mDirListFilled = false;

    std::string text;
    text.reserve(path.size());
    for (char c : path)
    {
        if (c != '"')
            text.push_back(c);
    }
    if (text.empty())
        return;
    size_t start = 0;
    if (text.size() >= 2 && text[1] == ':')
    {
        mDrive = text.substr(0, 2);
        start = 2;
    }
    // The path ends at the next colon after the drive, so "C:\a.txt:x" is split as "C:\a.txt".
    size_t end = text.find(':', start);
    if (end == std::string::npos)
        end = text.size();
    const std::string rest = text.substr(start, end - start);
    const size_t separator = rest.find_last_of("/\\");
    const size_t componentStart = separator == std::string::npos ? 0 : separator + 1;
    const std::string component = rest.substr(componentStart);
    mLocation = rest.substr(0, componentStart);
    // The last component joins the location and gets a closing backslash, since FillDirList takes
    // only names followed by one: "C:\data" gives the location "\data\" and no title.
    if (isDirectory)
    {
        mLocation = AddBackSlash(AddBackSlash(mLocation) + component);
        return;
    }
    const size_t dot = component.rfind('.');
    if (dot == std::string::npos)
        mFileTitle = component;
    else
    {
        mFileTitle = component.substr(0, dot);
        if (!mFileTitle.empty())
            mExtension = component.substr(dot + 1);
    }
}

std::string MPath::getPath(bool raw) const
{
    if (raw)
        return mRawPath;
    std::string path = mDrive + mLocation + mFileTitle;
    if (!mExtension.empty())
        path += "." + mExtension;
    return path;
}

MPath::operator const char*() const
{
    mConversion = getPath();
    return mConversion.c_str();
}

// A drive needs its backslash, so "C:a" is relative. Slashes do not count here, which is why
// Resolve normalises first.
bool MPath::isAbsolutePath(const std::string& text)
{
    return text.size() > 2 && ((text[1] == ':' && text[2] == '\\') || (text[0] == '\\' && text[1] == '\\'));
}

uint64_t MPath::getPrefixLength(const std::string& text)
{
    if (text.size() >= 3 && text[1] == ':' && text[2] == '\\')
        return 3;
    return !text.empty() && text[0] == '\\' ? 1 : 0;
}

std::string MPath::AddBackSlash(const std::string& text)
{
    if (text.empty() || text.back() == '\\')
        return text;
    return text + '\\';
}

std::string MPath::RemoveBackSlash(const std::string& text)
{
    if (!text.empty() && text.back() == '\\')
        return text.substr(0, text.size() - 1);
    return text;
}

std::string MPath::Normalize(const std::string& text, char separator)
{
    if (text.empty())
        return text;
    const char other = separator == '/' ? '\\' : '/';
    std::string result;
    result.reserve(text.size());
    int replaced = 0;
    for (char c : text)
    {
        if (c == other && replaced < 32767)
        {
            c = separator;
            ++replaced;
        }
        // A repeated separator is dropped, except a second backslash at the very start: "\\srv\\a"
        // becomes "\\srv\a".
        const bool merge = c == separator && !result.empty() && result.back() == separator &&
                           !(separator == '\\' && result.size() == 1);
        if (!merge)
            result.push_back(c);
    }
    // A lone leading slash is a root too: it stays, as a lone leading backslash does.
    const uint64_t prefix = separator == '/' && result[0] == '/' ? 1 : getPrefixLength(result);
    // With backslashes, "C:\data\" loses its last one, but "C:\" is all prefix (3 characters) and
    // stays.
    if (result.back() == separator && result.size() > prefix)
        result.pop_back();
    return result;
}

std::string MPath::Resolve(const std::string& base) const
{
    std::string path = Normalize(getPath(), '\\');
    if (isAbsolutePath(path))
        return path;
    const std::string root = Normalize(base, '\\');
    if (root.empty())
        return path;
    // A leading backslash without a drive still counts as relative: "\a.txt" on "C:\base" gives
    // "C:\base\a.txt".
    if (!path.empty() && path[0] == '\\')
        path.erase(0, 1);
    return root.back() == '\\' ? root + path : root + '\\' + path;
}

std::string MPath::CurrentDirectory()
{
    // Room for 260 characters and the NUL; getcwd fails on a longer directory, and the empty
    // result makes Resolve return just the normalised path.
    char buffer[261];
    if (::getcwd(buffer, sizeof buffer) == nullptr)
        return std::string();
    return buffer;
}

void MPath::FillDirList() const
{
    if (mDirListFilled)
        return;
    mDirListFilled = true;
    if (mLocation.empty())
        return;
    size_t position = 0;
    // Starts past the leading separators, which would otherwise yield empty names: one after a
    // drive, two in the "\\srv" form.
    if (isAbsolutePath())
        position = mDrive.empty() ? 2 : 1;
    for (;;)
    {
        const size_t separator = mLocation.find('\\', position);
        if (separator == std::string::npos)
            break;
        mDirList.push_back(mLocation.substr(position, separator - position));
        position = separator + 1;
    }
}

uint64_t MPath::getDirCount() const
{
    FillDirList();
    return mDirList.size();
}

std::string MPath::getDir(int32_t index) const
{
    if (index < 0)
        return mLocation;
    FillDirList();
    if (static_cast<uint64_t>(index) >= mDirList.size())
        return std::string();
    return mDirList[static_cast<size_t>(index)];
}

namespace
{
// Moves the search to the next matching entry; false at the end.
bool Advance(FindHandle& handle)
{
    while (dirent* entry = ::readdir(handle.mpDir))
    {
        // With flags 0 a wildcard also matches a leading dot, so "*" returns "." and ".." too.
        if (::fnmatch(handle.mPattern.c_str(), entry->d_name, 0) != 0)
            continue;
        handle.mName.assign(entry->d_name, std::min<size_t>(std::strlen(entry->d_name), 260));
        struct stat info;
        // stat follows links, so a link to a directory counts as one. If it fails, as for a broken
        // link, the entry is still returned, with its type from d_type and zero times and size.
        if (::stat((handle.mDirectory + '/' + entry->d_name).c_str(), &info) == 0)
        {
            handle.mIsDirectory = S_ISDIR(info.st_mode);
            handle.mCreationTime = info.st_ctime;
            handle.mAccessTime = info.st_atime;
            handle.mWriteTime = info.st_mtime;
            handle.mSize = static_cast<int64_t>(info.st_size);
        }
        else
        {
            handle.mIsDirectory = entry->d_type == DT_DIR;
            handle.mCreationTime = handle.mAccessTime = handle.mWriteTime = 0;
            handle.mSize = 0;
        }
        return true;
    }
    return false;
}
} // namespace

// On success the handle already holds the first match, and the caller owns it until FindEnd. The
// directory goes to opendir unchanged.
FindHandle* MPath::FindFirst(const std::string& directory, const std::string& pattern)
{
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return nullptr;
    auto* handle = new FindHandle;
    handle->mpDir = dir;
    handle->mDirectory = directory;
    handle->mPattern = pattern;
    if (!Advance(*handle))
    {
        FindEnd(handle);
        return nullptr;
    }
    return handle;
}

// After the last match the handle keeps that entry and must still go to FindEnd.
bool MPath::FindNext(FindHandle* handle)
{
    return handle != nullptr && Advance(*handle);
}

// Taking the handle by reference lets it be nulled, so a second call with the same variable does
// nothing.
void MPath::FindEnd(FindHandle*& handle)
{
    if (handle == nullptr)
        return;
    ::closedir(handle->mpDir);
    delete handle;
    handle = nullptr;
}

std::string MPath::GetFindFilename(const FindHandle* handle)
{
    return handle == nullptr ? std::string() : handle->mName;
}

bool MPath::IsDirectory(const FindHandle* handle)
{
    return handle != nullptr && handle->mIsDirectory;
}

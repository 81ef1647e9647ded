#pragma once

#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <string>
#include <vector>

// One directory search: the open directory, the pattern and the current entry.
struct FindHandle
{
    DIR* mpDir = nullptr;
    std::string mDirectory;
    std::string mPattern;
    // The current entry.
    bool mIsDirectory = false;
    time_t mCreationTime = 0;
    time_t mAccessTime = 0;
    time_t mWriteTime = 0;
    int64_t mSize = 0;
    std::string mName; // at most 260 characters
};

// A drive-letter path text ("C:\data\report.csv") split into drive, directory, file title and
// extension, rebuilt, normalised, resolved against a base and listed by directory; plus a
// directory search. The native separator is the backslash; a slash is accepted when splitting.
class MPath
{
public:
    MPath() = default;
    MPath(const std::string& path, bool isDirectory = false) { setPath(path, isDirectory); }
    MPath(const MPath& other);
    MPath& operator=(const MPath& other);
    MPath& operator=(const std::string& path)
    {
        setPath(path, false);
        return *this;
    }
    virtual ~MPath() = default;

    // isDirectory: the last component names a directory.
    void setPath(const std::string& path, bool isDirectory);

    std::string getPath(bool raw = false) const;
    std::string getLocation() const { return mDrive + mLocation; }
    std::string getFileName() const { return mFileTitle + getExtension(); }
    const std::string& getDrive() const { return mDrive; }
    const std::string& getFileTitle() const { return mFileTitle; }
    std::string getExtension() const { return mExtension.empty() ? std::string() : "." + mExtension; }
    const std::string& getExtName() const { return mExtension; }

    bool isFilePath() const { return !mFileTitle.empty(); }
    bool isAbsolutePath() const { return isAbsolutePath(getPath()); }
    bool isRelativePath() const { return !isAbsolutePath(); }
    bool isLocalPath() const { return !mDrive.empty() && isAbsolutePath(); }
    std::string getAbsolutePath() const { return isAbsolutePath() ? getPath() : Resolve(); }
    // Against the current directory.
    std::string Resolve() const { return Resolve(CurrentDirectory()); }
    // The normalised path when absolute, else joined to the normalised base with one backslash;
    // an empty base gives the normalised path.
    std::string Resolve(const std::string& base) const;

    uint64_t getDirCount() const;
    // A negative index gives the whole location; one at or beyond the count an empty text.
    std::string getDir(int32_t index) const;
    std::string getRelativePath(const std::string&) const { return std::string(); }
    std::string Normalize() const { return Normalize(getPath(), '\\'); }
    uint64_t getPrefixLength() const { return getPrefixLength(getPath()); }

    // getPath, kept alive until the next conversion or change of the path.
    operator const char*() const;

    static bool isAbsolutePath(const std::string& text);
    // 3 for a drive root "X:\", 1 for another leading backslash, else 0.
    static uint64_t getPrefixLength(const std::string& text);
    static std::string AddBackSlash(const std::string& text);
    static std::string RemoveBackSlash(const std::string& text);
    // Both separators become separator, runs of it one (a leading double backslash stays), and a
    // final one goes unless it is all of the prefix. "." and ".." are not interpreted.
    static std::string Normalize(const std::string& text, char separator);
    static std::string Normalize(const std::string& text) { return Normalize(text, '\\'); }
    static std::string UnixToDos(const std::string& text) { return Normalize(text, '\\'); }
    static std::string DosToUnix(const std::string& text) { return Normalize(text, '/'); }
    // The process's current directory; empty when it cannot be read.
    static std::string CurrentDirectory();

    // A search for the names of a directory matching a wildcard pattern; none when nothing
    // matches or the directory cannot be read.
    static FindHandle* FindFirst(const std::string& directory, const std::string& pattern);
    static bool FindNext(FindHandle* handle);
    // Closes the search and clears the caller's handle.
    static void FindEnd(FindHandle*& handle);
    static std::string GetFindFilename(const FindHandle* handle);
    static bool IsDirectory(const FindHandle* handle);

private:
    void FillDirList() const;

    std::string mRawPath;
    std::string mDrive;
    std::string mLocation;
    std::string mFileTitle;
    std::string mExtension;
    mutable std::string mConversion;
    mutable std::vector<std::string> mDirList;
    mutable bool mDirListFilled = false;
};

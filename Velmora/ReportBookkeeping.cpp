/*
 * Guards a few keys of an ini section with a lock file, so that several sessions can change them
 * in turn. Begin takes the lock, reads the keys afresh from the file and keeps a copy in mTaken.
 * The caller then changes the keys through Ini() and calls Write, which falls back to Forget when
 * the flush fails. The lock stays with the object until it is destroyed, so a second Begin reads
 * the keys again without locking again.
 */
#include "ReportBookkeeping.h"

#include "BaseIniFile.h"
#include "MemIniFile.h"
#include "WholeFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace
{
// Ends the name of the lock's file, beside the ini's.
constexpr const char* kLockEnding = ".report-lock";

// "a.ini" gives ".", "/a.ini" gives "/" and "/home/a.ini" gives "/home".
std::string FolderOfFile(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}
} // namespace

// Begin fills mTaken in this order and Forget pairs the two by index, so the order must not change
// between calls.
const std::vector<std::string>& ReportBookkeeping::Keys()
{
    static const std::vector<std::string> keys{kLastTradeBaseKey, kLastSequence, kLastReportDate,
                                               kPendingReport};
    return keys;
}

ReportBookkeeping::ReportBookkeeping(BaseIniFile& ini, std::string section)
    : mIni(ini), mSection(std::move(section)), mLockName(LockFileName(ini.GetFileName()))
{
}

ReportBookkeeping::~ReportBookkeeping()
{
    if (mLockFd >= 0)
        ::close(mLockFd);
}

// Links are followed so that sessions reaching one ini by different names lock the same file. When
// they cannot be followed, the name as given is used.
std::string ReportBookkeeping::LockFileName(const std::string& iniFile)
{
    std::string target = iniFile;
    if (MemIniFile::FollowLinks(target) != 0)
        target = iniFile;
    return target + kLockEnding;
}

std::string ReportBookkeeping::TemporaryPrefix() const
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : mLockName)
    {
        // Through unsigned char, so that bytes from 0x80 on hash alike whether char is signed or
        // not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, ".report-%08x-", static_cast<unsigned>(hash));
    return prefix;
}

bool ReportBookkeeping::Begin(std::string& why, int milliseconds)
{
    mLockWasHeld = false;
    mKeysFromFile = false;
    const std::string& file = mIni.GetFileName();
    if (const int error = mIni.GetReadError())
    {
        // Its write-back is refused: no bookkeeping could be written.
        why = "the user's ini file " + file + " could not be read when the session started (" +
              MemIniFile::ErrorText(error) + ") and its report bookkeeping cannot be written";
        return false;
    }
    // An ini without a file keeps the bookkeeping in memory only, for this session alone.
    if (!file.empty() && mLockFd < 0)
    {
        // O_NOFOLLOW refuses a symbolic link in the lock's place, and O_NONBLOCK keeps the open
        // from waiting on a pipe of that name.
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::open(mLockName.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        {
            // A folder where the user may write the ini but make no file: the lock's file if an
            // administrator made it, else the folder, which is never replaced either.
            fd = ::open(mLockName.c_str(), O_RDONLY | kFlags);
            if (fd < 0 && errno == ENOENT)
                fd = ::open(FolderOfFile(mLockName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        if (fd < 0)
        {
            why = "the lock of the report bookkeeping " + mLockName +
                  " cannot be opened: " + std::strerror(errno);
            return false;
        }
        if (!LockWithin(fd, LOCK_EX, milliseconds))
        {
            // Saved first, because close may change errno.
            const int error = errno;
            ::close(fd);
            mLockWasHeld = error == kWholeFileLocked;
            why = error == kWholeFileLocked
                      ? "another session of the user is making one: the lock of the report bookkeeping " +
                            mLockName + " is held"
                      : "the lock of the report bookkeeping " + mLockName +
                            " cannot be taken: " + std::strerror(error);
            return false;
        }
        mLockFd = fd;
    }
    // Read only once the lock is held: another session may have written the keys during the wait.
    // A failure here keeps the lock until the object ends.
    if (const int error = mIni.TakeKeysFromFile(mSection, Keys()))
    {
        why = "the report bookkeeping cannot be read from " + file + ": " + MemIniFile::ErrorText(error);
        return false;
    }
    mKeysFromFile = true;
    mTaken.clear();
    for (const std::string& key : Keys())
    {
        // A single zero character as the default tells an absent key from one that is present but
        // empty.
        const std::string value = mIni.GetKeyValue(mSection, key, std::string(1, '\0'));
        mTaken.emplace_back(value != std::string(1, '\0'), value);
    }
    return true;
}

bool ReportBookkeeping::Write(std::string& why)
{
    if (mIni.Flush())
        return true;
    // The reason is fetched before Forget works on the ini again.
    why = MemIniFile::ErrorText(mIni.GetWriteError());
    Forget();
    return false;
}

void ReportBookkeeping::Forget()
{
    mKeysFromFile = mIni.TakeKeysFromFile(mSection, Keys()) == 0;
    if (mKeysFromFile)
        return;
    // The file cannot be read now: the keys as they were taken, which the file held then.
    const std::vector<std::string>& keys = Keys();
    // mTaken is empty when no Begin has read the keys, and then nothing is put back.
    for (std::size_t i = 0; i < keys.size() && i < mTaken.size(); ++i)
    {
        if (mTaken[i].first)
            mIni.SetKeyValue(mSection, keys[i], mTaken[i].second);
        else
            mIni.DeleteKey(mSection, keys[i]);
    }
    // Comes last, so that the keys just put back do not count as changes to write either.
    mIni.ForgetChanges(mSection, keys);
}

#include "WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

constexpr std::size_t kTemporaryRandom = 6; // random letters or digits after the stem
// Ends the name of every temporary that has one: a killed writer's leftover is told from a user's
// file by it (".print-backup" or ".print-backup~" is the user's, never swept).
constexpr char kTemporaryEnding[] = ".velmora~";
constexpr std::size_t kTemporaryEndingLength = sizeof kTemporaryEnding - 1;
// A temporary is taken for stale only once it is this old, long after its writer locked it.
constexpr time_t kStaleAfterSeconds = 60;

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether a name in the folder is one of ours for the prefix: the prefix, kTemporaryRandom letters
// or digits, and the ending.
bool IsTemporaryName(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + kTemporaryRandom + kTemporaryEndingLength ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(prefix.size() + kTemporaryRandom, kTemporaryEndingLength, kTemporaryEnding) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < prefix.size() + kTemporaryRandom; ++i)
        if (!IsLetterOrDigit(name[i]))
            return false;
    return true;
}

// Removes the temporaries of a stem that writers left when they were killed. Only what is
// unmistakably one: a name of ours, a regular file of this user with no other name, older than
// olderThan seconds (any age when it is negative) and not locked by a lock of either kind (a writer holds a
// lock on its temporary until it is in place).
void RemoveTemporariesOlderThan(const std::string& stem, time_t olderThan)
{
    const std::size_t slash = stem.rfind('/');
    const std::string prefix = slash == std::string::npos ? stem : stem.substr(slash + 1);
    DIR* dir = ::opendir(FolderOf(stem).c_str());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (!IsTemporaryName(name, prefix))
            continue;
        // Looked at before it is opened.
        struct stat named
        {
        };
        if (::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
            named.st_nlink != 1 || named.st_uid != user ||
            (olderThan >= 0 && !(named.st_mtime < now - olderThan)))
            continue;
        // For writing where it may, so that its lock is a write lock.
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(dirFd, name.c_str(), O_RDWR | kFlags);
        if (fd < 0 && errno == EACCES)
            fd = ::openat(dirFd, name.c_str(), O_RDONLY | kFlags);
        if (fd < 0 && errno == EACCES)
            fd = ::openat(dirFd, name.c_str(), O_WRONLY | kFlags);
        if (fd < 0)
            continue;
        struct stat info
        {
        };
        // Unlocked, by a lock of either kind, and still the file of that name.
        if (::fstat(fd, &info) == 0 && info.st_ino == named.st_ino && info.st_dev == named.st_dev &&
            TryLock(fd, LOCK_EX, false) && ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == info.st_ino && named.st_dev == info.st_dev)
            ::unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

void RemoveStaleTemporaries(const std::string& stem)
{
    RemoveTemporariesOlderThan(stem, kStaleAfterSeconds);
}

// Random characters for a name: letters and digits.
std::string RandomCharacters(std::size_t count)
{
    static constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[16] = {};
    if (count > sizeof bytes || ::getrandom(bytes, count, GRND_NONBLOCK) != static_cast<ssize_t>(count))
    {
        // No entropy yet: the clock and the process tell names apart well enough, as the name is
        // taken only while it is free.
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) ^
                            (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                            (static_cast<std::uint64_t>(::getpid()) << 20);
        for (std::size_t i = 0; i < sizeof bytes;
             ++i, mix = mix * 6364136223846793005u + 1442695040888963407u)
            bytes[i] = static_cast<unsigned char>(mix >> 56);
    }
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += kCharacters[bytes[i] % (sizeof kCharacters - 1)];
    return text;
}

// Gives the file without a name open as fd the name: 0, or the errno (EEXIST when it is taken).
int LinkUnnamed(int fd, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}
// The names of a file's extended attributes; false (errno set) when they cannot be listed. A
// file system without them has none.
bool AttributeNames(int fd, std::vector<std::string>& names)
{
    names.clear();
    std::vector<char> list;
    for (;;)
    {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        list.resize(static_cast<std::size_t>(size));
        const ssize_t n = size == 0 ? 0 : ::flistxattr(fd, list.data(), list.size());
        if (n < 0 && errno == ERANGE)
            continue; // grew meanwhile
        if (n < 0)
            return false;
        list.resize(static_cast<std::size_t>(n));
        break;
    }
    for (std::size_t at = 0; at < list.size();)
    {
        const std::size_t end =
            std::find(list.begin() + static_cast<std::ptrdiff_t>(at), list.end(), '\0') - list.begin();
        if (end > at)
            names.emplace_back(list.data() + at, end - at);
        at = end + 1;
    }
    return true;
}

// An extended attribute's value: 0, or the errno (ENODATA when the file has none of that name).
int AttributeValue(int fd, const std::string& name, std::string& value)
{
    for (;;)
    {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return errno;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t n = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (n < 0 && errno == ERANGE)
            continue;
        if (n < 0)
            return errno;
        value.resize(static_cast<std::size_t>(n));
        return 0;
    }
}

} // namespace

WholeFile::WholeFile(WholeFile&& other) noexcept
    : mFd(std::exchange(other.mFd, -1)), mStem(std::move(other.mStem)), mName(std::move(other.mName))
{
    other.mName.clear();
}

WholeFile& WholeFile::operator=(WholeFile&& other) noexcept
{
    if (this != &other)
    {
        Drop();
        mFd = std::exchange(other.mFd, -1);
        mStem = std::move(other.mStem);
        mName = std::move(other.mName);
        other.mName.clear();
    }
    return *this;
}

bool WholeFile::Open(const std::string& target, const std::string& prefix)
{
    Drop();
    const std::size_t slash = target.rfind('/');
    mStem = target.substr(0, slash == std::string::npos ? 0 : slash + 1) + prefix;
    RemoveStaleTemporaries(mStem);
    // An unnamed file is named through the process's own file table.
    if (::access("/proc/self/fd", X_OK) == 0)
    {
        mFd = ::open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (mFd >= 0)
        {
            TryLock(mFd, LOCK_EX);
            return true;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return false;
    }
    std::string name = mStem + std::string(kTemporaryRandom, 'X') + kTemporaryEnding;
    mFd = ::mkostemps(name.data(), static_cast<int>(kTemporaryEndingLength), O_CLOEXEC);
    if (mFd < 0)
        return false;
    TryLock(mFd, LOCK_EX);
    mName = std::move(name);
    return true;
}

bool WholeFile::GiveTemporaryName()
{
    if (!mName.empty())
        return true;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt)
    {
        const std::string name = mStem + RandomCharacters(kTemporaryRandom) + kTemporaryEnding;
        error = LinkUnnamed(mFd, name);
        if (error == 0)
            mName = name;
    }
    errno = error;
    return error == 0;
}

bool WholeFile::PutInPlace(const std::string& target)
{
    if (mFd < 0)
    {
        errno = EBADF;
        return false;
    }
    if (!GiveTemporaryName() || ::rename(mName.c_str(), target.c_str()) != 0)
        return false;
    mName.clear();
    // Synced by its owner and in place: a late error of the close loses nothing.
    ::close(std::exchange(mFd, -1));
    SyncFolderOf(target);
    return true;
}

WholeFile::Replaced WholeFile::ReplaceOpen(const std::string& target, int targetFd, const struct stat& info)
{
    if (mFd < 0)
    {
        errno = EBADF;
        return Replaced::Failed;
    }
    // The owner first: a change of owner may clear the set-id bits that the mode then restores.
    if (::fchown(mFd, info.st_uid, info.st_gid) != 0)
        return errno == EPERM || errno == EINVAL ? Replaced::NotAsItWas : Replaced::Failed;
    // The access control list before the mode, which then only narrows it as the old mode did.
    if (!CopyAttributes(targetFd, mFd))
        return Replaced::NotAsItWas;
    if (::fchmod(mFd, info.st_mode & 07777) != 0 || !PutInPlace(target))
        return Replaced::Failed;
    return Replaced::Done;
}

bool WholeFile::Replace(const std::string& target)
{
    if (mFd < 0)
    {
        errno = EBADF;
        return false;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kWholeFileLockWaitMilliseconds);
    for (;;)
    {
        bool readable = true;
        const int fd = OpenLockedUnderName(target, readable, deadline);
        if (fd < 0 && errno == kWholeFileReplaced)
            continue;
        if (fd < 0)
            return errno == ENOENT && PutInPlace(target);
        const bool done = ReplaceLocked(target, fd, readable);
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return done;
    }
}

bool WholeFile::ReplaceLocked(const std::string& target, int fd, bool readable)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode))
    {
        errno = kWholeFileNotRegular;
        return false;
    }
    // A file with other names is written in place, so that every name keeps it.
    const Replaced replaced = info.st_nlink > 1 ? Replaced::NotAsItWas : ReplaceOpen(target, fd, info);
    struct stat own
    {
    };
    const bool done = replaced == Replaced::Done ||
                      (replaced == Replaced::NotAsItWas && ::fstat(mFd, &own) == 0 &&
                       WriteInPlace(fd, readable, static_cast<std::size_t>(own.st_size),
                                    [this](char* buffer, std::size_t count, off_t offset)
                                    {
                                        std::size_t got = 0;
                                        while (got < count)
                                        {
                                            const ssize_t n = ::pread(mFd, buffer + got, count - got,
                                                                      offset + static_cast<off_t>(got));
                                            if (n < 0 && errno == EINTR)
                                                continue;
                                            if (n <= 0)
                                            {
                                                if (n == 0)
                                                    errno = EIO;
                                                return false;
                                            }
                                            got += static_cast<std::size_t>(n);
                                        }
                                        return true;
                                    }));
    if (done && replaced != Replaced::Done)
        Drop();
    return done;
}

int WholeFile::Create(const std::string& name)
{
    if (mFd < 0)
        return EBADF;
    int error = 0;
    if (mName.empty())
        // A file without a name takes this one only while it is free.
        error = LinkUnnamed(mFd, name);
    else
    {
        error =
            ::renameat2(AT_FDCWD, mName.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
        if (error == 0)
            mName.clear();
        // A file system without the no-replace rename: a second name does the same, and the
        // temporary one goes with Drop.
        else if (error == EINVAL || error == ENOSYS)
            error = ::link(mName.c_str(), name.c_str()) == 0 ? 0 : errno;
    }
    if (error != 0)
        return error;
    Drop();
    SyncFolderOf(name);
    return 0;
}

void WholeFile::Drop()
{
    if (mFd < 0)
        return;
    const int error = errno;
    // The name goes while the file is still locked, so that no sweep meets it unlocked.
    if (!mName.empty())
        ::unlink(mName.c_str());
    mName.clear();
    ::close(std::exchange(mFd, -1));
    errno = error;
}

int OpenForWriting(const std::string& path, bool& readable)
{
    readable = true;
    int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
    {
        readable = false;
        fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    return fd;
}

namespace
{
// Whether an errno of a lock call says the file system has no locks of that kind (EINVAL: a kernel
// without record locks of the open file description).
bool LocksUnsupported(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

// Sets the record lock of the whole file held by the open file description of fd (F_RDLCK,
// F_WRLCK or F_UNLCK) without waiting: 0, or the errno (EAGAIN when another holds one that meets
// it). Never the process's own record locks (F_SETLK), which the process would lose when it closed
// any other descriptor of the file.
int SetRecordLock(int fd, short type)
{
    struct flock lock
    {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0)
        if (errno != EINTR)
            return errno == EACCES ? EAGAIN : errno;
    return 0;
}

// Whether another holds a record lock of any part of the file, which a write lock would meet.
bool RecordLockedByAnother(int fd)
{
    struct flock lock
    {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// The record lock of LOCK_SH or LOCK_EX: 0, or the errno.
int TakeRecordLock(int fd, bool exclusive)
{
    const int mode = ::fcntl(fd, F_GETFL);
    const int access = mode < 0 ? O_RDWR : (mode & O_ACCMODE);
    // The kind the descriptor may hold: a read lock needs it open for reading, a write lock for
    // writing.
    const bool write = access == O_WRONLY || (exclusive && access != O_RDONLY);
    const int error = SetRecordLock(fd, write ? F_WRLCK : F_RDLCK);
    if (error != 0 || !exclusive || write)
        return error;
    // Exclusive on a descriptor for reading only (a folder): its read lock keeps writers off, and
    // another's read lock is waited for as well.
    if (RecordLockedByAnother(fd))
    {
        SetRecordLock(fd, F_UNLCK);
        return EAGAIN;
    }
    return 0;
}
} // namespace

bool TryLock(int fd, int operation, bool unsupportedIsFree)
{
    int error = 0;
    while (::flock(fd, operation | LOCK_NB) != 0 && (error = errno) == EINTR)
        error = 0;
    if (error != 0 && !(unsupportedIsFree && LocksUnsupported(error)))
    {
        errno = error;
        return false;
    }
    const bool flocked = error == 0;
    error = TakeRecordLock(fd, (operation & LOCK_EX) != 0);
    if (error == 0 || (unsupportedIsFree && LocksUnsupported(error)))
        return true;
    // Never half a lock while another's is waited for: a program that takes both kinds in the
    // other order would wait for this one.
    if (flocked)
        ::flock(fd, LOCK_UN);
    errno = error == EAGAIN ? EWOULDBLOCK : error;
    return false;
}

// The steps start short, as the files' own readers and writers hold the lock for a moment only, and
// grow to 20 ms.
bool LockBy(int fd, int operation, std::chrono::steady_clock::time_point deadline)
{
    constexpr std::chrono::nanoseconds kLongestStep = std::chrono::milliseconds(20);
    std::chrono::nanoseconds step = std::chrono::microseconds(250);
    for (;;)
    {
        if (TryLock(fd, operation))
            return true;
        if (errno != EWOULDBLOCK)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
        {
            errno = kWholeFileLocked;
            return false;
        }
        const auto pauseFor = std::min<std::chrono::nanoseconds>(step, deadline - now);
        timespec pause{static_cast<time_t>(pauseFor.count() / 1000000000),
                       static_cast<long>(pauseFor.count() % 1000000000)};
        while (::nanosleep(&pause, &pause) != 0 && errno == EINTR)
        {
        }
        step = std::min(2 * step, kLongestStep);
    }
}

bool LockWithin(int fd, int operation, int milliseconds)
{
    return LockBy(fd, operation, std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds));
}

bool IsUnderName(int fd, const std::string& path, bool followLinks)
{
    struct stat open
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &open) == 0 &&
           (followLinks ? ::stat(path.c_str(), &named) : ::lstat(path.c_str(), &named)) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int OpenLockedUnderName(const std::string& path, bool& readable,
                        std::chrono::steady_clock::time_point deadline)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0)
        return -1;
    if (!S_ISREG(info.st_mode))
    {
        errno = kWholeFileNotRegular;
        return -1;
    }
    // Only what the process could do by writing the file itself.
    const int fd = OpenForWriting(path, readable);
    if (fd < 0)
        return -1;
    if (!LockBy(fd, LOCK_EX, deadline))
    {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    if (!IsUnderName(fd, path, false))
    {
        // Another writer put its file in place while this one waited: the lock held is on a
        // file no longer under the name.
        ::close(fd);
        errno = std::chrono::steady_clock::now() < deadline ? kWholeFileReplaced : kWholeFileLocked;
        return -1;
    }
    return fd;
}

bool CopyAttributes(int from, int to)
{
    std::vector<std::string> names;
    std::vector<std::string> present;
    if (!AttributeNames(from, names) || !AttributeNames(to, present))
        return false;
    std::string value;
    std::string current;
    for (const std::string& name : names)
    {
        if (AttributeValue(from, name, value) != 0)
            return false;
        // One the new file has already (a security label) is not set again, which the process
        // might not be allowed to do.
        if (AttributeValue(to, name, current) == 0 && current == value)
            continue;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    for (const std::string& name : present)
        if (std::find(names.begin(), names.end(), name) == names.end() &&
            ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA)
            return false;
    return true;
}

bool WriteInPlace(int fd, bool readable, std::size_t size,
                  const std::function<bool(char* buffer, std::size_t count, off_t offset)>& read)
{
    if (!WithinFileSizeLimit(size))
        return false;
    if (size != 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        return false;
    constexpr std::size_t kRestorableSize = 16u << 20;
    std::string old;
    bool restorable = false;
    if (readable && static_cast<unsigned long long>(info.st_size) <= kRestorableSize)
    {
        old.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < old.size())
        {
            const ssize_t n = ::pread(fd, old.data() + done, old.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        old.resize(done);
        restorable = done == static_cast<std::size_t>(info.st_size) && WithinFileSizeLimit(old.size());
    }
    bool written = true;
    std::string buffer(std::min<std::size_t>(size, 1u << 20), '\0');
    for (std::size_t done = 0; written && done < size;)
    {
        const std::size_t count = std::min(buffer.size(), size - done);
        const off_t offset = static_cast<off_t>(done);
        written = read(buffer.data(), count, offset);
        std::size_t put = 0;
        while (written && put < count)
        {
            const ssize_t n =
                ::pwrite(fd, buffer.data() + put, count - put, offset + static_cast<off_t>(put));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
            {
                if (n == 0)
                    errno = EIO;
                written = false;
                break;
            }
            put += static_cast<std::size_t>(n);
        }
        done += count;
    }
    if (written && ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ::fsync(fd) == 0)
        return true;
    const int saved = errno;
    if (restorable && WriteAllAt(fd, old) && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0)
        ::fsync(fd);
    errno = saved;
    return false;
}

bool WriteInPlace(int fd, bool readable, const std::string& text)
{
    return WriteInPlace(fd, readable, text.size(),
                        [&text](char* buffer, std::size_t count, off_t offset)
                        {
                            text.copy(buffer, count, static_cast<std::size_t>(offset));
                            return true;
                        });
}

bool WriteAllAt(int fd, const char* data, std::size_t size, off_t offset)
{
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
        {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAllAt(int fd, const std::string& text)
{
    return WriteAllAt(fd, text.data(), text.size(), 0);
}

bool WithinFileSizeLimit(std::size_t size)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur)
    {
        errno = EFBIG;
        return false;
    }
    return true;
}

void SyncFolderOf(const std::string& path)
{
    const int dirFd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

std::string WholeFile::TemporaryName()
{
    if (mFd < 0)
    {
        errno = EBADF;
        return std::string();
    }
    return GiveTemporaryName() ? mName : std::string();
}

void WholeFile::Leave()
{
    mName.clear();
    Drop();
}

void RemoveUnlockedTemporaries(const std::string& stem)
{
    RemoveTemporariesOlderThan(stem, -1);
}

#include "WholeFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

constexpr std::size_t kTemporaryRandom = 6; // random characters after the stem
// Ends the name of a temporary that had its name before its lock (where the file system cannot
// make a file without a name): a sweep takes it for stale only once it is kStaleAfterSeconds old,
// long after its writer locked it.
constexpr char kNamedBeforeLocked = '~';
constexpr time_t kStaleAfterSeconds = 60;

// Removes the temporaries of a stem that writers left when they were killed. A writer holds a
// lock on its temporary until it is in place: one that is not locked is stale, and one named
// before it was locked only once it is old enough.
void RemoveStaleTemporaries(const std::string& stem)
{
    const std::size_t slash = stem.rfind('/');
    const std::string prefix = slash == std::string::npos ? stem : stem.substr(slash + 1);
    DIR* dir = ::opendir(FolderOf(stem).c_str());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const bool namedBeforeLocked =
            name.size() == prefix.size() + kTemporaryRandom + 1 && name.back() == kNamedBeforeLocked;
        if (name.size() != prefix.size() + kTemporaryRandom && !namedBeforeLocked)
            continue;
        // Only a regular file with no other name, looked at before it is opened.
        struct stat named
        {
        };
        if (::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
            named.st_nlink != 1)
            continue;
        if (namedBeforeLocked && !(named.st_mtime < now - kStaleAfterSeconds))
            continue;
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(dirFd, name.c_str(), O_RDONLY | kFlags);
        if (fd < 0 && errno == EACCES)
            fd = ::openat(dirFd, name.c_str(), O_WRONLY | kFlags);
        if (fd < 0)
            continue;
        struct stat info
        {
        };
        // Unlocked, and still the file of that name.
        if (::fstat(fd, &info) == 0 && info.st_ino == named.st_ino && info.st_dev == named.st_dev &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == info.st_ino &&
            named.st_dev == info.st_dev)
            ::unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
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
            ::flock(mFd, LOCK_EX | LOCK_NB);
            return true;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return false;
    }
    std::string name = mStem + std::string(kTemporaryRandom, 'X') + kNamedBeforeLocked;
    mFd = ::mkostemps(name.data(), 1, O_CLOEXEC);
    if (mFd < 0)
        return false;
    ::flock(mFd, LOCK_EX | LOCK_NB);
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
        const std::string name = mStem + RandomCharacters(kTemporaryRandom);
        error = LinkUnnamed(mFd, name);
        if (error == 0)
            mName = name;
    }
    errno = error;
    return error == 0;
}

bool WholeFile::Replace(const std::string& target)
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

bool WriteAllAt(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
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

#pragma once
// A file written whole beside its target and given its name only when complete.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

struct stat;

// Errors of the replacing road that are no errno values.
constexpr int kWholeFileNotRegular = -1; // the file in the target's place is not a regular file
constexpr int kWholeFileLocked = -2;     // another program kept the target locked for the whole wait
constexpr int kWholeFileReplaced = -3;   // another writer renamed its file over the name meanwhile
constexpr int kWholeFileLockWaitMilliseconds = 2000;

// A new file in the folder of its target, written through Fd() and synced by its owner, which
// then either replaces the target with it (Replace) or gives it a name only while the name is free
// (Create); until then no program sees it under a name it looks for. It is made without a name
// where the file system can, and locked before it ever has one: a writer killed midway leaves
// nothing, and no other writer's sweep of stale temporaries takes it. Where it cannot, it is made
// under a temporary name of its own (the prefix, six letters or digits and ".velmora~", a name no
// user gives) and locked at once. A sweep removes only a file with such a name, of this user, with
// no other name, a minute old and unlocked: a file of the user's is never removed, whatever its
// name. A file neither replaced nor created is dropped (closed, its temporary name removed) by Drop
// or the destructor.
class WholeFile
{
public:
    WholeFile() = default;
    ~WholeFile() { Drop(); }
    WholeFile(WholeFile&& other) noexcept;
    WholeFile& operator=(WholeFile&& other) noexcept;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Opens a new empty file of mode 0600 (less what the umask takes) in the folder of target;
    // prefix (a name without a folder) starts its temporary names. The stale temporaries of that
    // prefix in the folder, which killed writers left, are removed first. False (errno set) when
    // the file cannot be made.
    bool Open(const std::string& target, const std::string& prefix);
    bool IsOpen() const { return mFd >= 0; }
    // The open file, to write, sync and give an owner, mode and attributes; -1 when not open.
    int Fd() const { return mFd; }

    // Puts the file, written and synced by its owner, in place of the regular file target (its
    // links already followed by the caller) and closes it. A missing target gets the file as it was
    // made (mode 0600). An existing one is opened for writing, as the process could write it itself
    // (kWholeFileNotRegular for what is not a regular file), its lock is waited for
    // kWholeFileLockWaitMilliseconds at most (then kWholeFileLocked; a file renamed over it
    // meanwhile is opened anew within the same wait), and it keeps what it has: the
    // new file gets its owner, group, extended attributes (its access control list) and mode and is
    // renamed over it; a target with other hard links, or whose owner or attributes the process
    // cannot give, or in a folder where no name can be made, is written over in place, so that
    // every name and attribute stays (its old content put back when that fails). False (errno set)
    // when it could not: the target is as it was and the file stays open, to be dropped.
    bool Replace(const std::string& target);

    // What ReplaceOpen did.
    enum class Replaced
    {
        Done,
        Failed,     // errno set; the target as it was
        NotAsItWas, // the target's owner or attributes cannot be given: nothing done, write in place
    };
    // The step of Replace for a caller that holds the existing target open as targetFd, locked,
    // with info its fstat: the new file takes its owner, group, attributes and mode and is renamed
    // over it.
    Replaced ReplaceOpen(const std::string& target, int targetFd, const struct stat& info);
    // Gives the file the name only while no file has it, closes it and syncs the folder: 0, or the
    // errno. With EEXIST the file stays open for another name; with any other error it stays open
    // too, to be dropped.
    int Create(const std::string& name);
    // Closes the file and removes its temporary name, if it has one; errno stays.
    void Drop();
    // Gives the file its temporary name now, should it have none, so that others can tell it is
    // there until Create or Replace gives it its own: the name, or empty (errno set).
    std::string TemporaryName();
    // Closes the file and leaves it under its temporary name, for a later look to find; errno
    // stays.
    void Leave();

private:
    // The step of Replace once the existing target, open as fd, is locked and under its name.
    bool ReplaceLocked(const std::string& target, int fd, bool readable);
    // Renames the file over target, closes it and syncs the folder: false (errno set).
    bool PutInPlace(const std::string& target);
    // Gives a file without a name a temporary one, which a rename can move: false (errno set).
    bool GiveTemporaryName();

    int mFd = -1;
    std::string mStem; // the folder and the prefix of the temporary names
    std::string mName; // the temporary name; empty while it has none
};

// Writes the whole text from the start of the file fd; false (errno set) when a write failed.
bool WriteAllAt(int fd, const std::string& text);
// Writes the size bytes of data at offset of the file fd; false (errno set) when a write failed.
bool WriteAllAt(int fd, const char* data, std::size_t size, off_t offset);

// A file may grow to size bytes under the process's file size limit; false (errno EFBIG) when it
// may not. Checked before a byte is written, so that no write of the process meets the limit's
// signal, whatever the process does with it, and a part-written file is never left.
bool WithinFileSizeLimit(std::size_t size);

// Takes a lock of the file (LOCK_SH or LOCK_EX), waiting for another's milliseconds at most: the
// window thread never hangs on it. The lock is of both kinds programs take on Linux, which do not
// meet each other: a flock lock and a POSIX record lock of the whole file, of the open file
// description (held until its last descriptor is closed, as the flock one is, whatever other
// descriptor of the file the process closes), so that a holder of either kind is waited for and
// sees this one. Shared is a read lock, exclusive a write lock; a descriptor opened for reading
// only takes a read lock where a write lock is asked for and waits until no other program holds a
// record lock. A file system without locks of a kind counts as unlocked by that kind. False
// (errno set, kWholeFileLocked when still locked) when it could not.
bool LockWithin(int fd, int operation, int milliseconds = kWholeFileLockWaitMilliseconds);
// The same, waiting until the deadline at most: the wait of a caller that opens the file anew
// when it was renamed over meanwhile, shared by its tries. Tries once at least.
bool LockBy(int fd, int operation, std::chrono::steady_clock::time_point deadline);
// Takes the lock as LockWithin does, without waiting: false (errno EWOULDBLOCK) when another
// holds one that meets it. With unsupportedIsFree false, a file system without locks of a kind
// gives false (its errno) instead: nobody can tell that the file is unused.
bool TryLock(int fd, int operation, bool unsupportedIsFree = true);
// Whether the open file fd is the file that path names now (its links followed or not): the name
// may have been given to another file (a write-back's new one, renamed over it) or removed while
// the process waited for the lock of fd. A lock is worth only what it holds on the file under the
// name: a caller that finds another opens the name anew.
bool IsUnderName(int fd, const std::string& path, bool followLinks);

// Opens an existing file for writing as the process itself may, following no link and never
// waiting on a FIFO: for reading and writing where it may read it, else for writing only
// (readable false). -1 (errno set) when it may not write it.
int OpenForWriting(const std::string& path, bool& readable);

// Opens the regular file under path for writing, as the process could write it itself, and takes
// its exclusive lock by the deadline: the descriptor, or -1 with errno (ENOENT when the name is
// free, kWholeFileNotRegular, kWholeFileLocked, or kWholeFileReplaced when another writer renamed
// its file over the name while this one waited, which the caller opens anew).
int OpenLockedUnderName(const std::string& path, bool& readable,
                        std::chrono::steady_clock::time_point deadline);

// Gives the file to the extended attributes of the file from (its access control list among
// them) and takes from it those that from has not; false when one could not be copied or removed.
bool CopyAttributes(int from, int to);

// Writes size bytes, which read(buffer, count, offset) gives, over the open file fd itself, locked
// by the caller, which keeps its inode, names, owner, mode and attributes. The room is reserved
// first, so that a full disk refuses before a byte changes; a write that still fails puts the old
// content back where the file could be read (readable) and is at most 16 MiB. False (errno set).
bool WriteInPlace(int fd, bool readable, std::size_t size,
                  const std::function<bool(char* buffer, std::size_t count, off_t offset)>& read);
bool WriteInPlace(int fd, bool readable, const std::string& text);

// Syncs the folder of path, so that a rename or a new name in it reaches the disk.
void SyncFolderOf(const std::string& path);

// Removes the temporaries of the stem (a folder and a prefix) that no writer holds locked, whatever
// their age, as the sweep does the stale ones: for an owner whose own lock keeps every other
// writer of the stem out, so that each one left is a leftover of a writer that ended.
void RemoveUnlockedTemporaries(const std::string& stem);

#pragma once
// A file written whole beside its target and given its name only when complete.

#include <cstddef>
#include <string>

// A new file in the folder of its target, written through Fd() and synced by its owner, which
// then either replaces the target with it (Replace) or gives it a name only while the name is free
// (Create); until then no program sees it under a name it looks for. It is made without a name
// where the file system can, and locked before it ever has one: a writer killed midway leaves
// nothing, and no other writer's sweep of stale temporaries takes it. Where it cannot, it is made
// under a temporary name ending in '~' and locked at once; such a name is swept only when it is
// unlocked and a minute old. A file neither replaced nor created is dropped (closed, its temporary
// name removed) by Drop or the destructor.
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

    // Puts the file in place of target (renamed over whatever is there), closes it and syncs the
    // folder. False (errno set) when it could not: the file stays open, to be dropped.
    bool Replace(const std::string& target);
    // Gives the file the name only while no file has it, closes it and syncs the folder: 0, or the
    // errno. With EEXIST the file stays open for another name; with any other error it stays open
    // too, to be dropped.
    int Create(const std::string& name);
    // Closes the file and removes its temporary name, if it has one; errno stays.
    void Drop();

private:
    // Gives a file without a name a temporary one, which a rename can move: false (errno set).
    bool GiveTemporaryName();

    int mFd = -1;
    std::string mStem; // the folder and the prefix of the temporary names
    std::string mName; // the temporary name; empty while it has none
};

// Writes the whole text from the start of the file fd; false (errno set) when a write failed.
bool WriteAllAt(int fd, const std::string& text);

// A file may grow to size bytes under the process's file size limit; false (errno EFBIG) when it
// may not. Checked before a byte is written, so that no write of the process meets the limit's
// signal, whatever the process does with it, and a part-written file is never left.
bool WithinFileSizeLimit(std::size_t size);

// Syncs the folder of path, so that a rename or a new name in it reaches the disk.
void SyncFolderOf(const std::string& path);

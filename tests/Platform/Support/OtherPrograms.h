#pragma once

// What the file tests need to act as another program on a file: POSIX record locks as such a
// program takes them, and a look at which files a process has open.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

// The POSIX record locks another program takes on a whole file (never flock).
enum class PosixLock
{
    Lockf, // lockf(F_LOCK): a write lock of the process
    Fcntl, // fcntl(F_SETLKW) with F_WRLCK: the same, as most programs take it
};

inline const char* PosixLockName(PosixLock kind)
{
    return kind == PosixLock::Lockf ? "lockf" : "fcntl";
}

// Takes the write lock of the whole file fd (open for writing), waiting for it; false when it
// could not.
inline bool TakePosixLock(int fd, PosixLock kind)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    if (kind == PosixLock::Lockf)
        return ::lockf(fd, F_LOCK, 0) == 0;
    struct flock lock
    {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_SETLKW, &lock) == 0;
}

// Whether the process pid has the file of path open (its device and inode), through any
// descriptor.
inline bool HasFileOpen(pid_t pid, const std::string& path)
{
    struct stat file
    {
    };
    if (::stat(path.c_str(), &file) != 0)
        return false;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir))
    {
        struct stat open
        {
        };
        if (entry->d_name[0] != '.' && ::stat((folder + "/" + entry->d_name).c_str(), &open) == 0 &&
            open.st_dev == file.st_dev && open.st_ino == file.st_ino)
            found = true;
    }
    ::closedir(dir);
    return found;
}

// Waits until the process pid has the file of path open, seconds at most: false when it did not.
inline bool WaitUntilFileOpen(pid_t pid, const std::string& path, int seconds = 20)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!HasFileOpen(pid, path))
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

#pragma once

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A small memory disk (tmpfs) mounted on an empty folder while the object lives, that a test
// fills to see what a full disk does. Mounting needs root: IsMounted tells whether it worked.
class SmallDisk
{
public:
    SmallDisk(const std::string& folder, const std::string& size) : mFolder(folder)
    {
        mMounted = ::mount("velmora-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           ("size=" + size + ",mode=0777").c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mMounted)
            ::umount2(mFolder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const { return mMounted; }

    // Writes a file until the disk is full; true when it filled up.
    bool Fill() const
    {
        const int fd = ::open(Filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        static const char block[4096] = {};
        ssize_t n = 0;
        while ((n = ::write(fd, block, sizeof block)) > 0)
        {
        }
        const bool full = n < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }
    // Gives the room back.
    void Free() const { ::unlink(Filler().c_str()); }
    // Mounts the disk again read-only (its files stay); true when it worked.
    bool MakeReadOnly() const
    {
        return mMounted && ::mount("velmora-test", mFolder.c_str(), "tmpfs",
                                   MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    std::string Filler() const { return mFolder + "/.filler"; }

    std::string mFolder;
    bool mMounted = false;
};

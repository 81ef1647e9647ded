/*
 * Starts the player as a child process and returns without waiting for it to end. The program name
 * is shared state, touched only under one mutex; PlayAsync works on its own copy, so a SetPlayer
 * during a start affects later sounds only.
 */
#include "SoundPlayer.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>

extern char** environ;

namespace
{
std::mutex& PlayerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& PlayerProgram()
{
    static std::string program = "aplay";
    return program;
}
} // namespace

void SoundPlayer::SetPlayer(const std::string& program)
{
    std::lock_guard<std::mutex> lock(PlayerMutex());
    PlayerProgram() = program;
}

std::string SoundPlayer::Player()
{
    std::lock_guard<std::mutex> lock(PlayerMutex());
    return PlayerProgram();
}

bool SoundPlayer::PlayAsync(const std::string& path)
{
    const std::string program = Player();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    // Searches PATH for a name without a slash, and reports failure by its return value, not by -1
    // and errno.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // Reaped in the background so that no zombie stays behind.
    std::thread(
        [pid]()
        {
            int status = 0;
            waitpid(pid, &status, 0);
        })
        .detach();
    return true;
}

/*
 * Checks that a low-priority worker changes the nice value of its own thread alone, and that a
 * sound file's path reaches the player program unsplit and uninterpreted.
 */
#include "LowPriorityThread.h"
#include "SoundPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

TEST(LowPriorityThreadTest, TheWorkerRaisesItsOwnNiceValueOnly)
{
    const int before = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    int inside = before;
    {
        LowPriorityThread worker([&inside]()
                                 { inside = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); });
    }
    // Linux keeps a nice value per thread, hence the thread ids, and caps it at 19: a test started
    // at 19 expects 19 again.
    EXPECT_EQ(inside, std::min(before + LowPriorityThread::kNiceIncrement, 19));
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), before);
}

TEST(SoundPlayerTest, ThePathIsOneArgumentAndNeverReachesAShell)
{
    const auto dir = std::filesystem::temp_directory_path() / ("sound-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // "touch" stands in for the player: it creates exactly the file it is given.
    const std::string path = (dir / "alert; touch injected $(id).wav").string();
    SoundPlayer::SetPlayer("touch");
    ASSERT_TRUE(SoundPlayer::PlayAsync(path));
    // The player runs on its own after PlayAsync returns, so its file is awaited for about two
    // seconds (200 waits of 10 ms).
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(dir / "injected"));
    SoundPlayer::SetPlayer("velmora-no-such-player");
    EXPECT_FALSE(SoundPlayer::PlayAsync(path));
    SoundPlayer::SetPlayer("aplay");
    std::filesystem::remove_all(dir);
}

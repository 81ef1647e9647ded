#pragma once

#include <string>

// Plays a sound file without waiting: the player program gets the file's path as its one
// argument, never through a shell, so no character of the path is interpreted.
class SoundPlayer
{
public:
    // The program that plays sound files ("aplay" unless set).
    static void SetPlayer(const std::string& program);
    static std::string Player();
    // false when the player could not be started.
    static bool PlayAsync(const std::string& path);
};

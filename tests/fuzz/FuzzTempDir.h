#pragma once
// One folder of the process for the files a fuzz target writes, removed at exit.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& FuzzTempDir()
{
    // Never destroyed: the exit handler that removes the folder still needs its name.
    static const std::string* path = []
    {
        char pattern[] = "/tmp/velmora-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        auto* result = new std::string(made ? made : "/tmp");
        if (made)
            std::atexit([] { std::filesystem::remove_all(FuzzTempDir()); });
        return result;
    }();
    return *path;
}

inline std::string FuzzWriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = FuzzTempDir() + "/" + name;
    if (std::FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

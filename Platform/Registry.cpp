/*
 * Maps registry-style keys to sections of an ini file: opening a key builds the file reader and
 * fixes the section that later lookups use, until the key is closed or another is opened.
 */
#include "Registry.h"

#include "UserName.h"

#include <cctype>
#include <cstdlib>

std::string Registry::FilePath()
{
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    if (config != nullptr && config[0] == '/')
        base = config;
    else
        base = GetHomeDirectory() + "/.config";
    return base + "/OrboTools/registry.ini";
}

std::string Registry::SectionOfKey(const std::string& key)
{
    // "\Software\OrboTools\X\" loses its leading backslash, the nine-character prefix and the
    // trailing backslash, which leaves "OrboTools/X" once the separators are turned.
    std::string path = key;
    while (!path.empty() && path.front() == '\\')
        path.erase(0, 1);
    static const std::string software = "software\\";
    if (path.size() >= software.size())
    {
        bool same = true;
        // Only this prefix test ignores case. The cast keeps bytes above 127 from reaching tolower
        // as negative values.
        for (std::size_t i = 0; i < software.size() && same; ++i)
            same = static_cast<char>(std::tolower(static_cast<unsigned char>(path[i]))) == software[i];
        if (same)
            path.erase(0, software.size());
    }
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

bool Registry::OpenKeyReadOnly(const std::string& key)
{
    // Closing first means that a failed open leaves no key open, rather than the former one.
    CloseKey();
    auto file = std::make_unique<MemIniFile>(FilePath());
    const std::string section = SectionOfKey(key);
    if (!file->SectionExists(section))
        return false;
    mFile = std::move(file);
    mSection = section;
    return true;
}

void Registry::CloseKey()
{
    mFile.reset();
    mSection.clear();
}

bool Registry::ValueExists(const std::string& name) const
{
    return mFile != nullptr && mFile->ValueExists(mSection, name);
}

std::string Registry::ReadString(const std::string& name) const
{
    return mFile ? mFile->ReadString(mSection, name, std::string()) : std::string();
}

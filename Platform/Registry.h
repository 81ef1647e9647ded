#pragma once

#include "MemIniFile.h"

#include <memory>
#include <string>

// The current user's registry: the key "\Software\OrboTools\<program>" is the section
// "OrboTools/<program>" of $XDG_CONFIG_HOME/OrboTools/registry.ini (default ~/.config), and its
// string values are the keys of that section. Read only: the client never writes it.
class Registry
{
public:
    // Full path of the registry file.
    static std::string FilePath();
    // The section that stands for a key path ("\Software\OrboTools\X" -> "OrboTools/X").
    static std::string SectionOfKey(const std::string& key);

    // Opens an existing key without creating it; false when it does not exist.
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();
    bool ValueExists(const std::string& name) const;
    // The string value, empty when absent or no key is open.
    std::string ReadString(const std::string& name) const;

private:
    std::unique_ptr<MemIniFile> mFile;
    std::string mSection;
};

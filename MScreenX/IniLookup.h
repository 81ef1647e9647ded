#pragma once

#include "BaseIniFile.h"

#include <memory>
#include <string>
#include <vector>

// The routing of configuration names to the application ini or the per-user ini, and where
// those files are found. The application ini opens with the object; the per-user ini opens at
// the user's login (created as a copy of the application ini without its connection keys) and
// closes at logout. Both are written back, when changed, as they close.
class IniLookup
{
public:
    // The name lists are arrays of texts ended by "EndOfList". The application-level names
    // start with the program name, the application ini's file name and the section that loses
    // the application-level keys (the names from the fourth on) in every per-user ini. With
    // useUserId false the per-user ini is named by the login name and opened at once.
    IniLookup(const char* const applicationNames[], const char* const userNames[], bool useUserId);
    ~IniLookup();
    IniLookup(const IniLookup&) = delete;
    IniLookup& operator=(const IniLookup&) = delete;

    // The ini that holds the name (exact, case-sensitive match); never null. User-level names
    // go to the application ini while no per-user ini is open.
    BaseIniFile* ReturnIni(const char* name) const;
    BaseIniFile* ReturnIni(const std::string& name) const { return ReturnIni(name.c_str()); }

    // Stores the user id and opens the user's ini. A user id that could leave the
    // configuration folder or break a section name is refused: the result is false, an error
    // is recorded and no per-user ini stays open.
    bool SetUserIni(const std::string& userId);
    // Opens the user's ini, first made as a copy of the application ini when it is missing (where
    // a link to nothing leads, for a link): the copy is written whole or not at all, and one that
    // another login of the same user made meanwhile is the user's ini. When it cannot be made,
    // an error is recorded, the open ini holds the application ini's keys and the copy is made
    // again at the next login unless a write-back has made the file. A device in its place
    // keeps the user's settings in memory only. The application-level keys go from it; it is
    // written back only when something changed.
    bool ConfigureUserIni();
    // Closes the per-user ini, written back when changed; the user id stays.
    void Logout();

    const std::string& GetApplicationIniPath() const { return mApplicationIniPath; }
    const std::string& GetUserIniPath() const { return mUserIniPath; }
    const std::string& GetUserId() const { return mUserId; }
    bool HasUserIni() const { return mUserIni != nullptr; }

    // Finds an ini file beside the executable, else in the directory held by the registry
    // value under "\Software\OrboTools\" + program name. The path is set in every case.
    static bool GetIniFilePath(const std::string& programName, const std::string& fileName, std::string& path,
                               const std::string& registryValueName);
    // Whether a name may become part of a per-user file name and of a section name: not
    // empty, no path separator, no "..", no brackets, no control characters.
    static bool IsSafeUserId(const std::string& userId);

private:
    const std::string& ApplicationName(std::size_t index) const;

    std::string mApplicationIniPath;
    std::string mUserIniPath;
    std::unique_ptr<BaseIniFile> mApplicationIni;
    std::unique_ptr<BaseIniFile> mUserIni;
    std::vector<std::string> mUserNames;
    std::vector<std::string> mApplicationNames;
    bool mUseUserId;
    std::string mUserId;
};

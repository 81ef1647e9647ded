/*
 * Checks what the program learns from its surroundings: registry values kept in an ini file, the
 * user's name, the executable's path and the built-in version strings. The registry test points
 * XDG_CONFIG_HOME at a temporary folder, so it reads a file of its own making. The path override
 * is shared by the process and is taken back within its test.
 */
#include "Registry.h"
#include "ExecutablePath.h"
#include "UserName.h"
#include "VersionResource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(Registry, KeysMapToSectionsOfTheRegistryFile)
{
    // The Software part and the outer backslashes drop out, and the inner ones become slashes.
    EXPECT_EQ(Registry::SectionOfKey("\\Software\\OrboTools\\Velmora"), "OrboTools/Velmora");
    EXPECT_EQ(Registry::SectionOfKey("Software\\OrboTools\\Velmora\\"), "OrboTools/Velmora");

    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/velmora-reg-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    EXPECT_EQ(Registry::FilePath(), dir + "/OrboTools/registry.ini");

    Registry registry;
    EXPECT_FALSE(registry.OpenKeyReadOnly("\\Software\\OrboTools\\Velmora")); // no file yet
    ::mkdir((dir + "/OrboTools").c_str(), 0700);
    // The unnamed stream closes at the end of the statement, so the text is in the file before it
    // is opened below. Both sections hold IniFile, so a read from the wrong one would show as /x.
    std::ofstream(dir + "/OrboTools/registry.ini") << "[OrboTools/Other]\nIniFile=/x\n"
                                                      "[OrboTools/Velmora]\nIniFile=/opt/velmora/\n";
    ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\OrboTools\\Velmora"));
    EXPECT_TRUE(registry.ValueExists("IniFile"));
    EXPECT_EQ(registry.ReadString("IniFile"), "/opt/velmora/");
    EXPECT_EQ(registry.ReadString("Missing"), "");
    EXPECT_FALSE(registry.OpenKeyReadOnly("\\Software\\OrboTools\\Nothing"));
    // The failed open also let go of the key opened before.
    EXPECT_EQ(registry.ReadString("IniFile"), "");

    ::setenv("XDG_CONFIG_HOME", "relative/dir", 1); // not absolute: the default applies
    EXPECT_EQ(Registry::FilePath(), GetHomeDirectory() + "/.config/OrboTools/registry.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir);
}

TEST(Registry, UserNameIsTheLoginNameOfTheProcess)
{
    // The expected name comes from the password database by effective user id, not from the
    // environment.
    const passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(GetUserName(), entry->pw_name);
}

TEST(Registry, ExecutablePathCanBeOverridden)
{
    const std::string real = ExecutablePath::Get();
    EXPECT_NE(real.find("test_Platform"), std::string::npos);
    ExecutablePath::Override("/opt/velmora/bin/velmora");
    EXPECT_EQ(ExecutablePath::Directory(), "/opt/velmora/bin/");
    ExecutablePath::Override("");
    EXPECT_EQ(ExecutablePath::Get(), real);
}

TEST(Registry, VersionResourceHoldsTheBuildStrings)
{
    EXPECT_EQ(VersionResource::GetValue("FileDescription"), "Velmora");
    EXPECT_EQ(VersionResource::GetValue("InternalName"), "Velmora");
    const std::string version = VersionResource::GetValue("FileVersion");
    // Three dots mean four parts, as in 1.2.3.4.
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 3);
    EXPECT_EQ(VersionResource::GetValue("OriginalFilename"), "");
}

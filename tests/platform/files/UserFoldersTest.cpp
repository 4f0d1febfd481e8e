/*
 * Checks how the desktop, configuration and data folders follow from environment variables and the
 * user-dirs.dirs settings. The first test gives the parser plain text, the second goes through
 * real files, and the third covers the base folders alone. The common rule is that an unusable
 * value is ignored and the default below HOME applies. Variables are set through Environment,
 * because they belong to the whole process.
 */
#include "platform/files/UserFolders.h"

#include "support/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(UserFolders, TheDesktopEntryOfAUserDirsFile) {
    struct tCase {
        const char* name;
        const char* text;
        const char* expected; // empty: no folder named
    };
    // The key must match entirely, and the value must be quoted and either absolute or start with
    // $HOME as a complete name, so $HOMEDIR is refused. Paths are compared element by element
    // without normalizing: the parser itself must turn "/home/ana/../shared" into "/home/shared"
    // and drop the slash after "$HOME/".
    const tCase cases[] = {
        {"under the home", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/home/ana/Schreibtisch"},
        {"as written by xdg-user-dirs-update",
         "# This file is written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
         "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
         "/home/ana/Bureau"},
        {"an absolute folder", "XDG_DESKTOP_DIR=\"/srv/desks/ana\"", "/srv/desks/ana"},
        {"the home itself", "XDG_DESKTOP_DIR=\"$HOME/\"", "/home/ana"},
        {"a space and an escaped quote", "XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"", "/home/ana/My \"Desk\""},
        {"the last line counts", "XDG_DESKTOP_DIR=\"$HOME/One\"\nXDG_DESKTOP_DIR=\"$HOME/Two\"", "/home/ana/Two"},
        {"indented, with a carriage return", "  XDG_DESKTOP_DIR=\"$HOME/Desk\"\r\n", "/home/ana/Desk"},
        {"a commented line", "# XDG_DESKTOP_DIR=\"$HOME/Old\"", ""},
        {"another key only", "XDG_DESKTOP_DIRS=\"$HOME/Desk\"\nXDG_MUSIC_DIR=\"$HOME/Music\"", ""},
        {"a relative folder", "XDG_DESKTOP_DIR=\"Desk\"", ""},
        {"another variable", "XDG_DESKTOP_DIR=\"$HOMEDIR/Desk\"", ""},
        {"no quotes", "XDG_DESKTOP_DIR=$HOME/Desk", ""},
        {"a climb out of the home stays a plain path", "XDG_DESKTOP_DIR=\"$HOME/../shared\"", "/home/shared"},
        {"empty", "", ""},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(userDirsEntry(c.text, "XDG_DESKTOP_DIR", "/home/ana"), fs::path(c.expected)) << c.name;
}

TEST(UserFolders, TheDesktopIsTheOneTheSettingsNameElseTheHomesDesktop) {
    TempDir dir;
    Environment environment;
    // This folder does not exist yet, and the desktop is still named below it: the result is a
    // path, not a promise that the folder is there.
    environment.set("HOME", (dir.path() / "ana").c_str());
    environment.set("XDG_CONFIG_HOME", (dir.path() / "config").c_str());
    EXPECT_EQ(userDesktopFolder(), dir.path() / "ana" / "Desktop") << "no settings file";

    fs::create_directories(dir.path() / "config");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next call reads it.
    std::ofstream(dir.path() / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Skrivebord\"\n";
    EXPECT_EQ(userDesktopFolder(), dir.path() / "ana" / "Skrivebord");

    // The earlier settings file still exists, so the different folder name below shows which file
    // was read. Following a relative value would make the result depend on the working directory.
    environment.set("XDG_CONFIG_HOME", "relative");
    fs::create_directories(dir.path() / "ana" / ".config");
    std::ofstream(dir.path() / "ana" / ".config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n";
    EXPECT_EQ(userDesktopFolder(), dir.path() / "ana" / "Escritorio") << "a relative configuration folder is ignored";
}

TEST(UserFolders, TheBaseFoldersAreTheVariablesWhenAbsoluteElseUnderTheHome) {
    struct tCase {
        const char* name;
        const char* value; // null: unset
        const char* config;
        const char* data;
    };
    // An absolute value is used as it stands, with nothing appended. An empty one counts as unset.
    const tCase cases[] = {
        {"unset", nullptr, "/home/ana/.config", "/home/ana/.local/share"},
        {"absolute", "/srv/ana", "/srv/ana", "/srv/ana"},
        {"relative, which the rules ignore", "ana/settings", "/home/ana/.config", "/home/ana/.local/share"},
        {"empty", "", "/home/ana/.config", "/home/ana/.local/share"},
    };
    Environment environment;
    environment.set("HOME", "/home/ana");
    for (const tCase& c : cases) {
        // Both variables get the same value in each round, but they have different defaults, so
        // mixing them up shows in the rows that fall back.
        environment.set("XDG_CONFIG_HOME", c.value);
        environment.set("XDG_DATA_HOME", c.value);
        EXPECT_EQ(configHomeFolder(), fs::path(c.config)) << c.name;
        EXPECT_EQ(dataHomeFolder(), fs::path(c.data)) << c.name;
    }
}

} // namespace

/*
 * Checks how profile files are found in a list of folders, listed by class, looked up by name and
 * opened from their entries. The fixture writes a small tree into temporary folders and makes it
 * the search list, so the profiles installed on the machine play no part. That list is shared by
 * the process, which is why it is reset after each fixture test. The last test uses no files and
 * checks the default folders and their override.
 */
#include "platform/color/ProfileSearch.h"

#include "platform/color/ColorProfiles.h"
#include "platform/color/TestProfiles.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using testprofiles::rgbProfile;
using testprofiles::writeBytes;

// Two folders: a display and an input profile at the top of the first, an output profile in a
// vendor subfolder, and files that are not profiles or are hidden.
class ProfileSearch : public testing::Test {
protected:
    void SetUp() override {
        writeBytes(fSystem / "Display.icc", rgbProfile("Studio Display", cmDisplayClass, 2.2));
        writeBytes(fSystem / "Scanner.icm", rgbProfile("Camera Input", cmInputClass, 1.8));
        writeBytes(fSystem / "vendor/Dye Sub.icc", rgbProfile("Dye Sub Glossy", cmOutputClass, 2.2));
        writeBytes(fSystem / "notes.icc", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e'});
        writeBytes(fSystem / ".hidden.icc", rgbProfile("Hidden", cmOutputClass, 2.2));
        // A user profile whose description is another profile's file name.
        writeBytes(fUser / "User.icc", rgbProfile("Display.icc", cmOutputClass, 2.0));
        // The last folder is never created, so each search also has to pass over a missing one.
        // The order given here is the order the listings are expected in.
        setColorProfileFolders({fSystem, fUser, fMissing.path() / "gone"});
    }
    void TearDown() override { resetColorProfileFolders(); }

    // Reduces a listing to its file names, in the same order, so a test can compare content and
    // order at once.
    static std::vector<std::string> fileNames(const std::vector<tColorProfileInfo>& profiles) {
        std::vector<std::string> names;
        for (const tColorProfileInfo& p : profiles)
            names.push_back(p.fileName);
        return names;
    }

    // The TempDirs must stay declared before the paths: members are initialised in order of
    // declaration, and fSystem and fUser are taken from them.
    TempDir fSystemDir, fUserDir, fMissing;
    std::filesystem::path fSystem = fSystemDir.path(), fUser = fUserDir.path();
};

TEST_F(ProfileSearch, ListsOnlyTheAskedClassInFolderOrder) {
    using Names = std::vector<std::string>;
    // The hidden file is an output profile too, so its absence here shows that it was skipped and
    // not just filtered out by class.
    EXPECT_EQ(fileNames(searchColorProfiles(cmOutputClass)), (Names{"Dye Sub.icc", "User.icc"}));
    EXPECT_EQ(fileNames(searchColorProfiles(cmInputClass)), (Names{"Scanner.icm"}));
    EXPECT_EQ(fileNames(searchColorProfiles(cmAbstractClass)), Names{});

    // With any class allowed, files at the top of a folder come before those in its subfolder, and
    // the built-in sRGB profile, which has no file in these folders, comes last.
    const std::vector<tColorProfileInfo> all = searchColorProfiles(kAnyProfileClass);
    EXPECT_EQ(fileNames(all),
              (Names{"Display.icc", "Scanner.icm", "Dye Sub.icc", "User.icc", std::string(kBuiltInSRGBProfileName)}));
    EXPECT_EQ(all[2].description, "Dye Sub Glossy");
    EXPECT_EQ(all[2].path, fSystem / "vendor/Dye Sub.icc");
    EXPECT_EQ(all[2].dataSpace, OSType(cmRGBData));
    EXPECT_TRUE(all.back().isBuiltIn());
    EXPECT_EQ(all.back().profileClass, OSType(cmDisplayClass));
}

TEST_F(ProfileSearch, FindsByFileNameBeforeDescription) {
    struct tCase {
        const char* name;
        const char* expectedFile; // null: not found
    };
    const tCase cases[] = {
        {"Dye Sub.icc", "Dye Sub.icc"},
        {"Dye Sub Glossy", "Dye Sub.icc"},
        {"Display.icc", "Display.icc"}, // also User.icc's description: the file name wins
        {"sRGB Profile.icc", "sRGB Profile.icc"},
        {"display.icc", nullptr}, // letter case counts
        {"notes.icc", nullptr},
        {"", nullptr},
    };
    for (const tCase& c : cases) {
        // The table covers a match by file name, one by description, a clash between the two, the
        // built-in profile, and names that must give an empty result, among them a file that is no
        // profile.
        const std::optional<tColorProfileInfo> found = findColorProfileByName(c.name);
        if (c.expectedFile == nullptr) {
            EXPECT_FALSE(found) << c.name;
        } else {
            ASSERT_TRUE(found) << c.name;
            EXPECT_EQ(found->fileName, c.expectedFile) << c.name;
        }
    }
}

TEST_F(ProfileSearch, FoundProfilesOpenAndRewrittenFilesAreReadAgain) {
    std::optional<tColorProfileInfo> found = findColorProfileByName("User.icc");
    ASSERT_TRUE(found);
    CMProfileRef opened = nullptr;
    ASSERT_EQ(CMOpenProfileInfo(*found, &opened), noErr);
    tOwnedProfile profile(opened);
    // The file is User.icc but its description is "Display.icc", so this proves that the right
    // file was opened.
    EXPECT_EQ(CMGetProfileDescription(opened), "Display.icc");

    // The longer description makes the new file differ in size as well as in content, and its
    // class changes too, so stale information would show in both checks below.
    writeBytes(fUser / "User.icc", rgbProfile("A much longer new description", cmInputClass, 2.0));
    found = colorProfileInfoOfFile(fUser / "User.icc");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->description, "A much longer new description");
    EXPECT_EQ(found->profileClass, OSType(cmInputClass));

    std::optional<tColorProfileInfo> builtIn = findColorProfileByName(kBuiltInSRGBProfileName);
    ASSERT_TRUE(builtIn);
    ASSERT_EQ(CMOpenProfileInfo(*builtIn, &opened), noErr);
    CMCloseProfile(opened);
    // Under another file name the same entry no longer opens, so an entry for the built-in profile
    // has to keep its name.
    builtIn->fileName = "Not Ours.icc";
    EXPECT_EQ(CMOpenProfileInfo(*builtIn, &opened), cmProfileNotFound);
}

TEST(ProfileFolders, DefaultsFollowTheDataHomeAndTheOverrideReplacesThem) {
    const char* oldDataHome = std::getenv("XDG_DATA_HOME");
    // Copied into a string before the variable is changed, because setenv may invalidate the
    // pointer that getenv returned.
    const std::string saved = oldDataHome != nullptr ? oldDataHome : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    // The list is taken while the variable is set and checked as a copy. At least three folders
    // are expected, so more may follow the data home's.
    std::vector<std::filesystem::path> folders = colorProfileFolders();
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(folders[0], "/usr/share/color/icc");
    EXPECT_EQ(folders[1], "/usr/local/share/color/icc");
    EXPECT_EQ(folders[2], "/data/home/icc");
    // An unset variable is removed again rather than set to an empty text, so later tests find the
    // environment as it was.
    if (oldDataHome != nullptr)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    setColorProfileFolders({"/only/here"});
    EXPECT_EQ(colorProfileFolders(), std::vector<std::filesystem::path>{"/only/here"});
    resetColorProfileFolders();
    // Looks at the first folder alone, which does not depend on the data home restored above.
    EXPECT_EQ(colorProfileFolders().front(), "/usr/share/color/icc");
}

} // namespace

/*
 * Checks moving items to the trash on real folders, laid out as the freedesktop.org trash rules
 * describe: the item goes to "files" and a record of its origin to "info". The volume of the item
 * decides which trash is used. Items of the home volume go below XDG_DATA_HOME, others to a folder
 * at the top of their own volume. The fixture points that variable into its temporary root, so the
 * real trash of the user is left alone.
 */
#include "platform/files/Trash.h"

#include "FilesFixture.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <unistd.h>

namespace {

// The environment belongs to the whole process, so the former value is saved and restored for the
// tests that run afterwards.
class TrashTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        // The text is copied before setenv, which may invalidate the pointer from getenv. The
        // optional tells an unset variable from an empty one.
        if (const char* previous = std::getenv("XDG_DATA_HOME"))
            fPreviousDataHome = previous;
        setenv("XDG_DATA_HOME", (fRoot / "xdg").c_str(), 1);
    }
    void TearDown() override {
        if (fPreviousDataHome)
            setenv("XDG_DATA_HOME", fPreviousDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        FilesTest::TearDown();
    }
    std::filesystem::path homeTrash() const { return fRoot / "xdg/Trash"; }
    std::filesystem::path volumeTrash() const { return volumeRoot() / (".Trash-" + std::to_string(getuid())); }
    // Returns the recorded path still percent-encoded. The pattern wants a line break on both
    // sides, so the key counts just at the start of a line after the first. The match refers to
    // the local text, so the result is copied out before that goes away.
    static std::string infoPath(const std::filesystem::path& info) {
        std::smatch match;
        const std::string text = readFileText(info);
        static const std::regex pathLine("\\nPath=([^\\n]*)\\n");
        return std::regex_search(text, match, pathLine) ? match[1].str() : std::string("(none)");
    }
    std::optional<std::string> fPreviousDataHome;
};

TEST_F(TrashTest, AnItemOfTheHomeVolumeGoesToTheHomeTrash) {
    writeFile(fRoot / "doc.txt", "text");
    std::filesystem::path trashed;
    ASSERT_EQ(moveToTrash(fRoot / "doc.txt", &trashed), noErr);
    EXPECT_EQ(homeTrashFolder(), homeTrash());
    EXPECT_EQ(trashed, homeTrash() / "files/doc.txt");
    EXPECT_FALSE(std::filesystem::exists(fRoot / "doc.txt"));
    EXPECT_EQ(readFileText(trashed), "text");
    const std::string info = readFileText(homeTrash() / "info/doc.txt.trashinfo");
    EXPECT_TRUE(info.starts_with("[Trash Info]\n")) << info;
    EXPECT_EQ(infoPath(homeTrash() / "info/doc.txt.trashinfo"), (fRoot / "doc.txt").string());
    // Checks the form alone, since the value depends on the clock.
    EXPECT_TRUE(std::regex_search(info, std::regex("\\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\n")))
        << info;
}

// The number goes before the extension and starts at 2, so the three rounds give doc.txt,
// doc.2.txt and doc.3.txt. The record takes the same number as its item, which keeps the pair
// together.
TEST_F(TrashTest, NamesInTheTrashStayUnique) {
    for (int i = 0; i < 3; ++i) {
        writeFile(fRoot / "doc.txt", std::to_string(i));
        ASSERT_EQ(moveToTrash(fRoot / "doc.txt"), noErr);
    }
    EXPECT_EQ(readFileText(homeTrash() / "files/doc.txt"), "0");
    EXPECT_EQ(readFileText(homeTrash() / "files/doc.2.txt"), "1");
    EXPECT_EQ(readFileText(homeTrash() / "files/doc.3.txt"), "2");
    EXPECT_TRUE(std::filesystem::exists(homeTrash() / "info/doc.3.txt.trashinfo"));
}

// The side file gets a record with its own original path. It also keeps the "._" name next to the
// trashed item, which is why the fork can still be read there.
TEST_F(TrashTest, TheSideFileGoesAlongAsAnEntryOfItsOwn) {
    writeFile(fRoot / "image.jpg");
    ASSERT_EQ(writeResourceFork(fRoot / "image.jpg", std::vector<unsigned char>{1, 2, 3}), noErr);
    ASSERT_EQ(moveToTrash(fRoot / "image.jpg"), noErr);
    EXPECT_FALSE(std::filesystem::exists(fRoot / "._image.jpg"));
    EXPECT_EQ(readResourceFork(homeTrash() / "files/image.jpg"), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(infoPath(homeTrash() / "info/._image.jpg.trashinfo"), (fRoot / "._image.jpg").string());
}

TEST_F(TrashTest, OriginalPathsArePercentEncoded) {
    writeFile(fRoot / "a b%\xC3\xA9.txt");
    ASSERT_EQ(moveToTrash(fRoot / "a b%\xC3\xA9.txt"), noErr);
    // Space, percent sign and the two bytes of the accent are encoded, while slashes stay. The
    // names in the trash are not encoded. The expectation takes the root as it is, so its path
    // must need no encoding.
    EXPECT_EQ(infoPath(homeTrash() / "info/a b%\xC3\xA9.txt.trashinfo"), fRoot.string() + "/a%20b%25%C3%A9.txt");
}

TEST_F(TrashTest, AnItemOfAnotherVolumeGoesToThatVolumesTrash) {
    std::filesystem::create_directories(volumeRoot() / "DCIM");
    writeFile(volumeRoot() / "DCIM/IMG_0001.JPG", "jpeg");
    ASSERT_EQ(moveToTrash(volumeRoot() / "DCIM/IMG_0001.JPG"), noErr);
    EXPECT_EQ(readFileText(volumeTrash() / "files/IMG_0001.JPG"), "jpeg");
    EXPECT_EQ(infoPath(volumeTrash() / "info/IMG_0001.JPG.trashinfo"), "DCIM/IMG_0001.JPG")
        << "relative to the volume's top";
    // The folder is private to its user. The mask drops special bits such as setgid, which a
    // parent folder may pass on.
    EXPECT_EQ(std::filesystem::status(volumeTrash()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(TrashTest, TheAdministratorsSharedTrashIsUsedWhenSticky) {
    std::filesystem::create_directory(volumeRoot() / ".Trash");
    // Set in a separate step, because the umask reduces the mode of a newly created folder. With
    // the sticky bit, users cannot remove each other's entries.
    std::filesystem::permissions(volumeRoot() / ".Trash",
                                 std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    writeFile(volumeRoot() / "photo.jpg");
    ASSERT_EQ(moveToTrash(volumeRoot() / "photo.jpg"), noErr);
    EXPECT_TRUE(std::filesystem::exists(volumeRoot() / ".Trash" / std::to_string(getuid()) / "files/photo.jpg"));
}

// Without the sticky bit the shared folder is skipped and the user's own trash on the same volume
// is used, with no error for the caller.
TEST_F(TrashTest, ASharedTrashWithoutStickyBitIsPassedOver) {
    std::filesystem::create_directory(volumeRoot() / ".Trash");
    std::filesystem::permissions(volumeRoot() / ".Trash", std::filesystem::perms::all);
    writeFile(volumeRoot() / "photo.jpg");
    ASSERT_EQ(moveToTrash(volumeRoot() / "photo.jpg"), noErr);
    EXPECT_TRUE(std::filesystem::exists(volumeTrash() / "files/photo.jpg"));
}

// The id is taken before the move and belongs to the inner folder, while its parent is what moves.
// The id must lead to the new place, not to a remembered path.
TEST_F(TrashTest, ATrashedFolderKeepsResolving) {
    const SInt32 id = makeFolder("Sitting/Inner");
    ASSERT_EQ(moveToTrash(volumeRoot() / "Sitting"), noErr);
    std::filesystem::path path;
    ASSERT_EQ(pathForDirectoryId(cardRefNum(), id, &path), noErr);
    EXPECT_EQ(path, volumeTrash() / "files/Sitting/Inner");
}

TEST_F(TrashTest, MissingItemsAndVolumeRootsStayWhereTheyAre) {
    EXPECT_EQ(moveToTrash(fRoot / "missing"), fnfErr);
    // The trash of this volume lies below its root, so the root would have to move into itself.
    EXPECT_EQ(moveToTrash(volumeRoot()), paramErr);
    EXPECT_TRUE(std::filesystem::exists(volumeRoot()));
}

} // namespace

/*
 * Checks that folder contents on a volume are reported as catalogue entries, by index and by name.
 * Before each test the fixture builds a folder "Sitting" on the fake card, with plain files, a
 * subfolder, and side files holding Finder information and a resource fork. The tests then read it
 * back through getCatalogEntryAtIndex, getCatalogEntry and getFolderItemCount, which have to agree
 * on what counts as an item. Several tests change the folder between reads, since a listing may be
 * kept from one call to the next and must not hide the change.
 */
#include "platform/files/Catalogue.h"

#include "FilesFixture.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>

namespace {

// The names here are plain ASCII, so the conversion to a Pascal string loses nothing.
Str255 mac(std::string_view text) { return Str255(text); }

class CatalogueTest : public FilesTest {
protected:
    // The folder ends up with six items: a.txt, b.jpg, c.tif, Z.png, .hidden and Sub. The counts
    // and indexes in the tests rest on this number, so an item added here shifts them. The side
    // files written for a.txt and c.tif, and the orphan, are not among the six.
    void SetUp() override {
        FilesTest::SetUp();
        fFolderID = makeFolder("Sitting");
        const auto folder = volumeRoot() / "Sitting";
        writeFile(folder / "b.jpg", "12345");
        writeFile(folder / "a.txt", "abc");
        writeFile(folder / ".hidden");
        writeFile(folder / "c.tif");
        writeFile(folder / "Z.png");
        makeFolder("Sitting/Sub");
        writeFile(folder / "Sub/one");
        writeFile(folder / "Sub/two");

        tFinderInfo text;
        text.type = fourCC("TEXT");
        text.creator = fourCC("KUVz");
        ASSERT_EQ(writeFinderInfo(folder / "a.txt", text), noErr);
        // The length is what matters: AFileEntryCarriesItsSideFile expects 300 back as the
        // resource length, beside a data length of 3.
        const std::vector<unsigned char> fork(300, 0x5A);
        ASSERT_EQ(writeResourceFork(folder / "a.txt", fork), noErr);
        tFinderInfo hidden;
        hidden.flags = kIsInvisible;
        ASSERT_EQ(writeFinderInfo(folder / "c.tif", hidden), noErr);
        // It has no partner item and no readable content, so only its name can keep it out of the
        // listing.
        writeFile(folder / "._orphan", "not even AppleDouble");
    }

    // Walks the folder as a caller would, from index 1 up to the first error. An error other than
    // the end also stops it, so a failure in the middle shows up as a list that is too short.
    std::vector<std::string> namesByIndex() {
        std::vector<std::string> names;
        tCatalogEntry entry;
        for (SInt32 index = 1; getCatalogEntryAtIndex(cardRefNum(), fFolderID, index, &entry) == noErr; ++index)
            names.emplace_back(entry.name.text());
        return names;
    }

    SInt32 fFolderID = 0;
};

TEST_F(CatalogueTest, ItemsComeSortedByNameBytesWithoutSideFiles) {
    UInt32 count = 0;
    ASSERT_EQ(getFolderItemCount(cardRefNum(), fFolderID, &count), noErr);
    EXPECT_EQ(count, 6u);
    // The order is by byte value, not by alphabet: '.' is 0x2E, 'S' 0x53, 'Z' 0x5A and 'a' 0x61,
    // so capitals come before small letters and Sub stands among the files.
    EXPECT_EQ(namesByIndex(), (std::vector<std::string>{".hidden", "Sub", "Z.png", "a.txt", "b.jpg", "c.tif"}));
}

TEST_F(CatalogueTest, IndexesOutsideTheFolderAreRefused) {
    tCatalogEntry entry;
    // With six items, 7 is the first index past the end. That is the ordinary end of a walk and
    // gives fnfErr, while index 0 and a null entry are caller errors and give paramErr.
    EXPECT_EQ(getCatalogEntryAtIndex(cardRefNum(), fFolderID, 7, &entry), fnfErr);
    EXPECT_EQ(getCatalogEntryAtIndex(cardRefNum(), fFolderID, 0, &entry), paramErr);
    EXPECT_EQ(getCatalogEntryAtIndex(cardRefNum(), fFolderID, 1, nullptr), paramErr);
    EXPECT_EQ(getCatalogEntryAtIndex(cardRefNum(), 987654321, 1, &entry), dirNFErr);
}

TEST_F(CatalogueTest, IndexMinusOneIsTheFolderItself) {
    tCatalogEntry entry;
    ASSERT_EQ(getCatalogEntryAtIndex(cardRefNum(), fFolderID, -1, &entry), noErr);
    EXPECT_TRUE(isFolderEntry(entry));
    EXPECT_EQ(entry.name.text(), "Sitting");
    EXPECT_EQ(entry.dirID, fFolderID);
    // Sitting lies directly in the volume's root, so its parent is the root directory's id.
    EXPECT_EQ(entry.parID, fsRtDirID);
    EXPECT_EQ(entry.valence, 6u);
    tCatalogEntry byName;
    // A null name together with a folder's id asks for that folder, the same answer as index -1.
    ASSERT_EQ(getCatalogEntry(cardRefNum(), fFolderID, nullptr, &byName), noErr);
    EXPECT_EQ(byName.dirID, fFolderID);
}

TEST_F(CatalogueTest, AFileEntryCarriesItsSideFile) {
    tCatalogEntry entry;
    ASSERT_EQ(getCatalogEntry(cardRefNum(), fFolderID, mac("a.txt"), &entry), noErr);
    EXPECT_FALSE(isFolderEntry(entry));
    EXPECT_EQ(entry.type, fourCC("TEXT"));
    EXPECT_EQ(entry.creator, fourCC("KUVz"));
    EXPECT_EQ(entry.dataLength, 3u);
    EXPECT_EQ(entry.resourceLength, 300u);
    EXPECT_EQ(entry.parID, fFolderID);
    // Only folders carry an id of their own; a file is found through parID and its name.
    EXPECT_EQ(entry.dirID, 0);
    EXPECT_FALSE(isInvisibleEntry(entry));
    // Entry dates are in classic seconds, so the present time is converted before comparing. The
    // minute of leeway covers the time since SetUp wrote the file.
    const UInt32 now = classicSecondsFromPosix(std::time(nullptr));
    EXPECT_NEAR(double(entry.modifyDate), double(now), 60.0);
    // The creation date may come out up to one second later than the modification date.
    EXPECT_LE(entry.createDate, entry.modifyDate + 1);
}

TEST_F(CatalogueTest, DotFilesAndFlaggedItemsAreInvisible) {
    tCatalogEntry entry;
    ASSERT_EQ(getCatalogEntry(cardRefNum(), fFolderID, mac(".hidden"), &entry), noErr);
    // No Finder information was written for this file, so the leading dot alone makes it
    // invisible. For c.tif it is the flag alone.
    EXPECT_TRUE(isInvisibleEntry(entry));
    ASSERT_EQ(getCatalogEntry(cardRefNum(), fFolderID, mac("c.tif"), &entry), noErr);
    EXPECT_TRUE(isInvisibleEntry(entry));
    ASSERT_EQ(getCatalogEntry(cardRefNum(), fFolderID, mac("b.jpg"), &entry), noErr);
    EXPECT_FALSE(isInvisibleEntry(entry));
    EXPECT_EQ(entry.type, 0u) << "no side file: type and creator 0";
}

TEST_F(CatalogueTest, SideFilesAreNoItems) {
    tCatalogEntry entry;
    // Asking by name reaches the side file directly, although neither the walk nor the item count
    // includes it.
    EXPECT_EQ(getCatalogEntry(cardRefNum(), fFolderID, mac("._orphan"), &entry), noErr)
        << "a side file can still be named";
    for (const std::string& name : namesByIndex())
        EXPECT_FALSE(name.starts_with("._")) << name;
}

TEST_F(CatalogueTest, ASubfolderEntryGivesItsIdAndItemCount) {
    tCatalogEntry entry;
    ASSERT_EQ(getCatalogEntry(cardRefNum(), fFolderID, mac("Sub"), &entry), noErr);
    EXPECT_TRUE(isFolderEntry(entry));
    EXPECT_EQ(entry.valence, 2u);
    UInt32 count = 0;
    // The id from the entry can be used at once to look inside the subfolder, and the count agrees
    // with the valence.
    ASSERT_EQ(getFolderItemCount(cardRefNum(), entry.dirID, &count), noErr);
    EXPECT_EQ(count, 2u);
}

TEST_F(CatalogueTest, TheListingFollowsChangesToTheFolder) {
    EXPECT_EQ(namesByIndex().size(), 6u);
    // The change follows directly on a walk, so a listing reused without checking would still give
    // six items. Adding d.png makes seven, and removing a.txt brings it back to six.
    writeFile(volumeRoot() / "Sitting/d.png");
    EXPECT_EQ(namesByIndex().size(), 7u);
    std::filesystem::remove(volumeRoot() / "Sitting/a.txt");
    EXPECT_EQ(namesByIndex(), (std::vector<std::string>{".hidden", "Sub", "Z.png", "b.jpg", "c.tif", "d.png"}));
}

TEST_F(CatalogueTest, AReadOnlyFileIsLocked) {
    // Owner read is the only permission left. The missing write permission is what the entry
    // reports as the locked attribute.
    std::filesystem::permissions(volumeRoot() / "Sitting/b.jpg", std::filesystem::perms::owner_read);
    tCatalogEntry entry;
    ASSERT_EQ(getCatalogEntry(cardRefNum(), fFolderID, mac("b.jpg"), &entry), noErr);
    EXPECT_TRUE(entry.attributes & kioFlAttribLockedMask);
}

TEST_F(CatalogueTest, AnItemWithoutMacNameCountsButCannotBeRead) {
    // The first byte, 0xE5, is above every ASCII byte, so this item sorts last and gets index 7.
    // It is counted like the others, but reading it gives bdNamErr, which a walk must not take for
    // the end of the folder.
    writeFile(volumeRoot() / "Sitting/\xE5\x86\x99.jpg");
    UInt32 count = 0;
    ASSERT_EQ(getFolderItemCount(cardRefNum(), fFolderID, &count), noErr);
    EXPECT_EQ(count, 7u);
    tCatalogEntry entry;
    EXPECT_EQ(getCatalogEntryAtIndex(cardRefNum(), fFolderID, 7, &entry), bdNamErr);
}

TEST_F(CatalogueTest, ALinkWhoseTargetIsGoneShowsAsAnEmptyFile) {
    std::filesystem::create_symlink(volumeRoot() / "nowhere", volumeRoot() / "Sitting/dangling");
    tCatalogEntry entry;
    // Following the link finds nothing, yet the look-up has to succeed, because the link itself is
    // an item of the folder.
    ASSERT_EQ(getCatalogEntry(cardRefNum(), fFolderID, mac("dangling"), &entry), noErr);
    EXPECT_FALSE(isFolderEntry(entry));
}

// Every field but the Finder information's reserved bytes, which no entry fills from elsewhere.
void expectSameEntry(const tCatalogEntry& a, const tCatalogEntry& b) {
    // EXPECT is used throughout so that one run reports each field that differs; the caller's
    // trace tells which item it was.
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.longName, b.longName);
    EXPECT_EQ(a.vRefNum, b.vRefNum);
    EXPECT_EQ(a.parID, b.parID);
    EXPECT_EQ(a.dirID, b.dirID);
    EXPECT_EQ(a.attributes, b.attributes);
    EXPECT_EQ(a.finderFlags, b.finderFlags);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.creator, b.creator);
    EXPECT_EQ(a.finderInfo.flags, b.finderInfo.flags);
    EXPECT_EQ(a.dataLength, b.dataLength);
    EXPECT_EQ(a.resourceLength, b.resourceLength);
    EXPECT_EQ(a.createDate, b.createDate);
    EXPECT_EQ(a.modifyDate, b.modifyDate);
    EXPECT_EQ(a.valence, b.valence);
}

// The walk learns side files and names from the folder's listing; asking by name reads
// everything afresh. Both must tell the same of every kind of item.
TEST_F(CatalogueTest, AnEntryByIndexIsTheEntryByName) {
    const auto folder = volumeRoot() / "Sitting";
    // With its extension the name is 84 bytes long. The look-up below passes the entry's name
    // field, not longName, so whatever that field holds for such a file must lead back to the same
    // item.
    const std::string longName(80, 'L');
    writeFile(folder / (longName + ".jpg"), "long");
    std::filesystem::create_symlink(folder / "b.jpg", folder / "link");
    std::filesystem::create_symlink(volumeRoot() / "nowhere", folder / "dangling");
    std::filesystem::permissions(folder / "Z.png", std::filesystem::perms::owner_read);
    tCatalogEntry byIndex;
    SInt32 index = 1;
    for (; getCatalogEntryAtIndex(cardRefNum(), fFolderID, index, &byIndex) == noErr; ++index) {
        SCOPED_TRACE(std::string(byIndex.longName.text()));
        tCatalogEntry byName;
        // The name is taken from the entry just read, so this also proves that each name a walk
        // hands out can be used to ask again.
        ASSERT_EQ(getCatalogEntry(cardRefNum(), fFolderID, byIndex.name, &byName), noErr);
        expectSameEntry(byIndex, byName);
    }
    // Six items from SetUp plus the long name and the two links make nine, so the first index to
    // fail is 10. A lower number would mean that an error cut the walk short and left items
    // uncompared.
    EXPECT_EQ(index, 10);
}

// A listing kept from before a side file came or went must not hide the change.
TEST_F(CatalogueTest, AWalkSeesSideFilesThatCameOrWentSinceTheLastOne) {
    const auto folder = volumeRoot() / "Sitting";
    // Reads the whole folder again at each call and keeps only the types, keyed by name.
    const auto walkTypes = [&] {
        std::map<std::string, OSType> types;
        tCatalogEntry entry;
        for (SInt32 index = 1; getCatalogEntryAtIndex(cardRefNum(), fFolderID, index, &entry) == noErr; ++index)
            types[std::string(entry.name.text())] = entry.type;
        return types;
    };
    // Long enough unchanged that the listing is kept between walks.
    const timespec past[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    // Moves only the folder's modification time into the past; the access time is left alone. Both
    // side file changes must come after this line and the first walk, or there would be no kept
    // listing to put to the test.
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), past, 0), 0);
    EXPECT_EQ(walkTypes()["b.jpg"], 0u);
    tFinderInfo info;
    info.type = fourCC("JPEG");
    ASSERT_EQ(writeFinderInfo(folder / "b.jpg", info), noErr);
    // Only the side file goes; a.txt stays an item and loses the TEXT type that SetUp gave it.
    ASSERT_EQ(deleteSideFile(folder / "a.txt"), noErr);
    const auto types = walkTypes();
    // at() throws for a name that is absent, so a lost item cannot pass for one with type 0.
    EXPECT_EQ(types.at("b.jpg"), fourCC("JPEG"));
    EXPECT_EQ(types.at("a.txt"), 0u);
}

// A walk keeps its folder's listing from one index to the next; what changed meanwhile still
// reaches it: a side file written here, and an item gone behind the layer's back.
TEST_F(CatalogueTest, AWalkMeetsChangesMadeDuringIt) {
    const auto folder = volumeRoot() / "Sitting";
    // Reads a single index, so that changes can be made between two steps of the same walk.
    const auto nameAt = [&](SInt32 index) {
        tCatalogEntry entry;
        EXPECT_EQ(getCatalogEntryAtIndex(cardRefNum(), fFolderID, index, &entry), noErr) << index;
        return std::pair{std::string(entry.name.text()), entry.type};
    };
    EXPECT_EQ(nameAt(1).first, ".hidden");
    EXPECT_EQ(nameAt(2).first, "Sub");
    tFinderInfo info;
    info.type = fourCC("PNGf");
    // Z.png is at index 3, the next to be read, so its new type must show although the listing was
    // made at index 1.
    ASSERT_EQ(writeFinderInfo(folder / "Z.png", info), noErr);
    EXPECT_EQ(nameAt(3), (std::pair{std::string("Z.png"), fourCC("PNGf")}));

    // a.txt held index 4. Once it is gone b.jpg moves up from 5 to 4 and c.tif from 6 to 5, which
    // leaves 6 past the end.
    std::filesystem::remove(folder / "a.txt");
    EXPECT_EQ(nameAt(4).first, "b.jpg") << "the folder listed again, the walk goes on";
    EXPECT_EQ(nameAt(5).first, "c.tif");
    tCatalogEntry entry;
    EXPECT_EQ(getCatalogEntryAtIndex(cardRefNum(), fFolderID, 6, &entry), fnfErr);
}

TEST_F(CatalogueTest, AMissingNameIsNotFound) {
    tCatalogEntry entry;
    EXPECT_EQ(getCatalogEntry(cardRefNum(), fFolderID, mac("none"), &entry), fnfErr);
}

TEST_F(CatalogueTest, TheRootEntryIsTheVolume) {
    tCatalogEntry entry;
    // The root's name is the volume's name, and its parent is the reserved id above the root. Its
    // valence is 1, since Sitting is the only item there.
    ASSERT_EQ(getCatalogEntryForPath(volumeRoot(), &entry), noErr);
    EXPECT_EQ(entry.name.text(), "Card");
    EXPECT_EQ(entry.parID, fsRtParID);
    EXPECT_EQ(entry.dirID, fsRtDirID);
    EXPECT_EQ(entry.valence, 1u);
}

} // namespace

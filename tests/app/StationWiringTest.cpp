// The station's wiring: while it lives the station's settings records feed the layers below
// them and its captures reach the count files; when it ends the stand-ins are back, so that
// nothing leaks into the next test.

#include "app/StationWiring.h"
#include "app/TaskWindows.h"
#include "app/UtilityLaunchers.h"
#include "capture/CaptureCounts.h"
#include "imaging/ColorSyncMatching.h"
#include "imaging/ImageFileSettings.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/resources/ResourceFork.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/ThumbnailPictureSize.h"
#include "sittings/EmailRecordsBuffer.h"
#include "utilities/aliases/AliasEmailFile.h"
#include "utilities/aliases/AliasResolution.h"
#include "layout/objects/OverlayObjects.h"
#include "preferences/printers/PrintToFileNames.h"
#include "utilities/files/Volumes.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/ColorSyncSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "printing/counts/PrintCounts.h"
#include "sittings/SittingFolders.h"
#include "support/RecordingAlerts.h"
#include "support/TempDir.h"
#include "utilities/files/FileExistence.h"
#include "utilities/naming/NamingSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(StationWiring, TheSettingsRecordsFeedTheLayersBelowOnlyWhileItLives) {
    const tColorSyncPrefs saved = *getMyColorSyncPrefs();
    getMyColorSyncPrefs()->useColorSync = 1;
    {
        const CStationWiring wiring;
        EXPECT_EQ(getBaseNamePrefPtr(), getMyBaseNamePrefs());
        EXPECT_TRUE(colorSyncChoicesFor(0).useColorSync);
    }
    EXPECT_NE(getBaseNamePrefPtr(), getMyBaseNamePrefs());
    EXPECT_FALSE(colorSyncChoicesFor(0).useColorSync);
    *getMyColorSyncPrefs() = saved;
}

TEST(StationWiring, CapturesReachTheCountFilesOnlyWhileItLives) {
    TempDir folder;
    const std::filesystem::path folderBefore = setPrintCountFolder(folder.path());
    const tCountingProgram programBefore = setCountingProgram(tCountingProgram::photoStation);
    {
        const CStationWiring wiring;
        countCaptures(2);
    }
    countCaptures(5);
    tPrintQuantityInfo today;
    ASSERT_EQ(getPrintCount(&today, false, true), 0);
    EXPECT_EQ(getKindTotal(today, kCapturePrintCountKind), 2u);
    setCountingProgram(programBefore);
    setPrintCountFolder(folderBefore);
}

class TRecordingTaskWindows final : public THeadlessTaskWindows {
public:
    OSType PoseTaskWindow(short viewID) override {
        fPosed.push_back(viewID);
        return kTaskWindowMissing;
    }
    std::vector<short> fPosed;
};

// Answering the low-disk question with its first button opens the window that deletes sitting
// folders; without the station (headless sittings) the answer opens nothing.
TEST(StationWiring, TheLowDiskAnswerOpensTheSittingFolderDeletion) {
    TRecordingTaskWindows windows;
    MTaskWindows* const previous = gTaskWindows.install(&windows);
    const CRecordingAlerts alerts;
    TSittingFolders folders;
    constexpr std::uint64_t lowFree = kLowDiskSpaceBytes / 2, total = 1000 * kLowDiskSpaceBytes;
    {
        const CStationWiring wiring;
        EXPECT_EQ(folders.CheckForAvailableHardDiskSpace(lowFree, total), tDiskSpace::low);
    }
    EXPECT_EQ(windows.fPosed, std::vector<short>{kDeleteSittingFolderWindowID});
    EXPECT_EQ(folders.CheckForAvailableHardDiskSpace(lowFree, total), tDiskSpace::low);
    EXPECT_EQ(windows.fPosed.size(), 1u);
    gTaskWindows.install(previous);
}

// Chroma-key templates are looked for in the subfolder the chroma-key mode settings name, while
// the station lives; a name that is no plain folder name (it goes into a path) names none.
TEST(StationWiring, TheChromaKeyTemplateSubfolderIsTheSettingsPlainFolderName) {
    const tNewOneUpPrefStruct saved = *getMyNewOneUpPrefs();
    struct tCase {
        const char* stored;
        const char* named;
    };
    for (const tCase& c : {tCase{"Studio", "Studio"}, tCase{"../Studio", ""}, tCase{"..", ""}, tCase{".hidden", ""},
                           tCase{"", ""}}) {
        SCOPED_TRACE(c.stored);
        getMyNewOneUpPrefs()->ckFolderName.assign(c.stored);
        {
            const CStationWiring wiring;
            EXPECT_EQ(gChromaKeyTemplateFolderNameSource.get()().toUtf8(), c.named);
        }
        EXPECT_EQ(gChromaKeyTemplateFolderNameSource.get()().toUtf8(), "");
    }
    *getMyNewOneUpPrefs() = saved;
}

// What printing and the removable disks ask of the station is answered while it lives: the
// group photo slots' sitting folder, the names of print-to-file output and the work folders'
// volumes, which no card search or eject may take. Without it the stand-ins answer nothing.
TEST(StationWiring, PrintingsSourcesAreInstalledOnlyWhileItLives) {
    const auto installed = [] {
        return std::vector<bool>{bool(gSittingFolderSource.get()), bool(gPrintToFileNameSources.get()->currentImageFileName),
                                 bool(gPrintToFileNameSources.get()->currentImageFolder),
                                 bool(gPrintToFileNameSources.get()->databaseNameFields),
                                 bool(gProtectedVolumesSource.get())};
    };
    {
        const CStationWiring wiring;
        EXPECT_EQ(installed(), std::vector<bool>(5, true));
    }
    EXPECT_EQ(installed(), std::vector<bool>(5, false));
}

} // namespace

namespace station_services {

// Gives the image its older station's address record, pointing to a file of one address.
void pointToOlderAddresses(const std::filesystem::path& image, const std::string& address) {
    std::string buffer(600, ' ');
    buffer.replace(65, address.size(), address);
    const std::filesystem::path file = image.parent_path() / "Older addresses.txt";
    std::ofstream(file, std::ios::binary) << buffer;
    std::vector<unsigned char> alias;
    ASSERT_EQ(makeAliasRecord(file, &alias), noErr);
    vorn::tResourceFork fork;
    fork.resources[{kEmailAliasResourceType, kEmailAliasResourceID}].data = alias;
    std::vector<unsigned char> bytes;
    ASSERT_EQ(vorn::encodeResourceFork(fork, bytes), noErr);
    ASSERT_EQ(writeResourceFork(image, bytes), noErr);
}

// The image readers follow the ColorSync settings' embedded-profile switch and read thumbnails
// at the strip's size (before the strip read one: the width of the settings' thumbnail size, three
// quarters of it high); without the wiring the stand-ins' switch on and 120 by 160 are back.
TEST(StationWiring, TheImageReadersFollowTheSettingsOnlyWhileItLives) {
    const tColorSyncPrefs savedColorSync = *getMyColorSyncPrefs();
    const tPreviewPrefStruct savedPreview = *getMyPreviewPrefs();
    forgetThumbnailPictureSize();
    struct tCase {
        SInt16 embedded;
        SInt16 thumbnailSize;
        Point expected;
    };
    for (const tCase& c : {tCase{0, 1, {42, 56}}, tCase{1, 2, {78, 105}}, tCase{0, 3, {145, 194}}, tCase{1, 9, {42, 56}}}) {
        SCOPED_TRACE(c.thumbnailSize);
        getMyColorSyncPrefs()->useEmbeddedProfiles = c.embedded;
        getMyPreviewPrefs()->thumbnailSize = c.thumbnailSize;
        const CStationWiring wiring;
        EXPECT_EQ(embeddedProfileSwitchIsOn(), c.embedded != 0);
        EXPECT_EQ(getThumbnailSize(), c.expected);
    }
    {
        const CStationWiring wiring;
        setThumbnailPictureSize({90, 105});
        EXPECT_EQ(getThumbnailSize(), (Point{90, 105})) << "the size the strip read at";
        forgetThumbnailPictureSize();
    }
    getMyColorSyncPrefs()->useEmbeddedProfiles = 0;
    EXPECT_TRUE(embeddedProfileSwitchIsOn());
    EXPECT_EQ(getThumbnailSize(), (Point{120, 160}));
    *getMyColorSyncPrefs() = savedColorSync;
    *getMyPreviewPrefs() = savedPreview;
}

// The e-mail entry starts from the addresses kept beside the image; an image with none takes
// those its older station's record points to; the wiring gone, that record is not read.
TEST(StationWiring, AnImagesAddressesComeFromItsOwnFileElseFromAnOlderStationsRecord) {
    TempDir dir;
    const std::filesystem::path kept = dir / "Kept.jpg";
    const std::filesystem::path older = dir / "Older.jpg";
    std::ofstream(kept) << "jpeg";
    std::ofstream(older) << "jpeg";
    pointToOlderAddresses(kept, "older@example.org");
    pointToOlderAddresses(older, "older@example.org");
    FSSpec keptSpec, olderSpec;
    ASSERT_EQ(myMakeFSSpecFromPath(kept, &keptSpec), noErr);
    ASSERT_EQ(myMakeFSSpecFromPath(older, &olderSpec), noErr);
    ASSERT_TRUE(keepEmailAddresses(keptSpec, {{"", "", "kept@example.org"}}));
    const auto addresses = [](const FSSpec& image) {
        std::vector<std::string> found;
        for (const tEmailRecord& record : emailAddressesOfImage(image))
            found.push_back(record.address);
        return found;
    };
    {
        const CStationWiring wiring;
        EXPECT_EQ(addresses(keptSpec), std::vector<std::string>{"kept@example.org"});
        EXPECT_EQ(addresses(olderSpec), std::vector<std::string>{"older@example.org"});
    }
    EXPECT_TRUE(addresses(olderSpec).empty());
}

} // namespace station_services

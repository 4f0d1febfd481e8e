// The station's wiring: while it lives the station's settings records feed the layers below
// them and its captures reach the count files; when it ends the stand-ins are back, so that
// nothing leaks into the next test.

#include "app/StationWiring.h"
#include "app/TaskWindows.h"
#include "app/UtilityLaunchers.h"
#include "capture/CaptureCounts.h"
#include "imaging/ColorSyncMatching.h"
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

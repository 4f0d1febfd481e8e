// The end-of-sitting backup as the operator meets it in vorn-x (support/OperatorSession.h):
// backup destination 1 converts the images saved in the sitting to JPEG without a question. A
// capture the operator deleted or moved to the trash during the sitting is not one to back up,
// and an image whose copy cannot be written is left out while the others are backed up, the
// operator told how many were left out.

#include "support/OperatorSession.h"

#include "app/CurrentInputHandler.h"
#include "platform/files/DirectoryIds.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "support/KeptRecord.h"
#include "utilities/files/Volumes.h"
#include "windows/review/ThumbnailStripWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr short kBackupMessageAlert = 1001;
constexpr short kBackupDeleteImageAlert = 1045;
constexpr short kBackupCapturesLeftQuestion = 1054;

enum class tBackupLoss { deleted, trashed, notWritable };

struct tBackupLossCase {
    const char* name;
    tBackupLoss loss;
};

void PrintTo(const tBackupLossCase& c, std::ostream* out) { *out << c.name; }

// The names of the sitting's images, in its order.
std::vector<std::string> backupSittingImages() {
    std::vector<std::string> names;
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    for (long n = 1; sitting && n <= sitting->GetNumberOfFiles(); ++n)
        names.emplace_back(sitting->GetImage(n)->GetFileSpec().name.text());
    return names;
}

std::vector<std::string> backupFilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
        if (entry.path().filename().string().front() != '.')
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string backupJpegName(const std::string& name) { return fs::path(name).stem().string() + ".JPG"; }

class EndOfSittingBackupAsOperator : public testing::TestWithParam<tBackupLossCase> {};

TEST_P(EndOfSittingBackupAsOperator, BacksUpEveryCaptureLeftAndSaysHowManyItLeftOut) {
    const tBackupLossCase& c = GetParam();
    vorn::test::CKeptRecord<tStartSittingPrefStruct> start{getMyStartSittingPrefs()};
    vorn::test::CKeptRecord<tBackupFilesStruct> backup{getMyBackUpPrefs(1)};
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    const fs::path backupFolder = vornX.demo().folder / "Backup 1";
    fs::create_directories(backupFolder);
    FSSpec folder; // the folder form: its own id, no name
    ASSERT_EQ(directoryIdForPath(backupFolder, &folder.vRefNum, &folder.parID), noErr);
    // Destination 1: the images saved in this sitting, as JPEG pictures, no question.
    tBackupFilesStruct& record = *getMyBackUpPrefs(1);
    record = tBackupFilesStruct{};
    record.folder.fsSpec = folder;
    (void)GetVolumeNameFromVRefNum(record.folder.volumeName, folder.vRefNum);
    record.outputKind = 0;
    record.saveFileType = kSaveAsJPEG;
    record.myclChoice = 1; // no rotation
    record.overwriteFiles = c.loss == tBackupLoss::notWritable ? 1 : 0;
    getMyStartSittingPrefs()->backupSwitches[1] = kBackupSwitchBase + 1;

    const long captures = vornX.feedCaptures();
    ASSERT_GE(captures, 3);
    ASSERT_TRUE(vornX.waitForWindow(kThumbnailStripWindowID));
    const std::vector<std::string> taken = backupSittingImages();
    const std::string second = taken[1];
    std::vector<std::string> expected;
    for (const std::string& name : taken)
        if (name != second)
            expected.push_back(backupJpegName(name));

    switch (c.loss) {
    case tBackupLoss::deleted:
        vornX.answerAlert(kBackupDeleteImageAlert, "Delete");
        vornX.choose(kThumbnailStripWindowID, OSType(fourCC("tn00") + 2), fourCC("popu"), "Delete");
        break;
    case tBackupLoss::trashed:
        vornX.choose(kThumbnailStripWindowID, OSType(fourCC("tn00") + 2), fourCC("popu"), "Move to the Trash");
        break;
    case tBackupLoss::notWritable:
        // A folder stands where the second capture's backup would be written.
        fs::create_directories(backupFolder / backupJpegName(second));
        expected.push_back(backupJpegName(second));
        std::sort(expected.begin(), expected.end());
        vornX.answerEveryAlert(kBackupMessageAlert, "The backup copy could not be written", "OK");
        vornX.answerAlert(kBackupMessageAlert, "OK", "operator-backup-left-out");
        break;
    }
    if (c.loss != tBackupLoss::notWritable)
        ASSERT_TRUE(vornX.runUntil([&] { return long(backupSittingImages().size()) == captures - 1; }))
            << "the second capture left the sitting";

    vornX.answerEveryAlert(kBackupCapturesLeftQuestion, "", "Clear");
    // The deleted capture's original stays in the hot folder, and the station says so.
    vornX.answerEveryAlert(kBackupMessageAlert, "1 file(s) were kept in the hot folder", "OK");
    vornX.chooseMenu("File", "Return to Main Window");
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    EXPECT_EQ(backupFilesIn(backupFolder), expected) << "every capture left was backed up";
    const std::vector<std::string> said = vornX.alertsShown();
    const bool toldLeftOut =
        std::ranges::count(said, "Backup 1: 1 of " + std::to_string(captures) + " images was not backed up.") == 1;
    EXPECT_EQ(toldLeftOut, c.loss == tBackupLoss::notWritable) << ::testing::PrintToString(said);
    for (const std::string& text : said)
        EXPECT_EQ(text.find("not in the sitting's image list"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Losses, EndOfSittingBackupAsOperator,
                         testing::Values(tBackupLossCase{"SecondCaptureDeleted", tBackupLoss::deleted},
                                         tBackupLossCase{"SecondCaptureMovedToTheTrash", tBackupLoss::trashed},
                                         tBackupLossCase{"SecondCopyNotWritable", tBackupLoss::notWritable}),
                         [](const testing::TestParamInfo<tBackupLossCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

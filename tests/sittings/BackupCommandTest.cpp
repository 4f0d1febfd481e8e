/*
 * Checks how a sitting's images are copied or converted into a backup folder. The first two tests
 * call the naming and geometry functions directly. The others run the whole command on a sitting
 * folder holding one landscape and one portrait image, then look at the files, messages and counts
 * it leaves. They steer the command by changing the shared record between runs, so a setting made
 * early in a test holds for its later runs unless it is set again.
 */
#include "sittings/BackupCommand.h"
#include "SittingFixture.h"
#include "imaging/ImageFileReading.h"
#include "imaging/Rotation.h"
#include "preferences/general/OutputFileSettings.h"
#include "utilities/files/Volumes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Rect lists its sides as top, left, bottom, right, so height goes in before width; sized(512,
// 768) is a portrait rectangle.
Rect sized(short width, short height) { return Rect{0, 0, height, width}; }

// Sorted because a directory iterator promises no order, and names starting with a dot are left
// out, so a comparison with a full list of names sees just the visible files.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().front() != '.')
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(BackupNames, ConversionsTakeTheTypesExtensionInPlaceOfTheRealOne) {
    struct Case {
        const char* source;
        short type;
        const char* expected;
    };
    // A short ending after the last dot is replaced, so "a.b.c" keeps "a.b". The nine characters
    // after the dot in "my photo.final cut" are not taken for an extension, and the new one is
    // added behind them. A plain copy keeps its name as it is.
    const Case cases[] = {
        {"IMG_0001.JPG", kSaveAsCopyOfFile, "IMG_0001.JPG"},
        {"IMG_0001.JPG", kSaveAsJPEG, "IMG_0001.JPG"},
        {"IMG_0001.CR2", kSaveAsTIFF, "IMG_0001.TIF"},
        {"x.jpeg", kSaveAsJPEG, "x.JPG"},
        {"scan1234", kSaveAsJPEG, "scan1234.JPG"},
        {"IMG_0001.JPG", kSaveAsTarga, "IMG_0001.TGA"},
        {"IMG_0001.JPG", kSaveAsRawRGB, "IMG_0001.RAW"},
        {"IMG_0001.JPG", kSaveAsPICT, "IMG_0001.PCT"},
        {"IMG_0001.JPG", kSaveAsPhotoshop, "IMG_0001.PSD"},
        {"IMG_0001.JPG", kSaveAsPNG, "IMG_0001.PNG"},
        {"IMG_0001.JPG", kSaveAsJPEG2, "IMG_0001.JPG"},
        {"my photo.final cut", kSaveAsPNG, "my photo.final cut.PNG"},
        {"a.b.c", kSaveAsPNG, "a.b.PNG"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(backupFileName(Str255(c.source), c.type).text()), c.expected)
            << c.source << " type " << c.type;
    // The result has to fit 63 characters. The base gives way and the extension stays whole: 59
    // letters and the 4 characters of ".PNG" make 63.
    const std::string longName = std::string(70, 'x') + ".CR2";
    EXPECT_EQ(std::string(backupFileName(Str255(longName), kSaveAsPNG).text()), std::string(59, 'x') + ".PNG");
    EXPECT_EQ(std::string(backupFileName(Str255(longName), kSaveAsCopyOfFile).text()), std::string(59, 'x') + ".CR2");
}

TEST(BackupGeometry, TargetsAndResamplingMethods) {
    tBackupFilesStruct record;
    // With both crop sides at zero the target falls back to 512 by 768 pixels, and mtchOption 1
    // turns it to the image's orientation.
    record.cropHeight = 0;
    record.cropWidth = 0;
    record.mtchOption = 1;
    EXPECT_EQ(backupTargetRect(record, sized(1000, 1500)), sized(512, 768)) << "portrait image";
    EXPECT_EQ(backupTargetRect(record, sized(1500, 1000)), sized(768, 512)) << "landscape image";
    EXPECT_EQ(backupTargetRect(record, sized(100, 100)), sized(512, 768)) << "a square image is no landscape";
    // Without matching, the portrait image gets the landscape default, and a size given in the
    // record is used as it stands.
    record.mtchOption = 0;
    EXPECT_EQ(backupTargetRect(record, sized(1000, 1500)), sized(768, 512));
    record.cropHeight = 300;
    record.cropWidth = 200;
    EXPECT_EQ(backupTargetRect(record, sized(1000, 1500)), sized(200, 300));

    tResizePrefStruct& resize = *getMyResizePrefs();
    // These preferences are shared by the whole process, so they are put back at the end. The
    // checks in between are EXPECTs, which don't leave the test early and skip that step.
    const tResizePrefStruct saved = resize;
    resize.reduceResampling = 3;
    resize.enlargeResampling = 4;
    EXPECT_EQ(backupResamplingMethod(sized(1500, 1000), sized(768, 512)), 3);
    EXPECT_EQ(backupResamplingMethod(sized(768, 512), sized(768, 512)), 3);
    EXPECT_EQ(backupResamplingMethod(sized(600, 400), sized(768, 512)), 4);
    // One side that must grow is enough for the enlarging method: 1500 shrinks to 768, but 400 has
    // to reach 512. Equal sizes, as two checks above, count as a reduction.
    EXPECT_EQ(backupResamplingMethod(sized(1500, 400), sized(768, 512)), 4);
    resize.enlargeResampling = 0;
    EXPECT_EQ(backupResamplingMethod(sized(600, 400), sized(768, 512)), 2) << "an unknown method takes the factory one";
    resize = saved;
}

class BackupCommandTest : public SittingFixture {
protected:
    void SetUp() override {
        SittingFixture::SetUp();
        fSitting = makeFolder("MAIN/Smith");
        // The two images differ in orientation and size, 8 by 6 and 6 by 10, so the size of a copy
        // tells which image it came from. Both must exist before loadFolder, since the handler's
        // list doesn't pick up files added later.
        makeImage(fSitting, "IMG_2.jpg", 8, 6);
        makeImage(fSitting, "IMG_1.png", 6, 10);
        loadFolder(fSitting);
        folders().SetSittingFSSpec(folderSpec(fSitting));
        fBackup = makeFolder("backup");

        fRecord = tBackupFilesStruct{};
        fRecord.folder.fsSpec = folderSpec(fBackup);
        fRecord.folder.fsSpec.name = Str63();
        GetVolumeNameFromVRefNum(fRecord.folder.volumeName, fRecord.folder.fsSpec.vRefNum);
        // With outputKind 1 the run takes its images from the handler's file list; tests that set
        // 0 use the camera's saved list instead.
        fRecord.outputKind = 1;
        fRecord.myclChoice = kBackupNoRotation;
        fRecord.saveFileType = kSaveAsCopyOfFile;
        fRecord.orientation = 1;
        fRecord.rotation = 2;
    }

    // The backup folder keeps its identity, which the record names.
    void emptyBackup() {
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(fBackup))
            std::filesystem::remove_all(entry.path());
    }

    bool run() {
        // The command gets a pointer to fRecord and is built anew for each run, so changes a test
        // makes to the record take effect at the next call.
        TBackupFilesCommand command(&fRecord, fHandler->GetFileList(), false, 1);
        return command.DoIt();
    }

    // Width and height of an image file.
    std::pair<int, int> sizeOf(const std::filesystem::path& file) {
        // An image that can't be read gives 0 by 0, which fails the size comparison instead of
        // ending the test in a null image.
        vorn::tOwnedOffscreen image(getGWorldFromFileSpec(existingSpec(file)));
        if (!image)
            return {0, 0};
        Rect bounds;
        GetPortBounds(image.get(), &bounds);
        return {bounds.width(), bounds.height()};
    }

    std::filesystem::path fSitting;
    std::filesystem::path fBackup;
    tBackupFilesStruct fRecord;
};

TEST_F(BackupCommandTest, PlainCopiesKeepNamesAndReplaceOnlyWhenAsked) {
    // The name is taken beforehand, so the first run has to write its copy as "IMG_2 copy.jpg";
    // the second, with overwriteFiles set, replaces the old file.
    writeFile(fBackup / "IMG_2.jpg", "older");
    ASSERT_TRUE(run());
    EXPECT_EQ(readFileText(fBackup / "IMG_1.png"), readFileText(fSitting / "IMG_1.png"));
    EXPECT_EQ(readFileText(fBackup / "IMG_2.jpg"), "older") << "kept without the replace flag";
    EXPECT_EQ(readFileText(fBackup / "IMG_2 copy.jpg"), readFileText(fSitting / "IMG_2.jpg"));

    fRecord.overwriteFiles = 1;
    ASSERT_TRUE(run());
    EXPECT_EQ(readFileText(fBackup / "IMG_2.jpg"), readFileText(fSitting / "IMG_2.jpg"));
}

TEST_F(BackupCommandTest, ConvertedCopiesAreCroppedToTheTargetInTheImagesOrientation) {
    fRecord.saveFileType = kSaveAsJPEG;
    fRecord.cropToSize = 1;
    fRecord.mtchOption = 1;
    // IMG_2 is landscape and gets 16 by 12 as given. IMG_1 is portrait, so its target is turned to
    // 12 by 16.
    fRecord.cropWidth = 16;
    fRecord.cropHeight = 12;
    ASSERT_TRUE(run());
    EXPECT_EQ(sizeOf(fBackup / "IMG_2.JPG"), std::make_pair(16, 12));
    EXPECT_EQ(sizeOf(fBackup / "IMG_1.JPG"), std::make_pair(12, 16));
    FSSpec written = existingSpec(fBackup / "IMG_1.JPG");
    EXPECT_TRUE(CheckIfJPEGFile(&written));

    fRecord.cropToSize = 0;
    fRecord.setOrientation = 1;
    fRecord.orientation = 1; // landscape wanted
    // Another type gives the second run new names, so the JPEG files of the first run can't
    // collide with it or be measured by mistake.
    fRecord.saveFileType = kSaveAsPNG;
    ASSERT_TRUE(run());
    EXPECT_EQ(sizeOf(fBackup / "IMG_1.PNG"), std::make_pair(10, 6)) << "the portrait image is turned";
    EXPECT_EQ(sizeOf(fBackup / "IMG_2.PNG"), std::make_pair(8, 6));
}

// The camera's saved list runs in capture order, the handler's list in name order: each copy
// must hold the pixels of the file it is named after.
TEST_F(BackupCommandTest, SavedFilesAreConvertedFromTheirOwnImage) {
    fRecord.outputKind = 0;
    fRecord.saveFileType = kSaveAsPNG;
    // If images were paired by position, IMG_2.PNG would come out 6 by 10, because the handler
    // lists IMG_1 first.
    fCamera.fSaved = {existingSpec(fSitting / "IMG_2.jpg"), existingSpec(fSitting / "IMG_1.png")};
    ASSERT_TRUE(run());
    EXPECT_EQ(sizeOf(fBackup / "IMG_2.PNG"), std::make_pair(8, 6));
    EXPECT_EQ(sizeOf(fBackup / "IMG_1.PNG"), std::make_pair(6, 10));

    // Written after the folder was loaded and not loaded again, so the saved list names a file the
    // handler doesn't know.
    makeImage(fSitting, "IMG_3.png", 4, 4);
    fCamera.fSaved = {existingSpec(fSitting / "IMG_3.png")};
    EXPECT_FALSE(run()) << "a saved file that is not in the list is not converted from another image";
    EXPECT_FALSE(exists(fBackup / "IMG_3.PNG"));
}

// A saved capture the operator deleted or moved to the trash is no longer one to back up: the
// others are converted and the run succeeds.
TEST_F(BackupCommandTest, SavedFilesTheOperatorDeletedAreNotBackedUp) {
    fRecord.outputKind = 0;
    fRecord.saveFileType = kSaveAsPNG;
    makeImage(fSitting, "IMG_3.png", 4, 4);
    loadFolder(fSitting);
    struct tCase {
        const char* name;
        // Both ways of removing an image have the same signature, so one loop can run them through
        // a member pointer.
        bool (TVORNFileHandler::*remove)(short, bool);
    };
    for (const tCase& c : {tCase{"deleted", &TVORNFileHandler::DeleteImage},
                           tCase{"moved to the trash", &TVORNFileHandler::MoveImageToTrash}}) {
        SCOPED_TRACE(c.name);
        emptyBackup();
        // The round before removed IMG_2, so it is made again and the folder reloaded before its
        // position is looked up. It sits in the middle of the saved list, which shows that the
        // entry after it is still reached.
        makeImage(fSitting, "IMG_2.jpg", 8, 6);
        loadFolder(fSitting);
        fCamera.fSaved = {existingSpec(fSitting / "IMG_1.png"), existingSpec(fSitting / "IMG_2.jpg"),
                          existingSpec(fSitting / "IMG_3.png")};
        ASSERT_TRUE((fHandler.get()->*c.remove)(positionOf("IMG_2.jpg"), false));
        EXPECT_TRUE(run());
        EXPECT_EQ(namesIn(fBackup), (std::vector<std::string>{"IMG_1.PNG", "IMG_3.PNG"}));
    }
}

// An image that fails is said with its reason and left out; the run goes on with the others and
// ends saying how many were left out.
TEST_F(BackupCommandTest, FailuresAreReportedAndTheRunGoesOnPastThem) {
    struct tCase {
        const char* name;
        short type;
        const char* unreadable; // a sitting image made unreadable before the run; null: none
        long copied;
        std::vector<std::string> said;
    };
    const tCase cases[] = {
        {"a type no writer knows",
         42,
         nullptr,
         0,
         {"The backup copy could not be written: \"IMG_1.png\".",
          "The backup copy could not be written: \"IMG_2.jpg\".", "Backup 1: 2 of 2 images were not backed up."}},
        {"a conversion of an unreadable image",
         kSaveAsPNG,
         "IMG_1.png",
         1,
         {"This image could not be read for the backup: \"IMG_1.png\".", "Backup 1: 1 of 2 images was not backed up."}},
        {"a plain copy of a missing file",
         kSaveAsCopyOfFile,
         "IMG_1.png",
         1,
         {"Backup 1: 1 of 2 images was not backed up."}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        emptyBackup();
        const std::string kept = readFileText(fSitting / "IMG_1.png");
        if (c.unreadable) {
            // A plain copy carries over the bytes whatever they are, so only a missing file makes
            // it fail; a conversion already fails on text that is no picture.
            if (c.type == kSaveAsCopyOfFile)
                std::filesystem::remove(fSitting / c.unreadable);
            else
                writeFile(fSitting / c.unreadable, "not a picture");
        }
        fRecord.saveFileType = c.type;
        // Built here and not through run(), because the counts are read from the command
        // afterwards.
        TBackupFilesCommand command(&fRecord, fHandler->GetFileList(), false, 1);
        EXPECT_FALSE(command.DoIt());
        EXPECT_EQ(command.CopiedCount(), c.copied);
        EXPECT_EQ(command.FailedCount(), 2 - c.copied);
        for (const std::string& text : c.said)
            EXPECT_TRUE(shown(text)) << text;
        // IMG_1 fails first in name order, so a copy of IMG_2 proves the run went on. For type 42
        // nothing is copied and the file must be absent.
        const std::string second = c.type == kSaveAsCopyOfFile ? "IMG_2.jpg" : "IMG_2.PNG";
        EXPECT_EQ(exists(fBackup / second), c.copied == 1) << "the image after the failed one is backed up";
        // Puts back the bytes saved at the start of the round, also where the file was removed, so
        // the next case starts with two good images.
        writeFile(fSitting / "IMG_1.png", kept);
    }
}

TEST_F(BackupCommandTest, Destinations) {
    // Asked every time: cancelled, then a folder that does not exist.
    fRecord.shdfOption = 1;
    EXPECT_FALSE(run());
    EXPECT_EQ(fSittingQuestions.fBackupTitles, std::vector<std::string>{"Backup Folder 1"});
    // The spec is made while the folder exists and the folder is removed afterwards, so the answer
    // names a place that is no longer there.
    FSSpec gone = folderSpec(makeFolder("gone"));
    std::filesystem::remove(fRoot / "gone");
    fSittingQuestions.fBackupFolder = gone;
    EXPECT_FALSE(run());
    EXPECT_TRUE(shown("Invalid Directory!"));
    EXPECT_TRUE(std::filesystem::is_empty(fBackup));

    // A subfolder named like the sitting folder, or by the record.
    fRecord.shdfOption = 0;
    fRecord.masuOption = 1;
    // placeChoice picks the subfolder's name: 0 takes the sitting folder's, here "Smith", 2 takes
    // destinationName, and 1 asks the operator. An empty answer counts as cancelled.
    fRecord.placeChoice = 0;
    ASSERT_TRUE(run());
    EXPECT_TRUE(exists(fBackup / "Smith" / "IMG_1.png"));
    fRecord.placeChoice = 2;
    fRecord.destinationName.assign("Proofs");
    ASSERT_TRUE(run());
    EXPECT_TRUE(exists(fBackup / "Proofs" / "IMG_2.jpg"));
    fRecord.placeChoice = 1;
    fSittingQuestions.fNewFolderName = "Typed";
    ASSERT_TRUE(run());
    EXPECT_TRUE(exists(fBackup / "Typed" / "IMG_2.jpg"));
    fSittingQuestions.fNewFolderName.clear();
    EXPECT_FALSE(run()) << "a cancelled name backs nothing up";
}

} // namespace

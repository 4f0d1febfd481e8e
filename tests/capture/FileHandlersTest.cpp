/*
 * Runs the capture file handlers on small images and raw files that the tests write into the
 * sitting folder. Most tests choose a file with SetCurrentFile and then ask the handler for a
 * preview, a thumbnail or the full image, while others fill its file list or convert a file into a
 * copy. The rotation stays in the handler between calls, so a test that converts several files has
 * to set it for each one.
 */
#include "CaptureFixture.h"

#include "capture/FilePreviews.h"
#include "capture/GenericFileHandler.h"
#include "capture/NewAllFilesHandler.h"
#include "imaging/CameraImageFiles.h"
#include "imaging/ImageFileCopies.h"
#include "imaging/ImageFileSettings.h"
#include "platform/framework/FileDialogs.h"
#include "platform/codecs/CameraRawTestFiles.h"
#include "utilities/operator/LogFile.h"

namespace {

// The big-endian mark contains a zero byte, so its length of 4 is given; without it the string
// would end after "MM" and match too much.
bool isTIFF(const std::string& bytes) { return bytes.starts_with("II*") || bytes.starts_with(std::string("MM\0*", 4)); }
bool isJPEG(const std::string& bytes) { return bytes.starts_with("\xFF\xD8"); }

} // namespace

// The dot counts as one of the four characters. So ".NEF" alone passes, "e.jpeg" fails because its
// last four are "jpeg", and names shorter than four, such as "gj" and "NEF", must be refused
// rather than read before their start.
TEST(CameraFileExtension, LastFourCharactersAnyCase) {
    struct Case {
        const char* name;
        bool camera;
    };
    for (const Case& c :
         {Case{"a.jpg", true}, Case{"a.JPG", true}, Case{"b.Nef", true}, Case{"c.CR2", true}, Case{"d.crw", true},
          Case{"e.jpeg", false}, Case{"f.png", false}, Case{"gj", false}, Case{".NEF", true}, Case{"NEF", false}}) {
        EXPECT_EQ(hasCameraFileExtension(Str255(c.name)), c.camera) << c.name;
    }
}

class FileHandlers : public CaptureFixture {
protected:
    // Writes the raw file first and only then looks up its spec. Unless a test asks for one, the
    // file holds no stored preview, so a handler cannot take a picture from there.
    FSSpec rawFile(const std::string& name, rawtest::tRawPreview preview = rawtest::tRawPreview::none) {
        rawtest::tCameraRawOptions options;
        options.preview = preview;
        rawtest::writeCameraRaw(fSitting / name, options);
        return existingSpec(fSitting / name);
    }
};

TEST_F(FileHandlers, RawFileGivesHalfSizePreviewAndScalingFactor) {
    const FSSpec raw = rawFile("DSC_0001.NEF");
    fHandler->SetCurrentFile(raw);
    vorn::tOwnedOffscreen preview(fHandler->GetPreviewImage());
    ASSERT_TRUE(preview);
    // Point holds the height first. The raw file is 48 high and 64 wide, so half size is 24 by 32
    // and the scaling factor back to the file is 2.
    EXPECT_EQ(sizeOf(preview.get()), (Point{24, 32}));
    EXPECT_EQ(fHandler->GetScalingFactor(), 2);
    EXPECT_EQ(fHandler->GetFileSize(), (Point{48, 64}));

    // A quarter turn swaps the sides, so the full image goes from 48 by 64 to 64 by 48.
    fHandler->SetRotationFloat(90);
    vorn::tOwnedOffscreen full(fHandler->GetFullSizeImage());
    ASSERT_TRUE(full);
    EXPECT_EQ(sizeOf(full.get()), (Point{64, 48})) << "the all-files handler turns camera files";
}

TEST_F(FileHandlers, ThumbnailStoredInRawFileElseReadReduced) {
    const FSSpec withPreview = rawFile("with.CR2", rawtest::tRawPreview::jpeg);
    fHandler->SetCurrentFile(withPreview);
    vorn::tOwnedOffscreen stored(fHandler->GetThumbnailImage());
    ASSERT_TRUE(stored);
    EXPECT_EQ(sizeOf(stored.get()), (Point{24, 32}));

    const FSSpec without = rawFile("without.CR2");
    // The all-files handler is asked directly here and needs its own current file. It answers
    // nullptr when the raw file stores no preview, and that is an ordinary result which the outer
    // handler covers by reading the file itself.
    fHandler->GetNewAllFilesHandler().SetCurrentFile(without);
    const std::string logBefore = readFileText(vorn::logFilePath(vorn::LogKind::main));
    testing::internal::CaptureStdout();
    EXPECT_EQ(fHandler->GetNewAllFilesHandler().GetThumbNailImage(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a missing thumbnail is no news for standard output";
    EXPECT_EQ(readFileText(vorn::logFilePath(vorn::LogKind::main)), logBefore) << "nor for the log";
    fHandler->SetCurrentFile(without);
    vorn::tOwnedOffscreen reduced(fHandler->GetThumbnailImage());
    EXPECT_TRUE(reduced) << "the generic handler reads the file instead";
}

// The broken file has a camera extension but no picture in it. It is met twice, first while the
// list is filled and then by the direct validity check, yet the operator may see only one message.
// The list keeps the two readable files.
TEST_F(FileHandlers, UndecodableCameraFileIsReportedOnceAndLeftOut) {
    writeFile(fSitting / "broken.NEF", patternText(4096));
    makeImage(fSitting, "good.jpg");
    rawFile("fine.NEF");
    const FSSpec folder = folderSpec(fSitting);
    fHandler->PutFilesInList(folder.vRefNum, folder.parID, false);
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 2);
    CFileObject broken(itemSpec(fSitting, "broken.NEF"));
    EXPECT_FALSE(fHandler->IsValidFile(&broken));
    const auto texts = fMessages.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Unable to read image file: broken.NEF"), 1);
    FSRef brokenRef{fSitting / "broken.NEF"};
    CImageFile thumbnail(short(0), &brokenRef);
    EXPECT_FALSE(thumbnail.GetCurrentCGImage());
    const std::string log = readFileText(vorn::logFilePath(vorn::LogKind::main));
    EXPECT_NE(log.find("Cannot read the picture " + (fSitting / "broken.NEF").string() + ": "), std::string::npos)
        << "a file that cannot be read is a failure and is logged";
}

// Previews could be stored in the file or beside it, so both the bytes and the folder's entries
// are compared before and after the thumbnail is read.
TEST_F(FileHandlers, ReadingThumbnailsNeverChangesTheFile) {
    getMyInputPrefs()->useEmbeddedThumbnails = 1;
    getMyPreviewPrefs()->thumbnailSize = 1;
    makeImage(fSitting, "plain.png", 40, 30);
    const std::string before = readFileText(fSitting / "plain.png");
    const auto entriesBefore = entriesOf(fSitting);
    fHandler->SetCurrentFile(existingSpec(fSitting / "plain.png"));
    vorn::tOwnedOffscreen thumbnail(fHandler->GetThumbnailImage());
    EXPECT_TRUE(thumbnail);
    EXPECT_EQ(readFileText(fSitting / "plain.png"), before);
    EXPECT_EQ(entriesOf(fSitting), entriesBefore) << "no side file with a preview appears";
}

// A preview is added only by the explicit create call, and a second call returns false instead of
// replacing the first. The same file object is asked before and after, so hasThumbNail has to look
// at the file's present state.
TEST_F(FileHandlers, FilePreviewIsAddedOnlyWhenAskedFor) {
    makeImage(fSitting, "plain.png", 40, 30);
    const FSSpec spec = existingSpec(fSitting / "plain.png");
    CFileObject file(spec);
    EXPECT_FALSE(hasThumbNail(&file));
    EXPECT_EQ(GetThumbnailResourceFromFile(spec, false), nullptr);
    EXPECT_TRUE(createThumbnailResourceForFile(spec));
    EXPECT_TRUE(hasThumbNail(&file));
    EXPECT_FALSE(createThumbnailResourceForFile(spec)) << "a preview is already there";
    PicHandle preview = GetThumbnailResourceFromFile(spec, false);
    ASSERT_NE(preview, nullptr);
    Rect frame;
    GetPictureFrame(preview, &frame);
    EXPECT_EQ(frame.right - frame.left, kFilePreviewSide);
    // The 40 by 30 source keeps its 4:3 shape: with a long side of 128 the height is 128 * 30 / 40
    // = 96.
    EXPECT_EQ(frame.bottom - frame.top, 96);
    KillPicture(preview);
}

// Validity is decided by content: both files end in .png, but the one that holds text is refused.
TEST_F(FileHandlers, GenericHandlerReadsAnyDecodableFile) {
    makeImage(fSitting, "plain.png", 40, 30);
    writeFile(fSitting / "notes.png", "text, not an image");
    TGenericFileHandler& generic = fHandler->GetGenericFileHandler();
    CFileObject good(itemSpec(fSitting, "plain.png"));
    CFileObject bad(itemSpec(fSitting, "notes.png"));
    EXPECT_TRUE(generic.IsValidFile(&good));
    EXPECT_FALSE(generic.IsValidFile(&bad));

    fHandler->SetCurrentFile(existingSpec(fSitting / "plain.png"));
    vorn::tOwnedOffscreen preview(fHandler->GetPreviewImage());
    ASSERT_TRUE(preview);
    // makeImage takes the width first and Point the height first, so a 40 by 30 image halves to
    // {15, 20} here.
    EXPECT_EQ(sizeOf(preview.get()), (Point{15, 20}));
    EXPECT_EQ(fHandler->GetScalingFactor(), 2);

    // Save As of the generic handler is the export dialog for the image's file.
    ASSERT_TRUE(generic.AddFileToList(existingSpec(fSitting / "plain.png")));
    // The dialogs are shared by the whole test program. They are reset before the choice is queued
    // and again at the end, so that no answer passes from one test to another. The queued name has
    // no extension; the export adds .jpg.
    THeadlessFileDialogs::shared().reset();
    THeadlessFileDialogs::shared().queueChoice(fSitting / "exported", 2);
    EXPECT_TRUE(generic.SaveAs(1));
    vorn::tOwnedOffscreen exported(getGWorldFromFileSpec(existingSpec(fSitting / "exported.jpg")));
    ASSERT_TRUE(exported);
    EXPECT_EQ(sizeOf(exported.get()), (Point{30, 40}));
    EXPECT_FALSE(generic.SaveAs(2)) << "no image at that position";
    THeadlessFileDialogs::shared().reset();
}

TEST_F(FileHandlers, ColorBalanceOfNonKodakFileIsUnknown) {
    fHandler->SetCurrentFile(existingSpec(makeImage(fSitting, "plain.png")));
    EXPECT_EQ(fHandler->DoColorBalance(), fourCC("unkn"));
}

// Each case converts one source and checks the copy's name, format, bytes and size. The order
// matters, because the copies stay in the folder: the second and third copies of photo.jpg become
// "photo copy 1.jpg" and "photo copy 2.jpg" only since the earlier names are taken. A JPEG keeps
// its exact bytes unless it must be turned, and a raw file is written at its full 48 by 64.
TEST_F(FileHandlers, ConversionForTheImageEditor) {
    struct Case {
        const char* name;
        const char* source;
        float rotation;
        bool noRotation;
        const char* copyName;
        bool tiff;
        bool sameBytes;
        Point size;
    };
    makeImage(fSitting, "photo.jpg", 8, 6);
    makeImage(fSitting, "card.png", 8, 6);
    rawFile("raw.CR2");
    const Case cases[] = {
        {"JPEG copied byte for byte", "photo.jpg", 0, false, "photo copy.jpg", false, true, {6, 8}},
        {"JPEG unturned on request", "photo.jpg", 90, true, "photo copy 1.jpg", false, true, {6, 8}},
        {"JPEG turned by the sitting", "photo.jpg", 90, false, "photo copy 2.jpg", false, false, {8, 6}},
        {"PNG becomes a TIFF named so", "card.png", 0, false, "card copy.TIF", true, false, {6, 8}},
        {"raw becomes a TIFF", "raw.CR2", 0, false, "raw copy.TIF", true, false, {48, 64}},
    };
    for (const Case& c : cases) {
        fHandler->SetRotationFloat(c.rotation);
        // ConvertFile changes the spec it is given to name the copy, so each case starts from a
        // fresh spec of the source.
        FSSpec file = existingSpec(fSitting / c.source);
        ASSERT_TRUE(fHandler->ConvertFile(&file, c.noRotation)) << c.name;
        EXPECT_EQ(GetFullFileName(&file).toUtf8(), c.copyName) << c.name;
        const std::string bytes = readFileText(fSitting / c.copyName);
        EXPECT_EQ(isTIFF(bytes), c.tiff) << c.name;
        EXPECT_EQ(isJPEG(bytes), !c.tiff) << c.name;
        EXPECT_EQ(bytes == readFileText(fSitting / c.source), c.sameBytes) << c.name;
        vorn::tOwnedOffscreen written(getGWorldFromFileSpec(file));
        ASSERT_TRUE(written) << c.name;
        EXPECT_EQ(sizeOf(written.get()), c.size) << c.name;
    }
    // The last rotation is cleared first, so that the failure below comes from the unreadable
    // content alone.
    fHandler->SetRotationFloat(0);
    writeFile(fSitting / "broken.png", "no image");
    FSSpec broken = existingSpec(fSitting / "broken.png");
    EXPECT_FALSE(fHandler->ConvertFile(&broken, false));
}

TEST_F(FileHandlers, ConvertedCopyCarriesTheSourcesProfileWhenTheSwitchIsOn) {
    // libtiff stores the profile's bytes as they are; a short stand-in shows them travel.
    const std::vector<UInt8> profile(300, 0x5A);
    vorn::tOwnedOffscreen world(getGWorldFromFileSpec(existingSpec(makeImage(fSitting, "card.png", 8, 6))));
    ASSERT_TRUE(world);
    // The scan does not exist yet, so its spec is borrowed from the PNG in the same folder and
    // only the name is changed.
    FSSpec scan = existingSpec(fSitting / "card.png");
    scan.name = Str63("scan.tif");
    ASSERT_TRUE(saveOffscreenWithProfile(kFileTypeTIFF, world.get(), scan, true, profile));
    // Installing a source returns the one before it, which is kept here and put back at the end of
    // the test.
    const EmbeddedProfileSwitchSource before = gEmbeddedProfileSwitchSource.install(nullptr);
    for (bool on : {false, true}) {
        // The variable is static so that a lambda without captures can read it. It is assigned on
        // a line of its own because a static initializer would run only in the first pass.
        static bool switchOn;
        switchOn = on;
        gEmbeddedProfileSwitchSource.install([] { return switchOn; });
        FSSpec file = existingSpec(fSitting / "scan.tif");
        ASSERT_TRUE(fHandler->ConvertFile(&file, false)) << on;
        EXPECT_EQ(embeddedProfileOfFile(file) == profile, on) << GetFullFileName(&file).toUtf8();
    }
    gEmbeddedProfileSwitchSource.install(before);
}

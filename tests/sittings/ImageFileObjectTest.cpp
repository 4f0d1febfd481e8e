/*
 * Checks a single image object: its turn, orientation and thumbnail, its renaming, and its marks
 * as a group photo or yearbook photo. The object reaches the handler and the operator through two
 * globally installed interfaces; the fixture replaces them with a fake host and scripted answers,
 * and puts the earlier ones back at the end. Files are real and lie in a temporary folder. What
 * the object remembers is kept in records outside it, so several tests make a second object for
 * the same file and look at what it finds.
 */
#include "sittings/ImageFileObject.h"

#include "imaging/ImageFileWriting.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/InputSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageObjectHost.h"
#include "sittings/ImageObjectQuestions.h"
#include "sittings/PerImageRecordFiles.h"
#include "support/TempDir.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The handler side: a list, thumbnails and full pictures of a chosen size, and a count of asks.
class TFakeHost : public MImageObjectHost {
public:
    TImageFileList* GetImageList() override { return &fList; }
    void SetCurrentImage(long position) override { fCurrent = position; }
    void SetHandlerRotation(float) override {}
    // Counts the ask before anything else, so a failing one is counted too. An empty fThumbnail
    // plays the picture that cannot be read. The file size is reported as ten times the thumbnail:
    // 40 by 30 stands for a file of 400 by 300.
    GWorldPtr GetThumbnail(Point* fileSize) override {
        ++fThumbnailAsks;
        if (fThumbnail.isEmpty())
            return nullptr;
        *fileSize = Point{SInt16(fThumbnail.height() * 10), SInt16(fThumbnail.width() * 10)};
        return myNewColoredGWorld(&fThumbnail, gRGBGrayColor);
    }
    GWorldPtr GetFullSizeImage() override {
        // The order in a Rect is top, left, bottom, right, so this picture is 16 wide and 12 high.
        const Rect full{0, 0, 12, 16};
        return fGivesFullImage ? myNewGWorld(&full) : nullptr;
    }
    Point GetFileSize(const FSSpec&) override { return {}; }
    void SetCurrentFileSpec(const FSSpec&) override {}
    // Notes the image and really takes it out of the list, so the object under test sees the same
    // effect as with a real handler.
    void RemoveImageFromList(TImageFileObject* image) override {
        fRemoved.push_back(image);
        fList.AtDelete(fList.GetIdentityItemNo(image));
    }

    TImageFileList fList;
    long fCurrent = 0;
    int fThumbnailAsks = 0;
    Rect fThumbnail{0, 0, 30, 40};
    bool fGivesFullImage = true;
    std::vector<TImageFileObject*> fRemoved;
};

// The operator: answers from a script; an empty script cancels.
class TScriptedQuestions : public MImageObjectQuestions {
public:
    bool AskGroupNumber(long* number) override {
        if (fNumbers.empty())
            return false;
        *number = fNumbers.front();
        fNumbers.pop_front();
        return true;
    }
    // The name shown is noted before the script is looked at, so fShownNames also counts a
    // question that ends in a cancel.
    bool AskNewFileName(const Str255& current, Str255* newName) override {
        fShownNames.emplace_back(current.text());
        if (fNames.empty())
            return false;
        newName->assign(fNames.front());
        fNames.pop_front();
        return true;
    }
    std::deque<long> fNumbers;
    std::deque<std::string> fNames;
    std::vector<std::string> fShownNames;
};

class TRecorder : public MDependent_AC {
public:
    void DoUpdate(long change, MDependable_AC*, void* object) override { fSeen.emplace_back(change, object); }
    std::vector<std::pair<long, void*>> fSeen;
};

class ImageFileObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetFolderGlobals();
        // install returns what was there before, which TearDown needs to put back.
        fHostBefore = gImageObjectHost.install(&fHost);
        fQuestionsBefore = gImageObjectQuestions.install(&fQuestions);
        fHost.fList.AddDependent(&fRecorder);
        fFolder = fs::path(fDir.path()) / "sitting";
        fs::create_directories(fFolder);
    }
    void TearDown() override {
        // The images go first, while the fake host and its list are still installed and alive.
        fImages.clear();
        *getMyInputPrefs() = fInputBefore;
        *getMyNewOneUpPrefs() = fOneUpBefore;
        gImageObjectHost.install(fHostBefore);
        gImageObjectQuestions.install(fQuestionsBefore);
        gCustomerFolderSource.install(nullptr);
        resetFolderGlobals();
    }

    FSSpec specOf(const fs::path& path) {
        FSSpec spec;
        EXPECT_EQ(myMakeFSSpecFromPath(path, &spec), noErr) << path;
        return spec;
    }
    // A PNG of width x height in the sitting folder.
    FSSpec makeImageFile(const std::string& name, short width = 8, short height = 4) {
        const fs::path path = fFolder / name;
        // The file is created with a single byte, a spec is made for it, and the picture is then
        // written through that spec. The content is PNG whatever the name says, so "IMG_0001.dcr"
        // holds a PNG as well.
        std::ofstream(path).put('x');
        FSSpec spec = specOf(path);
        // Height comes before width here, as bottom precedes right in a Rect.
        const Rect bounds{0, 0, height, width};
        vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
        EXPECT_EQ(writeGWorldToImageFile(world.get(), &spec, kFileTypePNG, 72), noErr);
        return spec;
    }
    // The image is initialised before it is inserted, because the list needs its file to find the
    // place. With inList false the object stays outside, as a second object for a file that is
    // already listed or a throwaway one.
    TImageFileObject* makeImage(const FSSpec& spec, float rotation = 0, bool inList = true) {
        fImages.push_back(std::make_unique<TImageFileObject>());
        TImageFileObject* image = fImages.back().get();
        image->IImageFileObject(std::make_unique<CFileObject>(spec), rotation);
        if (inList)
            fHost.fList.Insert(image);
        return image;
    }

    TempDir fDir;
    ShownMessages fMessages; // the application folder lies in a temporary folder too
    fs::path fFolder;
    // Copies taken when the fixture is built, before a test changes the preferences; TearDown
    // writes them back.
    tInputPrefs fInputBefore = *getMyInputPrefs();
    tNewOneUpPrefStruct fOneUpBefore = *getMyNewOneUpPrefs();
    TFakeHost fHost;
    TScriptedQuestions fQuestions;
    TRecorder fRecorder;
    MImageObjectHost* fHostBefore = nullptr;
    MImageObjectQuestions* fQuestionsBefore = nullptr;
    std::vector<std::unique_ptr<TImageFileObject>> fImages; // destroyed before the list
};

TEST_F(ImageFileObjectTest, GroupPhotoNamesMakeStaticImagesWithoutRecords) {
    // Turned on so that ordinary images do write a record; otherwise an empty resource fork would
    // prove nothing about group photos.
    getMyInputPrefs()->keepImageProperties = 1;
    // The name must have a number after "GROUP PHOTO", in capitals or not, and what follows the
    // number does not matter. "GROUP PHOTOS" goes on with a letter and is an ordinary picture with
    // number 0.
    struct tCase {
        const char* name;
        bool isStatic;
        long number;
    } const cases[] = {
        {"GROUP PHOTO 3 A.jpg", true, 3}, {"GROUP PHOTO 12.jpg", true, 12}, {"Group Photo 7 123456", true, 7},
        {"GROUP PHOTOS.jpg", false, 0},   {"portrait.jpg", false, 0},
    };
    for (const tCase& c : cases) {
        const FSSpec spec = makeImageFile(c.name);
        TImageFileObject* image = makeImage(spec);
        EXPECT_EQ(image->IsStaticImage(), c.isStatic) << c.name;
        EXPECT_EQ(image->GetGroupNumber(), c.number) << c.name;
        // Ordinary images get their properties record; group photos none.
        EXPECT_EQ(readResourceFork(fFolder / c.name).empty(), c.isStatic) << c.name;
    }
}

TEST_F(ImageFileObjectTest, RotationCommandsAndTheDefaultRotation) {
    // The turning commands add to the present turn and wrap at 360: 270 plus 90 is 360, so 0. The
    // default command sets the turn instead of adding: code 1 gives 270, 2 gives 90, 3 gives 0
    // even from 180, and 4 changes nothing. The code in the first three rows plays no part.
    struct tCase {
        const char* what;
        float start;
        long command;
        short defaultCode;
        float expected;
    } const cases[] = {
        {"270 plus 90 wraps to 0", 270, cRotate90, 3, 0},
        {"90 plus 180", 90, cRotate180, 3, 270},
        {"0 plus 270", 0, cRotate270, 3, 270},
        {"default code 2", 0, cRotateToDefault, 2, 90},
        {"default code 1", 0, cRotateToDefault, 1, 270},
        {"default code 3", 180, cRotateToDefault, 3, 0},
        {"default code 4 leaves it", 180, cRotateToDefault, 4, 180},
    };
    const FSSpec spec = makeImageFile("IMG_0001.png");
    for (const tCase& c : cases) {
        getMyInputPrefs()->defaultRotation = c.defaultCode;
        TImageFileObject* image = makeImage(spec, c.start, false);
        image->Rotate(c.command);
        EXPECT_EQ(image->GetRotation(), c.expected) << c.what;
    }
}

TEST_F(ImageFileObjectTest, RotationIsKeptInThePropertiesRecord) {
    getMyInputPrefs()->keepImageProperties = 1;
    const FSSpec spec = makeImageFile("IMG_0002.png");
    // The turn is written to the file's record by the command itself; no separate saving step is
    // called. The second object is given 0 and must still come up with 90.
    makeImage(spec, 0)->Rotate(cRotate90);
    // A new object for the same file takes the rotation from the file's record.
    EXPECT_EQ(makeImage(spec, 0, false)->GetRotation(), 90);
}

// The masks of an image's chroma-key record cover what they were drawn on at whatever turn the
// image is shown: opened at a turn the input settings did not keep (a record written before
// included), or turned afterwards. The picture is 40 wide and 60 high as it comes, the mask drawn
// on it at rows 10 to 20, columns 5 to 15.
TEST_F(ImageFileObjectTest, TheChromaKeyMasksFollowTheTurnTheImageIsShownWith) {
    // The general properties are not kept but the chroma-key record is, so the turn the record was
    // written at and the turn the image is opened at can differ.
    getMyInputPrefs()->keepImageProperties = 0;
    getMyNewOneUpPrefs()->keepCKPropertiesInImage = 1;
    struct tCase {
        const char* what;
        float savedAt;       // the turn the record was written at
        Point savedSize;     // the picture's size (v, h) there; (0, 0) for none
        tJunkMaskStructure saved;
        float openedAt;      // the turn the sitting shows the image with
        long command;        // then turned by it (0: not)
        float turnAfter;
        tJunkMaskStructure expected;
        Point expectedSize;
    };
    const OSType oval = kOvalMaskShape;
    // At a quarter turn the old left edge becomes the top, and the new left is the height less the
    // old bottom: 10, 5, 20, 15 on 60 high gives top 5, left 60 - 20 = 40, bottom 15, right 60 -
    // 10 = 50. A half turn takes the edges from the far sides: 60 - 20 = 40 and 40 - 15 = 25. At
    // three quarters the top is 40 - 15 = 25 and the left 10. Without a size there is nothing to
    // subtract from, so the edges stay and only the recorded turn changes.
    const tCase cases[] = {
        {"a quarter turn not kept", 90, {40, 60}, {5, 40, 15, 50, oval}, 0, 0, 0, {10, 5, 20, 15, oval}, {60, 40}},
        {"a half turn not kept", 180, {60, 40}, {40, 25, 50, 35, oval}, 0, 0, 0, {10, 5, 20, 15, oval}, {60, 40}},
        {"a quarter turn, opened at three quarters", 90, {40, 60}, {5, 40, 15, 50, oval}, 270, 0, 270,
         {25, 10, 35, 20, oval}, {40, 60}},
        {"opened at the turn it was drawn at", 90, {40, 60}, {5, 40, 15, 50, oval}, 90, 0, 90, {5, 40, 15, 50, oval},
         {40, 60}},
        {"a record without the picture's size", 90, {0, 0}, {5, 40, 15, 50, oval}, 0, 0, 0, {5, 40, 15, 50, oval},
         {0, 0}},
        {"turned a quarter once opened", 0, {60, 40}, {10, 5, 20, 15, oval}, 0, cRotate90, 90, {5, 40, 15, 50, oval},
         {40, 60}},
        {"opened unturned, then turned as before", 90, {40, 60}, {5, 40, 15, 50, oval}, 0, cRotate90, 90,
         {5, 40, 15, 50, oval}, {40, 60}},
    };
    const FSSpec spec = makeImageFile("IMG_0005.png", 40, 60);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = std::make_unique<tCKImageProperties>();
        record->imageProperties.rotation = c.savedAt;
        record->imageProperties.previewSize = c.savedSize;
        // All three masks get the same shape, so one expected value serves for each, and a mask
        // left out of the turning shows at once.
        record->masks.firstMask = record->masks.secondMask = record->masks.exclusionMask = c.saved;
        // The record has to be in the file before the image is made, because opening the image is
        // what adapts it.
        ASSERT_EQ(saveCKPropertiesToFile(spec, record.get()), noErr);
        TImageFileObject* image = makeImage(spec, c.openedAt, false);
        if (c.command != 0)
            image->Rotate(c.command);
        // Read back from the file, so the checks cover the stored record and not just what the
        // object holds in memory.
        ASSERT_TRUE(loadCKPropertiesFromFile(spec, record.get()));
        EXPECT_EQ(record->imageProperties.rotation, c.turnAfter);
        EXPECT_EQ(record->imageProperties.previewSize, c.expectedSize);
        for (const tJunkMaskStructure& mask :
             {record->masks.firstMask, record->masks.secondMask, record->masks.exclusionMask})
            EXPECT_TRUE(mask.top == c.expected.top && mask.left == c.expected.left &&
                        mask.bottom == c.expected.bottom && mask.right == c.expected.right &&
                        mask.shape == c.expected.shape)
                << mask.top << "," << mask.left << "," << mask.bottom << "," << mask.right;
    }
}

TEST_F(ImageFileObjectTest, OrientationComesFromTheHeaderWithoutAskingForAThumbnail) {
    // 1 stands for a picture wider than high, 2 for one higher than wide. A turn of 90 swaps them,
    // so the same 8 by 4 file gives 1 unturned and 2 turned.
    const FSSpec wide = makeImageFile("wide.png", 8, 4);
    EXPECT_EQ(makeImage(wide, 0)->GetOrientation(), 1);
    EXPECT_EQ(makeImage(wide, 90)->GetOrientation(), 2);
    EXPECT_EQ(makeImage(makeImageFile("tall.png", 4, 8), 0)->GetOrientation(), 2);
    // The header was enough: the host was never asked, which would mean decoding a picture just to
    // learn its shape.
    EXPECT_EQ(fHost.fThumbnailAsks, 0);
}

TEST_F(ImageFileObjectTest, ThumbnailIsResampledOnceAndKeptAFailureIsNotRetried) {
    TImageFileObject* image = makeImage(makeImageFile("a.png"));
    const Rect extent{10, 20, 40, 120}; // 100 x 30: a 40 x 30 thumbnail fits at full height
    const Rect destination{0, 0, 60, 140};
    vorn::tOwnedOffscreen port(myNewGWorld(&destination));
    image->DrawContents(port.get(), extent, 1);
    // The second drawing must use the kept picture, so the count of asks stays at 1.
    image->DrawContents(port.get(), extent, 1);
    EXPECT_EQ(fHost.fThumbnailAsks, 1);
    ASSERT_NE(image->GetOffscreen(), nullptr);
    Rect kept;
    GetPortBounds(image->GetOffscreen(), &kept);
    EXPECT_EQ(kept.width(), 40);
    EXPECT_EQ(kept.height(), 30);
    Point fileSize;
    image->GetFileSize(fileSize);
    // The size comes from the host's answer, ten times the 40 of the thumbnail, and not from the 8
    // by 4 file on disk.
    EXPECT_EQ(fileSize.h, 400);
    EXPECT_EQ(image->GetOrientation(), 1);

    image->Rotate(cRotate90); // releases the picture
    EXPECT_EQ(image->GetOffscreen(), nullptr);

    // From here on the host has no thumbnail to give.
    fHost.fThumbnail = Rect{};
    TImageFileObject* broken = makeImage(makeImageFile("b.png"));
    broken->DrawContents(port.get(), extent, 2);
    broken->DrawContents(port.get(), extent, 2);
    EXPECT_TRUE(broken->PreviewFailed());
    // One ask for the first image and one for the broken one. The second drawing of the broken
    // image did not ask again; without the remembered failure, each redraw would repeat the
    // attempt.
    EXPECT_EQ(fHost.fThumbnailAsks, 2);
}

TEST_F(ImageFileObjectTest, RenameRefusesPathsReportsDuplicatesAndKeepsRawExtension) {
    TImageFileObject* image = makeImage(makeImageFile("IMG_0001.dcr"));
    // Arbitrary bytes that stand for the image's records, to be found again under the new name.
    const std::vector<unsigned char> fork{1, 2, 3};
    ASSERT_EQ(writeResourceFork(fFolder / "IMG_0001.dcr", fork), noErr);
    // Already holds the name that the answer "taken" leads to once the raw extension has been
    // added.
    std::ofstream(fFolder / "taken.DCR").put('x');
    fs::create_directories(fDir.path() / "elsewhere");
    // Four answers for one call. The first two contain a path and are refused with an error, the
    // third meets an existing file, the fourth is accepted. After each refusal the operator is
    // asked again, so RenameFile returns only with success or a cancel.
    fQuestions.fNames = {"../x", "../elsewhere/x", "taken", "portrait"};
    // Drops the announcement made when the image was inserted, so that what remains belongs to the
    // rename.
    fRecorder.fSeen.clear();

    EXPECT_TRUE(image->RenameFile());
    EXPECT_EQ(fMessages.texts(),
              (std::vector<std::string>{"An error occurred while renaming the file",
                                        "An error occurred while renaming the file", "Duplicate File Name…"}));
    EXPECT_EQ(fQuestions.fShownNames.size(), 4u);
    EXPECT_EQ(std::string(image->GetFileName().text()), "portrait.DCR");
    EXPECT_TRUE(fs::exists(fFolder / "portrait.DCR"));
    EXPECT_FALSE(fs::exists(fFolder / "IMG_0001.dcr"));
    // This is where "../x" would have led from the sitting folder: the file must not leave its
    // folder by way of a typed name.
    EXPECT_FALSE(fs::exists(fDir.path() / "x.DCR"));
    EXPECT_TRUE(fs::is_empty(fDir.path() / "elsewhere"));
    // The side file, with the image's records, went with it.
    EXPECT_EQ(readResourceFork(fFolder / "portrait.DCR"), fork);
    // One announcement for the rename that worked, and none for the three refused answers.
    EXPECT_EQ(fRecorder.fSeen, (std::vector<std::pair<long, void*>>{{cImageStateChanged, image}}));
}

TEST_F(ImageFileObjectTest, CancelledRenameChangesNothing) {
    TImageFileObject* image = makeImage(makeImageFile("keep.png"));
    fRecorder.fSeen.clear();
    // The script holds no names, which counts as a cancel at the first question.
    EXPECT_FALSE(image->RenameFile());
    EXPECT_EQ(std::string(image->GetFileName().text()), "keep.png");
    EXPECT_TRUE(fRecorder.fSeen.empty());
}

// Adds the folder in which saved group photos are collected, with helpers to fill it beforehand
// and to list it afterwards.
class GroupPhotoSaveTest : public ImageFileObjectTest {
protected:
    fs::path groupFolder() { return applicationFolder() / "VORN GRAPHICS FOLDER ƒ" / "GROUP PHOTO FILES"; }
    std::vector<std::string> groupFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(groupFolder()))
            if (!isSideFileName(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        // A directory is read in no fixed order, so the names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    void seedGroupFiles() {
        fs::create_directories(groupFolder());
        // Numbers 1, 10 and 12 all begin with the digit 1: a search for "Group Photo 1" without
        // the following space would hit all three files.
        for (const char* name : {"Group Photo 1 100", "Group Photo 10 200", "Group Photo 12 300"})
            std::ofstream(groupFolder() / name).put('x');
    }
};

TEST_F(GroupPhotoSaveTest, ReplacesOnlyTheSameNumbersFileAndTakesTheNumberOver) {
    seedGroupFiles();
    // Becomes number 1 through its name when it is opened, so that the number is already held when
    // the other image asks for it.
    TImageFileObject* previous = makeImage(makeImageFile("GROUP PHOTO 1 old.png"));
    TImageFileObject* image = makeImage(makeImageFile("class.png"));
    ASSERT_TRUE(previous->IsStaticImage());
    // A single answer: the later call that takes the mark off must manage without a question.
    fQuestions.fNumbers = {1};
    fRecorder.fSeen.clear();

    EXPECT_TRUE(image->MarkAsStaticImage(0));
    EXPECT_TRUE(image->IsStaticImage());
    EXPECT_EQ(image->GetGroupNumber(), 1);
    EXPECT_FALSE(previous->IsStaticImage());
    EXPECT_EQ(fHost.fRemoved, std::vector<TImageFileObject*>{previous});
    // The previous holder's change is the first thing announced, ahead of anything about the new
    // one.
    EXPECT_EQ(fRecorder.fSeen.front(), (std::pair<long, void*>{cImageStateChanged, previous}));

    const std::vector<std::string> files = groupFiles();
    // Still three files: the old number 1 made room for the new one, which has the same beginning
    // and another ending, while 10 and 12 are untouched.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_TRUE(files[0].starts_with("Group Photo 1 ") && files[0] != "Group Photo 1 100") << files[0];
    EXPECT_EQ(files[1], "Group Photo 10 200");
    EXPECT_EQ(files[2], "Group Photo 12 300");

    EXPECT_TRUE(image->MarkAsStaticImage(0)); // toggles off, nothing asked
    EXPECT_FALSE(image->IsStaticImage());
    EXPECT_EQ(image->GetGroupNumber(), 0);
}

TEST_F(GroupPhotoSaveTest, NoPictureOrCancelLosesNothing) {
    seedGroupFiles();
    TImageFileObject* image = makeImage(makeImageFile("class.png"));
    EXPECT_FALSE(image->MarkAsStaticImage(0)); // cancelled
    EXPECT_FALSE(image->IsStaticImage());

    // Now the number is given but the full picture cannot be had. The old file of number 1 must
    // still be there afterwards, so it may not be removed before there is a new picture to take
    // its place.
    fHost.fGivesFullImage = false;
    fQuestions.fNumbers = {1};
    EXPECT_FALSE(image->MarkAsStaticImage(0));
    EXPECT_EQ(groupFiles(),
              (std::vector<std::string>{"Group Photo 1 100", "Group Photo 10 200", "Group Photo 12 300"}));
}

TEST_F(ImageFileObjectTest, YearbookMarkOfALongNameIsFoundAgainAtLoad) {
    // With 43 characters the name is longer than the 31 that classic Mac OS file names allow, so
    // the mark is only found again if the record keeps the whole name.
    const FSSpec spec = makeImageFile("SMITH_john_portrait_session_number_0001.png");
    // Tells the object which customer's folder is current. The spec is captured by value, so the
    // installed function does not depend on this test's variable.
    gCustomerFolderSource.install([spec](FSSpec* current) {
        *current = spec;
        return true;
    });
    TImageFileObject* first = makeImage(spec);
    first->MarkAsSpecialImage(true);
    EXPECT_TRUE(first->IsSpecialImage());

    // In this mode a newly opened image looks into the customer's record and compares its own name
    // with the one noted there.
    getMyInputPrefs()->schoolPhotographyMode = 1;
    EXPECT_TRUE(makeImage(spec, 0, false)->IsSpecialImage());

    // Clearing empties the customer's record, also without writing asked for.
    first->MarkAsSpecialImage(false);
    EXPECT_FALSE(first->IsSpecialImage());
    // The customer is the part before the underscore, here SMITH. The record itself must be empty,
    // or the next object for this file would take the mark up again.
    EXPECT_TRUE(getYearbookPhotoFileName(Str255("SMITH")).empty());
    EXPECT_FALSE(makeImage(spec, 0, false)->IsSpecialImage());
}

TEST_F(ImageFileObjectTest, NewYearbookPhotoTakesTheFlagFromTheSameCustomerOnly) {
    const FSSpec a = makeImageFile("SMITH_1.png");
    const FSSpec b = makeImageFile("SMITH_2.png");
    // Another customer's photo in the same list, marked beforehand, to show that the search for
    // the earlier holder stops at the customer's name.
    const FSSpec other = makeImageFile("JONES_1.png");
    gCustomerFolderSource.install([a](FSSpec* current) {
        *current = a;
        return true;
    });
    TImageFileObject* jones = makeImage(other);
    TImageFileObject* first = makeImage(a);
    TImageFileObject* second = makeImage(b);
    jones->MarkAsSpecialImage(true);
    first->MarkAsSpecialImage(true);
    fRecorder.fSeen.clear();
    second->MarkAsSpecialImage(true);
    EXPECT_FALSE(first->IsSpecialImage());
    EXPECT_TRUE(second->IsSpecialImage());
    EXPECT_TRUE(jones->IsSpecialImage());
    // The old photo's loss is announced before the new one's gain, and JONES does not appear, as
    // nothing changed there.
    EXPECT_EQ(fRecorder.fSeen,
              (std::vector<std::pair<long, void*>>{{cImageStateChanged, first}, {cImageStateChanged, second}}));
    EXPECT_EQ(std::string(getYearbookPhotoFileName(Str255("SMITH")).text()), "SMITH_2.png");
}

// The customer's file names the yearbook photo by its file name: a rename takes the name along,
// to the new customer's file when the new name is another customer's.
TEST_F(ImageFileObjectTest, ARenamedYearbookPhotoStaysTheYearbookPhoto) {
    // After the rename one customer's record names the photo and the other's is empty: with
    // "JONES_3.png", SMITH's entry has to go as well as JONES's being written.
    const struct {
        const char* name;
        const char* newName;
        const char* smith; // SMITH's yearbook photo after the rename
        const char* jones; // JONES's
    } rows[] = {
        {"same customer", "SMITH_9.png", "SMITH_9.png", ""},
        {"another customer", "JONES_3.png", "", "JONES_3.png"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Made anew for each row, since the rename in the row before took the file away from this
        // name.
        const FSSpec spec = makeImageFile("SMITH_1.png");
        gCustomerFolderSource.install([spec](FSSpec* current) {
            *current = spec;
            return true;
        });
        TImageFileObject* image = makeImage(spec);
        image->MarkAsSpecialImage(true);
        fQuestions.fNames = {row.newName};
        ASSERT_TRUE(image->RenameFile());
        // The mark on the object must survive as well as the entry in the record, also when the
        // photo passes to another customer.
        EXPECT_TRUE(image->IsSpecialImage());
        EXPECT_EQ(std::string(getYearbookPhotoFileName(Str255("SMITH")).text()), row.smith);
        EXPECT_EQ(std::string(getYearbookPhotoFileName(Str255("JONES")).text()), row.jones);
        fs::remove(fFolder / row.newName);
    }
}

// The answer -1 means that no turn could be read, both for a file that is no picture and for no
// file at all. It cannot be mistaken for a turn of 0.
TEST(ImageFileObjectMetadata, RotationCodeOfAFileThatIsNoImage) {
    TempDir dir;
    std::ofstream(dir / "notes.txt") << "text";
    FSSpec spec;
    ASSERT_EQ(myMakeFSSpecFromPath(dir / "notes.txt", &spec), noErr);
    EXPECT_EQ(getRotationFromMetaData(&spec), -1);
    EXPECT_EQ(getRotationFromMetaData(nullptr), -1);
}

} // namespace

// Saving layouts from the designer: warnings, the question, the choice of a file, the version
// kept per layout, and a save that fails leaving the old file as it was.
#include "layout/files/TemplateSaving.h"
#include "layout/drawing/DrawingTestSupport.h"
#include "layout/files/ChromaKeyTemplateNaming.h"
#include "layout/files/LayoutVersions.h"
#include "layout/files/TemplatePictures.h"
#include "layout/files/TemplateThumbnails.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/PageObjects.h"
#include "layout/objects/StampObject.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/FileDialogs.h"
#include "platform/resources/ResourceManager.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Covers the whole 144 x 144 page that layoutOf sets, so the colour given here fills a thumbnail
// wherever no other object lies on it.
std::unique_ptr<TLayoutObject> background(const RGBColor& color = kRed) {
    auto object = TBackColorObject::New(pointsRect(0, 0, 144, 144));
    object->fColor = color;
    return object;
}
std::unique_ptr<TLayoutObject> imageSlot() { return TImageObject::New(pointsRect(10, 10, 50, 50)); }
// The kind set here is the one for which SaveWarnings expects the unlinked-stamp warning when no
// image comes before it in the list.
std::unique_ptr<TLayoutObject> fileNameStamp() {
    auto stamp = TStampObject::New(pointsRect(60, 10, 70, 100));
    stamp->fKind = 3;
    return stamp;
}

// Leaves untitled at its default, which the tests of new layouts rely on: a save then has to ask
// for a file. Only the page size is set, not the size in inches. After a save the tests expect
// inchWidth to be 2.0, that is 144 points at 72 to the inch.
tTemplateLayout layoutOf(OSType type, tLayoutObjectList objects) {
    tTemplateLayout layout;
    layout.layoutType = type;
    layout.pageWidth = 144;
    layout.pageHeight = 144;
    layout.objects = std::move(objects);
    return layout;
}

// The objects are held by unique_ptr, which a braced list cannot move from, so they come in by
// value and are moved one after another. The fold runs left to right and keeps the order of the
// arguments, which matters because the warnings depend on it.
template <typename... Objects> tLayoutObjectList listOf(Objects... objects) {
    tLayoutObjectList list;
    (list.push_back(std::move(objects)), ...);
    return list;
}

// Records what the designer's window was asked to do.
class CRecordingHost : public MLayoutSaveHost {
public:
    void DeselectAll() override { fCalls += "deselect "; }
    void HideFloatingWindows() override { fCalls += "hide "; }
    void ShowFloatingWindows() override { fCalls += "show "; }
    void CloseObjectSettingsWindow() override { fCalls += "closeSettings "; }
    void OpenOutputCanvasesPanel() override { fCalls += "canvases "; }
    // Each call adds its word and a space. Comparing the whole string therefore checks the order
    // as well as that nothing else was called; "deselect " alone means that no window was touched.
    std::string fCalls;
};

class TemplateSaving : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        gTemplateFSSpec = folderForm("Templates");
        gTemplateFSSpec2 = folderForm("Keyed");
        gNodeFSSpec = folderForm("Nodes");
        THeadlessFileDialogs::shared().reset();
        THeadlessChromaKeyTemplateNames::shared().reset();
        // A full copy, because ChromaKeySaving changes the folder name in these shared
        // preferences.
        fSavedOneUp = *getMyNewOneUpPrefs();
    }
    // Undoes SetUp from the outside in: preferences, dialogs, open resource files and the layout
    // version are settled first, and the base class goes last. Resource files must not stay open
    // on a tree that the test is finished with.
    void TearDown() override {
        *getMyNewOneUpPrefs() = fSavedOneUp;
        THeadlessFileDialogs::shared().reset();
        THeadlessChromaKeyTemplateNames::shared().reset();
        vorn::closeAllResourceFiles();
        setCurrentLayoutVersion(fVersion);
        FolderTreeTest::TearDown();
    }

    // A layout that came from the file `folder/name` (the file need not exist yet).
    tTemplateLayout titled(const std::string& folder, const std::string& name, OSType type, tLayoutObjectList objects) {
        // The version 1101 differs from the 1103 that a new layout is given, so a test can tell
        // whether a save kept the layout's own version.
        tTemplateLayout layout = layoutOf(type, std::move(objects));
        layout.untitled = false;
        layout.file = specIn(folder, name);
        layout.version = 1101;
        return layout;
    }
    std::string bytesOf(const fs::path& relative) const { return readFileText(disk() / relative); }
    // Reads in binary, so no byte is translated. A file that cannot be opened gives an empty
    // string and not a failure, so a test that expects particular bytes also notices a missing
    // file.
    static std::string readFileText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The version is a big-endian 32-bit number in bytes 5 to 8, hence the need for at least 9
    // bytes. For 1103 those bytes are 00 00 04 4F. A shorter or missing file gives 0, which none
    // of the tests expects.
    UInt32 versionIn(const fs::path& relative) const {
        const std::string bytes = bytesOf(relative);
        return bytes.size() >= 9
                   ? loadNumber<UInt32>(reinterpret_cast<const unsigned char*>(bytes.data()) + 5, ByteOrder::big)
                   : 0;
    }
    tFinderInfo finderInfoOf(const fs::path& relative) const {
        tFinderInfo info;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        // After a failure the caller goes on with a default tFinderInfo.
        EXPECT_EQ(readFinderInfo(disk() / relative, &info), noErr) << relative;
        return info;
    }

    tNewOneUpPrefStruct fSavedOneUp;
    // Taken when the fixture is constructed, before SetUp and the test body run, so it holds the
    // version that was current before the test.
    UInt32 fVersion = getCurrentLayoutVersion();
};

// The question is requested here, but an unchanged layout ends the save before it is asked.
// Deselecting comes before that check, which is why it is the one call recorded.
TEST_F(TemplateSaving, AnUnchangedLayoutIsNotSavedAndNothingIsShown) {
    tTemplateLayout layout = titled("Templates", "Plain", kTemplateFileType, {});
    bool changed = false;
    CRecordingHost host;
    EXPECT_EQ(SaveChanges(layout, changed, true, false, &host), kLayoutUnchanged);
    EXPECT_EQ(host.fCalls, "deselect ");
    EXPECT_EQ(THeadlessAlerts::shared().shownCount(), 0u);
    EXPECT_FALSE(exists("Templates/Plain"));
}

// One layout and the warnings it must raise. The order counts in both lists: objects are added to
// the layout as written, and messages are compared in the order shown.
struct WarningCase {
    const char* name;
    OSType type;
    std::vector<std::string> objects; // "image", "stamp", "colour"
    std::vector<std::string> messages;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in failures, in
// place of its raw bytes.
void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class SaveWarnings : public TemplateSaving, public testing::WithParamInterface<WarningCase> {};

TEST_P(SaveWarnings, AreShownAndTheLayoutIsSavedAllTheSame) {
    const WarningCase& c = GetParam();
    tLayoutObjectList objects;
    // Any word other than "image" and "stamp" gives a coloured background, so a misspelt kind
    // would not be noticed here.
    for (const std::string& kind : c.objects)
        objects.push_back(kind == "image" ? imageSlot() : kind == "stamp" ? fileNameStamp() : background());
    tTemplateLayout layout = titled("Layouts", "Saved", c.type, std::move(objects));
    bool changed = true;
    // With the third argument false no question is asked, and since the layout has a file no
    // dialog is needed either. The warnings do not stop the save: the file is written and changed
    // is cleared.
    EXPECT_EQ(SaveChanges(layout, changed, false, false), kLayoutSaved);
    EXPECT_EQ(fMessages.texts(), c.messages);
    EXPECT_TRUE(exists("Layouts/Saved"));
    EXPECT_FALSE(changed);
}

const char* const kNoImageOnTemplate = "WARNING: There Is No Image Object On This Template!";
const char* const kUnlinkedOnTemplate = "WARNING: Unlinked File Name Stamp Object(s) Found On This Template!";

// A stamp counts as linked only if an image comes before it in the list: "stamp, image" warns and
// "image, stamp" does not. A lone stamp raises both warnings, the one about the image first. The
// wording names the layout's type, with "Layout" for chroma key.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SaveWarnings,
    testing::Values(WarningCase{"templateWithoutImage", kTemplateFileType, {"colour"}, {kNoImageOnTemplate}},
                    WarningCase{
                        "nodeWithoutImage", kNodeFileType, {}, {"WARNING: There Is No Image Object On This Node!"}},
                    WarningCase{"chromaKeyWithoutImage",
                                kChromaKeyTemplateFileType,
                                {"colour"},
                                {"WARNING: There Is No Image Object On This Layout!"}},
                    WarningCase{"stampBeforeImage", kTemplateFileType, {"stamp", "image"}, {kUnlinkedOnTemplate}},
                    WarningCase{"onlyAStamp", kTemplateFileType, {"stamp"}, {kNoImageOnTemplate, kUnlinkedOnTemplate}},
                    WarningCase{"stampAfterImage", kTemplateFileType, {"image", "stamp"}, {}}),
    [](const testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.name); });

// written stands for two results: whether the file exists afterwards and, reversed, whether the
// layout still counts as changed.
struct AnswerCase {
    const char* name;
    short answer;
    short result;
    bool written;
};

class SaveQuestion : public TemplateSaving, public testing::WithParamInterface<AnswerCase> {};

// The file does not exist beforehand, so its presence afterwards shows that this save wrote it.
// The floating windows must come back whatever the answer, so the recorded calls are the same for
// all three cases.
TEST_P(SaveQuestion, TheAnswerDecidesWithFloatingWindowsHiddenMeanwhile) {
    const AnswerCase& c = GetParam();
    tTemplateLayout layout = titled("Templates", "Asked", kNodeFileType, listOf(imageSlot()));
    bool changed = true;
    CRecordingHost host;
    THeadlessAlerts::shared().queueAnswer(kSaveChangesQuestionID, c.answer);
    EXPECT_EQ(SaveChanges(layout, changed, true, false, &host), c.result);
    EXPECT_EQ(host.fCalls, "deselect hide show ");
    const auto shown = THeadlessAlerts::shared().lastShown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->paramTexts[0], "Asked");
    EXPECT_EQ(exists("Templates/Asked"), c.written);
    // Declining to save leaves changed set, just as cancelling does; only a written file clears
    // it.
    EXPECT_EQ(changed, !c.written);
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveQuestion,
                         testing::Values(AnswerCase{"save", kSaveChangesSave, kLayoutSaved, true},
                                         AnswerCase{"cancel", kSaveChangesCancel, kLayoutSaveCancelled, false},
                                         AnswerCase{"dontSave", kSaveChangesDontSave, kLayoutNotSaved, false}),
                         [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// Follows an untitled layout through question, dialog, file, Finder information and thumbnail, and
// then saves it again to show that it now belongs to its file.
TEST_F(TemplateSaving, ANewTemplateIsSavedWhereTheOperatorChoseWithItsThumbnail) {
    tTemplateLayout layout = layoutOf(kTemplateFileType, listOf(background(kRed), imageSlot()));
    bool changed = true;
    CRecordingHost host;
    THeadlessAlerts::shared().queueAnswer(kSaveChangesQuestionID, kSaveChangesSave);
    // Both answers have to be queued before SaveChanges runs, since the question and the dialog
    // are met inside that one call.
    THeadlessFileDialogs::shared().queueChoice(disk() / "Templates" / "Portrait");
    EXPECT_EQ(SaveChanges(layout, changed, true, true, &host), kLayoutSaved);

    const auto requests = THeadlessFileDialogs::shared().saveRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Save As");
    // canonical resolves links and dots, so two spellings of the same folder compare equal.
    EXPECT_EQ(fs::canonical(requests[0].startFolder), disk() / "Templates");
    EXPECT_EQ(THeadlessAlerts::shared().shown().front().paramTexts[0], "Untitled");
    EXPECT_NE(host.fCalls.find("closeSettings"), std::string::npos);

    EXPECT_EQ(finderInfoOf("Templates/Portrait").type, kTemplateFileType);
    EXPECT_EQ(finderInfoOf("Templates/Portrait").creator, kPhotoStationCreator);
    // The version is checked both in the file and in the layout, because later saves write the
    // layout's own number.
    EXPECT_EQ(versionIn("Templates/Portrait"), 1103u);
    EXPECT_FALSE(layout.untitled);
    EXPECT_FALSE(changed);
    EXPECT_EQ(layout.version, 1103u);
    EXPECT_EQ(pathOf(layout.file), disk() / "Templates" / "Portrait");
    EXPECT_FLOAT_EQ(layout.inchWidth, 2.0f);

    PicHandle thumbnail = getThumbnailFromTemplateFile(layout.file);
    ASSERT_NE(thumbnail, nullptr);
    // The pixels are drawn into an offscreen of their own, so the picture can be released before
    // they are looked at.
    vorn::tOwnedOffscreen pixels(PicHandleToOffscreen(thumbnail));
    KillPicture(thumbnail);
    // The square page fills the 80 x 80 thumbnail, so this point lies at 72, 72 on the page. The
    // image slot ends at 50, so the red background shows here.
    EXPECT_EQ(rgbAt(pixels.get(), 40, 40), 0xFF0000u);

    // A second save writes the same file again, without a dialog.
    changed = true;
    // The first save cleared untitled and stored the chosen file, so the count of dialogs stays at
    // one.
    EXPECT_EQ(SaveChanges(layout, changed, false, false, &host), kLayoutSaved);
    EXPECT_EQ(THeadlessFileDialogs::shared().saveRequests().size(), 1u);
    // The "._" entry is the side file that holds Finder information and resources. The exact
    // listing also shows that no temporary file was left behind.
    EXPECT_EQ(namesIn("Templates"), (std::vector<std::string>{"._Portrait", "Portrait"}));
}

// With the last flag false the dialog is titled "Save", where the save of a new template above
// passes true and gets "Save As". The starting folder follows the layout's type, here the folder
// for nodes.
TEST_F(TemplateSaving, CancellingTheDialogSavesNothing) {
    tTemplateLayout layout = layoutOf(kNodeFileType, listOf(imageSlot()));
    bool changed = true;
    THeadlessFileDialogs::shared().queueCancel();
    EXPECT_EQ(SaveChanges(layout, changed, false, false), kLayoutSaveCancelled);
    ASSERT_EQ(THeadlessFileDialogs::shared().saveRequests().size(), 1u);
    EXPECT_EQ(THeadlessFileDialogs::shared().saveRequests()[0].title, "Save");
    EXPECT_EQ(fs::canonical(THeadlessFileDialogs::shared().saveRequests()[0].startFolder), disk() / "Nodes");
    EXPECT_TRUE(changed);
    EXPECT_TRUE(layout.untitled);
    EXPECT_TRUE(namesIn("Nodes").empty());
}

// Each refused name shows one message and brings the dialog back, so three bad choices and a good
// one are used up within a single SaveChanges. A name such as "._Node" would clash with the side
// file of a layout called "Node".
TEST_F(TemplateSaving, NamesThatAreNoPlainFileNameAreRefusedAndAskedAgain) {
    tTemplateLayout layout = layoutOf(kNodeFileType, listOf(imageSlot()));
    bool changed = true;
    for (const std::string& bad : std::vector<std::string>{".hidden", "._Node", std::string(70, 'n')})
        THeadlessFileDialogs::shared().queueChoice(disk() / "Nodes" / bad);
    THeadlessFileDialogs::shared().queueChoice(disk() / "Nodes" / "Node");
    EXPECT_EQ(SaveChanges(layout, changed, false, false), kLayoutSaved);
    EXPECT_EQ(fMessages.texts().size(), 3u);
    EXPECT_EQ(namesIn("Nodes"), (std::vector<std::string>{"._Node", "Node"}));
    EXPECT_EQ(finderInfoOf("Nodes/Node").type, kNodeFileType);
    // The side file listed above is still needed for the Finder type, even though the resource
    // fork is empty.
    EXPECT_TRUE(readResourceFork(disk() / "Nodes" / "Node").empty()) << "node definitions carry no picture";
}

TEST_F(TemplateSaving, TheVersionWrittenIsTheLayoutsOwnNotTheLastFileRead) {
    tTemplateLayout layout = titled("Templates", "Old", kTemplateFileType, listOf(imageSlot()));
    // Leaves 2125 as the version last met, which is global state. If the save took its number from
    // there, the file would hold 2125 and not the layout's 1101.
    ASSERT_TRUE(isValidLayoutFileVersion(2125)); // another file was read since
    bool changed = true;
    EXPECT_EQ(SaveChanges(layout, changed, false, false), kLayoutSaved);
    EXPECT_EQ(versionIn("Templates/Old"), 1101u);
    EXPECT_EQ(layout.version, 1101u);
}

// Gives the old file a different Finder type and a picture of its own, so that anything carried
// over from it would show after the save.
TEST_F(TemplateSaving, SavingOverAFileReplacesItsResourcesWithTheNewThumbnail) {
    writeFile("Templates/Kept", "old bytes");
    tFinderInfo info;
    info.type = fourCC("TEXT");
    ASSERT_EQ(writeFinderInfo(disk() / "Templates" / "Kept", info), noErr);
    // The temporary page lives until the end of this statement, long enough for the thumbnail to
    // be drawn from it.
    PicHandle other = makeFramedThumbnail(whitePage(10, 10).get(), 80);
    ASSERT_EQ(storePictureResource(disk() / "Templates" / "Kept", 128, "Other", other), noErr);
    KillPicture(other);

    tTemplateLayout layout = titled("Templates", "Kept", kTemplateFileType, listOf(background(kBlue), imageSlot()));
    bool changed = true;
    // doSave writes straight to the given file, with neither question nor dialog, and returns the
    // error code itself.
    ASSERT_EQ(doSave(layout, changed, layout.file), noErr);
    // The old picture under 128 must be gone: the resources are replaced as a whole, not added to.
    EXPECT_EQ(readPictureResource(disk() / "Templates" / "Kept", 128), nullptr);
    EXPECT_EQ(finderInfoOf("Templates/Kept").type, kTemplateFileType);
    tTemplateLayout back;
    // Reading the file back shows that the data is a complete template again, with both the
    // background and the image slot.
    ASSERT_EQ(readTemplateFile(specIn("Templates", "Kept"), kTemplateFileType, back), kTemplateRead);
    EXPECT_EQ(back.objects.size(), 2u);
}

struct FailureCase {
    const char* name;
    // Brings about the failure after the old file and the layout exist and before the save. An
    // ASSERT that fails inside it leaves only this function, so the test itself still goes on.
    std::function<void(TemplateSaving&, tTemplateLayout&)> arrange;
    OSErr error;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedSaves : public TemplateSaving, public testing::WithParamInterface<FailureCase> {};

// Tries the same failing save twice, directly and through SaveChanges, and then checks that disk
// and layout are untouched. SaveChanges reports the failure as cancelled, so its result alone does
// not tell an error from the operator's choice.
TEST_P(FailedSaves, LeaveTheOldFileAndTheLayoutAsTheyWere) {
    writeFile("Templates/Precious", "the old template");
    tTemplateLayout layout = titled("Templates", "Precious", kTemplateFileType, listOf(imageSlot()));
    GetParam().arrange(*this, layout);
    bool changed = true;
    // A copy, so that a save which changed layout.file before failing would be noticed.
    const FSSpec fileBefore = layout.file;
    EXPECT_EQ(doSave(layout, changed, layout.file), GetParam().error);
    EXPECT_EQ(SaveChanges(layout, changed, false, false), kLayoutSaveCancelled);
    EXPECT_EQ(bytesOf("Templates/Precious"), "the old template");
    // The exact listing also rules out a side file: the old file had none, and a failed save must
    // not add one.
    EXPECT_EQ(namesIn("Templates"), std::vector<std::string>{"Precious"}) << "no temporary file is left behind";
    EXPECT_TRUE(changed);
    EXPECT_FALSE(layout.untitled);
    EXPECT_EQ(layout.version, 1101u);
    EXPECT_EQ(layout.file.name, fileBefore.name);
    // One message for each of the two attempts.
    ASSERT_EQ(fMessages.texts().size(), 2u);
    EXPECT_NE(fMessages.texts()[0].find("could not be saved"), std::string::npos) << fMessages.texts()[0];
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedSaves,
                         testing::Values(FailureCase{"lockedFile",
                                                     [](TemplateSaving&, tTemplateLayout& layout) {
                                                         fs::path path;
                                                         ASSERT_EQ(pathFromFSSpec(&layout.file, &path), noErr);
                                                         // Takes away only the owner's right to write. The
                                                         // file stays readable, so its bytes can still be
                                                         // compared afterwards.
                                                         fs::permissions(path, fs::perms::owner_write,
                                                                         fs::perm_options::remove);
                                                     },
                                                     fLckdErr},
                                         FailureCase{"tooManyObjects",
                                                     [](TemplateSaving&, tTemplateLayout& layout) {
                                                         // The loop runs while the count is at most the
                                                         // limit, so it stops at kMaxLayoutObjects + 1, the
                                                         // smallest number that is too many.
                                                         while (layout.objects.size() <= kMaxLayoutObjects)
                                                             layout.objects.push_back(background());
                                                     },
                                                     paramErr}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Only the fact of an error is checked, not its code. The file inside the folder and the listing
// show that nothing was moved aside, replaced or left over.
TEST_F(TemplateSaving, AFolderInTheWayIsNeverReplaced) {
    makeFolder("Templates/Busy");
    writeFile("Templates/Busy/inside", "kept");
    tTemplateLayout layout = titled("Templates", "Busy", kTemplateFileType, listOf(imageSlot()));
    bool changed = true;
    EXPECT_NE(doSave(layout, changed, layout.file), noErr);
    EXPECT_EQ(bytesOf("Templates/Busy/inside"), "kept");
    EXPECT_EQ(namesIn("Templates"), std::vector<std::string>{"Busy"});
    EXPECT_TRUE(changed);
}

TEST_F(TemplateSaving, AFolderGoneBeforeTheSaveIsSaidAsTheFolderToWriteInto) {
    makeFolder("Leaving");
    tTemplateLayout layout = titled("Leaving", "Portrait", kTemplateFileType, listOf(imageSlot()));
    // Removed only after the layout's file has been named, so the specification refers to a folder
    // that did exist.
    fs::remove_all(disk() / "Leaving");
    bool changed = true;
    EXPECT_NE(doSave(layout, changed, layout.file), noErr);
    ASSERT_FALSE(fMessages.texts().empty());
    const std::string said = fMessages.texts()[0];
    EXPECT_NE(said.find("the folder to write into could not be found"), std::string::npos) << said;
    // The file itself need not exist before a save, so a message that it was not found would
    // mislead the operator.
    EXPECT_EQ(said.find("the file could not be found"), std::string::npos) << said;
}

// Adds one chroma-key folder and makes it the one named in the preferences. The preference is put
// back by the base fixture's TearDown.
class ChromaKeySaving : public TemplateSaving {
protected:
    void SetUp() override {
        TemplateSaving::SetUp();
        makeFolder("Keyed/Weddings");
        getMyNewOneUpPrefs()->ckFolderName.assign("Weddings");
    }
    THeadlessChromaKeyTemplateNames& names() { return THeadlessChromaKeyTemplateNames::shared(); }
    // No question is asked, so the name dialog is the first thing met. The changed flag is local
    // and dropped; tests that care about it call SaveChanges themselves.
    short saveNew(tTemplateLayout& layout) {
        bool changed = true;
        return SaveChanges(layout, changed, false, false);
    }
};

TEST_F(ChromaKeySaving, ANewChromaKeyTemplateGoesIntoTheChosenFolderWithItsPreview) {
    tTemplateLayout layout = layoutOf(kChromaKeyTemplateFileType, listOf(background(kBlue), imageSlot()));
    // The answer holds the name, the folder and whether to save as an ordinary template.
    names().queueAnswer({"Beach", "Weddings", false});
    EXPECT_EQ(saveNew(layout), kLayoutSaved);
    ASSERT_EQ(names().requests().size(), 1u);
    EXPECT_EQ(names().requests()[0].folders, std::vector<std::string>{"Weddings"});
    EXPECT_EQ(names().requests()[0].proposedFolder, "Weddings");
    EXPECT_EQ(layout.layoutType, kChromaKeyTemplateFileType);
    const tFinderInfo info = finderInfoOf("Keyed/Weddings/Beach");
    EXPECT_EQ(info.type, kChromaKeyTemplateFileType);
    // Masked, so that other Finder flags may be set without failing the test.
    EXPECT_EQ(info.flags & kHasCustomIcon, kHasCustomIcon);
    PicHandle preview = readFilePreview(disk() / "Keyed" / "Weddings" / "Beach");
    ASSERT_NE(preview, nullptr);
    Rect frame;
    GetPictureFrame(preview, &frame);
    KillPicture(preview);
    // The preview is fitted to a side of 160, so the square 144-point page is enlarged to 160 x
    // 160.
    EXPECT_EQ(frame.right, 160);
    EXPECT_EQ(frame.bottom, 160);
}

// With the last field true the layout changes its type, and the type then decides the folder: the
// file goes to Templates although "Weddings" was answered.
TEST_F(ChromaKeySaving, SavedAsATemplateItGoesIntoTheTemplatesFolderWithAThumbnail) {
    tTemplateLayout layout = layoutOf(kChromaKeyTemplateFileType, listOf(imageSlot()));
    names().queueAnswer({"Studio", "Weddings", true});
    EXPECT_EQ(saveNew(layout), kLayoutSaved);
    EXPECT_EQ(layout.layoutType, kTemplateFileType);
    EXPECT_EQ(finderInfoOf("Templates/Studio").type, kTemplateFileType);
    PicHandle thumbnail = getThumbnailFromTemplateFile(layout.file);
    EXPECT_NE(thumbnail, nullptr);
    KillPicture(thumbnail);
    EXPECT_TRUE(namesIn("Keyed/Weddings").empty());
}

TEST_F(ChromaKeySaving, ATakenNameIsRefusedAndTheDialogAsksAgain) {
    writeFile("Keyed/Weddings/Beach", "someone else's");
    tTemplateLayout layout = layoutOf(kChromaKeyTemplateFileType, listOf(imageSlot()));
    names().queueAnswer({"Beach", "Weddings", false});
    // The refusal brings the dialog back, so a second answer must be waiting. Cancelling ends the
    // loop and leaves the file that already had the name as it was.
    names().queueCancel();
    EXPECT_EQ(saveNew(layout), kLayoutSaveCancelled);
    EXPECT_EQ(names().requests().size(), 2u);
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"File already exists!"});
    EXPECT_EQ(bytesOf("Keyed/Weddings/Beach"), "someone else's");
}

// Four bad names and two bad folders are each refused with one message before the seventh answer
// is accepted. An empty name or folder is refused like one that leads elsewhere.
TEST_F(ChromaKeySaving, NamesAndFoldersMustBeOnePlainNameInsideTheChromaKeyFolder) {
    tTemplateLayout layout = layoutOf(kChromaKeyTemplateFileType, listOf(imageSlot()));
    for (const tChromaKeyTemplateName& bad :
         {tChromaKeyTemplateName{"../Escape", "Weddings", false}, tChromaKeyTemplateName{"a:b", "Weddings", false},
          tChromaKeyTemplateName{"..", "Weddings", false}, tChromaKeyTemplateName{"", "Weddings", false},
          tChromaKeyTemplateName{"Beach", "../..", false}, tChromaKeyTemplateName{"Beach", "", false}})
        names().queueAnswer(bad);
    names().queueAnswer({"Beach", "Weddings", false});
    EXPECT_EQ(saveNew(layout), kLayoutSaved);
    EXPECT_EQ(fMessages.texts().size(), 6u);
    EXPECT_TRUE(exists("Keyed/Weddings/Beach"));
    // From inside Weddings, "../Escape" would land in Keyed and show up in this listing. The next
    // check covers the same name taken from Keyed itself, which would land beside it.
    EXPECT_EQ(namesIn("Keyed"), std::vector<std::string>{"Weddings"});
    EXPECT_FALSE(exists("Escape"));
}

TEST_F(ChromaKeySaving, AChosenFolderThatIsMissingIsMade) {
    tTemplateLayout layout = layoutOf(kChromaKeyTemplateFileType, listOf(imageSlot()));
    // "Proms" is a plain name, so unlike the refused folders it is accepted and created on the
    // way.
    names().queueAnswer({"Beach", "Proms", false});
    EXPECT_EQ(saveNew(layout), kLayoutSaved);
    EXPECT_TRUE(exists("Keyed/Proms/Beach"));
}

TEST_F(ChromaKeySaving, TheDefaultFolderIsTheOneInUseWhenItExists) {
    const FSSpec inUse = defaultLayoutFolder(kChromaKeyTemplateFileType);
    fs::path folder;
    // In the returned specification parID is the folder itself, not its parent, so it is turned
    // into a path as a folder.
    ASSERT_EQ(pathForFolder(inUse.vRefNum, inUse.parID, &folder), noErr);
    EXPECT_EQ(fs::canonical(folder), disk() / "Keyed" / "Weddings");
    // With no folder of this name on disk, the default falls back to the chroma-key root.
    // Templates and nodes have no such choice and use their root folders directly.
    getMyNewOneUpPrefs()->ckFolderName.assign("Gone");
    const FSSpec root = defaultLayoutFolder(kChromaKeyTemplateFileType);
    EXPECT_EQ(root.parID, gTemplateFSSpec2.parID);
    EXPECT_EQ(defaultLayoutFolder(kTemplateFileType).parID, gTemplateFSSpec.parID);
    EXPECT_EQ(defaultLayoutFolder(kNodeFileType).parID, gNodeFSSpec.parID);
}

} // namespace

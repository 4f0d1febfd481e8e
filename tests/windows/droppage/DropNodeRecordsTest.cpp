// The keying records of the drop page's image nodes in the review window, read back from the
// image files and the chroma-key template's ".ck" side file: every way an image enters a node
// loads its record and saves the record of the image leaving; Done of the chroma-key tool
// window and of the all-tools window, the all-tools window's save to the template and its
// setup mode, and the save before a print write what the node holds.

#include "droppage/KeyingDefaultsKept.h"
#include "windows/droppage/AllToolsWindow.h"
#include "windows/droppage/ChromaKeyToolWindow.h"
#include "windows/droppage/DropToolWindows.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "chromakey/KeyerManager.h"
#include "droppage/DropPageFakes.h"
#include "windows/droppage/DropPageWindow.h"
#include "windows/droppage/TwoSlotPageFixture.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateFile.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Application.h"
#include "platform/framework/Displays.h"
#include "platform/framework/FloatWindows.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewResources.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "settings/CanvasModel.h"
#include "sittings/ChromaKeySideFile.h"
#include "sittings/ImageFileObject.h"
#include "sittings/PerImageRecordFiles.h"
#include "sittings/VORNFileHandler.h"
#include "support/RecordingAlerts.h"
#include "utilities/files/FileObject.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/UserMessages.h"

#include <QSlider>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

// The sitting's files: PNG files, read as they are.
class TSittingPngs : public TVORNFileHandler {
public:
    // The suffix test is case-sensitive and lets only names ending in .png through, so the count
    // of four asserted in SetUp is of the images alone.
    bool IsValidFile(CFileObject* file) override { return file->GetFileSpec().name.toUtf8().ends_with(".png"); }
};

// The edges go in the order top, left, bottom, right, as in a Rect: maskOf(1, 2, 30, 40, shape) is
// 29 high and 38 wide.
tJunkMaskStructure maskOf(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right, OSType shape) {
    return tJunkMaskStructure{top, left, bottom, right, shape};
}

// Compares field by field with EXPECT, so one failing run reports each differing edge; what tells
// the masks apart, as the failures all point into this helper.
void expectMask(const tJunkMaskStructure& got, const tJunkMaskStructure& want, const char* what) {
    EXPECT_EQ(got.top, want.top) << what;
    EXPECT_EQ(got.left, want.left) << what;
    EXPECT_EQ(got.bottom, want.bottom) << what;
    EXPECT_EQ(got.right, want.right) << what;
    EXPECT_EQ(got.shape, want.shape) << what;
}

// The page in a window that is the review window ('prev'), over the files of a sitting.
class DropNodeRecordsTest : public TwoSlotPageTest {
protected:
    // The order matters: the image files must be on disk before the handler lists the folder, and
    // the handler and the zeroed defaults must be in place before the page opens.
    void SetUp() override {
        TwoSlotPageTest::SetUp();
        // Four image files of the sitting, which the records are written into.
        makeFolder("App/Sitting");
        // File names count from 1, like the image positions the tests use. The red component
        // differs for each picture, from 9000 to 36000, which still fits a UInt16.
        for (int i = 1; i <= 4; ++i) {
            const Rect bounds{0, 0, 30, 40};
            vorn::tOwnedOffscreen picture(myNewColoredGWorld(&bounds, RGBColor{UInt16(i * 9000), 0x8000, 0x4000}));
            FSSpec file = folderForm("App/Sitting");
            file.name.assign("IMG_" + std::to_string(i) + ".png");
            ASSERT_EQ(writeGWorldToImageFile(picture.get(), &file, kFileTypePNG, 72), noErr);
        }
        const FSSpec sitting = folderForm("App/Sitting");
        fHandler.PutFilesInList(sitting.vRefNum, sitting.parID, false);
        ASSERT_EQ(fHandler.GetNumberOfFiles(), 4);
        // The call hands back the handler it replaces. fHandler is a member of the fixture, so the
        // earlier one must be put back before the fixture goes.
        fSavedHandler = setCurrentInputHandler(&fHandler);
        // Must agree with the number of files listed by the handler, so that positions 1 to 4
        // exist for both.
        fSitting.fCount = 4;

        // The preferences are shared by the whole process, so the full struct is copied before the
        // lines below change it, and TearDown assigns it back.
        fSavedChromaKey = *getMyNewOneUpPrefs();
        tNewOneUpPrefStruct& ck = *getMyNewOneUpPrefs();
        // With offset, zoom and colour defaults at zero, a non-zero value found later was put
        // there by a record or by the test itself.
        ck.defaultCKOffset = Point{0, 0};
        ck.defaultCKZoom = 0;
        ck.defaultCKColorAdjust = myImageColorAdjustInfo{};
        // The tests read records back from the image files, so keeping them there is switched on
        // instead of being left to whatever the preferences held.
        ck.keepCKPropertiesInImage = 1;
        openTwoSlotPage("prev", fSitting, fPictures);
    }
    void TearDown() override {
        // The page goes first: its nodes still hold images, and their records belong to files
        // reached through the handler that the next line takes away.
        fKit.reset();
        setCurrentInputHandler(fSavedHandler);
        *getMyNewOneUpPrefs() = fSavedChromaKey;
        TwoSlotPageTest::TearDown();
    }

    // The index is the slot on the page and counts from 0, while image positions count from 1:
    // slot 0 usually holds image 1 here.
    vorn::TDropImagePicture& picture(int index) { return node(index).GetPicture(); }
    FSSpec imageFile(int position) { return fHandler.GetImage(position)->GetFileSpec(); }
    // The image file's record; null when it has none.
    std::unique_ptr<tCKImageProperties> imageRecord(int position) {
        // The null result lets a test tell an image without a record from one whose record is all
        // zeros. The file is read anew at each call, so the answer is what was saved and not what
        // a node holds.
        auto record = std::make_unique<tCKImageProperties>();
        return loadCKPropertiesFromFile(imageFile(position), record.get()) ? std::move(record) : nullptr;
    }
    // A record of shift, zoom and nothing else written into the image file.
    void writeImageRecord(int position, Point shift, SInt16 zoom) {
        // make_unique value-initialises the record before the two fields are set. A failed ASSERT
        // here ends only this helper, and the calling test goes on.
        auto record = std::make_unique<tCKImageProperties>();
        record->imageProperties.shift = shift;
        record->imageProperties.zoom = zoom;
        ASSERT_EQ(saveCKPropertiesToFile(imageFile(position), record.get()), noErr);
    }
    // Beside the template in the templates folder.
    FSSpec sideFile() {
        FSSpec side = folderForm("App/Templates");
        // The name is the template's own with .ck added, so it has to follow the "Two Slots" that
        // the tests switch to and expect as templateName.
        side.name.assign("Two Slots.ck");
        return side;
    }
    // The same file as a standard path, for the tests that remove it or read and set its write
    // time.
    std::filesystem::path sidePath() {
        const FSSpec side = sideFile();
        std::filesystem::path path;
        EXPECT_EQ(pathFromFSSpec(&side, &path), noErr);
        return path;
    }
    // Null when no record can be loaded from the side file, which the tests also use as the check
    // that nothing was written.
    std::unique_ptr<tCKImageProperties> sideRecord() {
        auto record = std::make_unique<tCKImageProperties>();
        return loadCKPropertiesFromTemplateFile(sideFile(), record.get()) ? std::move(record) : nullptr;
    }
    tNewOneUpPrefStruct fSavedChromaKey;
    CKeyingDefaultsKept fKeyingDefaults;
    TSittingPngs fHandler;
    TVORNFileHandler* fSavedHandler = nullptr;
    TFakeDropSitting fSitting;
    TCountingPictures fPictures;
};

// Node 0 holds image 1 with values that are only in the node (zoom 5, while the file says 0). Each
// way then brings another image in, and both directions are checked: the newcomer's values in the
// node, and the 5 in image 1's file.
TEST_F(DropNodeRecordsTest, EveryWayAnImageEntersANodeLoadsItsRecordAndSavesTheOneLeaving) {
    struct Way {
        const char* what;
        std::function<void()> bring;
        // The position expected in node 0 afterwards, with the zoom it should show: 3 comes from
        // the record written into the file, 4 from values another node was holding.
        short entering;
        SInt16 enteringZoom;
    };
    const Way ways[] = {
        {"a thumbnail dropped", [this] { node(0).PreviewImage(2); }, 2, 3},
        {"a capture into the selected node",
         [this] {
             // FillCapture is expected to return the node it filled, so node 0 is selected first
             // to be that node.
             node(0).GetNode().SetSelected(true);
             ASSERT_EQ(fPage->GetPage().FillCapture(2, vorn::tCaptureSituation{}), &node(0).GetNode());
         },
         2, 3},
        {"the next page of all images",
         [this] {
             // With two slots, page 1 covers images 1 and 2, so the next page starts at image 3
             // and node 0 receives that one. This is why the loop writes a record into image 3 as
             // well as image 2.
             fPage->GetPage().SetCanvas(vorn::tDropCanvas{kFillAllImages, false});
             fPage->GetPage().fCurrentPage = 1;
             fPage->GetPage().LoadNextPage();
         },
         3, 3},
        {"moved from another node, its record with it",
         [this] {
             // Showing image 2 in node 1 loads zoom 3, which is then changed to 4 in the node.
             // Finding 4 in node 0 shows that the values node 1 held came along, not the record
             // first written to the file.
             fPage->GetPage().ShowImage(node(1).GetNode(), 2);
             picture(1).TakeShiftZoomColour(Point{7, -4}, 4, myImageColorAdjustInfo{});
             node(0).TakeNodeImage(node(1), false);
             EXPECT_FALSE(node(1).GetNode().HasImage());
         },
         2, 4},
    };
    // A keyed page mode is needed: in the plain review mode the nodes do not save records, as the
    // last test shows.
    fPage->SetWindowMode(kOneUpPageMode);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // The page is emptied before the records are rewritten. An image leaving a node saves its
        // record, so one left from the previous way could otherwise overwrite the fresh values.
        fPage->GetPage().ClearTemplate();
        // Undoes the all-images canvas that the next-page way sets, so the ways do not depend on
        // their order.
        fPage->GetPage().SetCanvas(vorn::tDropCanvas{});
        writeImageRecord(1, Point{0, 0}, 0);
        for (int position : {2, 3})
            writeImageRecord(position, Point{7, -4}, 3);
        // Shown after its record was written, so the node loads zoom 0. The 5 set next exists only
        // in the node until the image leaves.
        fPage->GetPage().ShowImage(node(0).GetNode(), 1);
        picture(0).TakeShiftZoomColour(Point{1, 2}, 5, myImageColorAdjustInfo{});

        way.bring();
        EXPECT_EQ(node(0).GetNode().ImagePosition(), way.entering);
        EXPECT_EQ(picture(0).Zoom(), way.enteringZoom) << "the entering image's record loaded";
        EXPECT_EQ(picture(0).Shift(), (Point{7, -4}));
        const auto left = imageRecord(1);
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->imageProperties.zoom, 5) << "the leaving image's record saved";
        EXPECT_EQ(left->imageProperties.shift, (Point{1, 2}));
    }
}

// Each part of the record gets its own recognisable value in the node, then Done is clicked and
// the file is read back. The two cases differ in the template name: empty in one-up mode, the
// page's template in template mode.
TEST_F(DropNodeRecordsTest, DoneWritesTheWholeRecordIntoTheImageFile) {
    struct Case {
        short mode;
        const char* templateName;
    };
    for (const Case& c : {Case{kOneUpPageMode, ""}, Case{kChromaKeyTemplatePageMode, "Two Slots"}}) {
        SCOPED_TRACE(c.mode);
        // This is a global, so it is set before each window opens and nothing an earlier test left
        // in it carries over.
        gLastTab = kShiftZoomTab;
        TNewCKToolWindow& tools = editNode(1, c.mode, 2, true);
        vorn::test::CWindowKit toolKit(tools);
        vorn::TDropImagePicture& shown = picture(1);
        // The six values all differ, so the memcmp below also catches two fields that changed
        // places.
        const myImageColorAdjustInfo colour{4, -2, 1, 3, -1, 5};
        shown.TakeShiftZoomColour(Point{6, -9}, 2, colour);
        // Starts from a copy of the keyer's present block and changes only the three centre
        // values, so the other parameters stay as the keyer had them.
        fixcoef block = *node(1).GetChromaKeyMgr()->GetParameters();
        block.center_r = 11, block.center_g = 22, block.center_b = 33;
        node(1).GetChromaKeyMgr()->SetParameters(block);
        // The braces zero the whole array, so entries other than the two filled below are empty
        // masks.
        tJunkMaskStructure masks[vorn::kDropJunkMaskCount]{};
        masks[vorn::kDropJunkMaskFirst] = maskOf(1, 2, 30, 40, kOvalMaskShape);
        masks[vorn::kDropJunkMaskSecond] = maskOf(5, 6, 20, 25, vorn::kRectMaskShape);
        node(1).SetJunkMaskData(masks);
        node(1).SetExclusionMask(maskOf(3, 4, 9, 10, vorn::kRectMaskShape));
        node(1).SetDefocusValues(3, 1, 0.4f);
        // The slider and the record have opposite signs: -30 set here is expected as 30 in
        // secondMaskValues[0]. The cast is unchecked, so the 'angl' view must really be a QSlider.
        static_cast<QSlider&>(*widgetOf(*tools.FindSubView(fourCC("angl")))).setValue(-30);
        // Lets pending events run, so that the slider's change is dealt with before Done is
        // clicked.
        vorn::test::processEvents();

        toolKit.click(fourCC("done"));
        // Work that the click posts has to run before the file is read and the window is checked
        // for being closed.
        vorn::test::runPostedCommands();
        const auto record = imageRecord(2);
        ASSERT_NE(record, nullptr);
        const tImageProperties& image = record->imageProperties;
        EXPECT_EQ(image.shift, (Point{6, -9}));
        EXPECT_EQ(image.zoom, 2);
        EXPECT_EQ(std::memcmp(&image.colorAdjust, &colour, sizeof colour), 0);
        // A Point holds the vertical value first, so this is 4 high and 6 wide. It is the size of
        // the picture in the node, not the 30 by 40 of the file made in SetUp.
        EXPECT_EQ(image.previewSize, (Point{4, 6})) << "the picture's height and width";
        EXPECT_EQ(record->keyParameters.center_r, 11);
        EXPECT_EQ(record->keyParameters.center_g, 22);
        EXPECT_EQ(record->keyParameters.center_b, 33);
        expectMask(record->masks.firstMask, masks[vorn::kDropJunkMaskFirst], "junk mask 2");
        expectMask(record->masks.secondMask, masks[vorn::kDropJunkMaskSecond], "junk mask 3");
        expectMask(record->masks.exclusionMask, maskOf(3, 4, 9, 10, vorn::kRectMaskShape), "exclusion mask");
        EXPECT_EQ(record->masks.defocusValue, 3);
        EXPECT_EQ(record->masks.inwardFlag, 1);
        // 0.4 has no exact binary form, so it is compared within float tolerance.
        EXPECT_FLOAT_EQ(record->masks.shrinkValue, 0.4f);
        EXPECT_EQ(record->masks.secondMaskValues[0], 30) << "angle";
        EXPECT_EQ(record->masks.secondMaskValues[1], 1) << "direction";
        EXPECT_EQ(record->masks.templateName.toUtf8(), c.templateName);
        EXPECT_FALSE(tools.IsShown());
    }
}

TEST_F(DropNodeRecordsTest, SavingToTheTemplateWritesTheSideFileOnlyWhenAnsweredAndAskedOnlyWhenChanged) {
    // The steps build on each other: the side file saved with zoom 4 is what the later part,
    // leaving setup mode, compares against.
    TNewCKToolWindow& tools = editNode(0, kChromaKeyTemplatePageMode, 1, false);
    vorn::test::CWindowKit toolKit(tools);
    toolKit.click(fourCC("setu"));
    picture(0).TakeShiftZoomColour(Point{-3, 8}, 4, myImageColorAdjustInfo{2, 0, 0, 0, 0, 0});
    CRecordingAlerts alerts;
    // The install call returns the source it replaces, which is put back once the second save is
    // done; in between the setting reads 1.
    const MessageSettingSource messages = gMessageSettingSource.install([]() -> short { return 1; });

    // 'sato': alert 1018 decides; only its save item writes, and only a write is told.
    alerts.fAnswer = 1;
    // Answer 1 is not the save item, so one alert is recorded and no side file appears.
    toolKit.click(fourCC("sato"));
    EXPECT_EQ(alerts.fAlertIDs, std::vector<short>{kSaveToTemplateAlert}) << "asked, and nothing told";
    EXPECT_EQ(sideRecord(), nullptr);
    alerts.fAnswer = kSaveToTemplateItem;
    toolKit.click(fourCC("sato"));
    gMessageSettingSource.install(messages);
    // The list is not cleared between the clicks: one entry from the first click, and two from the
    // second, the question and then the message.
    ASSERT_EQ(alerts.fAlertIDs.size(), 3u) << "asked again, then told";
    EXPECT_EQ(alerts.fAlertIDs[1], kSaveToTemplateAlert);
    EXPECT_EQ(alerts.fMessages.back(), kSavedToTemplateMessage);
    const auto saved = sideRecord();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->imageProperties.shift, (Point{-3, 8}));
    EXPECT_EQ(saved->imageProperties.zoom, 4);
    EXPECT_EQ(saved->imageProperties.colorAdjust.red, 2);
    EXPECT_EQ(saved->masks.templateName.toUtf8(), "Two Slots");

    // Leaving setup mode: an unchanged node writes nothing and asks nothing; a changed one asks
    // alert 1040, whose item 2 keeps the side file as it was.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(sidePath(), old);
    alerts.fAlertIDs.clear();
    // The first 'setu' click began setup mode and this one ends it. Nothing changed since the
    // save, so there is nothing to ask.
    toolKit.click(fourCC("setu"));
    EXPECT_TRUE(alerts.fAlertIDs.empty());
    EXPECT_EQ(std::filesystem::last_write_time(sidePath()), old);

    struct Leaving {
        short answer;
        bool written;
    };
    // Declining has to come first: it expects the old write time and zoom 4, and both are gone
    // once the second case has saved zoom 6.
    for (const Leaving& leaving : {Leaving{vorn::kSaveCKSideFileDecline, false}, Leaving{1, true}}) {
        SCOPED_TRACE(leaving.answer);
        toolKit.click(fourCC("setu"));
        // Shift and colour are those already in the side file and only the zoom differs, 6 against
        // 4, so a change in a single value is enough to bring up the question.
        picture(0).TakeShiftZoomColour(Point{-3, 8}, 6, myImageColorAdjustInfo{2, 0, 0, 0, 0, 0});
        alerts.fAlertIDs.clear();
        alerts.fAnswer = leaving.answer;
        toolKit.click(fourCC("setu"));
        EXPECT_EQ(alerts.fAlertIDs, std::vector<short>{vorn::kSaveCKSideFileAlert});
        EXPECT_EQ(std::filesystem::last_write_time(sidePath()) != old, leaving.written);
        EXPECT_EQ(sideRecord()->imageProperties.zoom, leaving.written ? 6 : 4);
    }
}

// Setup mode edits the template's defaults only: whatever the answer on leaving it, the image's
// record keeps what the operator gave the image before (also when the node lets the image go
// afterwards, as at the end of a session), and the node shows that again.
TEST_F(DropNodeRecordsTest, LeavingSetupModeKeepsNothingOfItInTheImage) {
    struct tCase {
        const char* name;
        short answer;
        SInt16 sideZoom; // the side file's zoom afterwards; 0 for none written
    };
    // The 7 is the zoom set during setup mode below, so it may turn up in the side file but never
    // in the image's record.
    const tCase cases[] = {{"don't save", vorn::kSaveCKSideFileDecline, 0}, {"save", 1, 7}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a side file, so one found afterwards was written by that case.
        if (sideRecord())
            std::filesystem::remove(sidePath());
        TNewCKToolWindow& tools = editNode(0, kChromaKeyTemplatePageMode, 1, false);
        vorn::test::CWindowKit toolKit(tools);
        // The operator's own framing of the image, not yet saved.
        picture(0).TakeShiftZoomColour(Point{2, -3}, 2, myImageColorAdjustInfo{});
        // The framing with zoom 2 is in the node when setup mode starts, and the node then takes
        // zoom 7. The 2 has to come back on leaving, for both answers.
        toolKit.click(fourCC("setu"));
        ASSERT_TRUE(tools.IsInSetupMode());
        picture(0).TakeShiftZoomColour(Point{0, 9}, 7, myImageColorAdjustInfo{5, 0, 0, 0, 0, 0});
        CRecordingAlerts alerts;
        alerts.fAnswer = c.answer;
        toolKit.click(fourCC("setu"));
        EXPECT_EQ(alerts.fAlertIDs, std::vector<short>{vorn::kSaveCKSideFileAlert});
        EXPECT_FALSE(tools.IsInSetupMode());
        const auto side = sideRecord();
        EXPECT_EQ(side ? side->imageProperties.zoom : 0, c.sideZoom);
        EXPECT_EQ(picture(0).Zoom(), 2) << "the node shows the image's own framing again";
        EXPECT_EQ(picture(0).Shift(), (Point{2, -3}));
        EXPECT_EQ(picture(0).ColorAdjust().red, 0);
        // The image leaves the node: what it saves is the image's own.
        node(0).PreviewImage(2);
        // Read after image 2 replaced image 1, so this is the record saved by the leaving image:
        // zoom 2, not the 7 of setup mode.
        const auto record = imageRecord(1);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->imageProperties.zoom, 2);
        EXPECT_EQ(record->imageProperties.shift, (Point{2, -3}));
        EXPECT_EQ(record->imageProperties.colorAdjust.red, 0);
        // The window is closed and its posted work run before the next case, which then opens the
        // tool for itself; tools is not used after this.
        tools.Close();
        vorn::test::runPostedCommands();
    }
}

// 'defa' makes the node's shift, zoom and colour the chroma-key mode's defaults, only after the
// save item of alert 1018.
TEST_F(DropNodeRecordsTest, MakeDefaultWritesTheChromaKeyDefaultsOnlyWhenAnswered) {
    struct Case {
        short mode;
        short answer;
        bool written;
    };
    // Both modes with both answers: the question appears in all four cases, and only the accepting
    // answer changes the defaults.
    for (const Case& c : {Case{kOneUpPageMode, 1, false}, Case{kOneUpPageMode, vorn::kCKDefaultsAccept, true},
                          Case{kChromaKeyTemplatePageMode, 1, false},
                          Case{kChromaKeyTemplatePageMode, vorn::kCKDefaultsAccept, true}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " answered " << c.answer);
        tNewOneUpPrefStruct& ck = *getMyNewOneUpPrefs();
        // An accepted case leaves offset (4, -5) and zoom 2 in the shared preferences, so each
        // case begins again from zero.
        ck.defaultCKOffset = Point{0, 0};
        ck.defaultCKZoom = 0;
        ck.defaultCKColorAdjust = myImageColorAdjustInfo{};
        TNewCKToolWindow& tools = editNode(0, c.mode, 1, false);
        const myImageColorAdjustInfo colour{3, 0, -2, 0, 0, 1};
        picture(0).TakeShiftZoomColour(Point{4, -5}, 2, colour);
        CRecordingAlerts alerts;
        alerts.fAnswer = c.answer;
        vorn::test::CWindowKit(tools).click(fourCC("defa"));
        EXPECT_EQ(alerts.fAlertIDs, std::vector<short>{vorn::kCKDefaultsAlert});
        // ck refers to the live preferences, not a copy, so it shows what the click wrote.
        EXPECT_EQ(ck.defaultCKOffset, c.written ? (Point{4, -5}) : (Point{0, 0}));
        EXPECT_EQ(ck.defaultCKZoom, c.written ? 2 : 0);
        EXPECT_EQ(ck.defaultCKColorAdjust.red, c.written ? 3 : 0);
        tools.Close();
        vorn::test::runPostedCommands();
    }
}

// Three zooms keep the sources apart: 0 in image 1's file, 3 in image 2's, 5 in the node. A 3 on
// the page would mean a record was loaded, and a 5 in either file that one was saved.
TEST_F(DropNodeRecordsTest, SetupModeNeitherLoadsNorWritesImageRecords) {
    writeImageRecord(1, Point{0, 0}, 0);
    writeImageRecord(2, Point{7, -4}, 3);
    TNewCKToolWindow& tools = editNode(0, kChromaKeyTemplatePageMode, 1, false);
    vorn::test::CWindowKit toolKit(tools);
    toolKit.click(fourCC("setu"));
    ASSERT_TRUE(static_cast<TNewAllToolsWindow&>(tools).IsInSetupMode());
    picture(0).TakeShiftZoomColour(Point{1, 1}, 5, myImageColorAdjustInfo{});

    // A new image neither loads its record nor saves the one leaving; Done writes nothing.
    node(0).PreviewImage(2);
    EXPECT_EQ(picture(0).Zoom(), 5) << "the template's defaults stay on the page";
    toolKit.click(fourCC("done"));
    vorn::test::runPostedCommands();
    EXPECT_EQ(imageRecord(1)->imageProperties.zoom, 0);
    EXPECT_EQ(imageRecord(2)->imageProperties.zoom, 3);
    finishKeyingToolWindows(fPage);
    EXPECT_EQ(imageRecord(2)->imageProperties.zoom, 3) << "nor the save before a print";
}

// Without saved defaults the operator is told so.
TEST_F(DropNodeRecordsTest, LoadFromTemplateTakesTheSideFileAndWithoutOneLeavesTheNodeAsItIsAndSaysSo) {
    TNewCKToolWindow& tools = editNode(0, kChromaKeyTemplatePageMode, 1, false);
    vorn::test::CWindowKit toolKit(tools);
    toolKit.click(fourCC("setu"));
    struct Case {
        bool sideFile;
        SInt16 zoom;
        Point shift;
        std::vector<std::string> said;
    };
    // The case without a side file has to run first, as the second case writes one and it stays.
    for (const Case& c : {Case{false, 5, Point{1, 1}, {vorn::kNoTemplateDefaultsMessage}},
                          Case{true, 3, Point{-2, 6}, {}}}) {
        SCOPED_TRACE(c.sideFile);
        if (c.sideFile) {
            auto record = std::make_unique<tCKImageProperties>();
            record->imageProperties.shift = Point{-2, 6};
            record->imageProperties.zoom = 3;
            const FSSpec side = sideFile();
            ASSERT_EQ(saveCKPropertiesToTemplateFile(side, record.get()), noErr);
        }
        // Both cases start from zoom 5 and shift (1, 1). Without a file these must remain, and
        // with one they must give way to 3 and (-2, 6).
        picture(0).TakeShiftZoomColour(Point{1, 1}, 5, myImageColorAdjustInfo{});
        // Brings the window's controls into line with the node first. The zoom text then reads 5
        // before the click, so in the second case only the load can turn it into 3.
        node(0).UpdateToolWindowSettings();
        CRecordingAlerts alerts;
        toolKit.click(fourCC("lofr"));
        EXPECT_EQ(alerts.fMessages, c.said);
        EXPECT_EQ(picture(0).Zoom(), c.zoom);
        EXPECT_EQ(picture(0).Shift(), c.shift);
        EXPECT_EQ(toolKit.textOf(fourCC("zoom")), std::to_string(c.zoom)) << "the window shows what the node holds";
    }
}

TEST_F(DropNodeRecordsTest, ANodeGoingAfterSetupModeBeganKeepsTheTemplateDefaultsOutOfItsImage) {
    writeImageRecord(1, Point{0, 0}, 0);
    // The record loads before setup mode begins; the node then goes without Done.
    TNewCKToolWindow& tools = editNode(0, kChromaKeyTemplatePageMode, 1, false);
    vorn::test::CWindowKit(tools).click(fourCC("setu"));
    ASSERT_TRUE(tools.IsInSetupMode());
    picture(0).TakeShiftZoomColour(Point{1, 1}, 5, myImageColorAdjustInfo{});
    // Closes the page and its nodes while setup mode is still on. The file can still be read
    // afterwards, because the handler is a member of the fixture and not of the page.
    fKit.reset();
    EXPECT_EQ(imageRecord(1)->imageProperties.zoom, 0);
}

TEST_F(DropNodeRecordsTest, SetupModeEndsWithItsNodesAndNeedsANodeToBegin) {
    writeImageRecord(1, Point{0, 0}, 0);
    {
        // The reference is kept inside this block, because the window it names is gone once the
        // template is switched below.
        TNewCKToolWindow& tools = editNode(0, kChromaKeyTemplatePageMode, 1, false);
        vorn::test::CWindowKit(tools).click(fourCC("setu"));
        // The 'chtm' view is hidden during setup mode, so its being shown again below is the sign
        // that the mode has ended.
        ASSERT_FALSE(fKit->isShown(fourCC("chtm")));
        picture(0).TakeShiftZoomColour(Point{1, 1}, 5, myImageColorAdjustInfo{});
    }
    // The page's template made again: its nodes go and the all-tools window with them.
    fPage->SwitchTemplate("Two Slots");
    // Pending events are run before the look-up, so that a window whose removal was put off is
    // gone by then.
    vorn::test::processEvents();
    EXPECT_EQ(findWindowByIdentifier(kAllToolsWindowId), nullptr);
    EXPECT_TRUE(fKit->isShown(fourCC("chtm")));
    EXPECT_EQ(imageRecord(1)->imageProperties.zoom, 0) << "no template defaults in the image's record";

    // With no node bound, 'setu' does not begin setup mode.
    TWindow* unbound = fPage->GetEditingWindow(kAllToolsWindowId, kAllToolsWindowViewID);
    ASSERT_NE(unbound, nullptr);
    vorn::test::CWindowKit(*unbound).click(fourCC("setu"));
    EXPECT_FALSE(static_cast<TNewAllToolsWindow&>(*unbound).IsInSetupMode());
    EXPECT_TRUE(fKit->isShown(fourCC("chtm")));
}

// The unkeyed review mode is the counter-case: the same steps there must leave both files at zero.
TEST_F(DropNodeRecordsTest, BeforeAPrintEveryNodeSavesItsRecordInTheKeyedPageModes) {
    struct Case {
        short mode;
        bool saved;
    };
    for (const Case& c : {Case{vorn::kDropPageReviewMode, false}, Case{kOneUpPageMode, true}}) {
        SCOPED_TRACE(c.mode);
        fPage->SetWindowMode(c.mode);
        for (int index = 0; index < 2; ++index) {
            // The zero record is written before the image is shown, so the values set next differ
            // from the file. Slot 0 gets image 1 with zoom 2 and vertical shift 1, slot 1 image 2
            // with zoom 3 and vertical shift 2.
            writeImageRecord(index + 1, Point{0, 0}, 0);
            fPage->GetPage().ShowImage(node(index).GetNode(), short(index + 1));
            picture(index).TakeShiftZoomColour(Point{SInt16(index + 1), 0}, SInt16(index + 2), myImageColorAdjustInfo{});
        }
        (void)editNode(1, c.mode, 2, false); // the tool window open saves too, then closes
        // The same values that the loop gave slot 1, set again now that the tool window is open,
        // so the result does not hang on what opening it did to the node.
        picture(1).TakeShiftZoomColour(Point{2, 0}, 3, myImageColorAdjustInfo{});
        finishKeyingToolWindows(fPage);
        for (int index = 0; index < 2; ++index) {
            const auto record = imageRecord(index + 1);
            ASSERT_NE(record, nullptr);
            // The expected numbers follow the loop above: zoom index + 2 and vertical shift index
            // + 1 where the mode saves, and the zeros written first where it does not.
            EXPECT_EQ(record->imageProperties.zoom, c.saved ? index + 2 : 0) << index;
            EXPECT_EQ(record->imageProperties.shift.v, c.saved ? index + 1 : 0) << index;
        }
    }
}

} // namespace

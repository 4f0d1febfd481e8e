#include "droppage/DropImageLoading.h"

#include "DropPageFakes.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "settings/CanvasModel.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ImageFileList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using vorn::tDropLoadPrints;

// Records the steps in the order the page asks for them.
class TRecordingLoading : public vorn::MDropImageLoading {
public:
    void EndSchoolPreview(short position) override { fSteps.push_back("end " + std::to_string(position)); }
    void BeginSchoolPreview(short position, bool selected) override {
        fSteps.push_back("begin " + std::to_string(position) + (selected ? " selected" : ""));
    }
    void ResetEditTexts() override { fSteps.push_back("texts"); }
    bool CommandOptionHeld() override { return fHeld; }
    void PrintCanvas() override { fSteps.push_back("print"); }
    void PrintPackage(short package) override { fSteps.push_back("package " + std::to_string(package)); }

    bool fHeld = false;
    std::vector<std::string> fSteps;
};

class DropImageLoadingTest : public testing::Test {
protected:
    void SetUp() override {
        fSavedBarcode = *getMyBarcodeAppPrefs();
        fSavedDatabase = *getMyDatabasePrefs();
        fSitting.fCount = 9;
    }
    void TearDown() override {
        *getMyBarcodeAppPrefs() = fSavedBarcode;
        *getMyDatabasePrefs() = fSavedDatabase;
    }

    tBarcodeAppPrefs fSavedBarcode;
    tDatabasePrefs fSavedDatabase;
    TFakeDropSitting fSitting;
    TCountingPictures fPictures;
    TRecordingLoading fLoading;
};

struct tPrintCase {
    const char* name;
    short mode;
    bool held;
    SInt16 autoCanvas, autoPackage;
    bool landscape;
    tDropLoadPrints expected;
};

class DropPrintsOnLoad : public testing::TestWithParam<tPrintCase> {};

TEST_P(DropPrintsOnLoad, FollowTheKeysTheModeAndTheBarcodeSettings) {
    const tPrintCase& c = GetParam();
    tBarcodeAppPrefs barcode;
    barcode.autoPrintCanvas = c.autoCanvas;
    barcode.autoPrintPackage = c.autoPackage;
    barcode.landscapePackage = 4;
    barcode.portraitPackage = 7;
    EXPECT_EQ(vorn::dropPrintsOnLoad(c.mode, c.held, barcode, c.landscape), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropPrintsOnLoad,
    testing::Values(tPrintCase{"NothingAsked", kNewOneUpReviewMode, false, 0, 0, true, {0, 0}},
                    tPrintCase{"CommandOptionInAnyMode", kDropPageReviewMode, true, 0, 0, true, {1, 0}},
                    // The automatic prints belong to the composed-page modes only.
                    tPrintCase{"AutomaticIgnoredOnTheDropPage", kDropPageReviewMode, false, 1, 1, true, {0, 0}},
                    tPrintCase{"AutomaticCanvasInMode5", kNewOneUpReviewMode, false, 1, 0, true, {1, 0}},
                    tPrintCase{"KeysAndAutomaticBothPrint", kChromaKeyTemplateReviewMode, true, 1, 0, false, {2, 0}},
                    tPrintCase{"LandscapePackage", kChromaKeyTemplateReviewMode, false, 0, 1, true, {0, 4}},
                    tPrintCase{"PortraitPackage", kNewOneUpReviewMode, false, 0, 1, false, {0, 7}}),
    [](const testing::TestParamInfo<tPrintCase>& info) { return std::string(info.param.name); });

TEST_F(DropImageLoadingTest, SchoolPreviewFollowsTheNodesImageAndTextsAreReadAgain) {
    TTestDropPage page(fSitting, fPictures);
    page.addSlots(2);
    page.SetImageLoading(&fLoading);
    page.SetWindowMode(kDropPageReviewMode);
    page.ShowImage(*page.Node(0), 3);
    page.Node(0)->SetSelected(true);
    page.ShowImage(*page.Node(0), 5);
    // An image that cannot be read leaves the old image's preview ended and begins none.
    fPictures.fUnreadable = {6};
    page.ShowImage(*page.Node(0), 6);
    EXPECT_EQ(fLoading.fSteps, (std::vector<std::string>{"begin 3", "texts", "end 3", "begin 5 selected", "texts",
                                                         "end 5"}));
}

TEST_F(DropImageLoadingTest, PageFillsRunTheStepsForEveryNodeAndMode5PrintsEachLoad) {
    tBarcodeAppPrefs& barcode = *getMyBarcodeAppPrefs();
    barcode.autoPrintCanvas = 0;
    barcode.autoPrintPackage = 1;
    barcode.landscapePackage = 2; // the fake pictures are wider than high
    barcode.portraitPackage = 3;
    TTestDropPage page(fSitting, fPictures);
    page.addSlots(2);
    page.SetImageLoading(&fLoading);
    page.SetWindowMode(kNewOneUpReviewMode);
    page.SetCanvas(vorn::tDropCanvas{kFillAllImages, false});
    page.FillAsDefault();
    EXPECT_EQ(fLoading.fSteps, (std::vector<std::string>{"begin 1", "texts", "package 2", "begin 2", "texts",
                                                         "package 2"}));
}

TEST_F(DropImageLoadingTest, TheStudentIsLookedUpByTheImagesFileNameOnlyWhenTheDatabaseIsUsed) {
    std::vector<std::string> looked;
    vorn::CInstallations installations;
    installations.Install(gStudentRecordLookup, StudentRecordLookup([&looked](tRecordStruct*, std::string_view name) -> short {
                              looked.emplace_back(name);
                              return 1;
                          }));
    TTestDropPage page(fSitting, fPictures);
    page.addSlots(1);
    page.SetImageLoading(&fLoading);
    getMyDatabasePrefs()->useDatabase = 0;
    page.ShowImage(*page.Node(0), 2);
    EXPECT_TRUE(looked.empty());
    getMyDatabasePrefs()->useDatabase = 1;
    page.ShowImage(*page.Node(0), 4);
    EXPECT_EQ(looked, std::vector<std::string>{"IMG_4.JPG"});
    // The texts are read again either way.
    EXPECT_EQ(std::count(fLoading.fSteps.begin(), fLoading.fSteps.end(), "texts"), 2);
}

} // namespace

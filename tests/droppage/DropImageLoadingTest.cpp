/*
 * Exercises the steps around loading an image into a page node: which prints a load asks for, and
 * which calls the page makes in what order. One suite feeds a table of modes, keys and settings
 * straight to dropPrintsOnLoad. The other tests drive a page through ShowImage or FillAsDefault
 * and compare the steps noted by a recording object, or the texts of the page's objects.
 * Preferences and predefined strings are global, so they are changed in place and put back
 * afterwards.
 */
#include "droppage/DropImageLoading.h"

#include "DropPageFakes.h"
#include "layout/objects/TextObjects.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "school/StudentLookups.h"
#include "settings/CanvasModel.h"
#include "settings/PredefinedTexts.h"
#include "settings/ReviewWindowModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using vorn::tDropLoadPrints;

// Records the steps in the order the page asks for them.
class TRecordingLoading : public vorn::MDropImageLoading {
public:
    // Each step becomes one string that includes the number it was given, so a single vector
    // comparison checks order, arguments and missing or extra calls together.
    void EndSchoolPreview(short position) override { fSteps.push_back("end " + std::to_string(position)); }
    void BeginSchoolPreview(short position, bool selected) override {
        fSteps.push_back("begin " + std::to_string(position) + (selected ? " selected" : ""));
    }
    void ResetEditTexts() override { fSteps.push_back("texts"); }
    // Answers from fHeld without recording a step, so the expected lists need no entry for the
    // question.
    bool CommandOptionHeld() override { return fHeld; }
    void PrintCanvas() override { fSteps.push_back("print"); }
    void PrintPackage(short package) override { fSteps.push_back("package " + std::to_string(package)); }

    bool fHeld = false;
    std::vector<std::string> fSteps;
};

class DropImageLoadingTest : public testing::Test {
protected:
    void SetUp() override {
        // Whole copies are taken because the page reads the preferences through the same global
        // pointers. TearDown writes them back even after a failed assertion, so no setting leaks
        // into the next test.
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
    // First the number of canvas prints, then the package number, 0 for none: {2, 0} is two
    // canvases, {0, 4} is package 4.
    tDropLoadPrints expected;
};

class DropPrintsOnLoad : public testing::TestWithParam<tPrintCase> {};

TEST_P(DropPrintsOnLoad, FollowTheKeysTheModeAndTheBarcodeSettings) {
    const tPrintCase& c = GetParam();
    tBarcodeAppPrefs barcode;
    barcode.autoPrintCanvas = c.autoCanvas;
    barcode.autoPrintPackage = c.autoPackage;
    // Two different numbers, so the result shows which orientation was chosen.
    barcode.landscapePackage = 4;
    barcode.portraitPackage = 7;
    EXPECT_EQ(vorn::dropPrintsOnLoad(c.mode, c.held, barcode, c.landscape), c.expected);
}

// The lambda at the end turns the name field into the test's suffix, so names must be unique and
// free of spaces and punctuation.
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
    // The old preview ends before the new one begins. The failed load of 6 adds just "end 5": the
    // texts are not reset either.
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
    // Within a load the print comes last, after the texts are reset, and the second node starts
    // only then. No "end" appears because both nodes were empty.
    EXPECT_EQ(fLoading.fSteps, (std::vector<std::string>{"begin 1", "texts", "package 2", "begin 2", "texts",
                                                         "package 2"}));
}

// The page's database texts show the student of the image shown, looked up in the open
// student database by the image's file name only when the database settings ask for it (none
// before: never the text the designer left); the editable texts take their predefined texts
// again each time.
TEST_F(DropImageLoadingTest, TheDatabaseTextsShowTheStudentOfTheImageShownWhenTheDatabaseIsUsed) {
    class TNamedSitting : public TFakeDropSitting {
    public:
        Str255 FileName(short position) const override {
            // Positions count from 1, so entry 0 is a filler. The part before the underscore
            // matches the first field of a record for images 1 and 2, and of none for image 3.
            static const char* const kNames[] = {"", "SMITH_0001.jpg", "JONES_0002.jpg", "NOBODY_0003.jpg"};
            return position >= 1 && position <= 3 ? Str255(kNames[position]) : Str255();
        }
    } sitting;
    sitting.fCount = 3;
    TStudentDatabase database;
    database.Load({TRecordObject::fromFields({"SMITH", "Smith", "Al"}), TRecordObject::fromFields({"JONES", "Jones"})});
    vorn::CInstallations installations;
    // The database is installed by address. It is declared before installations and therefore
    // destroyed after it.
    installations.Install(gOpenStudentDatabase, static_cast<const TStudentDatabase*>(&database));
    // The last line of the test restores this string. Only EXPECT checks are used here, since a
    // failing ASSERT would return before that line.
    const Str255 savedText = getPredefinedString(3);
    setPredefinedString(3, Str255("Class of 2027"));

    TTestDropPage page(sitting, fPictures);
    page.addSlots(1);
    auto surname = TDatabaseObject::New(CLongRect_AC{0, 0, IntToFixed(5), IntToFixed(5)});
    // Fields count from 1: in the record SMITH, Smith, Al, field 2 is "Smith".
    surname->fFieldNumber = 2;
    surname->fText = Str255("as designed");
    // Taken before the move, because afterwards the local owner no longer leads to the object.
    TDatabaseObject* shownSurname = surname.get();
    page.AddObject(std::move(surname));
    auto edited = TEditTextObject::New(CLongRect_AC{0, 0, IntToFixed(5), IntToFixed(5)});
    edited->fStringNumber = 3;
    TEditTextObject* shownEdited = edited.get();
    page.AddObject(std::move(edited));
    page.BuildSubviews();
    page.SetImageLoading(&fLoading);

    struct tStep {
        const char* name;
        SInt16 useDatabase;
        short image;
        std::string surname;
    };
    // The steps share one page, so their order matters: the last expects an empty text only
    // because image 3 emptied it just before.
    const tStep steps[] = {
        {"database not used: nothing looked up", 0, 1, ""},
        {"the student's record", 1, 1, "Smith"},
        {"another student", 1, 2, "Jones"},
        {"a customer without a record empties the texts", 1, 3, ""},
        {"not used again: the last look-up stays", 0, 1, ""},
    };
    for (const tStep& step : steps) {
        SCOPED_TRACE(step.name);
        getMyDatabasePrefs()->useDatabase = step.useDatabase;
        // Spoiled before each load, so a correct text afterwards must come from this load and not
        // from an earlier one.
        shownEdited->fText = Str255("typed over");
        page.ShowImage(*page.Node(0), step.image);
        EXPECT_EQ(shownSurname->fText.toUtf8(), step.surname);
        EXPECT_EQ(shownEdited->fText.toUtf8(), "Class of 2027");
    }
    EXPECT_EQ(std::count(fLoading.fSteps.begin(), fLoading.fSteps.end(), "texts"), long(std::size(steps)));
    setPredefinedString(3, savedText);
}

} // namespace

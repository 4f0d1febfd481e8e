// The station's print situation: a database text printed in the station, or resolved into a
// job for the spooler, shows the field of the current image's student: from the open student
// database when there is one (never a neighbour's record), else from the customer's order file.
// Stamps print the sitting's date, folder and package; node drawing reads the canvas's fill
// mode and the sepia-tone settings.

#include "app/StationPrintSituation.h"
#include "app/StationWiring.h"

#include "layout/drawing/PageCheckSupport.h"
#include "layout/drawing/PrintRects.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/graphics/Drawing.h"
#include "preferences/general/SepiaToneSettings.h"
#include "school/CustomerBeside.h"
#include "school/StudentLookups.h"
#include "settings/CanvasModel.h"
#include "settings/Packages.h"
#include "sittings/ImageFileObject.h"
#include "sittings/SittingFolderNames.h"
#include "sittings/SittingFolders.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/copying/FileCopyFixture.h"

namespace {

namespace fs = std::filesystem;

// The match on ".JPG" is case-sensitive, so neither the ".info" order files lying beside the
// images nor a name such as "a.jpg" counts as an image of this sitting.
class TJpegSitting : public TVORNFileHandler {
public:
    explicit TJpegSitting(const fs::path& folder) : fFolder(folder) {}
    bool IsValidFile(CFileObject* file) override { return file->GetFileSpec().name.toUtf8().ends_with(".JPG"); }
    // The spec is cleared first, so its name stays empty; parID takes the folder's own id, so a
    // name put into the spec later denotes a file inside the sitting folder.
    void GetCurrentFolderFSSpec(FSSpec& spec) override {
        spec = FSSpec();
        (void)directoryIdForPath(fFolder, &spec.vRefNum, &spec.parID);
    }

private:
    fs::path fFolder;
};

// The images cover each source of a student's field: 1001 has a database record and an order file,
// 2002 an order file only, 1000 and 3003 neither. The two sources hold different words for 1001,
// so the printed text tells which one answered.
class StationPrintSituationTest : public FileCopyFixture {
protected:
    void SetUp() override {
        FileCopyFixture::SetUp();
        fSitting = makeFolder("sitting");
        fHandler = std::make_unique<TJpegSitting>(fSitting);
        // The current handler is a global, so the one found here is kept for TearDown.
        fSavedHandler = setCurrentInputHandler(fHandler.get());
        for (const char* name : {"1001_0001.JPG", "1000_0001.JPG", "2002_0001.JPG", "3003_0001.JPG"}) {
            writeFile(fSitting / name, "jpeg");
            FSSpec spec;
            ASSERT_EQ(myMakeFSSpecFromPath(fSitting / name, &spec), noErr);
            ASSERT_TRUE(fHandler->AddFileToList(spec));
        }
        orderFile("2002", "Baker");
        orderFile("1001", "From the order file");
        fDatabase.SetLoaded(true);
        // Field 1 is the customer number and field 2 the name; the tests print field 2.
        ASSERT_EQ(fDatabase.Add(TRecordObject::fromFields({"1001", "Abel"})), RecordChange::done);
    }
    void TearDown() override {
        // The global is put back before the handler is destroyed, so it never points to a dead
        // object.
        setCurrentInputHandler(fSavedHandler);
        fHandler.reset();
        FileCopyFixture::TearDown();
    }

    // Changes one field of the record that ensureCustomerFile made and keeps the rest. A failed
    // assertion returns from this helper only, but gtest then skips the test body.
    void orderFile(const std::string& customer, const std::string& second) {
        ASSERT_TRUE(ensureCustomerFile(fSitting, customer));
        FSSpec info;
        ASSERT_EQ(myMakeFSSpecFromPath(fSitting / (customer + ".info"), &info), noErr);
        tCustOrder record;
        ASSERT_EQ(readCustomerInfo2(info, &record), noErr);
        // The array counts from zero, so index 1 is the field that a text with field number 2
        // shows.
        record.textFields[1] = Str255(second);
        ASSERT_EQ(writeCustomerInfo(info, &record), noErr);
    }
    // The print words of a database text of field 2 with the image current.
    std::string printed(const std::string& image) {
        // Image numbers start at 1 and the last one is GetNumberOfFiles() itself. A name not in
        // the list leaves the current image as it was.
        for (short n = 1; n <= fHandler->GetNumberOfFiles(); ++n)
            if (fHandler->GetImage(n)->GetFileSpec().name.toUtf8() == image)
                fHandler->SetCurrentFile(n);
        auto text = TDatabaseObject::New(pointsRect(0, 0, 10, 10));
        text->fFieldNumber = 2;
        text->fText.assign("as designed");
        // The words go in as designed and are replaced in place, so an empty result means that the
        // field was looked up and found empty, not that the text was left alone.
        Str255 words = text->fText;
        text->GetStringToDraw(words, true);
        return words.toUtf8();
    }

    fs::path fSitting;
    std::unique_ptr<TJpegSitting> fHandler;
    TVORNFileHandler* fSavedHandler = nullptr;
    // Out of the lookups' reach until a test installs its address in gOpenStudentDatabase.
    TStudentDatabase fDatabase;
};

TEST_F(StationPrintSituationTest, ADatabaseTextPrintsTheStudentsOwnField) {
    struct Case {
        bool databaseOpen;
        const char* image;
        const char* expected;
    };
    const Case cases[] = {
        {true, "1001_0001.JPG", "Abel"},
        {true, "1000_0001.JPG", ""}, // not the student after it in the list
        {true, "2002_0001.JPG", ""}, // the database answers: no record, no order file read
        {false, "2002_0001.JPG", "Baker"},
        {false, "1001_0001.JPG", "From the order file"},
        {false, "3003_0001.JPG", ""},
    };
    const CStationWiring wiring;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        vorn::CInstallations installations;
        // A null pointer stands for no open database, which sends the lookup to the order file.
        installations.Install(gOpenStudentDatabase, c.databaseOpen ? &fDatabase : nullptr);
        EXPECT_EQ(printed(c.image), c.expected) << (c.databaseOpen ? "with" : "without") << " the database";
    }
}

// The database stays installed throughout; only the wiring's scope ends between the two calls, so
// the change from "Abel" to nothing is the wiring's doing.
TEST_F(StationPrintSituationTest, OnlyTheStationsWiringReadsTheSitting) {
    vorn::CInstallations installations;
    installations.Install(gOpenStudentDatabase, &fDatabase);
    {
        const CStationWiring wiring;
        EXPECT_EQ(printed("1001_0001.JPG"), "Abel");
    }
    EXPECT_EQ(printed("1001_0001.JPG"), "");
}

TEST_F(StationPrintSituationTest, TheStudentsFieldIsInkOnThePrintedPage) {
    const CStationWiring wiring;
    vorn::CInstallations installations;
    installations.Install(gOpenStudentDatabase, &fDatabase);
    installations.Install(gTextMeasurer, platformTextMeasurer());
    // The call to printed() serves only to make the image current; its words are not needed here.
    for (const auto& [image, inked] : {std::pair{"1001_0001.JPG", true}, std::pair{"1000_0001.JPG", false}}) {
        SCOPED_TRACE(image);
        (void)printed(image);
        auto page = pagecheck::whitePage(1000, 600);
        auto text = TDatabaseObject::New(pointsRect(0, 0, 10, 10));
        // At 300 dots per inch 72 points are 300 pixels, so the box spans 300 to 450 one way and
        // 300 to 900 the other, inside the page.
        pagecheck::placed(*text, 72, 72, 108, 216);
        text->fFieldNumber = 2;
        text->fStyle.size = 24;
        ASSERT_TRUE(text->Draw4Printing(page.get(), 300, nullptr));
        // One comparison checks both cases: more than 200 inked pixels for the student with a
        // record, at most 200 for the one without.
        EXPECT_EQ(pagecheck::inkCount(page.get(), nearestPrintRect(*text, 300)) > 200, inked);
    }
}

TEST_F(StationPrintSituationTest, StampsPrintTheSittingsFolderPackageAndDate) {
    // The package is written to this backend in memory, so the test leaves stored settings alone.
    CMemoryUserDefaultsBackend defaults;
    MUserDefaultsBackend* const savedDefaults = setUserDefaultsBackend(&defaults);
    tPrintPackage package;
    package.name.assign("Gold");
    package.items[package.itemCount++] = {1, 1, 2, {}};
    package.items[package.itemCount++] = {1, 2, 3, {}};
    ASSERT_TRUE(writePackage(&package, 2, true));
    fHandler->SetPackageName(Str255("Gold Package"));
    // Differs from the package's item total, 2 + 3 = 5, so that stamp kinds 6 and 7 cannot be
    // mistaken for each other.
    fHandler->SetPackageQuantity(4);
    fHandler->SetPackageNoToPrint(2);
    fHandler->SetTotalNumberOfSheets(7);
    const DateTimeRec sittingMoment{2009, 3, 5, 10, 20, 30, 5};
    (void)getSittingFolders().BuildDateTimeString(sittingMoment);
    Str32 sittingDate;
    // The expected date is formatted from the same moment, so the test does not depend on one date
    // format.
    GetDateString(&sittingMoment, sittingDate);

    struct Case {
        SInt16 kind;
        SInt16 folderPart;
        bool sittingStarted;
        std::string expected;
    };
    const Case cases[] = {
        {1, 1, true, std::string(sittingDate.text())},
        {4, 1, false, "sitting"},
        {4, 3, false, ""}, // a folder name without '_' has no third part
        {5, 1, false, "Gold Package"},
        {6, 1, false, "4"},
        {7, 1, false, "5"}, // the items of package 2, not the quantity ordered
        {8, 1, false, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        fHandler->SetStartSitting(c.sittingStarted);
        auto stamp = TStampObject::New(pointsRect(0, 0, 10, 10));
        stamp->fKind = c.kind;
        stamp->fFolderPart = c.folderPart;
        const CStationWiring wiring;
        EXPECT_EQ(stamp->GetStringToDraw4Printing().toUtf8(), c.expected);
    }
    fHandler->SetStartSitting(false);
    (void)getSittingFolders().BuildDateTimeString();
    // The memory backend is local to this test, so the global must let go of it before the test
    // returns.
    setUserDefaultsBackend(savedDefaults);
}

TEST_F(StationPrintSituationTest, NodesReadTheCanvasFillModeAndTheSepiaTone) {
    tNewCanvasSizesVersion14 canvas;
    canvas.imageSource = kFillMarkedImages;
    tNewCanvasSizesVersion14* const savedCanvas = getCurrentCanvas();
    const tSepiatonePrefs savedSepia = *getMySepiatonePrefs();
    getMySepiatonePrefs()->sepiaColor.red = 111;
    // A negative value shows that the sign survives the way into the tone values.
    getMySepiatonePrefs()->sepiaColor.blue = -22;
    {
        const CStationWiring wiring;
        SetCurrentCanvas(nullptr);
        EXPECT_EQ(printSituation().CurrentFillMode(), 0) << "no canvas";
        SetCurrentCanvas(&canvas);
        EXPECT_EQ(printSituation().CurrentFillMode(), kFillMarkedImages);
        const myImageColorAdjustInfo tone = printSituation().SepiaToneValues();
        EXPECT_EQ(tone.red, 111);
        EXPECT_EQ(tone.blue, -22);
    }
    // The canvas is still current here, so the 0 comes from the wiring being gone.
    EXPECT_EQ(printSituation().CurrentFillMode(), 0);
    // The canvas is a local, so the global pointer is put back before it goes out of scope.
    SetCurrentCanvas(savedCanvas);
    *getMySepiatonePrefs() = savedSepia;
}

} // namespace

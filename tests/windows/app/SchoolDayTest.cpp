// A school day through the windows, with the simulated tethered camera: one student by a scanned
// card, one by the name typed in the student dialog, each ordering packages in the package
// quantity window as their sitting starts and photographed; then the day's orders compiled into
// the log (its exact lines) and the yearbook photos gathered.

#include "app/TetheredStationFixture.h"

#include "windows/framework/Widgets.h"
#include "preferences/general/InputSettings.h"
#include "review/ReviewCommands.h"
#include "windows/review/PreviewImageWindow.h"
#include "school/CustomerBeside.h"
#include "school/PackageOrderLog.h"
#include "school/SchoolQuestions.h"
#include "school/YearbookPhotos.h"
#include "windows/school/PackageQuantityWindow.h"
#include "windows/school/SchoolViewClasses.h"
#include "windows/school/StudentNameWindow.h"
#include "settings/CanvasModel.h"
#include "settings/Packages.h"
#include "support/WindowTestKit.h"

#include <QTest>
#include <QWidget>

namespace {

using vorn::test::CWindowKit;

constexpr OSType button(short n) { return fourCC("pck0") + n; }

class CopyingHost : public MOrderCompileHost {
public:
    bool saveJpegCopy(const std::filesystem::path& image, const std::filesystem::path& copy) override {
        std::error_code error;
        return std::filesystem::copy_file(image, copy, error);
    }
};

class SchoolDay : public TetheredStationFixture {
protected:
    void SetUp() override {
        TetheredStationFixture::SetUp();
        vorn::test::ensureWidgetApplication();
        registerReviewViewClasses();
        registerSchoolViewClasses();
        fInstallations.Install(gPackageQuantityQuestion, tPackageQuantityQuestion(askPackageQuantitiesOnScreen));
        fInstallations.Install(gStudentNameQuestion, tStudentNameQuestion(askStudentNameOnScreen));
    }
    void TearDown() override {
        fReview.reset();
        for (short n = GetNumberOfPackages(); n >= 1; --n)
            DeletePackage(n);
        for (const auto& [slot, canvas] : fSavedCanvases)
            canvasTableOf(1)[slot - 1] = canvas;
        fInstallations.Restore();
        TetheredStationFixture::TearDown();
    }

    void canvas(SInt16 slot, const char* name) {
        fSavedCanvases.emplace(slot, canvasTableOf(1)[slot - 1]);
        canvasTableOf(1)[slot - 1].name.assign(name);
    }
    static void package(short number, const char* name, std::initializer_list<SInt16> canvasSlots) {
        tPrintPackage package;
        package.name.assign(name);
        for (SInt16 slot : canvasSlots)
            package.items[package.itemCount++] = {1, slot, 1, {}};
        ASSERT_TRUE(writePackage(&package, number, true));
    }

    // The quantity window, when it comes, gets these clicks on package buttons, then OK.
    static void orderInTheWindow(std::vector<short> clicks) {
        vorn::test::whilePosed(fourCC("pqty"), [clicks](TWindow& window) {
            CWindowKit kit(window);
            for (short n : clicks)
                kit.click(button(n));
            kit.click(fourCC("ok  "));
        });
    }

    void scan(const std::string& id) {
        QTest::keyClicks(widgetOf(*fReview), QString::fromStdString(id));
        QTest::keyClick(widgetOf(*fReview), Qt::Key_Return);
        vorn::test::processEvents();
    }

    void takePicture() {
        const long before = fHandler->GetNumberOfFiles();
        QTest::keyClick(widgetOf(*fReview), Qt::Key_Space);
        vorn::test::processEvents();
        ASSERT_TRUE(idleUntil([&] { return fHandler->GetNumberOfFiles() == before + 1; })) << toldTheOperator();
        vorn::test::processEvents();
    }

    // The one picture of a student in the sitting folder.
    std::filesystem::path pictureOf(const std::string& student) {
        std::filesystem::path found;
        for (const std::string& name : filesIn(sittingFolder()))
            if (name.starts_with(student + "_") && !isStudentOrderFileName(name)) {
                EXPECT_TRUE(found.empty()) << "one picture of " << student;
                found = sittingFolder() / name;
            }
        return found;
    }

    std::unique_ptr<TPreviewImageWindow> fReview;
    vorn::CInstallations fInstallations;
    std::map<SInt16, tNewCanvasSizesVersion14> fSavedCanvases;
};

TEST_F(SchoolDay, StudentsPhotographedOrderedCompiledAndTheirYearbookPhotosGathered) {
    startWithCamera(kInputTypeNikon, [] {
        getMyInputPrefs()->schoolPhotographyMode = 1;
        getMyInputPrefs()->askPackageQuantities = 1;
    });
    startSitting();
    // The station's settings are in place: the canvases and packages go into them.
    canvas(1, "8x10");
    canvas(2, "5x7");
    canvas(3, "Wallets");
    package(1, "Single", {1});
    package(2, "Family", {2, 3});
    fReview = openPreviewImageWindow(false);
    ASSERT_NE(fReview, nullptr);
    vorn::test::processEvents();

    // The first student by the card: two Singles.
    orderInTheWindow({1, 1});
    scan("1001");
    takePicture();

    // The second by the name typed: one Family.
    vorn::test::whilePosed(fourCC("stnm"), [](TWindow& window) {
        CWindowKit kit(window);
        kit.type(fourCC("barc"), "ADAMS");
        kit.click(fourCC("ok  "));
    });
    orderInTheWindow({2});
    ASSERT_TRUE(fReview->DoReviewCommand(cNewSchoolSitting));
    vorn::test::processEvents();
    takePicture();

    // The next card saves the last student's order; this one orders nothing.
    orderInTheWindow({});
    scan("1002");
    takePicture();

    const std::filesystem::path card = pictureOf("1001"), typed = pictureOf("ADAMS");
    ASSERT_FALSE(card.empty());
    ASSERT_FALSE(typed.empty());
    const auto logged = [](const std::filesystem::path& p) { return p.stem().string() + ".JPG"; };

    CopyingHost host;
    const tCompileResult result = compilePackageOrders(sittingFolder(), "", "06-15-2026", {}, host);
    ASSERT_EQ(result.outcome, CompileOutcome::written) << toldTheOperator();
    EXPECT_EQ(readFileText(result.logFile),
              "1001\t" + logged(card) + "\tSingle\t8x10\t2\t" + card.string() + "\r" +       //
                  "ADAMS\t" + logged(typed) + "\tFamily\t5x7\t1\t" + typed.string() + "\r" + //
                  "ADAMS\t" + logged(typed) + "\tFamily\tWallets\t1\t" + typed.string() + "\r");
    EXPECT_TRUE(std::filesystem::exists(result.logFile.parent_path() / logged(card)));
    EXPECT_EQ(result.logFile.parent_path().filename(), "Log  06-15-2026");
    EXPECT_TRUE(wasCustomerProcessedBeside(card));
    EXPECT_TRUE(wasCustomerProcessedBeside(typed));
    EXPECT_FALSE(wasCustomerProcessedBeside(pictureOf("1002"))) << "nothing ordered, nothing compiled";

    // ADAMS chose the picture for the yearbook.
    FSSpec info;
    ASSERT_EQ(myMakeFSSpecFromPath(sittingFolder() / "ADAMS.info", &info), noErr);
    tCustOrder record;
    ASSERT_EQ(readCustomerInfo2(info, &record), noErr);
    record.yearbookPhotoFileName = Str31::fromUtf8(typed.filename().string());
    ASSERT_EQ(writeCustomerInfo(info, &record), noErr);
    EXPECT_EQ(yearbookPhotosOf(sittingFolder()), std::vector<std::filesystem::path>{typed});
}

} // namespace

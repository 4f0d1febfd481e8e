// School photography in the review window with the simulated tethered camera: a scanned ID typed
// into the window starts the student's part of the sitting, the pictures taken are the
// student's, the quantities asked at the start become the first picture's order, and the next
// student's ID saves it and starts with empty quantities. A scanned ID never leaves the sitting
// folder.

#include "app/TetheredStationFixture.h"
#include "windows/app/BaseWindows.h"
#include "windows/app/MenuBarChoices.h"

#include "platform/framework/Application.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/InputSettings.h"
#include "windows/framework/Grids.h"
#include "platform/toolbox/FourCharCode.h"
#include "review/ReviewCommands.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/school/SchoolPhotographyWindow.h"
#include "windows/school/SchoolViewClasses.h"
#include "windows/school/StudentNameWindow.h"
#include "school/SchoolQuestions.h"
#include "settings/Packages.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "support/WindowTestKit.h"

#include <QTest>
#include <QWidget>

namespace {

// Records the commands that reach the application (the review window's own go to the window).
class TCommandsSeen : public TApplication {
public:
    // The command is noted and not passed on to TApplication, so a command sent here has no
    // further effect, and a test can check that one was sent without anything opening or closing.
    void DoMenuCommand(CommandNumber command) override { fSeen.push_back(command); }
    std::vector<long> fSeen;
};

// SetUp prepares the station and the question hook but opens no sitting, so each test decides when
// that happens. Most call startSchoolSitting, while the test for keys outside a sitting opens the
// review window by itself.
class ReviewSchoolSitting : public TetheredStationFixture {
protected:
    void SetUp() override {
        TetheredStationFixture::SetUp();
        vorn::test::ensureWidgetApplication();
        // The review and school view classes are registered here, ahead of a test opening windows
        // that use them.
        registerReviewViewClasses();
        registerSchoolViewClasses();
        // The hook reads fAnswer at the moment the question comes, so a test changes the reply
        // between two scans by assigning fAnswer first. The student's name is logged whether the
        // reply is an order or a cancel.
        fInstallations.Install(gPackageQuantityQuestion, [this](const tQuantityQuestion& question) {
            fAsked.push_back(question.student);
            return fAnswer;
        });
    }
    void TearDown() override {
        // The review window goes first, while the station and the installed questions are still in
        // place. Left to the destructor, it would outlive the base TearDown.
        fReview.reset();
        fInstallations.Restore();
        TetheredStationFixture::TearDown();
    }

    void startSchoolSitting() {
        // The settings are changed in the start callback, the sitting is started next, and the
        // review window opens last, so it finds a school sitting already running.
        startWithCamera(kInputTypeNikon, [] {
            getMyInputPrefs()->schoolPhotographyMode = 1;
            getMyInputPrefs()->askPackageQuantities = 1;
        });
        startSitting();
        fReview = openPreviewImageWindow(false);
        ASSERT_NE(fReview, nullptr);
        vorn::test::processEvents();
    }

    // Works like a barcode reader that sends its characters as keys and ends with Return. The keys
    // go to the window's own widget, not to a text field.
    void scan(const std::string& id) {
        QTest::keyClicks(widgetOf(*fReview), QString::fromStdString(id));
        QTest::keyClick(widgetOf(*fReview), Qt::Key_Return);
        vorn::test::processEvents();
    }

    // The argument is the number of files the handler must hold afterwards, not how many pictures
    // to take: takePicture(2) presses Space once and waits for the second file. The count starts
    // again with a new student, so 1 is right for each student's first picture.
    void takePicture(long expected) {
        QTest::keyClick(widgetOf(*fReview), Qt::Key_Space);
        vorn::test::processEvents();
        // The picture arrives some time after the key press, so the program is run idle until the
        // count is reached. On a timeout, the messages shown to the operator explain the failure.
        ASSERT_TRUE(idleUntil([&] { return fHandler->GetNumberOfFiles() == expected; })) << toldTheOperator();
        vorn::test::processEvents();
    }

    std::string student() const { return getCurrentCameraHandler()->GetCurrentStudent().toUtf8(); }

    std::unique_ptr<TPreviewImageWindow> fReview;
    vorn::CInstallations fInstallations;
    // Empty means the operator cancelled the question. It starts empty, so a test that leaves it
    // alone still gets its student but no quantities.
    std::optional<tStudentOrder> fAnswer;
    // One entry for each time the question was asked, so comparing the whole list also shows that
    // a scan asked just once.
    std::vector<std::string> fAsked;
};

TEST_F(ReviewSchoolSitting, AScannedIDStartsTheStudentAndTheirOrderFollowsTheirPicture) {
    startSchoolSitting();
    fAnswer = tStudentOrder{};
    // The first number is the package, counted from 1, and the second is how many of it: two of
    // package 1.
    fAnswer->setQuantity(1, 2);
    scan("1234");
    EXPECT_EQ(student(), "1234");
    EXPECT_EQ(fAsked, std::vector<std::string>{"1234"});
    EXPECT_TRUE(std::filesystem::exists(sittingFolder() / "1234.info"));

    takePicture(1);
    const std::vector<std::string> files = filesIn(sittingFolder());
    // The underscore in the prefix keeps 1234.info out of the count, leaving the files named for
    // the picture.
    ASSERT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.starts_with("1234_"); }), 1)
        << testing::PrintToString(files);
    EXPECT_EQ(fReview->SchoolSession().Quantities().quantity(1), 2) << "the quantities asked at the start";

    fAnswer.reset(); // the next student's question is cancelled
    scan("5678");
    EXPECT_EQ(student(), "5678");
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 0) << "only the new student's pictures";
    EXPECT_EQ(fReview->SchoolSession().Quantities(), tStudentOrder{});

    // The first student's picture kept its order.
    std::filesystem::path picture;
    // An order file can share the picture's prefix, so it is filtered out. The picture's own path
    // is needed because readStudentOrderFile finds the order from it.
    for (const std::string& f : filesIn(sittingFolder()))
        if (f.starts_with("1234_") && !isStudentOrderFileName(f))
            picture = sittingFolder() / f;
    ASSERT_FALSE(picture.empty());
    tStudentOrder saved;
    ASSERT_EQ(readStudentOrderFile(picture, &saved), OrderRead::read);
    EXPECT_EQ(saved.quantity(1), 2);

    takePicture(1);
    EXPECT_EQ(fReview->SchoolSession().Quantities(), tStudentOrder{}) << "nothing carried over from 1234";
}

TEST_F(ReviewSchoolSitting, TheSchoolWindowFollowsTheStudentAndTheirPicture) {
    startSchoolSitting();
    tPrintPackage portraits;
    portraits.name.assign("Portraits");
    // Package 1 must exist for the order's first quantity to have a named row in the school
    // window's grid.
    ASSERT_TRUE(writePackage(&portraits, 1, true));
    fAnswer = tStudentOrder{};
    fAnswer->setQuantity(1, 2);
    scan("1234");
    fReview->DoReviewCommand(cSchoolWindow);
    TWindow* school = findWindowByIdentifier(kSchoolPhotographyWindowID);
    ASSERT_NE(school, nullptr);
    EXPECT_TRUE(school->IsShown());
    vorn::test::CWindowKit kit(*school);
    // Reads the grid afresh on each call, rows counted from 1, and joins the two columns with a
    // bar. Package "Portraits" with quantity 2 gives "Portraits|2"; a row with an empty second
    // column ends in the bar.
    const auto rows = [&kit] {
        auto& grid = kit.viewAs<TTextGridView>(fourCC("xxxx"));
        std::vector<std::string> texts;
        for (short r = 1; r <= grid.GetNumberOfRows(); ++r)
            texts.push_back(grid.GetText(r, 1) + "|" + grid.GetText(r, 2));
        return texts;
    };
    EXPECT_EQ(kit.textOf(fourCC("stID")), "1234");
    // The quantities are already known here, but with no picture to hold them the grid shows its
    // placeholder row.
    EXPECT_EQ(rows(), std::vector<std::string>{"< Select An Image >|"});

    takePicture(1);
    EXPECT_EQ(rows(), std::vector<std::string>{"Portraits|2"}) << "the quantities asked, on the first picture";
    EXPECT_TRUE(kit.textOf(fourCC("file")).starts_with("1234_"));

    fAnswer.reset();
    scan("5678");
    EXPECT_EQ(kit.textOf(fourCC("stID")), "5678");
    EXPECT_EQ(rows(), std::vector<std::string>{"< Select An Image >|"});
    fReview->DoReviewCommand(cSchoolWindow);
    EXPECT_EQ(findWindowByIdentifier(kSchoolPhotographyWindowID), school) << "made once, brought to the front";
}

TEST_F(ReviewSchoolSitting, AScannedIDBecomesASafeName) {
    startSchoolSitting();
    scan("../x:1");
    // The leading dot becomes an underscore, the second dot stays, and the slash and the colon
    // each become a hyphen: "../x:1" gives "_.-x-1".
    EXPECT_EQ(student(), "_.-x-1");
    EXPECT_TRUE(std::filesystem::exists(sittingFolder() / "_.-x-1.info"));
    // The parent folder is where the unchanged ID would have put its file.
    EXPECT_FALSE(std::filesystem::exists(sittingFolder().parent_path() / "x:1.info"));
}

TEST_F(ReviewSchoolSitting, OutsideARunningSittingKeysKeepTheirMeaning) {
    // School mode is on but startSitting is not called, so the missing sitting is what makes the
    // scan leave the student alone.
    startWithCamera(kInputTypeNikon, [] { getMyInputPrefs()->schoolPhotographyMode = 1; });
    fReview = openPreviewImageWindow(false);
    ASSERT_NE(fReview, nullptr);
    const std::string before = student();
    scan("42");
    EXPECT_EQ(student(), before);
}

TEST_F(ReviewSchoolSitting, OrderedImagesAreMarkedAndTheShownImageCopiedForAnotherCustomer) {
    startSchoolSitting();
    tPrintPackage single;
    single.name = Str31("Single");
    ASSERT_TRUE(writePackage(&single, 1, true)); // an order counts for the packages there are
    fAnswer = tStudentOrder{};
    fAnswer->setQuantity(1, 1);
    scan("1234");
    takePicture(1);
    fAnswer.reset();
    takePicture(2); // leaving the first picture writes its order; the second has none
    EXPECT_EQ(reviewCommandEnabled(cMarkOrderedImages, {.schoolMode = true}), std::optional(true));
    fReview->MarkOrderedImages();
    ASSERT_EQ(fHandler->GetNumberOfFiles(), 2);
    std::vector<bool> marked;
    // List positions count from 1. The first picture took the order asked at the scan and the
    // second got none, hence true, then false.
    for (long n = 1; n <= 2; ++n)
        marked.push_back(fHandler->GetFileList()->At(n)->IsImageMarked());
    EXPECT_EQ(marked, (std::vector<bool>{true, false}));

    // The name is taken before the copy is made, so the later comparison does not depend on what
    // copying does to the list or the shown position.
    const std::string shown = fHandler->GetFileList()->At(fReview->GetShownPosition())->GetFileName().toUtf8();
    fInstallations.Install(gStudentNameQuestion, [](const std::string&) { return std::optional<std::string>("ANN LEE"); });
    EXPECT_TRUE(fReview->SaveCurrentWithNewName());
    std::vector<std::string> copies;
    for (const std::string& f : filesIn(sittingFolder()))
        if (f.starts_with("ANN LEE_"))
            copies.push_back(f);
    ASSERT_EQ(copies.size(), 1u) << testing::PrintToString(filesIn(sittingFolder()));
    EXPECT_EQ(std::filesystem::path(copies[0]).extension(), std::filesystem::path(shown).extension());
    EXPECT_TRUE(std::filesystem::exists(sittingFolder() / "ANN LEE.info"));

    fInstallations.Install(gStudentNameQuestion, [](const std::string&) { return std::optional<std::string>(); });
    EXPECT_FALSE(fReview->SaveCurrentWithNewName()) << "cancelled";
}

// The student dialog cancelled while the camera has no student yet: window 1298 offers to try
// again (the dialog comes back once the event is over) or to go back to the main window. With a
// student known, a cancel only leaves that student.
TEST_F(ReviewSchoolSitting, ACancelledStudentDialogWithNoStudentTriesAgainOrGoesBack) {
    startSchoolSitting();
    TCommandsSeen application;
    // Each dialog takes the front entry, so the list needs one entry for every dialog expected:
    // first a cancel, then a name.
    std::vector<std::optional<std::string>> typed = {std::nullopt, "ADAMS"};
    fInstallations.Install(gStudentNameQuestion, [&typed](const std::string&) {
        const std::optional<std::string> name = typed.front();
        typed.erase(typed.begin());
        return name;
    });
    bool retry = true;
    int asked = 0;
    fInstallations.Install(gNoStudentQuestion, [&] {
        ++asked;
        return retry;
    });
    ASSERT_TRUE(student().starts_with("???")) << student();

    // The call returns false for the cancelled dialog even though a retry was chosen. The second
    // dialog waits as a posted command until runPostedCommands below.
    EXPECT_FALSE(fReview->NewSchoolPhotographySitting({}));
    EXPECT_EQ(asked, 1);
    vorn::test::runPostedCommands();
    EXPECT_EQ(student(), "ADAMS") << "the dialog asked again";
    EXPECT_TRUE(application.fSeen.empty());

    typed = {std::nullopt};
    EXPECT_FALSE(fReview->NewSchoolPhotographySitting({}));
    vorn::test::runPostedCommands();
    EXPECT_EQ(asked, 1) << "a student is known";
    EXPECT_EQ(student(), "ADAMS");

    // Puts the camera back to the name it has before any student is known, so the next cancel
    // brings the question again.
    getCurrentCameraHandler()->SetCurrentStudent(Str255("???"));
    retry = false;
    typed = {std::nullopt};
    EXPECT_FALSE(fReview->NewSchoolPhotographySitting({}));
    vorn::test::runPostedCommands();
    // The counter runs through the whole test: one from the first cancel, none while ADAMS was
    // known, and one now.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(typed.empty()) << "not asked again";
    EXPECT_EQ(application.fSeen, std::vector<long>{1000}) << "back to the main window";
}

// The operator asks for the next student by key or from the Review menu, not only after a refused
// ID: the student dialog comes, and the name typed is the student.
TEST_F(ReviewSchoolSitting, TheOperatorAsksForANewStudentByKeyOrMenu) {
    startSchoolSitting();
    TCommandsSeen application;
    application.SetTarget(fReview.get());
    // The review File menu in place of the program's, as the station opens the window.
    InstallNewFileMenu();
    fInstallations.Keep(UnInstallNewFileMenu);
    // The real on-screen dialog is installed here, so the name passes through its field and OK
    // button.
    fInstallations.Install(gStudentNameQuestion, tStudentNameQuestion(askStudentNameOnScreen));
    // The act is set up before the key or menu choice that opens the dialog. It runs after
    // typeName has returned, so the name is captured by value.
    const auto typeName = [](const std::string& name) {
        vorn::test::whilePosed(fourCC("stnm"), [name](TWindow& dialog) {
            vorn::test::CWindowKit kit(dialog);
            kit.type(fourCC("barc"), name);
            kit.screenshot("review-new-student");
            kit.click(kOKIdentifier);
        });
    };
    QWidget* window = widgetOf(*fReview);
    window->activateWindow();
    vorn::test::processEvents();
    typeName("ADAMS");
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    vorn::test::processEvents();
    EXPECT_EQ(student(), "ADAMS");
    EXPECT_TRUE(std::filesystem::exists(sittingFolder() / "ADAMS.info"));

    typeName("BAKER");
    vorn::test::CWindowKit backOnReview(*fReview); // the operator clicks on the review window again
    ASSERT_TRUE(vorn::test::chooseFromBar(*fReview, "Review", "New Student…"));
    EXPECT_EQ(student(), "BAKER");
    EXPECT_EQ(vorn::test::forgetPosedActs(), 0u) << "each dialog came";
}

// With the student dialog's box on, each student's start asks the first customer number, which
// the camera numbers the student's pictures from.
TEST_F(ReviewSchoolSitting, TheFirstCustomerNumberIsAskedWhenTheDialogSaysSo) {
    startSchoolSitting();
    // The preference is shared beyond this test and is put back on the last line. The checks in
    // between are all EXPECT, which carry on after a failure; an ASSERT here could return before
    // the restore.
    const bool saved = getMyBarcodeAppPrefs()->promptForStartingNumber;
    std::vector<long> shown;
    std::optional<long> answer = 40;
    fInstallations.Install(gFirstCustomerNumberQuestion, [&](long current) {
        shown.push_back(current);
        return answer;
    });
    TCameraHandler* camera = getCurrentCameraHandler();
    camera->SetCustomerStartValue(7);

    getMyBarcodeAppPrefs()->promptForStartingNumber = false;
    scan("1234");
    EXPECT_TRUE(shown.empty());

    getMyBarcodeAppPrefs()->promptForStartingNumber = true;
    scan("5678");
    // The question is offered the camera's current number, 7, and the answer 40 replaces it. The
    // third scan is therefore offered 40.
    EXPECT_EQ(shown, std::vector<long>{7});
    EXPECT_EQ(camera->GetCustomerStartValue(), 40);

    answer.reset();
    scan("9999");
    EXPECT_EQ(shown, (std::vector<long>{7, 40}));
    EXPECT_EQ(camera->GetCustomerStartValue(), 40) << "a cancel keeps the number";
    getMyBarcodeAppPrefs()->promptForStartingNumber = saved;
}

} // namespace

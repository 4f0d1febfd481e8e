// Next and Previous Customer in the review window: in school photography outside a running
// sitting, with the special database mode (the list holds one customer's images), the commands
// step through the customer files of the folder shown; at the last customer alert 1069 offers to
// go round to the first. Find and Edit Customer work in the student database window.

#include "windows/app/ReviewWindowFixture.h"

#include "app/CurrentInputHandler.h"
#include "capture/CameraHandler.h"
#include "capture/SchoolModeFiles.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/InputSettings.h"
#include "review/ReviewCommands.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "sittings/ImageFileObject.h"
#include "school/SchoolQuestions.h"
#include "windows/school/StudentDatabaseWindow.h"
#include "settings/PredefinedTexts.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ProgressIndicator.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

class ReviewCustomersTest : public ReviewWindowFixture {
protected:
    void SetUp() override {
        ReviewWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        fSavedInput = *getMyInputPrefs();
        std::filesystem::remove(fFolder / "A_0001.jpg");
        std::filesystem::remove(fFolder / "A_0002.jpg");
        std::filesystem::remove(fFolder / "A_0003.jpg");
        for (const char* customer : {"ANN", "BOB", "CAT"})
            std::ofstream(fFolder / (std::string(customer) + ".info")) << "";
        picture("ANN_0001.jpg", 300, 200, 0xFF0000);
        picture("BOB_0001.jpg", 300, 200, 0x00FF00);
        picture("BOB_0002.jpg", 200, 300, 0x00FF00);
        picture("CAT_0001.jpg", 300, 200, 0x0000FF);
    }
    void TearDown() override {
        // An act whose pose never came would answer a later test's database window.
        EXPECT_EQ(vorn::test::forgetPosedActs(), 0u) << "the database window did not pose for every act";
        *getMyDatabasePrefs() = fSavedDatabase;
        closeStudentDatabaseWindow();
        *getMyInputPrefs() = fSavedInput;
        ReviewWindowFixture::TearDown();
    }

    // The customer mode's review window, showing BOB.
    TPreviewImageWindow& openOnBob() {
        TPreviewImageWindow& review = openOnTheSitting();
        getMyInputPrefs()->schoolPhotographyMode = 1;
        gIsSpecialDbMode = true;
        EXPECT_TRUE(review.SetForNewCustomer("BOB"));
        vorn::test::processEvents();
        return review;
    }

    static std::vector<std::string> listed() {
        std::vector<std::string> names;
        TVORNFileHandler* handler = getCurrentInputHandler();
        for (long n = 1; handler && n <= handler->GetNumberOfFiles(); ++n)
            names.push_back(handler->GetImage(n)->GetFileName().toUtf8());
        return names;
    }
    static std::string student() { return getCurrentCameraHandler()->GetCurrentStudent().toUtf8(); }

    // The student database window made as the Tools menu makes it, with the school open.
    TImportFileWindow& openSchool(const std::string& students) {
        const std::filesystem::path folder = fRoot / "databases";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Lincoln", std::ios::binary) << students;
        tStudentDatabasePlaces places;
        places.databaseFolder = folder;
        TImportFileWindow* window = studentDatabaseWindow(places);
        if (!window)
            throw std::runtime_error("no student database window");
        EXPECT_TRUE(window->OpenSchool("Lincoln"));
        return *window;
    }
    // A control of one panel of the database window (the panels hold alike identifiers).
    static QWidget& in(TWindow& window, OSType panel, OSType identifier) {
        TView* holder = window.FindSubView(panel);
        TView* view = holder ? holder->FindSubView(identifier) : nullptr;
        if (!view || !widgetOf(*view))
            throw std::runtime_error("no such control in the panel");
        return *widgetOf(*view);
    }
    static void clickIn(TWindow& window, OSType panel, OSType identifier) {
        QWidget& button = in(window, panel, identifier);
        EXPECT_TRUE(button.isVisible() && button.isEnabled()) << "a button the operator can press";
        QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, button.rect().center());
        vorn::test::processEvents();
    }
    static QLineEdit& field(TWindow& window, OSType panel, short n) {
        return static_cast<QLineEdit&>(in(window, panel, fourCC("st00") + OSType(n - 1)));
    }
    // Runs `act`; whether the database window posed meanwhile (the pose is then closed). A hook
    // armed for a pose that never comes would act on the next test's pose instead.
    static bool posesDatabase(const std::function<void()>& act) {
        const auto posed = std::make_shared<bool>(false);
        QTimer::singleShot(0, [posed] {
            TWindow* window = findWindowByIdentifier(fourCC("ipwd"));
            if (window && isPosingModally(*window)) {
                *posed = true;
                widgetOf(*window)->close();
            }
        });
        act();
        vorn::test::processEvents();
        return *posed;
    }
    static std::string predefined(short entry) {
        Str255 text;
        TPredefinedStringHandler().GetString(entry, text);
        return text.toUtf8();
    }

    tInputPrefs fSavedInput;
    tDatabasePrefs fSavedDatabase = *getMyDatabasePrefs();
};

constexpr OSType kFindPanel = fourCC("pan2");
constexpr OSType kEditPanel = fourCC("pan4");

TEST_F(ReviewCustomersTest, FindCustomerTakesTheStudentTheOperatorDisplays) {
    TPreviewImageWindow& review = openOnBob();
    TImportFileWindow& database = openSchool("ANN\tAnderson\rBOB\tBaker\rCAT\tCarter\tGrade 3\r");
    auto* tabs = widgetOf<QTabWidget>(*database.FindSubView(fourCC("tab1")));
    ASSERT_NE(tabs, nullptr);

    // Cancelled: nothing changes, and the window is whole again for its next use.
    vorn::test::whilePosed(fourCC("ipwd"), [&](TWindow& window) {
        EXPECT_EQ(database.CurrentTab(), TImportFileWindow::kFindTab);
        EXPECT_FALSE(tabs->isTabEnabled(TImportFileWindow::kEditTab - 1));
        EXPECT_FALSE(tabs->isTabEnabled(TImportFileWindow::kSchoolTab - 1));
        EXPECT_EQ(vorn::test::CWindowKit(window).textOf(fourCC("done")), "&Display");
        QTest::mouseClick(&in(window, fourCC("ipwd"), fourCC("cabt")), Qt::LeftButton);
    });
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cFindCustomer));
    EXPECT_EQ(student(), "BOB");
    EXPECT_TRUE(tabs->isTabEnabled(TImportFileWindow::kSchoolTab - 1));
    EXPECT_FALSE(in(database, fourCC("ipwd"), fourCC("cabt")).isVisible());

    // Searched and displayed: the student's images and texts come with him.
    vorn::test::whilePosed(fourCC("ipwd"), [&](TWindow& window) {
        field(window, kFindPanel, 2).setText("Carter");
        clickIn(window, kFindPanel, fourCC("find"));
        EXPECT_EQ(field(window, fourCC("pan1"), 1).text(), "CAT");
        vorn::test::CWindowKit(window).screenshot("review-find-customer");
        QTest::mouseClick(&in(window, fourCC("ipwd"), fourCC("done")), Qt::LeftButton);
    });
    EXPECT_TRUE(review.FindCustomer());
    EXPECT_EQ(student(), "CAT");
    EXPECT_EQ(listed(), std::vector<std::string>{"CAT_0001.jpg"});
    EXPECT_EQ(predefined(1), "CAT");
    EXPECT_EQ(predefined(2), "Carter");
    EXPECT_EQ(predefined(3), "Grade 3");
    EXPECT_EQ(predefined(4), "") << "a field the student lacks empties its text";

    // Displayed straight from the find panel: what it holds is searched first.
    vorn::test::whilePosed(fourCC("ipwd"), [&](TWindow& window) {
        field(window, kFindPanel, 1).setText("ANN");
        QTest::mouseClick(&in(window, fourCC("ipwd"), fourCC("done")), Qt::LeftButton);
    });
    EXPECT_TRUE(review.FindCustomer());
    EXPECT_EQ(student(), "ANN");
}

TEST_F(ReviewCustomersTest, EditCustomerOpensTheStudentsOwnRecordOnly) {
    TPreviewImageWindow& review = openOnBob();
    TImportFileWindow& database = openSchool("ANN\tAnderson\rBOBBY\tBrown\rBOB\tBaker\r");
    vorn::test::whilePosed(fourCC("ipwd"), [&](TWindow& window) {
        EXPECT_EQ(database.CurrentTab(), TImportFileWindow::kEditTab);
        EXPECT_EQ(field(window, kEditPanel, 1).text(), "BOB");
        field(window, kEditPanel, 2).setText("Baker-Smith");
        THeadlessAlerts::shared().queueAnswer(1068, 2);
        clickIn(window, kEditPanel, fourCC("save"));
        QTest::mouseClick(&in(window, fourCC("ipwd"), fourCC("done")), Qt::LeftButton);
    });
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cEditCustomer));
    const TRecordObject* bob = database.Database().FindKeyRecord("BOB");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->Get(2), "Baker-Smith");

    // A student the database does not hold is told, never shown as the nearest one.
    ASSERT_TRUE(review.SetForNewCustomer("BO"));
    THeadlessAlerts::shared().reset();
    EXPECT_FALSE(posesDatabase([&] { EXPECT_FALSE(review.GetCustomerAndEdit()); }));
    ASSERT_FALSE(THeadlessAlerts::shared().shown().empty());
    EXPECT_NE(THeadlessAlerts::shared().shown().back().paramTexts[0].find("BO"), std::string::npos);
}

TEST_F(ReviewCustomersTest, NextAndPreviousStepThroughTheFoldersCustomers) {
    TPreviewImageWindow& review = openOnBob();
    ASSERT_NE(getCurrentCameraHandler(), nullptr);
    EXPECT_EQ(listed(), (std::vector<std::string>{"BOB_0001.jpg", "BOB_0002.jpg"}));
    EXPECT_EQ(review.GetShownPosition(), 1);

    EXPECT_TRUE(vorn::test::chooseMenuCommand(cNextCustomer));
    EXPECT_EQ(student(), "CAT");
    EXPECT_EQ(listed(), std::vector<std::string>{"CAT_0001.jpg"});
    EXPECT_EQ(review.GetShownPosition(), 1);
    EXPECT_EQ(label(*review.GetPreviewMainView(kSingleImageReviewMode)), "CAT_0001.jpg  [W:300 H:200]   (1 of 1)");
    if (TThumbnailStripWindow* strip = findThumbnailStrip()) {
        EXPECT_EQ(strip->GetPages().GetCount(), 1);
    }

    // Past the last customer: asked, and round to the first on its first button.
    THeadlessAlerts::shared().queueAnswer(1069, 1);
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cNextCustomer));
    EXPECT_EQ(student(), "ANN");
    EXPECT_EQ(listed(), std::vector<std::string>{"ANN_0001.jpg"});
    screenshot(review, "review-next-customer");

    // Before the first there is none: nothing changes.
    EXPECT_FALSE(review.GetPreviousCustomer());
    EXPECT_EQ(student(), "ANN");
    EXPECT_TRUE(review.GetNextCustomer());
    EXPECT_TRUE(review.GetPreviousCustomer());
    EXPECT_EQ(student(), "ANN");

    // Past the last customer with the other answer: the customer stays.
    ASSERT_TRUE(review.SetForNewCustomer("CAT"));
    THeadlessAlerts::shared().queueAnswer(1069, 2);
    EXPECT_FALSE(review.GetNextCustomer());
    EXPECT_EQ(student(), "CAT");
}

TEST_F(ReviewCustomersTest, TheSittingsStudentDatabaseIsCheckedAsTheWindowIsBuilt) {
    // The database in use and no student in it: asked as the window is built, and on the first
    // answer the database window is posed on its school tab.
    getMyDatabasePrefs()->useDatabase = 1;
    TImportFileWindow& database = openSchool("");
    THeadlessAlerts::shared().reset();
    THeadlessAlerts::shared().queueAnswer(1071, 1);
    short posedOn = 0;
    vorn::test::whilePosed(fourCC("ipwd"), [&](TWindow& window) {
        posedOn = database.CurrentTab();
        QTest::mouseClick(&in(window, fourCC("ipwd"), fourCC("done")), Qt::LeftButton);
    });
    TPreviewImageWindow& review = openOnTheSitting();
    EXPECT_EQ(posedOn, TImportFileWindow::kSchoolTab);
    const auto asked = [] {
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            if (alert.alertID == 1071)
                return true;
        return false;
    };
    EXPECT_TRUE(asked());
    EXPECT_TRUE(review.IsShown()) << "the window goes on to open";

    struct tCase {
        const char* name;
        SInt16 useDatabase;
        const char* students;
        short answer;
        bool asks;
        bool poses;
    };
    for (const tCase& c : {
             tCase{"the database not in use", 0, "", 1, false, false},
             tCase{"students held", 1, "ANN\tAnderson\r", 1, false, false},
             tCase{"no student, not now", 1, "", 2, true, false},
             tCase{"no student, opened", 1, "", 1, true, true},
         }) {
        getMyDatabasePrefs()->useDatabase = c.useDatabase;
        (void)openSchool(c.students);
        THeadlessAlerts::shared().reset();
        THeadlessAlerts::shared().queueAnswer(1071, c.answer);
        EXPECT_EQ(posesDatabase([&] { review.CheckStudentDatabase(); }), c.poses) << c.name;
        EXPECT_EQ(asked(), c.asks) << c.name;
    }
}

TEST_F(ReviewCustomersTest, WithEveryFileListedAStudentChosenIsJumpedTo) {
    TPreviewImageWindow& review = openOnBob();
    getMyInputPrefs()->schoolAcceptAllFiles = 1;
    ASSERT_TRUE(review.SetForNewCustomer("BOB"));
    const std::vector<std::string> everyFile{"ANN_0001.jpg", "BOB_0001.jpg", "BOB_0002.jpg", "CAT_0001.jpg"};
    ASSERT_EQ(listed(), everyFile);
    TThumbnailStripWindow* strip = findThumbnailStrip();
    ASSERT_NE(strip, nullptr);
    // One slot: the strip shows the image it jumped to and no other.
    widgetOf(*strip)->resize(150, widgetOf(*strip)->height());
    vorn::test::processEvents();
    ASSERT_EQ(strip->GetPages().GetSlotsPerPage(), 1);

    const std::filesystem::path stray = std::filesystem::current_path() / "DAN.info";
    const bool strayBefore = std::filesystem::exists(stray);
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cNewSchoolSitting));
    struct tCase {
        const char* name;
        const char* id;
        const char* student;
        long firstShown;
    };
    for (const tCase& c : {tCase{"a student with one image", "CAT", "CAT", 4}, tCase{"the first of two", "BOB", "BOB", 2},
                           tCase{"a student without images leaves the strip", "DAN", "DAN", 2}}) {
        EXPECT_TRUE(review.NewSchoolPhotographySitting(c.id)) << c.name;
        EXPECT_EQ(student(), c.student) << c.name;
        EXPECT_EQ(strip->GetPages().GetFirstShown(), c.firstShown) << c.name;
        EXPECT_EQ(listed(), everyFile) << c.name << ": nothing is started or listed again";
    }
    // The customer file of a student new to the folder goes beside the images, never into the
    // program's working folder.
    EXPECT_TRUE(std::filesystem::exists(fFolder / "DAN.info"));
    EXPECT_TRUE(strayBefore || !std::filesystem::exists(stray));
    // Stepping and finding customers have no place among every file.
    EXPECT_FALSE(vorn::test::chooseMenuCommand(cNextCustomer));
    EXPECT_FALSE(vorn::test::chooseMenuCommand(cFindCustomer));
}

TEST_F(ReviewCustomersTest, TheStepsAreOffOutsideTheCustomerMode) {
    TPreviewImageWindow& review = openOnBob();
    struct tCase {
        const char* name;
        SInt16 school;
        bool special;
    };
    for (const tCase& c : {tCase{"not school photography", 0, true}, tCase{"no special database mode", 1, false}}) {
        getMyInputPrefs()->schoolPhotographyMode = c.school;
        gIsSpecialDbMode = c.special;
        EXPECT_FALSE(vorn::test::chooseMenuCommand(cNextCustomer)) << c.name << ": disabled";
        EXPECT_FALSE(vorn::test::chooseMenuCommand(cPreviousCustomer)) << c.name << ": disabled";
    }
    getMyInputPrefs()->schoolPhotographyMode = 0;
    EXPECT_FALSE(review.GetNextCustomer());
    EXPECT_EQ(student(), "BOB");
}

// Outside a sitting, a customer's files looked for on the one-up page show "Looking For Image
// Files…" while the barcode settings ask for it ('sant'), and only there.
TEST_F(ReviewCustomersTest, TheSearchOnTheOneUpPageShowsItsProgressWhenAsked) {
    TPreviewImageWindow& review = openOnBob();
    const tBarcodeAppPrefs saved = *getMyBarcodeAppPrefs();
    CHeadlessProgressSink sink;
    MProgressSink* before = getTMyProgressIndicator()->SetSink(&sink);
    struct tCase {
        const char* name;
        SInt16 mode;
        SInt16 asked;
        bool shown;
    };
    for (const tCase& c : {tCase{"asked, on the one-up page", kNewOneUpReviewMode, 1, true},
                           tCase{"not asked", kNewOneUpReviewMode, 0, false},
                           tCase{"asked, in the single-image mode", kSingleImageReviewMode, 1, false}}) {
        SCOPED_TRACE(c.name);
        review.DoModeChange(c.mode, false);
        vorn::test::processEvents();
        ASSERT_EQ(review.GetMode(), c.mode);
        getMyBarcodeAppPrefs()->sessionRunFlag = c.asked;
        sink.Clear();
        EXPECT_TRUE(review.NewSchoolPhotographySitting("CAT"));
        EXPECT_EQ(student(), "CAT");
        const auto& runs = sink.Runs();
        const bool shown = std::any_of(runs.begin(), runs.end(), [](const CHeadlessProgressSink::tRun& run) {
            return run.title == "Looking For Image Files\u2026" && run.finished;
        });
        EXPECT_EQ(shown, c.shown);
    }
    getTMyProgressIndicator()->SetSink(before);
    *getMyBarcodeAppPrefs() = saved;
}

} // namespace

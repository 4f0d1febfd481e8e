// The student database asked on screen: the confirmation before school prints names the
// sitting's database and takes another school, and a starting student's look-up shows the
// student's record, or asks what to do when the ID is not in the database: back to the main
// window, try again, or add the student there and then.

#include "windows/school/DatabaseCheckWindows.h"

#include "SchoolWindowFixture.h"
#include "school/StudentDatabaseFiles.h"
#include "windows/framework/Widgets.h"
#include "windows/school/StudentDatabaseWindow.h"
#include "settings/PredefinedTexts.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

using vorn::test::CWindowKit;

constexpr OSType kDatabaseWindow = fourCC("ipwd");
constexpr OSType kNotFoundWindow = fourCC("stnf");
constexpr OSType kConfirmWindow = fourCC("cfdb");

// The number is added to the last character of the code: field 1 is st00 and field 2 is st01.
// Fields count from 1, and up to 10 the last character stays a digit.
OSType field(short n) { return fourCC("st00") + OSType(n - 1); }

// Each test gets two school files in a database folder of its own. The database window and the
// first predefined text outlast a test, so the cleanup registered in SetUp closes the one and
// restores the other.
class DatabaseCheckWindowsTest : public SchoolWindowFixture {
protected:
    void SetUp() override {
        SchoolWindowFixture::SetUp();
        fPlaces.databaseFolder = makeFolder("VORN DATABASE FOLDER");
        fPlaces.sittingFolder = fSitting;
        // A tab separates the fields of a record and a carriage return ends it. The first field is
        // the student's ID, the second the name.
        writeFile(fPlaces.databaseFolder / "Lincoln High", "100\tAbel\r200\tLane\r300\tMoss\r");
        writeFile(fPlaces.databaseFolder / "Washington", "900\tWest\r");
        THeadlessAlerts::shared().reset();
        TPredefinedStringHandler predefined;
        Str255 first;
        predefined.GetString(1, first);
        // The text is captured by value and a new handler is made inside, because SetUp's locals
        // are gone when this runs.
        fInstallations.Keep([first] {
            closeStudentDatabaseWindow();
            TPredefinedStringHandler restore;
            restore.SetString(1, first);
        });
    }

    // The browse and add panels use the same field codes, so the search goes through the panel
    // first; from the window it could end in the wrong one.
    static QLineEdit& fieldIn(TWindow& window, OSType panel, short n) {
        TView* view = window.FindSubView(panel)->FindSubView(field(n));
        return *widgetOf<QLineEdit>(*view);
    }
    // Qt counts tabs from 0 and the window's tab constants count from 1, hence the added 1.
    static int currentTab(TWindow& window) {
        return widgetOf<QTabWidget>(*window.FindSubView(fourCC("tab1")))->currentIndex() + 1;
    }

    tStudentDatabasePlaces fPlaces;
};

TEST_F(DatabaseCheckWindowsTest, TheConfirmationNamesTheSittingsDatabaseAndTakesAnother) {
    // The link ties the sitting's folder to a school's file; the confirmation takes the name it
    // shows from there.
    ASSERT_TRUE(linkSittingFolderToDatabase(fSitting, fPlaces.databaseFolder / "Lincoln High"));
    vorn::test::whilePosed(kConfirmWindow, [](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_EQ(kit.textOf(fourCC("dbnm")), "Lincoln High");
        kit.screenshot("school-confirm-database");
        kit.choose(fourCC("exis"), 2);
        // The school selected in the menu is taken over by this button, and the name shown changes
        // after it.
        kit.click(fourCC("chdb"));
        EXPECT_EQ(kit.textOf(fourCC("dbnm")), "Washington");
        kit.click(fourCC("ok  "));
    });
    EXPECT_TRUE(confirmStudentDatabaseOnScreen(fPlaces));
    // Confirming also decides which school the database window works with, so the window is asked
    // for its name after the dialog has closed.
    TImportFileWindow* database = studentDatabaseWindow(fPlaces);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->DatabaseName(), "Washington") << "the students printed are that school's";

    vorn::test::whilePosed(kConfirmWindow, [](TWindow& window) { CWindowKit(window).key(Qt::Key_Escape); });
    EXPECT_FALSE(confirmStudentDatabaseOnScreen(fPlaces));

    // Washington was chosen earlier and its file is still there, yet the name shown is the one for
    // a missing database: the confirmation goes by the sitting's link, which leads to the removed
    // file.
    std::filesystem::remove(fPlaces.databaseFolder / "Lincoln High");
    vorn::test::whilePosed(kConfirmWindow, [](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_EQ(kit.textOf(fourCC("dbnm")), kDatabaseNotFound);
        kit.click(fourCC("canc"));
    });
    EXPECT_FALSE(confirmStudentDatabaseOnScreen(fPlaces));
}

TEST_F(DatabaseCheckWindowsTest, AStudentInTheDatabaseIsShownAndTaken) {
    ASSERT_TRUE(linkSittingFolderToDatabase(fSitting, fPlaces.databaseFolder / "Lincoln High"));
    vorn::test::whilePosed(kDatabaseWindow, [](TWindow& window) {
        EXPECT_EQ(currentTab(window), TImportFileWindow::kBrowseTab);
        EXPECT_EQ(fieldIn(window, fourCC("pan1"), 2).text().toStdString(), "Lane");
        CWindowKit(window).click(fourCC("done"));
    });
    tStudentRecordTaken taken;
    EXPECT_EQ(lookUpStudentOnScreen(fPlaces, "200", &taken), StudentLookup::found);
    EXPECT_EQ(taken.key, "200");
    // The fields of the taken record count from 0, so index 1 is what the window shows as field 2.
    EXPECT_EQ(taken.fields[1], "Lane");
    EXPECT_EQ(taken.databaseName, "Lincoln High");
    // The look-up also puts the student's ID into the first predefined text, which is why the
    // fixture saves and restores that text.
    TPredefinedStringHandler predefined;
    Str255 first;
    predefined.GetString(1, first);
    EXPECT_EQ(first.toUtf8(), "200") << "the print drawing reads the student from the predefined texts";

    // Letter case aside, the ID is the student's; cancelling the database window asks again.
    writeFile(fPlaces.databaseFolder / "Lincoln High", "100\tAbel\rab7\tLane\r");
    // The window is closed so that the next look-up opens it on the rewritten file rather than on
    // the records read before.
    closeStudentDatabaseWindow();
    vorn::test::whilePosed(kDatabaseWindow, [](TWindow& window) {
        // The ID is shown as the file has it, ab7, not as it was asked for, AB7.
        EXPECT_EQ(fieldIn(window, fourCC("pan1"), 1).text().toStdString(), "ab7");
        CWindowKit(window).key(Qt::Key_Escape);
    });
    // The student was found, but leaving with Escape instead of the done button does not accept
    // the record.
    EXPECT_EQ(lookUpStudentOnScreen(fPlaces, "AB7", &taken), StudentLookup::retry);
}

TEST_F(DatabaseCheckWindowsTest, AStudentNotInTheDatabaseIsAskedAbout) {
    ASSERT_TRUE(linkSittingFolderToDatabase(fSitting, fPlaces.databaseFolder / "Lincoln High"));
    struct tCase {
        const char* name;
        OSType answer;
        StudentLookup result;
    };
    // An answer of 0 stands for no button: the callback presses Escape instead, which has the same
    // result as trying again.
    for (const tCase& c : {tCase{"main window", fourCC("rtrn"), StudentLookup::returnToMain},
                           tCase{"try again", fourCC("rtry"), StudentLookup::retry},
                           tCase{"escape", 0, StudentLookup::retry}}) {
        SCOPED_TRACE(c.name);
        // Capturing the case by reference holds because the dialog opens and closes within the
        // same pass of the loop.
        vorn::test::whilePosed(kNotFoundWindow, [&c](TWindow& window) {
            CWindowKit kit(window);
            EXPECT_EQ(kit.textOf(fourCC("stid")), "250");
            if (c.answer)
                kit.click(c.answer);
            else
                kit.key(Qt::Key_Escape);
        });
        // A fresh record for each case shows that the look-up leaves the key empty when no student
        // is taken.
        tStudentRecordTaken taken;
        EXPECT_EQ(lookUpStudentOnScreen(fPlaces, "250", &taken), c.result);
        EXPECT_TRUE(taken.key.empty());
    }

    // Added there and then: the add panel starts with the ID, nothing else is at hand until the
    // student is added, and the new record is taken.
    vorn::test::whilePosed(kNotFoundWindow, [](TWindow& window) {
        CWindowKit kit(window);
        kit.screenshot("school-student-not-found");
        kit.click(fourCC("adnw"));
    });
    // One look-up opens both windows in turn, so both callbacks are registered before it; each is
    // tied to its own window's identifier.
    vorn::test::whilePosed(kDatabaseWindow, [](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_EQ(currentTab(window), TImportFileWindow::kAddTab);
        EXPECT_EQ(fieldIn(window, fourCC("pan3"), 1).text().toStdString(), "250");
        auto* tabs = widgetOf<QTabWidget>(*window.FindSubView(fourCC("tab1")));
        // The constant counts tabs from 1 and Qt from 0, hence the subtraction.
        EXPECT_FALSE(tabs->isTabEnabled(TImportFileWindow::kBrowseTab - 1));
        EXPECT_FALSE(kit.isShown(fourCC("done")));
        QLineEdit& last = fieldIn(window, fourCC("pan3"), 2);
        // The field gets the focus and real key events, so the name arrives as typed input and not
        // as a text set from code.
        last.setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(&last, "Nolan");
        vorn::test::processEvents();
        kit.screenshot("school-student-added");
        // The alert comes up while the add button is being handled, so its answer must be waiting
        // before the click.
        THeadlessAlerts::shared().queueAnswer(1067, 2);
        QWidget* add = widgetOf(*window.FindSubView(fourCC("pan3"))->FindSubView(fourCC("addr")));
        QTest::mouseClick(add, Qt::LeftButton);
        vorn::test::processEvents();
        // After the add the window returns to browsing and opens up the other tabs, and only then
        // can the done button be used to take the student.
        EXPECT_EQ(currentTab(window), TImportFileWindow::kBrowseTab);
        EXPECT_TRUE(tabs->isTabEnabled(TImportFileWindow::kBrowseTab - 1));
        kit.click(fourCC("done"));
    });
    tStudentRecordTaken taken;
    EXPECT_EQ(lookUpStudentOnScreen(fPlaces, "250", &taken), StudentLookup::found);
    EXPECT_EQ(taken.key, "250");
    EXPECT_EQ(taken.fields[1], "Nolan");
    // Reading the file again shows that the record reached the disk and is not held by the window
    // alone.
    EXPECT_NE(readFileText(fPlaces.databaseFolder / "Lincoln High").find("250"), std::string::npos)
        << "the student added is written to the school's file";
}

} // namespace

// The student database window: a school opened or started, a file from the school office
// previewed and merged, and the students found, edited, added and deleted on their tabs, each
// change reaching the school's file when the window is hidden.

#include "windows/school/StudentDatabaseWindow.h"

#include "SchoolWindowFixture.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/defaults/UserDefaults.h"
#include "school/StudentDatabaseFiles.h"
#include "settings/PredefinedTexts.h"
#include "school/CustomerBeside.h"
#include "sittings/CustomerOrderFiles.h"
#include "school/StudentLookups.h"
#include "support/Fixtures.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <cstdlib>

namespace {

using vorn::test::CWindowKit;

// The panels of the five tabs. The same identifier can occur on several of them, such as 'find' on
// browse and find or 'addr' on browse and add, so views are looked up within a panel.
constexpr OSType kBrowse = fourCC("pan1");
constexpr OSType kFind = fourCC("pan2");
constexpr OSType kAdd = fourCC("pan3");
constexpr OSType kEdit = fourCC("pan4");
constexpr OSType kSchool = fourCC("pan5");

// Fields count from 1 but their codes from 'st00', so field 2 is 'st01'. The offset is added to
// the last character, so field 11 is 'st0:' and not 'st10'.
OSType field(short n) { return fourCC("st00") + OSType(n - 1); }

class StudentDatabaseWindowTest : public SchoolWindowFixture {
protected:
    void SetUp() override {
        SchoolWindowFixture::SetUp();
        fDatabaseFolder = makeFolder("VORN DATABASE FOLDER");
        // The dialogs and alerts are shared objects. Answers left in their queues or alerts shown
        // in an earlier test would otherwise be taken for this test's own.
        THeadlessFileDialogs::shared().reset();
        THeadlessAlerts::shared().reset();
    }
    void TearDown() override {
        THeadlessFileDialogs::shared().reset();
        SchoolWindowFixture::TearDown();
    }

    // The window over the database folder.
    std::unique_ptr<CWindowKit> openWindow() {
        // The returned kit keeps the window alive; fWindow is a plain pointer to it and must not
        // be used once the kit is gone.
        auto kit = std::make_unique<CWindowKit>(kStudentDatabaseViewID);
        fWindow = dynamic_cast<TImportFileWindow*>(&kit->window());
        EXPECT_NE(fWindow, nullptr);
        fWindow->SetDatabaseFolder(fDatabaseFolder);
        return kit;
    }

    // Looks for the view below the given panel only. A search through the whole window could
    // return the button of the same name on another tab.
    static QWidget& in(CWindowKit& kit, OSType panel, OSType identifier) {
        TView* view = kit.view(panel).FindSubView(identifier);
        EXPECT_NE(view, nullptr) << "no view in the panel";
        return *widgetOf(*view);
    }
    // Visibility is checked as well as the enabled state, so the panel's tab must be in front
    // before the click. A disabled button would swallow the click, and the test would fail later
    // in a place that does not show why.
    static void clickIn(CWindowKit& kit, OSType panel, OSType identifier) {
        QWidget& target = in(kit, panel, identifier);
        EXPECT_TRUE(target.isVisible() && target.isEnabled()) << "a button the operator can press";
        QTest::mouseClick(&target, Qt::LeftButton, Qt::NoModifier, target.rect().center());
        vorn::test::processEvents();
    }
    // The held text is selected first, so what is typed replaces it. Key events are sent because
    // setText would not report an edit by the user. With an empty text nothing is typed and the
    // field keeps what it holds.
    static void typeIn(CWindowKit& kit, OSType panel, short n, const std::string& text) {
        auto& edit = static_cast<QLineEdit&>(in(kit, panel, field(n)));
        edit.setFocus(Qt::OtherFocusReason);
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromStdString(text));
        vorn::test::processEvents();
    }
    static std::string textIn(CWindowKit& kit, OSType panel, short n) {
        return static_cast<QLineEdit&>(in(kit, panel, field(n))).text().toStdString();
    }
    // The texts of the messages (alert 1001) shown.
    static std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            if (alert.alertID == 1001)
                texts.push_back(alert.paramTexts[0]);
        return texts;
    }
    // A school whose database file holds the students (ID and last name).
    void writeSchool(const std::string& name, const std::vector<std::pair<std::string, std::string>>& students) {
        // A school's file bears the school's bare name, without an extension, and holds one
        // student to a line: fields parted by tabs, the line ended by a carriage return. The ID is
        // field 1, the key, and the last name field 2.
        std::string text;
        for (const auto& [id, last] : students)
            text += id + "\t" + last + "\r";
        writeFile(fDatabaseFolder / name, text);
    }
    // Goes through the school tab as an operator does: the name is typed and the button pressed. A
    // name with a file in the folder opens that school; another starts a new one. Answers to
    // questions on the way must be queued before the call. The tab constants count from 1 and Qt's
    // tabs from 0, hence the subtraction.
    void openSchool(CWindowKit& kit, const std::string& name) {
        static_cast<QTabWidget&>(kit.widget(fourCC("tab1"))).setCurrentIndex(TImportFileWindow::kSchoolTab - 1);
        vorn::test::processEvents();
        // The field is emptied so that the name typed is the whole name, not an addition to the
        // one before.
        static_cast<QLineEdit&>(kit.widget(fourCC("schl"))).clear();
        kit.type(fourCC("schl"), name);
        clickIn(kit, kSchool, fourCC("stdb"));
    }

    std::filesystem::path fDatabaseFolder;
    TImportFileWindow* fWindow = nullptr;
};

TEST_F(StudentDatabaseWindowTest, ANewSchoolImportsTheOfficesFileThroughThePreview) {
    auto kit = openWindow();
    EXPECT_EQ(fWindow->CurrentTab(), TImportFileWindow::kSchoolTab) << "without a database the school tab comes first";
    EXPECT_FALSE(kit->isEnabled(fourCC("load")));
    // Answer 2 leads on to choosing the office's file. Both the answer and the file are queued
    // first, because the question and the dialog come up while openSchool is still running.
    THeadlessAlerts::shared().queueAnswer(1076, 2);
    THeadlessFileDialogs::shared().queueChoice(fixturesFolder("school") / "students-crlf.txt");
    openSchool(*kit, "Lincoln High");
    EXPECT_EQ(kit->textOf(fourCC("dbnm")), "Lincoln High");
    EXPECT_EQ(kit->textOf(fourCC("info")), "Record 1 of 3");
    EXPECT_TRUE(kit->isEnabled(fourCC("load")));
    clickIn(*kit, kSchool, fourCC("recf"));
    EXPECT_EQ(kit->textOf(fourCC("info")), "Record 2 of 3");
    EXPECT_EQ(kit->viewAs<TTextListView>(fourCC("impt")).GetItemText(1), "1002");
    kit->screenshot("school-student-database-import");

    clickIn(*kit, kSchool, fourCC("load"));
    EXPECT_EQ(fWindow->CurrentTab(), TImportFileWindow::kBrowseTab);
    // The merge ends on the browse tab with the first student shown.
    EXPECT_EQ(textIn(*kit, kBrowse, 1), "1001");
    EXPECT_EQ(kit->textOf(fourCC("totl")), "3");
    TStudentDatabase written; // the merge is written at once
    ASSERT_TRUE(loadStudentDatabase(written, fDatabaseFolder / "Lincoln High", '\t'));
    EXPECT_EQ(written.GetSize(), 3);
    EXPECT_EQ(written.FindKeyRecord("1001")->Get(5), "Room 12");
    EXPECT_TRUE(messages().empty());
    kit->screenshot("school-student-database-browse");
}

// The names of the first five fields are buttons (they sort the students), the others labels:
// in each column every name starts at one left edge all the same.
TEST_F(StudentDatabaseWindowTest, TheFieldNamesOfEachColumnStartAtOneEdge) {
    writeSchool("Oak", {{"1", "Abel"}});
    auto kit = openWindow();
    openSchool(*kit, "Oak");
    static_cast<QTabWidget&>(kit->widget(fourCC("tab1"))).setCurrentIndex(TImportFileWindow::kBrowseTab - 1);
    vorn::test::processEvents();
    QWidget& panel = kit->widget(kBrowse);
    const QImage shown = panel.grab().toImage();
    // The grabbed image is in device pixels and positions in the panel are not. On a display with
    // a scale of 2, x = 10 in the panel is pixel 20 of the image.
    const qreal scale = qreal(shown.width()) / panel.width();
    const QColor background = panel.palette().color(QPalette::Window);
    // Where the name's first ink lies, in the panel; -1 when it shows none.
    const auto textStart = [&](short n) {
        // The names' codes run like the fields': 'tt00' belongs to field 1.
        QWidget& name = in(*kit, kBrowse, fourCC("tt00") + OSType(n - 1));
        const QRect area(name.mapTo(&panel, QPoint(0, 0)), name.size());
        // The area is searched column by column from the left, each from top to bottom, so the
        // first ink met is also the leftmost.
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const QColor ink = shown.pixelColor(int(x * scale), int(y * scale));
                // Lightness runs from 0 to 255. A difference above 80 counts as ink, so faint
                // shading near the background's own tone does not pass for the start of a name.
                if (std::abs(ink.lightness() - background.lightness()) > 80)
                    return x;
            }
        return -1;
    };
    // Fields 1 to 10 stand in one column and 11 to 20 in the other. The first column mixes buttons
    // (1 to 5) with labels (6 to 10), where a button's own margin would show as a shifted edge.
    for (const short first : {1, 11}) {
        const int edge = textStart(first);
        // Without this check a column whose names show no ink would pass, since -1 equals -1.
        EXPECT_GE(edge, 0) << "field " << first;
        for (short n = first; n < first + 10; ++n)
            EXPECT_NEAR(textStart(n), edge, 1) << "field " << n;
    }
    EXPECT_LT(textStart(1), in(*kit, kBrowse, field(1)).mapTo(&panel, QPoint(0, 0)).x()) << "names before fields";
    kit->screenshot("school-student-database-browse-names");
}

TEST_F(StudentDatabaseWindowTest, ThePreviewStepsThroughTheFirstTenRecordsAndTheLoadTakesThemAll) {
    std::string text;
    // Twelve students with keys 2001 to 2012: two more than the preview steps through.
    for (int n = 1; n <= 12; ++n)
        text += std::to_string(2000 + n) + "\tLast" + std::to_string(n) + "\r";
    const std::filesystem::path office = fRoot / "office.txt";
    writeFile(office, text);
    auto kit = openWindow();
    THeadlessAlerts::shared().queueAnswer(1076, 2);
    THeadlessFileDialogs::shared().queueChoice(office);
    openSchool(*kit, "Birch");
    EXPECT_EQ(kit->textOf(fourCC("info")), "Record 1 of 12");
    // The count starts here, so opening the school adds nothing to the beeps compared below.
    resetSysBeepCount();
    clickIn(*kit, kSchool, fourCC("recb"));
    EXPECT_EQ(sysBeepCount(), 1) << "nothing before the first record";
    // Nine steps lead from record 1 to record 10 without a beep; the total shown stays 12, the
    // records in the file.
    for (int n = 0; n < 9; ++n)
        clickIn(*kit, kSchool, fourCC("recf"));
    EXPECT_EQ(kit->textOf(fourCC("info")), "Record 10 of 12");
    EXPECT_EQ(sysBeepCount(), 1);
    clickIn(*kit, kSchool, fourCC("recf"));
    EXPECT_EQ(sysBeepCount(), 2) << "the preview ends at the tenth record";
    EXPECT_EQ(kit->textOf(fourCC("info")), "Record 10 of 12");
    // The tenth record's key, 2000 + 10: the refused step moved neither the counter nor the texts.
    EXPECT_EQ(kit->viewAs<TTextListView>(fourCC("impt")).GetItemText(1), "2010");

    clickIn(*kit, kSchool, fourCC("load"));
    EXPECT_EQ(kit->textOf(fourCC("totl")), "12");
}

TEST_F(StudentDatabaseWindowTest, ARefusedImportFileIsToldOnceAndChangesNothing) {
    writeSchool("Oak", {{"1", "Abel"}});
    auto kit = openWindow();
    openSchool(*kit, "Oak");
    // Opening a school that has students leaves the browse tab in front, and the button for a new
    // import file is on the school tab.
    static_cast<QTabWidget&>(kit->widget(fourCC("tab1"))).setCurrentIndex(TImportFileWindow::kSchoolTab - 1);
    // The first line is sound; the second carries a quoted text of 300 characters, which gets the
    // file refused.
    writeFile(fRoot / "office.txt", "2\tBaker\n3\tCole\t\"" + std::string(300, 'x') + "\"\n");
    THeadlessFileDialogs::shared().queueChoice(fRoot / "office.txt");
    clickIn(*kit, kSchool, fourCC("open"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("line 2"), std::string::npos) << messages()[0];
    EXPECT_FALSE(kit->isEnabled(fourCC("load")));
    // Still just Abel: the sound first line was not taken either, so a file is refused as a whole.
    EXPECT_EQ(fWindow->Database().GetSize(), 1);
    EXPECT_FALSE(fWindow->Database().IsChanged());
}

TEST_F(StudentDatabaseWindowTest, StudentsAreFoundEditedAddedAndDeleted) {
    writeSchool("Oak", {{"10", "Abel"}, {"20", "Moss"}, {"30", "Lane"}, {"40", "Kerr"}, {"50", "Zorn"}});
    auto kit = openWindow();
    openSchool(*kit, "Oak");
    ASSERT_EQ(fWindow->CurrentTab(), TImportFileWindow::kBrowseTab);
    EXPECT_EQ(textIn(*kit, kBrowse, 1), "10");

    // Find by the last name: the first filled field is searched in its own order.
    clickIn(*kit, kBrowse, fourCC("find"));
    // The start of a last name is enough. In the order of last names the five are Abel, Kerr,
    // Lane, Moss, Zorn, so Lane is number 3, although its key stands third in the file as well.
    typeIn(*kit, kFind, 2, "La");
    clickIn(*kit, kFind, fourCC("find"));
    EXPECT_EQ(fWindow->CurrentTab(), TImportFileWindow::kBrowseTab);
    EXPECT_EQ(textIn(*kit, kBrowse, 2), "Lane");
    EXPECT_EQ(kit->textOf(fourCC("num ")), "3") << "Abel, Kerr, Lane";

    // Edit: the form holds the student; a key another student holds (case aside) is refused.
    clickIn(*kit, kBrowse, fourCC("edit"));
    EXPECT_EQ(textIn(*kit, kEdit, 1), "30");
    typeIn(*kit, kEdit, 2, "Laney");
    clickIn(*kit, kEdit, fourCC("save"));
    EXPECT_EQ(textIn(*kit, kBrowse, 2), "Laney");
    EXPECT_TRUE(fWindow->Database().IsChanged());
    clickIn(*kit, kBrowse, fourCC("edit"));
    // Key 20 is held by Moss, so student 30 cannot take it. The lookup below shows that 30 is
    // still there under its own key, with the earlier edit intact.
    typeIn(*kit, kEdit, 1, "20");
    clickIn(*kit, kEdit, fourCC("save"));
    EXPECT_EQ(messages(), std::vector<std::string>{"Record is not unique!"});
    EXPECT_EQ(fWindow->Database().FindKeyRecord("30")->Get(2), "Laney");

    // Add: a key held exactly is refused, one differing in case is another student.
    kit->key(Qt::Key_Escape);
    EXPECT_EQ(fWindow->CurrentTab(), TImportFileWindow::kBrowseTab) << "Escape goes back to browsing";
    clickIn(*kit, kBrowse, fourCC("addr"));
    EXPECT_FALSE(in(*kit, kAdd, fourCC("addr")).isEnabled()) << "nothing to add yet";
    typeIn(*kit, kAdd, 1, "10");
    typeIn(*kit, kAdd, 2, "Again");
    clickIn(*kit, kAdd, fourCC("addr"));
    EXPECT_EQ(messages().back(), "A Record With Key Field [10] Already Exists!");
    // The refusal leaves the form open, so the operator can put in another key, as the next lines
    // do.
    EXPECT_EQ(fWindow->CurrentTab(), TImportFileWindow::kAddTab);
    typeIn(*kit, kAdd, 1, "25");
    typeIn(*kit, kAdd, 2, "Nye");
    kit->screenshot("school-student-database-add");
    clickIn(*kit, kAdd, fourCC("addr"));
    EXPECT_EQ(fWindow->CurrentTab(), TImportFileWindow::kBrowseTab);
    EXPECT_EQ(textIn(*kit, kBrowse, 2), "Nye");
    EXPECT_EQ(kit->textOf(fourCC("totl")), "6");

    // Delete the third of the six: the student after it is shown.
    fWindow->SetPanelData(3);
    // In this alert answer 1 cancels and answer 4 deletes.
    THeadlessAlerts::shared().queueAnswer(1060, 1);
    clickIn(*kit, kBrowse, fourCC("delr"));
    EXPECT_EQ(fWindow->Database().GetSize(), 6) << "Cancel keeps the student";
    THeadlessAlerts::shared().queueAnswer(1060, 4);
    clickIn(*kit, kBrowse, fourCC("delr"));
    EXPECT_EQ(fWindow->Database().FindKeyRecord("25"), nullptr);
    EXPECT_EQ(textIn(*kit, kBrowse, 1), "30");
    EXPECT_EQ(kit->textOf(fourCC("num ")), "3");

    // Hidden, the window writes every change back, the deletion too.
    fWindow->Backup();
    // The file is loaded into a database of its own, so the checks see what reached the disk and
    // not what the window holds in memory.
    TStudentDatabase written;
    ASSERT_TRUE(loadStudentDatabase(written, fDatabaseFolder / "Oak", '\t'));
    EXPECT_EQ(written.GetSize(), 5);
    EXPECT_EQ(written.FindKeyRecord("25"), nullptr);
    EXPECT_EQ(written.FindKeyRecord("30")->Get(2), "Laney");
}

TEST_F(StudentDatabaseWindowTest, ALabelSortsByItsFieldAndKeepsTheStudentShown) {
    writeSchool("Oak", {{"1", "Zorn"}, {"2", "Abel"}, {"3", "Moss"}});
    auto kit = openWindow();
    openSchool(*kit, "Oak");
    fWindow->SetPanelData(2);
    // 'tt01' is the name of field 2. Sorted by last name the order becomes Abel, Moss, Zorn: Abel,
    // shown as number 2 before the click, stays on screen and is now number 1.
    clickIn(*kit, kBrowse, fourCC("tt01"));
    EXPECT_EQ(fWindow->Database().GetSortField(), 2);
    EXPECT_EQ(textIn(*kit, kBrowse, 2), "Abel");
    EXPECT_EQ(kit->textOf(fourCC("num ")), "1");
    clickIn(*kit, kBrowse, fourCC("next"));
    EXPECT_EQ(textIn(*kit, kBrowse, 2), "Moss");
}

TEST_F(StudentDatabaseWindowTest, TheOpenDatabaseAnswersTheStationsLookUps) {
    writeSchool("Oak", {{"SMITH", "Smith"}});
    // Declared outside the inner block, so the same record can be passed to the lookup again after
    // the window has been destroyed.
    tRecordStruct record;
    {
        auto kit = openWindow();
        EXPECT_FALSE(findStudentRecordForFile("SMITH_1.jpg", &record)) << "no school chosen yet";
        openSchool(*kit, "Oak");
        // The key is found from the file name's part before the underscore: SMITH for SMITH_1.jpg.
        EXPECT_TRUE(findStudentRecordForFile("SMITH_1.jpg", &record));
        // These fields are indexed from 1, so 2 is the last name.
        EXPECT_EQ(record.fields[2].text(), "Smith");
    }
    EXPECT_FALSE(findStudentRecordForFile("SMITH_1.jpg", &record)) << "gone with the window";
}

TEST_F(StudentDatabaseWindowTest, ASittingOpensItsOwnDatabaseAndIsLinkedToTheOneItsChangesGoTo) {
    writeSchool("Oak", {{"1", "Abel"}});
    // The sitting is linked to Oak before the window is opened; that link is how the window can
    // open the right school without a name being typed.
    ASSERT_TRUE(linkSittingFolderToDatabase(fSitting, fDatabaseFolder / "Oak"));
    auto kit = openWindow();
    fWindow->SetSittingFolder(fSitting, true);
    fWindow->OpenDatabaseForThisSittingFolder();
    EXPECT_EQ(kit->textOf(fourCC("dbnm")), "Oak");
    EXPECT_EQ(textIn(*kit, kBrowse, 2), "Abel");

    // Another school's changes link the sitting to it; a sitting without images is left alone.
    for (const bool hasImages : {false, true}) {
        // The sitting without images comes first, while the link still names Oak: adding a student
        // to Ash must leave it so. Then the same steps with images move the link to Elm. The other
        // way round, Elm would already have replaced Oak.
        SCOPED_TRACE(hasImages);
        const std::string school = hasImages ? "Elm" : "Ash";
        fWindow->SetSittingFolder(fSitting, hasImages);
        THeadlessAlerts::shared().queueAnswer(1072, 2); // yes, change the school
        openSchool(*kit, school); // a new school, its import cancelled: it starts empty
        clickIn(*kit, kSchool, fourCC("brow"));
        clickIn(*kit, kBrowse, fourCC("addr"));
        // A student with nothing but a key is enough to make the database changed.
        typeIn(*kit, kAdd, 1, "7");
        clickIn(*kit, kAdd, fourCC("addr"));
        // The changes are written here, and the link is checked after that.
        fWindow->Backup();
        EXPECT_EQ(databaseOfSittingFolder(fSitting, fDatabaseFolder), fDatabaseFolder / (hasImages ? "Elm" : "Oak"));
    }
}

TEST_F(StudentDatabaseWindowTest, ChangingTheSchoolOfAnOpenSittingIsAskedFirst) {
    writeSchool("Oak", {{"1", "Abel"}});
    writeSchool("Elm", {{"2", "Baker"}});
    auto kit = openWindow();
    openSchool(*kit, "Oak");
    EXPECT_TRUE(THeadlessAlerts::shared().shown().empty()) << "no sitting open: nothing to ask";
    fWindow->SetSittingFolder(fSitting, true);

    // Answer 1 keeps the present school and answer 2 changes it. The alert names the school about
    // to be left, Oak, not the one typed.
    THeadlessAlerts::shared().queueAnswer(1072, 1);
    openSchool(*kit, "Elm");
    ASSERT_FALSE(THeadlessAlerts::shared().shown().empty());
    EXPECT_EQ(THeadlessAlerts::shared().shown().back().alertID, 1072);
    EXPECT_EQ(THeadlessAlerts::shared().shown().back().paramTexts[0], "Oak");
    EXPECT_EQ(kit->textOf(fourCC("dbnm")), "Oak") << "item 1 keeps the school";
    // The students shown are still Oak's, so the refused change did not switch the database behind
    // an unchanged name.
    EXPECT_EQ(textIn(*kit, kBrowse, 2), "Abel");

    THeadlessAlerts::shared().queueAnswer(1072, 2);
    openSchool(*kit, "Elm");
    EXPECT_EQ(kit->textOf(fourCC("dbnm")), "Elm");
    EXPECT_EQ(textIn(*kit, kBrowse, 2), "Baker");
}

TEST_F(StudentDatabaseWindowTest, ReturnFindsOnTheFindPanel) {
    writeSchool("Oak", {{"1", "Abel"}, {"2", "Moss"}});
    auto kit = openWindow();
    openSchool(*kit, "Oak");
    clickIn(*kit, kBrowse, fourCC("find"));
    // The window is posed as a dialog, so the steps run inside the call. They must end with a
    // click on 'done': it closes the dialog and is the answer returned.
    const OSType answer = kit->poseModally([](CWindowKit& posed) {
        typeIn(posed, kFind, 1, "2");
        // No button is pressed here. Return alone has to start the search and bring the browse
        // panel forward.
        posed.key(Qt::Key_Return);
        EXPECT_EQ(textIn(posed, kBrowse, 2), "Moss");
        posed.click(fourCC("done"));
    });
    EXPECT_EQ(answer, fourCC("done"));
}

TEST_F(StudentDatabaseWindowTest, TheStudentShownGoesToThePredefinedTextsAndEveryStudentToItsCustomerFile) {
    // Predefined texts go to a store in memory, so the test does not overwrite the user's own.
    CMemoryUserDefaultsBackend store;
    MUserDefaultsBackend* const saved = setUserDefaultsBackend(&store);
    // Puts the earlier store back however the test ends, a failed ASSERT included. It is declared
    // after `store` and so destroyed before it: the defaults never point to a store that is gone.
    // The window, made later still, goes first.
    struct Restore {
        MUserDefaultsBackend* backend;
        ~Restore() { setUserDefaultsBackend(backend); }
    } restore{saved};
    // Reads a customer file and makes it first when it is missing. Calling it therefore changes
    // the folder: it serves to set files up, and it cannot be used to check that a file is absent.
    const auto customer = [](const std::filesystem::path& path) {
        EXPECT_TRUE(ensureCustomerFile(path.parent_path(), path.stem().string())); // made when missing
        FSSpec info;
        tCustOrder record;
        EXPECT_EQ(myMakeFSSpecFromPath(path, &info), noErr);
        EXPECT_EQ(readCustomerInfo2(info, &record), noErr);
        return record;
    };
    writeSchool("Oak", {{"1001", "Abel"}, {"1002", "Baker"}});
    (void)customer(fSitting / "1001.info");
    auto kit = openWindow();
    fWindow->SetSittingFolder(fSitting, true);
    openSchool(*kit, "Oak");

    // Moves from 1001 to 1002, so the texts copied next must be Baker's and not those of the
    // student shown at first.
    clickIn(*kit, kBrowse, fourCC("next"));
    clickIn(*kit, kBrowse, fourCC("copy"));
    EXPECT_EQ(getPredefinedString(1).toUtf8(), "1002");
    EXPECT_EQ(getPredefinedString(2).toUtf8(), "Baker");
    EXPECT_EQ(getPredefinedString(3).toUtf8(), "") << "every one of the 20 is taken, empty ones too";
    kit->screenshot("school-student-database-sync");

    // The sitting's customer files: cancelled first, then done.
    THeadlessAlerts::shared().queueAnswer(1073, 2);
    clickIn(*kit, kBrowse, fourCC("sync"));
    EXPECT_EQ(THeadlessAlerts::shared().lastShown()->paramTexts[0], "Oak");
    EXPECT_EQ(THeadlessAlerts::shared().lastShown()->paramTexts[1], "sitting");
    EXPECT_EQ(customer(fSitting / "1001.info").textFieldsFilled, 0);
    THeadlessAlerts::shared().queueAnswer(1073, 1);
    clickIn(*kit, kBrowse, fourCC("sync"));
    tCustOrder abel = customer(fSitting / "1001.info");
    EXPECT_EQ(abel.textFieldsFilled, 1);
    // Customer texts are indexed from 0, so field 2, the last name, is at index 1.
    EXPECT_EQ(abel.textFields[1].text(), "Abel");
    EXPECT_EQ(abel.schoolName.text(), "Oak");
    // The disk is asked directly, because customer() would make the very file that must not be
    // there.
    EXPECT_FALSE(std::filesystem::exists(fSitting / "1002.info")) << "a student without a file gets none";

    // An edited student's customer file follows the edit.
    clickIn(*kit, kBrowse, fourCC("prev"));
    clickIn(*kit, kBrowse, fourCC("edit"));
    typeIn(*kit, kEdit, 2, "Abelson");
    // With answer 2 the edit is carried over into the student's customer file.
    THeadlessAlerts::shared().queueAnswer(1068, 2);
    clickIn(*kit, kEdit, fourCC("save"));
    EXPECT_EQ(customer(fSitting / "1001.info").textFields[1].text(), "Abelson");

    // Without a sitting the folder is asked for; a cancel changes nothing.
    const std::filesystem::path other = makeFolder("customers");
    (void)customer(other / "1002.info");
    // From here on no sitting is open. The customer file in the other folder was made beforehand,
    // since a sync fills existing files and creates none.
    fWindow->SetSittingFolder({}, false);
    THeadlessFileDialogs::shared().queueCancel();
    clickIn(*kit, kBrowse, fourCC("sync"));
    EXPECT_EQ(customer(other / "1002.info").textFieldsFilled, 0);
    // Now the folder is chosen, and the question about going ahead comes after it, so an answer is
    // queued for each.
    THeadlessFileDialogs::shared().queueChoice(other);
    THeadlessAlerts::shared().queueAnswer(1073, 1);
    clickIn(*kit, kBrowse, fourCC("sync"));
    EXPECT_EQ(customer(other / "1002.info").textFields[1].text(), "Baker");
    EXPECT_TRUE(messages().empty());
}

TEST_F(StudentDatabaseWindowTest, LabelTemplatesAreChosenInDialogsAndAShortOneChangesNoLabel) {
    // Reads the name shown for field n. The cast holds only for the first five fields, whose names
    // are buttons; the test asks for 1 and 3.
    const auto labelOn = [](CWindowKit& kit, OSType panel, short n) {
        return static_cast<QAbstractButton&>(in(kit, panel, fourCC("tt00") + OSType(n - 1))).text().toStdString();
    };
    writeSchool("Oak", {{"1", "Abel"}});
    auto kit = openWindow();
    openSchool(*kit, "Oak");
    static_cast<QTabWidget&>(kit->widget(fourCC("tab1"))).setCurrentIndex(TImportFileWindow::kSchoolTab - 1);
    vorn::test::processEvents();
    // The label as it stands before a template is loaded. Both the saved template and the labels
    // after the refused file are compared with it.
    const std::string before = labelOn(*kit, kBrowse, 1);
    const std::filesystem::path standard = fDatabaseFolder / kLabelTemplateFileName;

    // Saved where the dialog says; a cancel writes nothing.
    THeadlessFileDialogs::shared().queueCancel();
    clickIn(*kit, kSchool, fourCC("svlb"));
    EXPECT_FALSE(std::filesystem::exists(standard));
    THeadlessFileDialogs::shared().queueChoice(fRoot / "Spring Labels");
    clickIn(*kit, kSchool, fourCC("svlb"));
    tFieldLabels saved;
    ASSERT_TRUE(readLabelTemplate(fRoot / "Spring Labels", &saved));
    EXPECT_EQ(saved[0], before);

    // A file too short for 20 labels is told and changes nothing.
    writeFile(fRoot / "short", std::string(20 * 256 - 1, '\0'));
    // The file is 20 × 256 - 1 = 5119 bytes long, a single byte short of 20 labels of 256 bytes
    // each, so it tests the very edge of the length check.
    THeadlessFileDialogs::shared().queueChoice(fRoot / "short");
    clickIn(*kit, kSchool, fourCC("ldlb"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("too short"), std::string::npos) << messages()[0];
    EXPECT_EQ(labelOn(*kit, kEdit, 1), before);
    // The refused file was not copied to the database folder either, where the next window would
    // have picked it up.
    EXPECT_FALSE(std::filesystem::exists(standard));

    // A sound one labels every record panel and becomes the database folder's template.
    tFieldLabels chosen = saved;
    // The labels are indexed from 0 here: 0 is field 1 and 2 is field 3. The empty text must
    // arrive as an empty label and not fall back to the earlier one.
    chosen[0] = "Student ID";
    chosen[2] = "";
    ASSERT_EQ(writeLabelTemplate(fRoot / "Fall Labels", chosen), noErr);
    THeadlessFileDialogs::shared().queueChoice(fRoot / "Fall Labels");
    clickIn(*kit, kSchool, fourCC("ldlb"));
    for (const OSType panel : {kBrowse, kFind, kAdd, kEdit}) {
        EXPECT_EQ(labelOn(*kit, panel, 1), "Student ID");
        EXPECT_EQ(labelOn(*kit, panel, 3), "");
    }
    tFieldLabels kept;
    ASSERT_TRUE(readLabelTemplate(standard, &kept));
    EXPECT_EQ(kept, chosen);
    // Still the one message about the short file: loading a sound template says nothing.
    EXPECT_EQ(messages().size(), 1u);
    clickIn(*kit, kSchool, fourCC("brow"));
    kit->screenshot("school-student-database-labels");

    // The next window over the folder starts with the folder's template.
    kit.reset();
    // The first window has been destroyed just before, so the labels seen here can only have come
    // from the template file in the folder.
    auto again = openWindow();
    EXPECT_EQ(labelOn(*again, kBrowse, 1), "Student ID");
    EXPECT_EQ(labelOn(*again, kEdit, 3), "");
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(StudentDatabaseWindowTest, TheLabelListChoosesTheColumnsAnImportTakes) {
    // Column 3 is the first name; the office's file has 22 columns.
    writeFile(fDatabaseFolder / "Elm", "1\tAbel\tAnn\r");
    std::string office;
    // Each line has the ID, last name and first name, then 19 tabs. These lead from column 3 to
    // column 22, where the "Bus" text stands, beyond the 20 fields that have labels.
    for (const auto& [id, last, first] : {std::tuple{"1", "Abel-New", "Annie"}, std::tuple{"2", "Baker", "Bob"}})
        office += std::string(id) + "\t" + last + "\t" + first + std::string(19, '\t') + "Bus " + id + "\r";
    writeFile(fRoot / "office.txt", office);
    auto kit = openWindow();
    openSchool(*kit, "Elm");
    static_cast<QTabWidget&>(kit->widget(fourCC("tab1"))).setCurrentIndex(TImportFileWindow::kSchoolTab - 1);
    vorn::test::processEvents();
    THeadlessFileDialogs::shared().queueChoice(fRoot / "office.txt");
    clickIn(*kit, kSchool, fourCC("open"));

    auto& labels = kit->viewAs<TLabelListView>(fourCC("labl"));
    const auto& preview = kit->viewAs<TTextListView>(fourCC("impt"));
    ASSERT_EQ(labels.GetNumberOfRows(), 22) << "a row for each column of the file";
    EXPECT_EQ(preview.GetNumberOfRows(), 22);
    EXPECT_EQ(preview.GetItemText(3), "Annie") << "each text beside its field's label";
    // The check mark means that the column is taken. Column 22 starts out taken although it has no
    // label.
    EXPECT_EQ(labels.GetText(22, 1), "√");
    EXPECT_EQ(labels.GetText(22, 2), "");
    Str255 label;
    TPredefinedStringHandler().GetLabel(3, label);
    // The label is held in MacRoman and the grid answers in UTF-8, so it is converted before the
    // two are compared.
    EXPECT_EQ(labels.GetText(3, 2), macRomanToUtf8(label.text()));

    QTableView* table = labels.GetTable();
    // The row is scrolled into view first. The click goes to a point in the viewport, and a row
    // below its edge, as row 22 may be, could not be hit there.
    const auto clickCell = [&](short row, short column) {
        labels.ScrollToCell({row, column});
        vorn::test::processEvents();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, labels.GetCellRect({row, column}).center());
        vorn::test::processEvents();
    };
    resetSysBeepCount();
    // Column 1 is the key by which students are matched, so its mark cannot be removed: the click
    // beeps and changes nothing.
    clickCell(1, 1);
    EXPECT_EQ(labels.GetText(1, 1), "√") << "the key column is always taken";
    EXPECT_EQ(sysBeepCount(), 1);
    clickCell(3, 1);
    EXPECT_EQ(labels.GetText(3, 1), "");
    // The keyboard: a row chosen, then Space.
    clickCell(22, 2);
    EXPECT_EQ(labels.GetText(22, 1), "√") << "a click on the label only chooses the row";
    table->setFocus(Qt::OtherFocusReason);
    kit->key(Qt::Key_Space);
    EXPECT_EQ(labels.GetText(22, 1), "");
    // The import order is indexed from 0, so 2 is column 3; a zero there marks a column left out.
    EXPECT_EQ(labels.Labels().GetImportOrder()[2], 0);
    labels.ScrollToCell({1, 1});
    vorn::test::processEvents();
    kit->screenshot("school-student-database-import-columns");

    THeadlessAlerts::shared().queueAnswer(1066, 2); // the held student is replaced
    clickIn(*kit, kSchool, fourCC("load"));
    const TRecordObject* abel = fWindow->Database().FindKeyRecord("1");
    const TRecordObject* baker = fWindow->Database().FindKeyRecord("2");
    ASSERT_TRUE(abel && baker);
    EXPECT_EQ(abel->Get(2), "Abel-New");
    // Column 3 was switched off, so what happens depends on the student: the one already held
    // keeps Ann, while the new one below gets an empty first name, not Bob.
    EXPECT_EQ(abel->Get(3), "Ann") << "a column left out keeps the held text";
    EXPECT_EQ(baker->Get(2), "Baker");
    EXPECT_EQ(baker->Get(3), "");
    EXPECT_EQ(baker->Get(22), "");
    EXPECT_EQ(labels.GetNumberOfRows(), 20) << "the list is the database's own again";
    // The marks belong to one import: once it is loaded, column 3 is taken again.
    EXPECT_EQ(labels.GetText(3, 1), "√");
}

} // namespace

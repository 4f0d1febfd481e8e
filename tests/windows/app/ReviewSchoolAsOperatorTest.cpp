// School photography in vorn-x as an operator reaches it (support/OperatorSession.h): the school
// setting on, a sitting started from the main window's Start Sitting asks for its first student,
// the Review menu and its keys ask for the next student and look the customer up.

#include "support/OperatorSession.h"

#include "app/CurrentInputHandler.h"
#include "app/FolderTree.h"
#include "capture/CameraHandler.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/InputSettings.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/VORNFileHandler.h"
#include "support/KeptRecord.h"

#include <gtest/gtest.h>

#include <Qt>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;

using namespace vorn::test::station;
const OSType kStudentDialog = fourCC("stnm");

// The student dialog, when it comes, takes the name typed.
void typeStudentWhenAsked(COperatorSession& vornX, const std::string& name, bool* asked) {
    vornX.whenPosed(kStudentDialog, [&vornX, name, asked] {
        *asked = true;
        vornX.click(kStudentDialog, fourCC("barc"));
        vornX.key(Qt::Key_A, Qt::ControlModifier);
        vornX.type(name);
        vornX.screenshot(kStudentDialog, "operator-student-dialog");
        vornX.click(kStudentDialog, fourCC("ok  "));
    });
}

// The demo's sitting ended, the school setting turned on (as the Input settings panel turns it
// on) and a sitting started again. The settings records the tests change are put back after.
class ReviewSchoolAsOperator : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        vornX.key(Qt::Key_Escape);
        ASSERT_TRUE(vornX.waitForWindow(kMain));
        fInput->schoolPhotographyMode = 1;
        fBarcode->doDisplayMessageToUser = 1; // messages shown, not only logged
        typeStudentWhenAsked(vornX, "FIRST", &fFirstStudentAsked);
        vornX.click(kMain, fourCC("stsi"));
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        ASSERT_TRUE(vornX.runUntil([this] { return fFirstStudentAsked; })) << "Start Sitting asks for the first student";
    }

    bool fFirstStudentAsked = false;

    vorn::test::CKeptRecord<tInputPrefs> fInput{getMyInputPrefs()};
    vorn::test::CKeptRecord<tBarcodeAppPrefs> fBarcode{getMyBarcodeAppPrefs()};
    vorn::test::CKeptRecord<tDatabasePrefs> fDatabase{getMyDatabasePrefs()};
    COperatorSession vornX;
};

// The school sitting that Start Sitting begins asks for its first student once the review window
// is up; the student's order file is made in the sitting.
TEST_F(ReviewSchoolAsOperator, StartSittingAsksForTheFirstStudent) {
    EXPECT_TRUE(fFirstStudentAsked);
    EXPECT_TRUE(std::filesystem::exists(vornX.sittingFolder() / "FIRST.info"));
    EXPECT_TRUE(vornX.isShown(kReview));
}

TEST_F(ReviewSchoolAsOperator, TheMenuAndControlNAskForTheNextStudentByName) {
    struct tCase {
        const char* way;
        const char* student;
        std::function<void()> act;
    };
    const std::vector<tCase> cases = {
        {"Review > New Student", "ADAMS", [&] { vornX.chooseMenu("Review", "New Student"); }},
        {"Ctrl+N", "BAKER", [&] { vornX.key(Qt::Key_N, Qt::ControlModifier); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.way);
        vornX.activate(kReview);
        bool asked = false;
        typeStudentWhenAsked(vornX, c.student, &asked);
        c.act();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(std::filesystem::exists(vornX.sittingFolder() / (std::string(c.student) + ".info")));
        EXPECT_TRUE(vornX.isShown(kReview));
    }
}

// A scanned ID too long for a customer name is refused and the student dialog asks for the name;
// a name typed with an underscore is refused and the dialog asks again.
TEST_F(ReviewSchoolAsOperator, ALongIDOrAnUnderscoreIsRefusedAndTheDialogAsksAgain) {
    fBarcode->doDisplayMessageToUser = 0; // the factory setting: refusals are shown all the same
    vornX.activate(kReview);
    bool askedAgain = false;
    vornX.whenPosed(kStudentDialog, [&] {
        typeStudentWhenAsked(vornX, "ADAMS", &askedAgain); // the dialog's next pose
        vornX.click(kStudentDialog, fourCC("barc"));
        vornX.key(Qt::Key_A, Qt::ControlModifier);
        vornX.type("AD_AMS");
        vornX.click(kStudentDialog, fourCC("ok  "));
    });
    vornX.answerAlert(1001, "OK"); // the ID refused
    vornX.answerAlert(1001, "OK"); // the underscore refused
    vornX.type("12345678901234567890123"); // as the card scanner types it
    vornX.key(Qt::Key_Return);
    const std::vector<std::string> told = vornX.alertsShown();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].rfind("ID is Too Long - 23 Chars:", 0), 0u) << told[0];
    EXPECT_EQ(told[1], "You can not use an underscore '_' sign in the customer name");
    EXPECT_TRUE(askedAgain);
    EXPECT_TRUE(std::filesystem::exists(vornX.sittingFolder() / "ADAMS.info"));
    EXPECT_FALSE(std::filesystem::exists(vornX.sittingFolder() / "AD_AMS.info"));
}

// Without a student database open, finding or editing a customer says so.
TEST_F(ReviewSchoolAsOperator, FindAndEditCustomerOnTheMenuAndKeysAskForTheStudentDatabase) {
    struct tCase {
        const char* way;
        std::function<void()> act;
    };
    const std::vector<tCase> cases = {
        {"Review > Find Customer", [&] { vornX.chooseMenu("Review", "Find Customer"); }},
        {"Ctrl+K", [&] { vornX.key(Qt::Key_K, Qt::ControlModifier); }},
        {"Review > Edit Customer", [&] { vornX.chooseMenu("Review", "Edit Customer"); }},
        {"Ctrl+U", [&] { vornX.key(Qt::Key_U, Qt::ControlModifier); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.way);
        vornX.activate(kReview);
        const size_t told = vornX.alertsShown().size();
        vornX.answerAlert(1001, "OK");
        c.act();
        ASSERT_EQ(vornX.alertsShown().size(), told + 1);
        EXPECT_NE(vornX.alertsShown().back().find("student database"), std::string::npos)
            << vornX.alertsShown().back();
    }
}

// With the school's student database open (Tools > Student Database, its School tab), Find
// Customer poses the database's find panel: the student found and displayed becomes the sitting's
// customer. Edit Customer then opens that student's record, whose change is kept.
TEST_F(ReviewSchoolAsOperator, FindCustomerTakesTheStudentFoundAndEditCustomerOpensTheirRecord) {
    // The school's student file, as imported before the day.
    std::ofstream(folderFormPath(gSchoolDbFolderFSSpec) / "Lincoln", std::ios::binary)
        << "ANN\tAnderson\rBOB\tBaker\rCAT\tCarter\tGrade 3\r";
    const OSType database = fourCC("ipwd");
    vornX.answerAlert(1079, "Switch On");
    vornX.whenPosed(database, [&] {
        vornX.chooseTab(database, fourCC("tab1"), "School");
        vornX.click(database, fourCC("schl"));
        vornX.type("Lincoln");
        vornX.click(database, fourCC("stdb"));
        vornX.click(database, fourCC("done"));
    });
    vornX.chooseMenu("Tools", "Student Database");

    bool found = false;
    vornX.whenPosed(database, [&] {
        vornX.click(database, fourCC("st01")); // the find panel's second field: the last name
        vornX.type("Carter");
        vornX.click(database, fourCC("find"));
        found = vornX.textOf(database, fourCC("st00")) == "CAT";
        vornX.screenshot(database, "operator-find-customer");
        vornX.click(database, fourCC("done"));
    });
    vornX.activate(kReview);
    vornX.key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(found) << "the search showed the student";
    EXPECT_EQ(getCurrentCameraHandler() ? getCurrentCameraHandler()->GetCurrentStudent().toUtf8() : "", "CAT");

    std::string edited;
    vornX.whenPosed(database, [&] {
        edited = vornX.textOf(database, fourCC("st00"));
        vornX.click(database, fourCC("st02"));
        vornX.key(Qt::Key_A, Qt::ControlModifier);
        vornX.type("Grade 4");
        vornX.screenshot(database, "operator-edit-customer");
        vornX.answerAlert(1068, "Save");
        vornX.click(database, fourCC("save"));
        vornX.click(database, fourCC("done"));
    });
    vornX.chooseMenu("Review", "Edit Customer");
    EXPECT_EQ(edited, "CAT") << "the customer's own record";
    std::stringstream school;
    school << std::ifstream(folderFormPath(gSchoolDbFolderFSSpec) / "Lincoln", std::ios::binary).rdbuf();
    EXPECT_NE(school.str().find("CAT\tCarter\tGrade 4"), std::string::npos) << school.str();
}

} // namespace

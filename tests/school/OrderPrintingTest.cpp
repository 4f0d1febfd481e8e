// Student orders printed as jobs for the spooler: one image's order, every order of the sitting
// (print all orders) and the orders of a summary, each image's jobs carrying its packages'
// quantities; a run over many orders asks after a failed one whether to go on.

#include "school/OrderPrinting.h"

#include "printing/jobs/JobFileReader.h"
#include "platform/toolbox/Installed.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "printing/request/PackageOrderFixture.h"
#include "school/GroupPhotos.h"
#include "school/StudentDatabaseChecks.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <map>

namespace {

using tPrinted = std::map<std::string, std::map<std::string, int>>; // image, canvas, quantity

// Adds to the package fixture the writing of order files and the reading back of the spool as a
// table, so a test compares whole print runs in one step. Package 1 gives one Wallet, package 2
// gives two Wallets and one Large.
class OrderPrintingTest : public PackageOrderFixture {
protected:
    void SetUp() override {
        PackageOrderFixture::SetUp();
        // The alerts object is shared by the whole process, so it is reset before and after each
        // test to keep one test's alerts out of the next.
        THeadlessAlerts::shared().reset();
    }
    void TearDown() override {
        THeadlessAlerts::shared().reset();
        PackageOrderFixture::TearDown();
    }
    std::filesystem::path image(const char* name) const { return disk() / "Sitting" / name; }
    // Each pair is a package number and its quantity. The order file is written for the named
    // image in the sitting folder.
    void order(const char* name, std::initializer_list<std::pair<short, SInt16>> quantities) {
        tStudentOrder order;
        for (const auto& entry : quantities)
            order.setQuantity(entry.first, entry.second);
        ASSERT_EQ(writeStudentOrderFile(image(name), order), noErr);
    }
    // The quantity of each canvas's jobs, summed, by the image the job names.
    tPrinted printed() const {
        // Reads each job file in the spool and adds its quantity under the image and canvas it
        // belongs to. Several jobs for one canvas therefore show as one sum, however the printing
        // divided them.
        tPrinted result;
        for (const std::string& name : jobNames()) {
            tJobFile job;
            EXPECT_EQ(readJobFile(disk() / "Spool" / kSpoolJobsFolderName / name, job), kJobReadOK) << name;
            // A job whose name holds none of the three images is filed under "?", so it spoils the
            // comparison instead of going unnoticed.
            std::string image = "?";
            for (const char* candidate : {"IMG_0001", "IMG_0002", "IMG_0003"})
                if (name.find(candidate) != std::string::npos)
                    image = candidate;
            result[image][job.header.canvasName.toUtf8()] += job.header.quantity;
        }
        return result;
    }
};

TEST_F(OrderPrintingTest, OneOrderPrintsItsPackagesForItsImageAndAnEmptyOrderNothing) {
    tStudentOrder order;
    order.setQuantity(1, 2);
    order.setQuantity(2, 1);
    EXPECT_EQ(printStudentOrder(order, 3, true), kPrintDone);
    // Two of package 1 give 2 Wallets and one of package 2 gives 2 more and a Large, so 4 and 1.
    EXPECT_EQ(printed(), (tPrinted{{"IMG_0003", {{"Wallet", 4}, {"Large", 1}}}}));

    // The spool is emptied and chosen afresh, so that the jobs of the first order are not counted
    // for the second.
    std::filesystem::remove_all(disk() / "Spool");
    ASSERT_EQ(chooseSpoolFolder(diskRefNum(), makeFolder("Spool")), noErr);
    // An order without quantities is answered as cancelled, not as done, which lets a caller tell
    // that no job was made.
    EXPECT_EQ(printStudentOrder(tStudentOrder(), 3, true), kPrintCancelled);
    EXPECT_TRUE(printed().empty());
}

TEST_F(OrderPrintingTest, PrintAllOrdersPrintsEachImagesOwnOrderAndPassesOverImagesWithout) {
    order("IMG_0001.jpg", {{1, 2}});
    order("IMG_0003.jpg", {{2, 1}, {1, 1}});
    // A damaged order file is reported and printed for no one.
    std::ofstream(image("IMG_0002.jpg.i"), std::ios::binary) << "short";
    const tOrdersPrinted run = printAllOrdersOfSitting(fSitting);
    EXPECT_EQ(run.printed, 2);
    // The damaged order file counts neither as printed nor as failed, so it does not bring up the
    // question about going on.
    EXPECT_EQ(run.failed, 0);
    EXPECT_FALSE(run.stopped);
    // For the third image the Wallets of both packages add up: 1 from package 1 and 2 from package
    // 2.
    EXPECT_EQ(printed(), (tPrinted{{"IMG_0001", {{"Wallet", 2}}}, {"IMG_0003", {{"Wallet", 3}, {"Large", 1}}}}));
}

TEST_F(OrderPrintingTest, AFailedOrderAsksWhetherTheOthersArePrinted) {
    struct tCase {
        const char* name;
        short answer;
        tPrinted printed;
        bool stopped;
    };
    // The failing order comes first, so the answer decides whether IMG_0003 is printed at all.
    // Either way the run counts one failure.
    const tCase cases[] = {
        {"go on", 1, {{"IMG_0003", {{"Wallet", 1}}}}, false},
        {"stop", kStopOtherOrdersItem, {}, true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(disk() / "Spool");
        ASSERT_EQ(chooseSpoolFolder(diskRefNum(), makeFolder("Spool")), noErr);
        order("IMG_0001.jpg", {{9, 1}}); // no package 9
        order("IMG_0003.jpg", {{1, 1}});
        THeadlessAlerts::shared().reset();
        // The answer has to be waiting before the run starts, because the alert comes up in the
        // middle of it.
        THeadlessAlerts::shared().queueAnswer(kOrderFailedAlert, c.answer);
        const tOrdersPrinted run = printAllOrdersOfSitting(fSitting);
        EXPECT_EQ(run.failed, 1);
        EXPECT_EQ(run.stopped, c.stopped);
        EXPECT_EQ(printed(), c.printed);
        // Fatal, because the next line dereferences the alert.
        ASSERT_TRUE(THeadlessAlerts::shared().lastShown());
        const tShownAlert asked = *THeadlessAlerts::shared().lastShown();
        EXPECT_EQ(asked.alertID, kOrderFailedAlert);
        // The operator reads which order and why, whatever the message setting.
        EXPECT_EQ(asked.paramTexts[0], "the order of \"IMG_0001.jpg\" (1 of package 9)");
        EXPECT_EQ(asked.paramTexts[1], "Package Number 9 does not exist\u2026");
    }
}

// The one order the operator chose: its failure is said as its own, with nothing asked of others.
TEST_F(OrderPrintingTest, OneChosenOrderThatFailsIsToldAsItsOwn) {
    order("IMG_0001.jpg", {{9, 1}}); // no package 9
    const tOrdersPrinted run = printOneOrderOfSummary(image("IMG_0001.jpg"), true);
    EXPECT_EQ(run.failed, 1);
    EXPECT_EQ(run.printed, 0);
    // Exactly one alert: a second would mean the operator was also asked about other orders.
    ASSERT_EQ(THeadlessAlerts::shared().shownCount(), 1u);
    const tShownAlert told = *THeadlessAlerts::shared().lastShown();
    EXPECT_EQ(told.alertID, kOneOrderFailedAlert);
    EXPECT_EQ(told.paramTexts[0], "the order of \"IMG_0001.jpg\" (1 of package 9)");
    EXPECT_EQ(told.paramTexts[1], "Package Number 9 does not exist\u2026");
}

TEST_F(OrderPrintingTest, TheSummaryKeepsPrintedImagesListedForItsRunAndGivesTheSettingBack) {
    order("IMG_0001.jpg", {{1, 1}});
    order("IMG_0002.jpg", {{1, 1}});
    // With this setting on, printing may take an image off the sitting's list, which would leave
    // the second order without its image. The run has to work as if it were off, and the setting
    // must read 1 again afterwards.
    getMyPrintingPrefs()->removePrintedImages = 1;
    const tOrdersPrinted run = printOrdersOfSummary({image("IMG_0001.jpg"), image("IMG_0002.jpg")}, true);
    EXPECT_EQ(run.printed, 2) << "the second image is still found where it was";
    EXPECT_EQ(printed(), (tPrinted{{"IMG_0001", {{"Wallet", 1}}}, {"IMG_0002", {{"Wallet", 1}}}}));
    EXPECT_EQ(fSitting.GetNumberOfFiles(), 3);
    EXPECT_EQ(getMyPrintingPrefs()->removePrintedImages, 1);
}

// Print all orders asks first: the operator confirms the student database (when it is in use),
// then sees the sitting's group photos (when the settings ask and there are any); a "no" to
// either prints nothing.
TEST_F(OrderPrintingTest, PrintAllOrdersWaitsForTheDatabaseAndTheGroupPhotos) {
    struct tCase {
        const char* name;
        bool useDatabase, confirmed, groupSetting, groupPhoto, carryOn;
        bool prints;
        int confirmations, showings;
    };
    // In the unconfirmed database row the group photos are ready to be shown, yet no showing is
    // expected: the database is asked about first and a "no" ends the run there. A group photo
    // with the setting off, or the setting on without a photo, goes straight on to printing.
    const tCase cases[] = {
        {"no database, no group photos", false, false, false, true, false, true, 0, 0},
        {"database confirmed", true, true, false, false, false, true, 1, 0},
        {"database not confirmed", true, false, true, true, true, false, 1, 0},
        {"group photos seen", false, false, true, true, true, true, 0, 1},
        {"group photos cancelled", false, false, true, true, false, false, 0, 1},
        {"setting on, no photo in the folder", false, false, true, false, false, true, 0, 0},
    };
    static bool confirmed = false, carryOn = false;
    static int confirmations = 0, showings = 0;
    static std::vector<std::string> titles;
    vorn::CInstallations installations;
    installations.Install(gConfirmStudentDatabase, +[] {
        ++confirmations;
        return confirmed;
    });
    installations.Install(gShowGroupPhotos, +[](const std::vector<tGroupPhoto>& photos) {
        ++showings;
        for (const tGroupPhoto& photo : photos)
            titles.push_back(photo.title);
        return carryOn;
    });
    // Both records are copied before the first case changes them and captured by value, so the
    // step that puts them back does not depend on what the cases left behind.
    const tDatabasePrefs database = *getMyDatabasePrefs();
    const tPrintingPrefs printing = *getMyPrintingPrefs();
    installations.Keep([database, printing] {
        *getMyDatabasePrefs() = database;
        *getMyPrintingPrefs() = printing;
    });
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(disk() / "Spool");
        ASSERT_EQ(chooseSpoolFolder(diskRefNum(), makeFolder("Spool")), noErr);
        // Clears the photo a previous case may have left. Removing a file that is not there is no
        // error.
        std::filesystem::remove(image("GROUP PHOTO 1.jpg"));
        if (c.groupPhoto)
            std::ofstream(image("GROUP PHOTO 1.jpg")) << "jpeg";
        order("IMG_0001.jpg", {{1, 1}});
        getMyDatabasePrefs()->useDatabase = c.useDatabase ? 1 : 0;
        getMyPrintingPrefs()->showGroupPhotosFirst = c.groupSetting ? 1 : 0;
        confirmed = c.confirmed;
        carryOn = c.carryOn;
        confirmations = showings = 0;
        titles.clear();
        const tOrdersPrinted run = printAllOrdersOfSitting(fSitting);
        EXPECT_EQ(run.printed, c.prints ? 1 : 0);
        // A "no" to either question is reported as a stopped run, not as a failed order.
        EXPECT_EQ(run.stopped, !c.prints);
        EXPECT_EQ(printed().empty(), !c.prints);
        EXPECT_EQ(confirmations, c.confirmations);
        EXPECT_EQ(showings, c.showings);
        // The title shown is the file name without its extension.
        if (c.showings > 0)
            EXPECT_EQ(titles, std::vector<std::string>{"GROUP PHOTO 1"});
    }
}

} // namespace

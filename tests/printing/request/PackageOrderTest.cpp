// Packages and student orders through the print request: each package item becomes a job of its
// canvas for the image given, carrying the item's quantity times the package's; an order prints
// each of its packages in turn without asking quantities, and an order naming a package that is
// not there prints nothing at all.

#include "printing/request/GeneralPrintHandler.h"

#include "printing/jobs/JobFileReader.h"
#include "printing/request/PackageOrderFixture.h"

#include <map>

namespace {

class PackageOrderTest : public PackageOrderFixture {
protected:
    // The quantity each canvas's jobs carry, summed, by canvas name.
    std::map<std::string, int> quantitiesByCanvas() const {
        std::map<std::string, int> quantities;
        for (const std::string& name : jobNames()) {
            tJobFile job;
            EXPECT_EQ(readJobFile(disk() / "Spool" / kSpoolJobsFolderName / name, job), kJobReadOK) << name;
            EXPECT_NE(name.find("IMG_0002"), std::string::npos) << "the image given: " << name;
            quantities[job.header.canvasName.toUtf8()] += job.header.quantity;
        }
        return quantities;
    }
};

TEST_F(PackageOrderTest, APackageBecomesAJobPerItemWithTheItemsQuantityTimesThePackages) {
    TGeneralPrintHandler request;
    request.PrintWhat(cPrint_Package, true, false);
    request.SetPackageNumberToPrint(2);
    request.SetPackageQuantity(3);
    request.SetImageNumberToPrint(2);
    EXPECT_EQ(request.Print(), kPrintDone);
    EXPECT_EQ(jobNames().size(), 2u);
    EXPECT_EQ(quantitiesByCanvas(), (std::map<std::string, int>{{"Wallet", 6}, {"Large", 3}}));
}

TEST_F(PackageOrderTest, AnOrderPrintsEachPackageWithoutAskingAndNothingWhenAPackageIsMissing) {
    struct tCase {
        const char* name;
        std::vector<std::pair<SInt16, SInt16>> entries; // package, quantity
        short result;
        std::map<std::string, int> printed;
    };
    const tCase cases[] = {
        {"two packages", {{1, 2}, {2, 1}}, kPrintDone, {{"Wallet", 4}, {"Large", 1}}},
        {"a package that is not there", {{1, 2}, {9, 1}}, kPrintFailed, {}},
    };
    getMyPrintingPrefs()->askQuantity = 1;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(disk() / "Spool");
        ASSERT_EQ(chooseSpoolFolder(diskRefNum(), makeFolder("Spool")), noErr);
        tStudentOrderStruct order;
        for (size_t i = 0; i < c.entries.size(); ++i)
            order.entries[i] = {c.entries[i].first, c.entries[i].second};
        TGeneralPrintHandler request;
        request.PrintWhat(cPrint_Order, true, false);
        request.SetPrintOrderData(&order);
        request.SetImageNumberToPrint(2);
        EXPECT_EQ(request.Print(), c.result);
        EXPECT_EQ(quantitiesByCanvas(), c.printed);
        EXPECT_TRUE(fHost.fPrompts.empty()) << "an order carries its quantities";
        EXPECT_EQ(getMyPrintingPrefs()->askQuantity, 1) << "the setting comes back";
    }
}

} // namespace

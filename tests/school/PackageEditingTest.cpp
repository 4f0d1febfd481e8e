/*
 * Checks the edits made to package records: deleting, creating, cutting the UPC, removing item
 * rows and filling in CD counts. The fixture tests work on five stored packages, because deletion
 * and creation depend on what the store holds. The record tests change a tPrintPackage in memory
 * and need no store. Orders refer to packages by number, which is why deletion must not shift the
 * numbers of later packages.
 */
#include "school/PackageEditing.h"
#include "PackagesOnHand.h"
#include "SchoolFixture.h"

#include <gtest/gtest.h>

namespace {

class PackageEditingTest : public SchoolFixture {
protected:
    void SetUp() override {
        SchoolFixture::SetUp();
        for (short n = 1; n <= 5; ++n)
            fPackages.package(n, ("P" + std::to_string(n)).c_str(), float(n), {{1, 1}});
    }
    static std::string nameOf(short n) { return GetMyPackageName(n).toUtf8(); }
    PackagesOnHand fPackages;
};

// An order taken for package 4 must not come to mean another package when package 3 goes.
TEST_F(PackageEditingTest, DeletingAPackageKeepsTheOrdersPointingWhereTheyPointed) {
    const auto photo = image("A_0001.jpg");
    ASSERT_EQ(writeStudentOrderFile(photo, orderOf({{4, 1}})), noErr);

    // A package with others after it is emptied in place: its name goes into brackets, its items
    // go, and the count stays 5.
    EXPECT_EQ(deletePackageKeepingNumbers(3), PackageDeletion::emptied);
    EXPECT_EQ(GetNumberOfPackages(), 5);
    EXPECT_EQ(nameOf(3), "[P3]");
    EXPECT_EQ(getNumberOfItemsInPackage(3), 0);
    EXPECT_EQ(nameOf(4), "P4") << "the order's package is still package 4";
    EXPECT_EQ(validatePackage(3, 1), kPackageIsEmpty);

    // Nothing follows package 5, so it can really go and the count drops to 4; the emptied package
    // 3 still counts.
    EXPECT_EQ(deletePackageKeepingNumbers(5), PackageDeletion::removed);
    EXPECT_EQ(GetNumberOfPackages(), 4);
    EXPECT_EQ(deletePackageKeepingNumbers(9), PackageDeletion::failed);
}

TEST_F(PackageEditingTest, ANewPackageStartsFromDefaultsNotTheLastOneLoaded) {
    // Package 2 is loaded first so that its price and item would show up in the new record if
    // anything were carried over.
    tPrintPackage loaded;
    ASSERT_TRUE(GetPackage(2, &loaded));
    const tPrintPackage fresh = newPackageRecord(6);
    EXPECT_EQ(fresh.name.toUtf8(), "Package 6");
    EXPECT_EQ(fresh.itemCount, 0);
    EXPECT_EQ(fresh.price, 0.0f);
    EXPECT_EQ(fresh.upc.toUtf8(), "");
    EXPECT_EQ(fresh.cdFlag, 0);
}

TEST(PackageEditingRecords, TheUPCIsCutToWhatTheStoreKeeps) {
    tPrintPackage package;
    setPackageUPC(package, "0123456789012345678");
    // Of the 19 digits given, the first 14 stay.
    EXPECT_EQ(package.upc.toUtf8(), "01234567890123");
    // A shorter code has to replace the longer one whole, with no digits left behind it.
    setPackageUPC(package, "42");
    EXPECT_EQ(package.upc.toUtf8(), "42");
    // The stored form round-trips: the length byte never exceeds the field.
    setPackageUPC(package, std::string(40, '9'));
    tPrintPackage read;
    ASSERT_TRUE(packageFromValue(packageValue(package), &read));
    EXPECT_EQ(read.upc.toUtf8(), std::string(14, '9'));
}

TEST(PackageEditingRecords, RemovingSelectedRowsRemovesExactlyThose) {
    tPrintPackage package;
    for (short i = 0; i < 5; ++i)
        package.items[package.itemCount++] = {1, SInt16(i + 1), 1, {}};
    // Rows count from 1 and refer to the list as it was before the call. Removing them one by one
    // from the front would go wrong: once row 1 is gone, row 3 is the item with slot 4.
    removePackageItems(package, {1, 3, 5});
    ASSERT_EQ(package.itemCount, 2);
    EXPECT_EQ(package.items[0].canvasSlot, 2);
    EXPECT_EQ(package.items[1].canvasSlot, 4);
    // The places freed behind the remaining items are cleared, not left with old slots.
    EXPECT_EQ(package.items[2].canvasSlot, 0);
    removePackageItems(package, {7});
    EXPECT_EQ(package.itemCount, 2) << "a row that is not there removes nothing";
}

TEST(PackageEditingRecords, APackageOnDiscWithoutACountGetsOneToFive) {
    struct Case {
        const char* name;
        SInt16 flag, minimum, maximum;
        SInt16 wantedMinimum, wantedMaximum;
    };
    // Each count is filled in by itself, and only when it is 0 on a package whose flag is set: 0
    // and 9 become 1 and 9, while 2 and 3 stay.
    const Case cases[] = {
        {"on disc, no counts", 1, 0, 0, 1, 5},
        {"on disc, counts kept", 1, 2, 3, 2, 3},
        {"on disc, only a maximum", 1, 0, 9, 1, 9},
        {"not on disc", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tPrintPackage package;
        package.cdFlag = c.flag;
        package.cdMinimum = c.minimum;
        package.cdMaximum = c.maximum;
        applyCDDefaults(package);
        EXPECT_EQ(package.cdMinimum, c.wantedMinimum);
        EXPECT_EQ(package.cdMaximum, c.wantedMaximum);
    }
}

} // namespace

#pragma once
// The print sitting with two canvases of printer type 1 that print the image given ("Wallet" and
// "Large") and two packages: 1 "Single" is one Wallet, 2 "Family" two Wallets and one Large.
// The canvases and packages are put back after each test.

#include "printing/request/PackageCanvases.h"
#include "printing/request/PrintSittingFixture.h"
#include "settings/Packages.h"

class PackageOrderFixture : public PrintSittingTest {
protected:
    void SetUp() override {
        PrintSittingTest::SetUp();
        useChosenImageCanvas();
        fTable = getThePrinterCanvas(1);
        ASSERT_NE(fTable, nullptr);
        fSaved[0] = fTable[0];
        fSaved[1] = fTable[1];
        fTable[0] = fCanvas;
        fTable[1] = fCanvas;
        fTable[1].name.assign("Large");
        addPackage(1, "Single", {{1, 1, 1, {}}});
        addPackage(2, "Family", {{1, 1, 2, {}}, {1, 2, 1, {}}});
        fInstallations.Install(gPackageValidationHooks, static_cast<MPackageValidationHooks*>(&fCanvases));
    }
    void TearDown() override {
        fInstallations.Restore();
        DeletePackage(2);
        DeletePackage(1);
        fTable[0] = fSaved[0];
        fTable[1] = fSaved[1];
        PrintSittingTest::TearDown();
    }
    static void addPackage(short number, const char* name, std::initializer_list<tPrintPackageItem> items) {
        tPrintPackage package;
        package.name = Str31(name);
        for (const tPrintPackageItem& item : items)
            package.items[package.itemCount++] = item;
        ASSERT_TRUE(writePackage(&package, number, true));
    }

    tNewCanvasSizesVersion14* fTable = nullptr;
    tNewCanvasSizesVersion14 fSaved[2];
    TPackageCanvases fCanvases;
    vorn::CInstallations fInstallations;
};

/*
 * Checks printing a page through the system's printing service, from placing the picture on the
 * paper to the finished PDF. Placement and the saved print record are tested without a printer.
 * The other tests print to a queue on a private CUPS server whose output lands in a file, and read
 * the page size back from it. The dialog is replaced by a scripted function that shares its state
 * with the test through a global.
 */
#include "printing/output/SystemPagePrint.h"

#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/toolbox/Installed.h"
#include "settings/CanvasModel.h"
#include "support/Environment.h"
#include "support/PrivateCups.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A Rect lists top, left, bottom, right, so height comes before width inside it.
Rect sized(short width, short height) { return Rect{0, 0, height, width}; }

TEST(SystemPagePrint, ThePictureIsPlacedAtItsOwnSizeCentredOrShrunkToFit) {
    // The size is scaled by printer over picture resolution, shrunk if it does not fit, then
    // centred. In the first row 1200 by 1800 doubles to 2400 by 3600, leaving 1200 at the left and
    // 1500 at the top. A spare of one pixel halves to 0 in whole numbers. In the last row 600 by
    // 1200 is too high for 600, so it halves to 300 by 600 with 150 at the left.
    const struct {
        const char* name;
        Rect picture, page;
        short pictureResolution, printerResolution;
        Rect place;
    } cases[] = {
        // 300 dpi on a 600 dpi printer doubles; the page is portrait.
        {"turned picture, centred", sized(1200, 1800), sized(4800, 6600), 300, 600, Rect{1500, 1200, 5100, 3600}},
        {"unturned picture, centred", sized(1800, 1200), sized(4800, 6600), 300, 600, Rect{2100, 600, 4500, 4200}},
        {"one pixel spare is not moved", sized(999, 500), sized(1000, 1000), 300, 300, Rect{250, 0, 750, 999}},
        {"too wide: shrunk keeping its proportions", sized(1000, 100), sized(500, 500), 72, 72, Rect{225, 0, 275, 500}},
        {"too high at the printer's resolution", sized(300, 600), sized(600, 600), 150, 300, Rect{0, 150, 600, 450}},
    };
    for (const auto& c : cases) {
        const Rect place = placeOnPrinterPage(c.picture, c.page, c.pictureResolution, c.pictureResolution,
                                              c.printerResolution, c.printerResolution);
        EXPECT_EQ(place.top, c.place.top) << c.name;
        EXPECT_EQ(place.left, c.place.left) << c.name;
        EXPECT_EQ(place.bottom, c.place.bottom) << c.name;
        EXPECT_EQ(place.right, c.place.right) << c.name;
    }
}

TEST(SystemPagePrint, TheStationsPrintRecordIsKeptInTheSettingsFolder) {
    TempDir folder;
    Environment environment;
    // Points the settings folder at a temporary one, so the user's own print record is neither
    // read nor changed.
    environment.set("XDG_CONFIG_HOME", folder.path().c_str());
    tSystemPrintSettings settings;
    settings.printer = "Studio";
    settings.paper = "Letter";
    settings.copies = 2;
    ASSERT_TRUE(saveStationPrintSettings(settings));
    EXPECT_EQ(stationPrintSettings(), settings);
}

class SystemPagePrintOnCups : public TWithPrivateCups<> {
protected:
    static void SetUpTestSuite() {
        TWithPrivateCups::SetUpTestSuite();
        if (cups->Running())
            cups->AddFilePrinter("studio");
    }
};

// A landscape page on portrait paper prints on that paper, whether turned or shrunk.
TEST_F(SystemPagePrintOnCups, APagePrintsOnThePaperOfItsRecordTurnedOrNot) {
    // At 100 dpi this is 6 by 4 inches, or 432 by 288 points. A5 is about 420 points wide, so the
    // page fits when turned and must shrink when not.
    Rect bounds = sized(600, 400);
    vorn::tOwnedOffscreen page(myNewGWorld(&bounds));
    ASSERT_TRUE(page);
    for (const bool mayTurn : {true, false}) {
        // Without this the second pass could read the PDF of the first and pass without having
        // printed.
        std::filesystem::remove(cups->Output("studio"));
        tSystemPagePrint print;
        print.pictureResolution = 100;
        print.mayTurn = mayTurn;
        print.mirror = true;
        print.settings.printer = "studio";
        print.settings.paper = "A5";
        print.settings.resolution = 300;
        const tSystemPrintResult result = printPageThroughSystem(page.get(), print);
        ASSERT_EQ(result.code, noErr) << result.reason;
        const tPdfPages pages = pdfPagesOf(cups->Output("studio"));
        EXPECT_EQ(pages.count, 1);
        EXPECT_NEAR(pages.width, 420, 1.5);
        EXPECT_NEAR(pages.height, 595, 1.5);
    }
}

// The dialog of these tests: counts its showings and answers with the paper and copies of the
// test, or cancels.
struct tDialogScript {
    int shown = 0;
    bool cancel = false;
    std::string paper = "A5";
    short copies = 2;
};
tDialogScript gDialog;

bool scriptedDialog(tSystemPrintSettings& settings) {
    // Counted before the cancel check, so a cancelled dialog counts here, while the settings stay
    // untouched in that case.
    ++gDialog.shown;
    if (gDialog.cancel)
        return false;
    settings.printer = "studio";
    settings.paper = gDialog.paper;
    settings.copies = gDialog.copies;
    return true;
}

// The dialog comes when the print's command asks for it; its choices are kept and used by the
// prints without it; a cancelled dialog prints nothing and does not count as shown.
TEST_F(SystemPagePrintOnCups, TheDialogComesAsTheSettingsSayAndItsChoicesAreKept) {
    TempDir folder;
    Environment environment;
    environment.set("XDG_CONFIG_HOME", folder.path().c_str());
    vorn::CInstallations installations;
    installations.Install(gSystemPrintDialog, &scriptedDialog);
    // The script is global, so it starts afresh here and the showings count from 0.
    gDialog = {};
    gDidSelectedChooser = false;
    tChooserPreferences& prefs = *getMyChooserPrefs();
    const tChooserPreferences savedPrefs = prefs;
    prefs.printDialogOnce = 1;
    prefs.packagePrintsCommand = 0;
    prefs.mirror = 0;
    prefs.turnToPage = 1;
    Rect bounds = sized(400, 600);
    vorn::tOwnedOffscreen page(myNewGWorld(&bounds));
    ASSERT_TRUE(page);
    const auto output = cups->Output("studio");

    gDialog.cancel = true;
    std::filesystem::remove(output);
    EXPECT_FALSE(printStationPageThroughSystem(page.get(), SystemPrintKind::other));
    EXPECT_EQ(gDialog.shown, 1) << "the first print of a run shows the dialog";
    EXPECT_FALSE(gDidSelectedChooser);
    EXPECT_FALSE(std::filesystem::exists(output)) << "a cancelled dialog prints nothing";

    gDialog.cancel = false;
    ASSERT_TRUE(printStationPageThroughSystem(page.get(), SystemPrintKind::canvas));
    // The cancelled showing did not set gDidSelectedChooser, so this print asks again even though
    // printDialogOnce is on.
    EXPECT_EQ(gDialog.shown, 2);
    EXPECT_TRUE(gDidSelectedChooser);
    EXPECT_EQ(stationPrintSettings().paper, "A5") << "the dialog's choice is the station's record now";
    EXPECT_NEAR(pdfPagesOf(output).width, 420, 1.5);

    // The script now offers A4, so a width of 420 points in the loop proves that the kept A5
    // record was used; A4 would give 595.
    gDialog.paper = "A4";
    std::filesystem::remove(output);
    for (const SystemPrintKind kind : {SystemPrintKind::canvas, SystemPrintKind::other}) {
        ASSERT_TRUE(printStationPageThroughSystem(page.get(), kind));
        EXPECT_EQ(gDialog.shown, 2) << "printed at once with the kept record";
        EXPECT_NEAR(pdfPagesOf(output).width, 420, 1.5);
    }

    // This switch brings the dialog back for the other kind of print, and the A4 of the script
    // takes effect at last.
    prefs.packagePrintsCommand = 1;
    ASSERT_TRUE(printStationPageThroughSystem(page.get(), SystemPrintKind::other));
    EXPECT_EQ(gDialog.shown, 3);
    EXPECT_NEAR(pdfPagesOf(output).width, 595, 1.5) << "the paper chosen this time";
    prefs = savedPrefs;
    gDidSelectedChooser = false;
}

} // namespace

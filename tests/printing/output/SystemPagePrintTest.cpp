#include "printing/output/SystemPagePrint.h"

#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "support/Environment.h"
#include "support/PrivateCups.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

Rect sized(short width, short height) { return Rect{0, 0, height, width}; }

TEST(SystemPagePrint, ThePictureIsPlacedAtItsOwnSizeCentredOrShrunkToFit) {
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
    Rect bounds = sized(600, 400);
    vorn::tOwnedOffscreen page(myNewGWorld(&bounds));
    ASSERT_TRUE(page);
    for (const bool mayTurn : {true, false}) {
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

} // namespace

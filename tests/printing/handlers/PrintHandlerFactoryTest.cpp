/*
 * Checks how a printer type number leads to a print handler and what the handler then passes on
 * for printing. CreatePrintHandler picks the class and fills in family, model and resolution; an
 * optional canvas can change the resolution and the image switches. The later tests follow the
 * settings into the colour records, some of which are global and must be restored after a change.
 */
#include "printing/handlers/PrintHandlerFactory.h"

#include "preferences/printers/FujiSettings.h"
#include "preferences/printers/KodakSettingsRecord.h"
#include "preferences/printers/SonySettings.h"
#include "printing/handlers/OutputHandlers.h"
#include "printing/handlers/PrinterFamilyHandlers.h"
#include "settings/CanvasModel.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// What the factory must produce for one printer type. The class is held as a pointer because
// std::type_info cannot be copied.
struct tHandlerCase {
    short printerType;
    const std::type_info* kind;
    SInt16 family;
    SInt16 model;
    SInt16 resolution;
};

class PrintHandlerFactory : public testing::TestWithParam<tHandlerCase> {
protected:
    ShownMessages fMessages;
};

TEST_P(PrintHandlerFactory, GivesEachPrinterTypeItsFamilyModelAndResolution) {
    const tHandlerCase& c = GetParam();
    const std::unique_ptr<TVornPrintHandler> handler = CreatePrintHandler(c.printerType, nullptr);
    ASSERT_TRUE(handler);
    // typeid gives the class of the actual object only for a polymorphic object, not for the smart
    // pointer. The match is exact: a derived handler in place of its base would fail.
    const TVornPrintHandler& made = *handler;
    EXPECT_EQ(typeid(made), *c.kind);
    EXPECT_EQ(handler->fPrinterFamily, c.family);
    EXPECT_EQ(handler->fPrinterModel, c.model);
    EXPECT_EQ(handler->fResolution, c.resolution);
    EXPECT_EQ(handler->GetPrinterType(), c.printerType);
}

// Several types share a class, yet each handler must still report the type it was asked for, as
// with 9 and 42 or 13 and 20. Types 1 and 10 share family and model and differ in class and
// resolution, 150 against 300. Type 33 gets the base class itself.
INSTANTIATE_TEST_SUITE_P(Types, PrintHandlerFactory,
                         testing::Values(tHandlerCase{1, &typeid(TSony8800PrintHandler), 1, 1, 150},
                                         tHandlerCase{10, &typeid(TSony8800dpi300PrintHandler), 1, 1, 300},
                                         tHandlerCase{3, &typeid(TSony1500PrintHandler), 1, 3, 0},
                                         tHandlerCase{18, &typeid(TSonyD50PrintHandler), 1, 8, 282},
                                         tHandlerCase{9, &typeid(TSonyDR150PrintHandler), 1, 24, 334},
                                         tHandlerCase{42, &typeid(TSonyDR150PrintHandler), 1, 24, 334},
                                         tHandlerCase{6, &typeid(TKodakDS8650PrintHandler), 3, 11, 300},
                                         tHandlerCase{13, &typeid(TFuji4000PrintHandler), 2, 21, 200},
                                         tHandlerCase{20, &typeid(TFuji4000PrintHandler), 2, 21, 200},
                                         tHandlerCase{8, &typeid(TChooserPrintHandler), 0, 8, 0},
                                         tHandlerCase{22, &typeid(TCDPrintHandler), 0, 0, 0},
                                         tHandlerCase{4, &typeid(TFloppyPrintHandler), 0, 0, 0},
                                         tHandlerCase{27, &typeid(TPrintToFileHandler), 0, 0, 0},
                                         tHandlerCase{33, &typeid(TVornPrintHandler), 0, 0, 0}),
                         [](const testing::TestParamInfo<tHandlerCase>& info) {
                             // Test names must be unique within the suite, so a printer type can
                             // appear only once in the table.
                             return "type" + std::to_string(info.param.printerType);
                         });

TEST(PrintHandlerFactoryRefusals, UnsupportedTypesGetNoHandlerAndOnlySomeAMessage) {
    ShownMessages messages;
    // Type 19 has to come first: it is refused silently, and the list of messages is empty only
    // until one of the types below has added to it.
    EXPECT_FALSE(CreatePrintHandler(19, nullptr));
    EXPECT_TRUE(messages.texts().empty());
    for (const short type : {0, 14, 35, -1, 45}) {
        EXPECT_FALSE(CreatePrintHandler(type, nullptr)) << type;
        EXPECT_EQ(messages.texts().back(), "Printer Currently Not Supported!") << type;
    }
}

TEST(PrinterFamilySettings, AFujiTakesTheCanvasResolutionWhenItHasOne) {
    tNewCanvasSizesVersion14 canvas;
    // With a canvas the handler takes its 300; without one it falls back to 200.
    canvas.resolution = 300;
    EXPECT_EQ(CreatePrintHandler(13, &canvas)->fResolution, 300);
    EXPECT_EQ(CreatePrintHandler(13, nullptr)->fResolution, 200);
}

TEST(PrinterFamilySettings, PrintSettingsCarryTheFamilysVariantAndColourRecord) {
    // The colour record is global, so it is copied here and put back once the Sony checks are
    // done.
    const myUpdColorAdjustInfo2 savedSony = gCurUpd8800ColorAdjSettings;
    // The two bytes differ on purpose: only the low one, 0x02, may arrive as the variant.
    gCurUpd8800ColorAdjSettings.useFlag = 0x0102;
    tNewCanvasSizesVersion14 canvas;
    canvas.mirror = 1;
    // The switch has the opposite sense: a canvas with color 0 must set printAsGrayscale to 1.
    canvas.color = 0;
    for (const short type : {1, 10}) {
        const tPrintSettings* settings = CreatePrintHandler(type, &canvas)->GetPrintSettings();
        EXPECT_EQ(settings->variant, 0x02) << type;
        EXPECT_EQ(settings->colorSettings, &gCurUpd8800ColorAdjSettings) << type;
    }
    EXPECT_EQ(getPrintImageSwitches().mirror, 1);
    EXPECT_EQ(getPrintImageSwitches().printAsGrayscale, 1);
    gCurUpd8800ColorAdjSettings = savedSony;

    const tPrintSettings* kodak = CreatePrintHandler(5, &canvas)->GetPrintSettings();
    EXPECT_EQ(kodak->variant, 1);
    EXPECT_EQ(kodak->colorSettings, nullptr);
    const tPrintSettings* fuji = CreatePrintHandler(20, &canvas)->GetPrintSettings();
    // Type 20 uses the preferences stored for type 13, just as both share one handler class.
    EXPECT_EQ(fuji->colorSettings, getMyFujiPrinterPrefs(13));
}

TEST(PrinterFamilySettings, SonyColourInformationIsMadeFromTheValueRecords) {
    myUpdColorAdjustInfo record;
    // The values become 0x10001 to 0x1000A, so a copy cut to 16 bits holds 1 to 10 and each number
    // shows which value it came from.
    for (int i = 0; i < 10; ++i)
        record.values[i].value = 0x10000 + i + 1; // only the low 16 bits count
    record.laminationType = 3;
    TSony5500PrintHandler handler;
    ASSERT_EQ(handler.SetColorSettingsForPrinter(&record), &gMySonyColorInfo);
    const std::vector<SInt16> words(gMySonyColorInfo.words, gMySonyColorInfo.words + 9);
    // The first five values keep their order, while the sixth and seventh change places, giving 7
    // before 6. The last word is the lamination type, 3, which must also reach the image switches.
    EXPECT_EQ(words, (std::vector<SInt16>{1, 2, 3, 4, 5, 7, 6, 1, 3}));
    EXPECT_EQ(getPrintImageSwitches().laminationType, 3);
}

} // namespace

/*
 * Checks the factory contents of the canvas tables: the values a printer type starts with, what
 * its built-in factory operation changes, and how a reset chooses between a factory list and that
 * operation. The tests act on tables, a template folder and use-printer values shared by the
 * program, so the fixture brings all three to a known state before and after a test. Slots count
 * from 1 in the expectations and from 0 in the tables.
 */
#include "settings/FactoryCanvases.h"

#include "settings/PrinterTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class FactoryCanvases : public testing::Test {
protected:
    // The template folder has to be set before the canvases are reset, because the reset writes
    // the folder into the template links. TearDown repeats the steps so that the next test finds
    // no leftovers.
    void SetUp() override {
        setFactoryTemplateFolder(0, 0);
        resetAllCanvasesToStartupFactory();
        setUsePrinterFactoryValues();
    }
    void TearDown() override {
        setFactoryTemplateFolder(0, 0);
        resetAllCanvasesToStartupFactory();
        setUsePrinterFactoryValues();
    }

    // Gives the live table entry, not a copy, so slot(1, 9) is element 8 and shows later changes.
    static const tNewCanvasSizesVersion14& slot(SInt16 type, int n) { return canvasTableOf(type)[n - 1]; }
    static std::string printerName(SInt16 type) {
        Str255 name;
        GetStringFromPrinterType(type, name);
        return std::string(name.text());
    }
};

struct SpotCase {
    const char* name;
    SInt16 type;
    int slot;
    const char* canvasName;
    const char* templateName;
    SInt16 layoutCode;
    SInt16 imageSource;
    UInt8 wrapAround;
    SInt16 pageIndex;
    SInt16 resolution;
    UInt8 inUse;
};

void PrintTo(const SpotCase& c, std::ostream* os) { *os << c.name; }

class FactorySpotCheck : public FactoryCanvases, public testing::WithParamInterface<SpotCase> {};

TEST_P(FactorySpotCheck, SlotHoldsTheListValues) {
    const SpotCase& c = GetParam();
    const tNewCanvasSizesVersion14& canvas = slot(c.type, c.slot);
    EXPECT_EQ(canvas.name.text(), c.canvasName);
    EXPECT_EQ(canvas.templateFileName.text(), c.templateName);
    EXPECT_EQ(canvas.layoutCode, c.layoutCode);
    EXPECT_EQ(canvas.imageSource, c.imageSource);
    EXPECT_EQ(canvas.wrapAround, c.wrapAround);
    EXPECT_EQ(canvas.pageIndex, c.pageIndex);
    EXPECT_EQ(canvas.resolution, c.resolution);
    EXPECT_EQ(canvas.inUse, c.inUse);
}

// Type 1 shows an ordinary list with separators, which are entries named "-". The rows named
// "<printer> print <n>" are slots that no list filled: they are not in use and have resolution
// 150, except for type 19, where it is 320. For type 34 the separator in slot 6 has a template
// name, unlike the one in slot 9 of type 1.
INSTANTIATE_TEST_SUITE_P(
    Spots, FactorySpotCheck,
    testing::Values(
        SpotCase{"sony8800_first", 1, 1, "1-8x10 [Portrait]", "1-8 x10 [Prt] template", 1, 1, 0, 0, 150, 1},
        SpotCase{"sony8800_separator", 1, 9, "-", "", 1, 1, 0, 0, 150, 1},
        SpotCase{"sony8800_contact_sheet", 1, 18, "Contact Sheet [Portrait]", "8 x10 [20up] template", 19, 3, 1, 1, 150,
                 1},
        SpotCase{"sony8800_last_entry", 1, 21, "1- 8x10 Prt [ Graphic]", "1 - 8 x 10  Border Template", 1, 1, 0, 0, 150,
                 1},
        SpotCase{"sony1500_2up_not_in_use", 3, 2, "2-up", "", 2, 1, 0, 0, 144, 0},
        SpotCase{"floppy_kodak_list", 4, 8, "4Up Different [Portrait]", "4-4 x 5 [Prt] template", 5, 2, 1, 0, 72, 1},
        SpotCase{"dr150_marked", 9, 3, "2 - 3.5 x 5 [LS] DR100", "2 - 3.5 x 5 [LS] DR100", 1, 2, 0, 0, 334, 1},
        SpotCase{"d50_all_images", 18, 3, "2-3.5x5 diff [Landscape]", "2-3.5x5 diff [Landscape]", 1, 3, 0, 0, 282, 1},
        SpotCase{"nc600_resolution_only", 19, 40, "Fuji NC600 print 40", "", 1, 1, 0, 0, 320, 0},
        SpotCase{"d75_over_8x10", 34, 1, "1-8x10", "[S_D75] 1-8x10", 1, 1, 0, 0, 300, 1},
        SpotCase{"d75_linked_separator", 34, 6, "-", "Blank", 1, 1, 0, 0, 300, 1},
        SpotCase{"d75_leaves_8x10_behind", 34, 12, "2-5x7 [2 different][Landscape]", "2-5 x7 [LS] template", 3, 2, 1, 0,
                 300, 1},
        SpotCase{"cx1_single", 37, 1, "1-Full Size [Portrait]", "5 x 6.8 [1up] Prt Template", 1, 1, 0, 0, 300, 1},
        SpotCase{"updr200_generic", 42, 1, "Sony UP-DR200 print 1", "", 1, 1, 0, 0, 150, 0},
        SpotCase{"updr200_generic_last", 42, 40, "Sony UP-DR200 print 40", "", 1, 1, 0, 0, 150, 0},
        SpotCase{"9800_does_nothing", 43, 1, "Mitsubishi 9800 print 1", "", 1, 1, 0, 0, 150, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FactoryCanvases, EveryTypeHasFortySlotsNamedOrFromItsList) {
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
        if (!hasCanvasTable(type)) {
            EXPECT_EQ(startupFactoryCanvases(type), nullptr);
            continue;
        }
        const tFactoryOperation operation = factoryOperationOf(type);
        // Both lists count from slot 1, so the longer one decides how far the entries reach, not
        // the sum of the two. Slots beyond that must hold the generic name, as slot 40 of type 42
        // does with "Sony UP-DR200 print 40", and be out of use.
        const size_t listed = std::max(operation.list.size(), operation.secondList.size());
        for (int n = 1; n <= kCanvasSlotCount; ++n) {
            const tNewCanvasSizesVersion14& canvas = slot(type, n);
            EXPECT_FALSE(canvas.name.empty()) << type << "/" << n;
            EXPECT_GT(canvas.resolution, 0) << type << "/" << n;
            if (size_t(n) > listed) {
                EXPECT_EQ(canvas.name.text(), printerName(type) + " print " + std::to_string(n)) << type;
                EXPECT_EQ(canvas.inUse, 0) << type << "/" << n;
            }
        }
    }
}

TEST_F(FactoryCanvases, ResetCopiesTheStartupTable) {
    tNewCanvasSizesVersion14* table = canvasTableOf(16);
    // The first and the last slot are changed, so a reset that stops short at either end would be
    // noticed.
    table[0].resolution = 1;
    table[39].inUse = 1;
    ASSERT_TRUE(resetCanvasesToStartupFactory(16));
    for (int i = 0; i < kCanvasSlotCount; ++i)
        EXPECT_EQ(table[i], startupFactoryCanvases(16)[i]) << i;
    EXPECT_FALSE(resetCanvasesToStartupFactory(kNoPrinterType));
}

TEST_F(FactoryCanvases, TemplateLinksNameTheTemplateFolder) {
    // Values other than the fixture's zeros are needed here, since with 0 a missing link would
    // look the same as a written one.
    setFactoryTemplateFolder(-3, 4567);
    resetAllCanvasesToStartupFactory();
    EXPECT_EQ(slot(1, 1).templateVolume, -3);
    EXPECT_EQ(slot(1, 1).templateFolderID, 4567);
    EXPECT_EQ(slot(1, 9).templateFolderID, 0); // separator: no link
}

// The operation of this type sets the resolution and leaves mirror and colour as they were, so
// these get values beforehand that must survive it.
TEST_F(FactoryCanvases, NC600OperationLeavesMirrorAndColour) {
    tNewCanvasSizesVersion14* table = canvasTableOf(19);
    for (int i = 0; i < kCanvasSlotCount; ++i) {
        table[i].mirror = 1;
        table[i].color = 0;
        table[i].resolution = 1;
    }
    doPrinterFactorySettings(19);
    for (int i = 0; i < kCanvasSlotCount; ++i) {
        EXPECT_EQ(table[i].resolution, 320);
        EXPECT_EQ(table[i].mirror, 1);
        EXPECT_EQ(table[i].color, 0);
    }
}

TEST_F(FactoryCanvases, ListOperationLeavesSlotsBehindTheListAlone) {
    tNewCanvasSizesVersion14* table = canvasTableOf(2);
    // Element 20 is slot 21, the first tested slot behind the list of type 2. Its name and in-use
    // flag belong to the list entries and stay, while mirror and resolution are set for the whole
    // table.
    table[20].name = Str31("operator's");
    table[20].inUse = 1;
    table[20].mirror = 1;
    doPrinterFactorySettings(2);
    EXPECT_EQ(table[20].name.text(), "operator's");
    EXPECT_EQ(table[20].inUse, 1);
    EXPECT_EQ(table[20].mirror, 0); // common values reach all 40 slots
    EXPECT_EQ(table[20].resolution, 300);
}

// Type 42 has resolution 150 after a factory reset, so 300 shows that this call did the work. The
// two calls with types that have no table merely have to return.
TEST_F(FactoryCanvases, InitializePrinterCanvasesNamesAndUsesResolution300) {
    initializePrinterCanvases(42);
    EXPECT_EQ(slot(42, 7).name.text(), "Sony UP-DR200 print 7");
    EXPECT_EQ(slot(42, 7).resolution, 300);
    initializePrinterCanvases(kNoPrinterType);
    initializePrinterCanvases(-1);
}

// Answers with a fixed result and notes the type it was asked for. It writes no canvas, so even
// after the answer "copied" the table stays as the test left it.
class ScriptedSource : public MFactoryCanvasSource {
public:
    explicit ScriptedSource(tResult result) : fResult(result) {}
    tResult copyPrinterCanvases(SInt16 type) override {
        fAsked = type;
        return fResult;
    }
    tResult fResult;
    SInt16 fAsked = 0;
};

struct ResetCase {
    const char* name;
    SInt16 type;
    MFactoryCanvasSource::tResult source;
    bool builtIn;
};

void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class FactoryReset : public FactoryCanvases, public testing::WithParamInterface<ResetCase> {};

// Resolution 1 serves as a marker: the built-in operation replaces it, for type 1 with 150, and
// otherwise it remains. The use-printer value starts at 0 and must be 1 afterwards in all cases,
// including the one where no canvas is touched.
TEST_P(FactoryReset, RunsTheBuiltInListUnlessTheListCopiedAndMarksTheType) {
    const ResetCase& c = GetParam();
    tNewCanvasSizesVersion14* table = canvasTableOf(c.type);
    table[0].resolution = 1;
    setUsePrinter(c.type, 0);
    ScriptedSource source(c.source);
    EXPECT_EQ(resetPrinterCanvasesToFactory(c.type, source), c.builtIn);
    EXPECT_EQ(source.fAsked, c.type);
    EXPECT_EQ(table[0].resolution != 1, c.builtIn);
    EXPECT_EQ(getUsePrinter(c.type), 1);
}

using R = MFactoryCanvasSource::tResult;

// The first two rows fall back to the built-in operation for different reasons, no list at all and
// a list without this type. Type 44 also gets no list, but has no built-in canvases to run, so the
// answer is false.
INSTANTIATE_TEST_SUITE_P(Resets, FactoryReset,
                         testing::Values(ResetCase{"no_list", 1, R::listUnavailable, true},
                                         ResetCase{"list_without_the_type_key", 1, R::noCanvasesForType, true},
                                         ResetCase{"list_copied", 1, R::copied, false},
                                         ResetCase{"type_44_without_list_only_marks", 44, R::listUnavailable, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FactoryCanvases, NullSourceIsUnavailable) {
    CNullFactoryCanvasSource source;
    EXPECT_FALSE(CopyPrinterCanvasesFromDefaultPrefFile(1, source));
}

// Type 43 answers true although its first slot keeps the generic startup values, so a media reset
// does not depend on the type having a canvas list.
TEST_F(FactoryCanvases, MediaResetTypes) {
    for (SInt16 type : {9, 11, 21, 23, 24, 25, 28, 29, 31, 32, 36, 41, 43})
        EXPECT_TRUE(factoryResetAlsoResetsMedia(type)) << type;
    for (SInt16 type : {0, 1, 2, 14, 19, 44, 45})
        EXPECT_FALSE(factoryResetAlsoResetsMedia(type)) << type;
}

} // namespace

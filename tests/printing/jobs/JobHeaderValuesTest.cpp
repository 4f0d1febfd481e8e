#include "printing/jobs/JobHeaderValues.h"

#include "preferences/printers/SonySettings.h"
#include "settings/MediaSettingsStream.h"

#include <gtest/gtest.h>

namespace {

// The UP-DR100's canvas table, media table and colour record, put back after each test.
class JobHeaderValues : public testing::Test {
protected:
    static constexpr SInt16 kType = 21;
    void SetUp() override {
        std::copy_n(canvasTableOf(kType), kCanvasSlotCount, fCanvases);
        fMedia = *getMediaPrefsOfPrinter(kType);
        fSony = *getSonyColorAdjustSettings(kType);
        for (int entry = 0; entry <= kCanvasSlotCount; ++entry)
            getMediaPrefsOfPrinter(kType)->entries[entry].mediaType = SInt16(100 + entry);
        canvasTableOf(kType)[2].name = Str31::fromUtf8("8x10");
        getSonyColorAdjustSettings(kType)->useFlag = 5;
    }
    void TearDown() override {
        std::copy_n(fCanvases, kCanvasSlotCount, canvasTableOf(kType));
        *getMediaPrefsOfPrinter(kType) = fMedia;
        *getSonyColorAdjustSettings(kType) = fSony;
    }
    tJobFileHeader headerFor(const char* canvasName) {
        tNewCanvasSizesVersion14 canvas;
        canvas.name = Str31::fromUtf8(canvasName);
        canvas.resolution = 300;
        tJobHeaderInputs inputs;
        inputs.canvas = &canvas;
        inputs.printerType = kType;
        inputs.pageHeight = 720;
        inputs.pageWidth = 576;
        return makeJobHeader(inputs);
    }

    tNewCanvasSizesVersion14 fCanvases[kCanvasSlotCount];
    tDefaultMediaTypePref fMedia;
    myUpdColorAdjustInfo2 fSony;
};

TEST_F(JobHeaderValues, TheCanvasSlotChoosesTheMediaEntryAndAnUnknownNameEntryZero) {
    EXPECT_EQ(headerFor("8x10").media.media.mediaType, 103);
    EXPECT_EQ(headerFor("Not in the table").media.media.mediaType, 100);
}

TEST_F(JobHeaderValues, TakesCopiesOfThePrintersSettingsAndThePageInInches) {
    const tJobFileHeader header = headerFor("8x10");
    EXPECT_EQ(header.color.sony.useFlag, 5);
    EXPECT_EQ(header.canvasName.text(), "8x10");
    EXPECT_FLOAT_EQ(header.inchHeight, 10.0f);
    EXPECT_FLOAT_EQ(header.inchWidth, 8.0f);
    EXPECT_EQ(header.resolution, 300);
    EXPECT_EQ(header.printMode, 1) << "no review window open";
    EXPECT_TRUE(header.graphicsName.empty());
}

TEST(JobInformation, NamesTheCurrentImageOrCountsTheRun) {
    struct tRow {
        short fillMode;
        short reviewMode;
        const char* name;
        SInt16 page;
        SInt16 total;
    };
    const tRow rows[] = {{1, 0, "Current", 0, 0}, {1, 4, "Current", 0, 0}, {1, 3, "", 0, 0}, {1, 5, "", 0, 0},
                         {1, 6, "", 0, 0},        {2, 0, "", 2, 5},        {3, 3, "", 2, 5}};
    for (const tRow& row : rows) {
        const tJobInfo info = makeJobInfo(row.fillMode, row.reviewMode, 2, 5);
        EXPECT_EQ(info.jobName.text(), row.name) << row.fillMode << " " << row.reviewMode;
        EXPECT_EQ(info.pageNumber, row.page);
        EXPECT_EQ(info.totalPages, row.total);
    }
}

} // namespace

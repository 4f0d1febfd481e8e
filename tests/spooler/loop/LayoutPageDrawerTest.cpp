/*
 * Checks how a job header becomes a page rectangle and how a drawer takes a job through its page.
 * The fixture reads a job from bytes and then sets its size. CreatePage must succeed before
 * DrawNextObject can finish a page, and ResetJob drops that page again.
 */
#include "spooler/loop/LayoutPageDrawer.h"

#include "../jobs/SpoolTreeFixture.h"
#include "printing/view/PrintView.h"

namespace {

TEST(JobPageRect, IsResolutionTimesInchesTruncated) {
    struct Case {
        SInt16 resolution;
        float inchWidth, inchHeight;
        SInt16 right, bottom;
    };
    // Fractions are cut, not rounded: 300 × 4.0033 is 1200.99 and gives 1200. A zero resolution
    // gives an empty rectangle.
    const Case cases[] = {
        {300, 4.0f, 6.0f, 1200, 1800},
        {300, 4.0033f, 5.999f, 1200, 1799},
        {0, 4.0f, 6.0f, 0, 0},
    };
    for (const Case& c : cases) {
        tJobFileHeader header;
        header.resolution = c.resolution;
        header.inchWidth = c.inchWidth;
        header.inchHeight = c.inchHeight;
        const Rect page = jobPageRect(header);
        EXPECT_EQ(page.left, 0);
        EXPECT_EQ(page.top, 0);
        EXPECT_EQ(page.right, c.right) << c.inchWidth;
        EXPECT_EQ(page.bottom, c.bottom) << c.inchHeight;
    }
}

class LayoutPageDrawerTest : public SpoolTree {
protected:
    // A job read from the fixture's bytes: one text object, no images.
    tSpoolerJob readTextJob(SInt16 resolution, float inchWidth, float inchHeight) {
        writeBytes(jobs() / "Text job", jobBytes({}));
        tSpoolerJob job;
        EXPECT_EQ(readSpoolerJob(jobs() / "Text job", images(), job), kJobReadOK);
        // The size is set after reading, so the same job bytes serve any page size.
        job.file.header.resolution = resolution;
        job.file.header.inchWidth = inchWidth;
        job.file.header.inchHeight = inchHeight;
        return job;
    }
    TPrintView fView;
    // Built from fView, which must therefore stay declared before it.
    TLayoutPageDrawer fDrawer{fView};
};

TEST_F(LayoutPageDrawerTest, DrawsEachObjectOnceThenReportsThePageDone) {
    const tSpoolerJob job = readTextJob(72, 2.0f, 3.0f);
    ASSERT_EQ(job.file.objects.size(), 1u);
    ASSERT_EQ(fDrawer.CreatePage(job), kJobStepOK);
    ASSERT_NE(fDrawer.Page(), nullptr);
    // With a single object, the call that draws it also reports the end.
    EXPECT_EQ(fDrawer.DrawNextObject(), kAllObjectsDrawn);
    EXPECT_EQ(fDrawer.DrawNextObject(), kAllObjectsDrawn) << "nothing is drawn twice";

    fDrawer.ResetJob();
    EXPECT_EQ(fDrawer.Page(), nullptr);
    EXPECT_NE(fDrawer.DrawNextObject(), kAllObjectsDrawn) << "no page: nothing to finish";
}

TEST_F(LayoutPageDrawerTest, PageWithoutSizeIsNotCreated) {
    // One side of zero is enough for refusal, though the height is 1800 pixels.
    const tSpoolerJob job = readTextJob(300, 0.0f, 6.0f);
    EXPECT_EQ(fDrawer.CreatePage(job), kPageNotCreated);
    EXPECT_EQ(fDrawer.Page(), nullptr);
}

} // namespace

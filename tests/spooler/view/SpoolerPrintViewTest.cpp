/*
 * Drives the spooler's print view through a job: creating the page at printer resolution, drawing
 * the sub-job and the objects, applying colour settings, and cropping or resizing the result. In
 * the fixture a scripted callback stands in for object drawing, answering success or failure and
 * noting what was drawn, where, and whether a sub-job was in progress. CreatePage has to succeed
 * before objects can be drawn, and DrawNextObject is then called until it reports the end or a
 * failure. The progress indicator is shared by the whole process, so a stop requested in one test
 * is cleared in TearDown. The crop and resize functions are static and are tested on plain filled
 * offscreens.
 */
#include "spooler/view/SpoolerPrintView.h"

#include "../jobs/SpoolTreeFixture.h"
#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "layout/objects/LayoutObject.h"
#include "utilities/operator/ProgressIndicator.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace {

static_assert(!std::is_copy_constructible_v<TSpoolerPrintView>, "the view owns its offscreens once");

// An object of a given kind whose drawing the test decides.
class TFakeObject : public TLayoutObject {
public:
    // The bounds are fixed-point, so the ten units go through IntToFixed.
    explicit TFakeObject(OSType kind) { initialise(CLongRect_AC{0, 0, IntToFixed(10), IntToFixed(10)}, kind); }
};

// The children are taken by value and moved into the entry, because an entry owns its object.
// Callers build such lists with push_back and std::move.
tJobObject object(OSType kind, std::vector<tJobObject> nodeObjects = {}) {
    tJobObject entry;
    entry.object = std::make_unique<TFakeObject>(kind);
    entry.nodeObjects = std::move(nodeObjects);
    return entry;
}

// What makes a node empty is its empty child list, not its kind: a node with children is drawn
// like other objects.
tJobObject emptyNode() { return object(fourCC("node")); }

struct tPixel {
    int red, green, blue;
    bool operator==(const tPixel&) const = default;
};

// Callers give x before y, while the view's pixel call wants the row first. Alpha is left out of
// the comparison.
tPixel pixelAt(GWorldPtr world, int x, int y) {
    vorn::CLockedPixels pixels(world);
    const UInt8* p = pixels.view().pixel(y, x);
    return {p[vorn::kRedByte], p[vorn::kGreenByte], p[vorn::kBlueByte]};
}

vorn::tOwnedOffscreen filledOffscreen(SInt16 width, SInt16 height, long color) {
    Rect r;
    SetRect(r, 0, 0, width, height);
    vorn::tOwnedOffscreen world(myNewGWorld(&r, 32));
    fillPixelMap(world.get(), color);
    return world;
}

Rect boundsOf(GWorldPtr world) {
    Rect r;
    GetPortBounds(world, &r);
    return r;
}

class SpoolerPrintViewTest : public SpoolTree {
protected:
    // 72 dpi with 2 by 3 inches gives a page of 144 by 216 pixels, the sizes the tests below count
    // on.
    SpoolerPrintViewTest() {
        fJob.file.header.printerType = 9;
        fJob.file.header.resolution = 72;
        fJob.file.header.inchWidth = 2.0f;
        fJob.file.header.inchHeight = 3.0f;
        // Each object's drawing answers from the script and is noted.
        fView.SetObjectDrawing([this](const tJobObject& entry, GWorldPtr page, short dpi, TBGPrintView& view) {
            fDrawn.push_back(entry.object->GetTypeCode());
            fDrawnIntoSubJob.push_back(view.IsDrawingSubJob());
            fDrawnPages.push_back(page);
            EXPECT_EQ(dpi, 72);
            // Answers are used up from the front, one per drawn object. With the script empty,
            // drawing succeeds, so a test only has to script its failures.
            const bool answer = fAnswers.empty() ? true : fAnswers.front();
            if (!fAnswers.empty())
                fAnswers.erase(fAnswers.begin());
            return answer;
        });
    }
    void TearDown() override {
        // A stop asked of the one progress indicator stays until its next run starts.
        getTMyProgressIndicator()->Start(0, 0);
        getTMyProgressIndicator()->Stop();
        SpoolTree::TearDown();
    }

    tSpoolerJob fJob;
    // images() is called while the fixture is being constructed, so the base class must know the
    // folder by then and not only after SetUp.
    TSpoolerPrintView fView{images()};
    std::vector<bool> fAnswers;
    std::vector<OSType> fDrawn;
    std::vector<bool> fDrawnIntoSubJob;
    // Kept only to compare addresses with the view's page and sub-job offscreens. The view owns
    // them, so the pointers must not be followed after a reset.
    std::vector<GWorldPtr> fDrawnPages;
};

TEST(JobPageSize, IsResolutionTimesInchesInWideArithmetic) {
    struct Case {
        const char* name;
        short resolution;
        float inchWidth, inchHeight;
        bool made;
        long width, height;
    };
    // Sides are cut, not rounded: 300 × 4.0033 is 1200.99 and gives 1200, and 300 × 5.999 is
    // 1799.7 and gives 1799. The upper limit is 32767, the largest signed 16-bit value, since a
    // Rect holds its sides as 16-bit numbers.
    const Case cases[] = {
        {"4x6 at 300", 300, 4.0f, 6.0f, true, 1200, 1800},
        {"truncated", 300, 4.0033f, 5.999f, true, 1200, 1799},
        {"largest side", 1, 32767.0f, 2.0f, true, 32767, 2},
        {"one past the largest side", 1, 32768.0f, 2.0f, false, 0, 0},
        {"no resolution", 0, 4.0f, 6.0f, false, 0, 0},
        {"no width", 300, 0.0f, 6.0f, false, 0, 0},
        {"negative", 300, -4.0f, 6.0f, false, 0, 0},
        // 30 inches at 1200 dpi would wrap to a negative 16-bit side.
        {"beyond 16 bits", 1200, 30.0f, 4.0f, false, 0, 0},
    };
    for (const Case& c : cases) {
        std::string reason;
        const std::optional<tPageSize> size = jobPageSize(c.resolution, c.inchWidth, c.inchHeight, &reason);
        ASSERT_EQ(size.has_value(), c.made) << c.name;
        if (size) {
            EXPECT_EQ(size->width, c.width) << c.name;
            EXPECT_EQ(size->height, c.height) << c.name;
        } else {
            // A refusal has to come with a reason, because the view passes a text on through
            // FailureReason.
            EXPECT_FALSE(reason.empty()) << c.name;
        }
    }
}

TEST_F(SpoolerPrintViewTest, CreatesThePageAtPrinterResolution) {
    fJob.file.objects.push_back(object(fourCC("text")));
    ASSERT_EQ(fView.CreatePage(fJob), kJobStepOK);
    ASSERT_NE(fView.Page(), nullptr);
    const Rect page = boundsOf(fView.Page());
    EXPECT_EQ(page.right, 144);
    EXPECT_EQ(page.bottom, 216);
    EXPECT_EQ(fView.Job(), &fJob);
    EXPECT_EQ(fView.ImagesFolder(), images());
    EXPECT_EQ(fView.ObjectCount(), 1);
}

TEST_F(SpoolerPrintViewTest, PageTooLargeForAnOffscreenIsRefusedWithItsReason) {
    // 1200 × 30 is 36000 pixels, over the 32767 limit. The height is left at 3 inches, so the
    // width alone causes the refusal.
    fJob.file.header.resolution = 1200;
    fJob.file.header.inchWidth = 30.0f;
    fJob.file.objects.push_back(object(fourCC("text")));
    EXPECT_EQ(fView.CreatePage(fJob), kPageNotCreated);
    EXPECT_EQ(fView.Page(), nullptr);
    EXPECT_NE(fView.FailureReason().find("too large"), std::string::npos) << fView.FailureReason();
    EXPECT_EQ(fView.DrawNextObject(), kJobReadError) << "no page: nothing is drawn";
}

TEST_F(SpoolerPrintViewTest, PageOfEmptyNodesIsDoneAtOnce) {
    fJob.file.objects.push_back(emptyNode());
    fJob.file.objects.push_back(emptyNode());
    fJob.file.objects.push_back(emptyNode());
    ASSERT_EQ(fView.CreatePage(fJob), kJobStepOK);
    // The three empty nodes are passed over within one call, and the end of the list is reported
    // straight away instead of after a step for each node.
    EXPECT_EQ(fView.DrawNextObject(), kAllObjectsDrawn);
    EXPECT_TRUE(fDrawn.empty());
}

TEST_F(SpoolerPrintViewTest, SingleObjectEndsThePageOrFailsIt) {
    struct Case {
        bool draws;
        short result;
    };
    // The same view serves both rounds: a second CreatePage starts again at the first object of
    // the changed list. A failed drawing is reported as such even when the object is the last one.
    for (const Case c : {Case{true, kAllObjectsDrawn}, Case{false, kObjectFailed}}) {
        fJob.file.objects.clear();
        fJob.file.objects.push_back(object(fourCC("imag")));
        fDrawn.clear();
        fAnswers = {c.draws};
        ASSERT_EQ(fView.CreatePage(fJob), kJobStepOK);
        EXPECT_EQ(fView.DrawNextObject(), c.result) << "draws " << c.draws;
        ASSERT_EQ(fDrawn.size(), 1u);
        EXPECT_EQ(fDrawnPages.back(), fView.Page());
    }
}

TEST_F(SpoolerPrintViewTest, DrawsOneObjectPerStepSkippingEmptyNodesInTheSameStep) {
    std::vector<tJobObject> inner;
    inner.push_back(object(fourCC("imag")));
    fJob.file.objects.push_back(emptyNode());
    fJob.file.objects.push_back(object(fourCC("text")));
    fJob.file.objects.push_back(emptyNode());
    fJob.file.objects.push_back(object(fourCC("node"), std::move(inner)));
    fJob.file.objects.push_back(emptyNode());
    ASSERT_EQ(fView.CreatePage(fJob), kJobStepOK);
    // The first step passes the leading empty node and draws the text; the second passes the next
    // empty node and draws the filled one. Only an empty node is then left, so the third step
    // draws nothing and reports the end.
    EXPECT_EQ(fView.DrawNextObject(), kJobStepOK);
    EXPECT_EQ(fView.DrawNextObject(), kJobStepOK) << "the trailing empty node is found by the next step";
    EXPECT_EQ(fView.DrawNextObject(), kAllObjectsDrawn);
    // The filled node reaches the drawing callback once, as a whole. Its inner image is not handed
    // over separately by the view, so drawing children is up to whoever draws the node.
    EXPECT_EQ(fDrawn, (std::vector<OSType>{fourCC("text"), fourCC("node")}));
    EXPECT_EQ(fView.DrawNextObject(), kAllObjectsDrawn) << "nothing is drawn twice";
    EXPECT_EQ(fDrawn.size(), 2u);
}

TEST_F(SpoolerPrintViewTest, SubJobIsDrawnIntoItsOwnOffscreenForTheSlots) {
    fJob.file.hasSubJob = true;
    // At the job's 72 dpi, 1.0 by 0.5 inches gives a sub-job offscreen of 72 by 36 pixels.
    fJob.file.subJob.width = 1.0f;
    fJob.file.subJob.height = 0.5f;
    fJob.file.subJobObjects.push_back(object(fourCC("imag")));
    fJob.file.subJobObjects.push_back(object(fourCC("text")));
    fJob.file.objects.push_back(object(fourCC("imag")));
    ASSERT_EQ(fView.CreatePage(fJob), kJobStepOK);
    // Unlike the page, the sub-job is finished in one call: both of its objects are drawn before
    // DrawSubJob returns.
    ASSERT_EQ(fView.DrawSubJob(fJob), kJobStepOK);
    ASSERT_NE(fView.GetSubJobOffscreen(), nullptr);
    const Rect subJob = boundsOf(fView.GetSubJobOffscreen());
    EXPECT_EQ(subJob.right, 72);
    EXPECT_EQ(subJob.bottom, 36);
    EXPECT_EQ(fDrawnIntoSubJob, (std::vector<bool>{true, true}));
    EXPECT_EQ(fDrawnPages[0], fView.GetSubJobOffscreen());
    // The flag must be back to false before the page is drawn, as the drawing callback uses it to
    // tell the two targets apart.
    EXPECT_FALSE(fView.IsDrawingSubJob());

    EXPECT_EQ(fView.DrawNextObject(), kAllObjectsDrawn);
    EXPECT_FALSE(fDrawnIntoSubJob.back()) << "the page's slot places the finished sub-job";

    // A reset drops the page and the sub-job offscreen together, and drawing then fails just as it
    // does before a page has been created.
    fView.ResetJob();
    EXPECT_EQ(fView.GetSubJobOffscreen(), nullptr);
    EXPECT_EQ(fView.Page(), nullptr);
    EXPECT_EQ(fView.DrawNextObject(), kJobReadError);
}

TEST_F(SpoolerPrintViewTest, SubJobFailuresEndTheJob) {
    fJob.file.hasSubJob = true;
    fJob.file.subJob.width = 1.0f;
    fJob.file.subJob.height = 1.0f;
    fJob.file.subJobObjects.push_back(object(fourCC("imag")));
    fJob.file.objects.push_back(object(fourCC("imag")));
    ASSERT_EQ(fView.CreatePage(fJob), kJobStepOK);

    // Only the first of the two sub-job objects' possible answers is needed: one failed drawing
    // ends the sub-job, and the partly drawn offscreen is dropped so that no slot can place it.
    fAnswers = {false};
    EXPECT_EQ(fView.DrawSubJob(fJob), kObjectFailed);
    EXPECT_EQ(fView.GetSubJobOffscreen(), nullptr);
    EXPECT_FALSE(fView.IsDrawingSubJob());

    // Without its offscreen the slots would place nothing.
    fJob.file.subJob.width = 0.0f;
    // The list is cleared because the failed attempt above noted its object. It must stay empty
    // now, since a zero width is refused before drawing begins.
    fDrawn.clear();
    EXPECT_EQ(fView.DrawSubJob(fJob), kObjectFailed);
    EXPECT_TRUE(fDrawn.empty());

    fJob.file.subJob.width = 1.0f;
    // A requested stop gives its own result, so the caller can tell a pause from a failure. No
    // partly drawn offscreen is kept in either case.
    getTMyProgressIndicator()->RequestStop();
    EXPECT_EQ(fView.DrawSubJob(fJob), kSubJobPaused);
    EXPECT_EQ(fView.GetSubJobOffscreen(), nullptr);
}

TEST_F(SpoolerPrintViewTest, DrawsARealJobWithTheSpoolersDrawing) {
    writeBytes(jobs() / "Text job", jobBytes({}));
    tSpoolerJob job;
    ASSERT_EQ(readSpoolerJob(jobs() / "Text job", images(), job), kJobReadOK);
    // The size read from the file is replaced by a small known one, which keeps the page at 144 by
    // 216 pixels.
    job.file.header.resolution = 72;
    job.file.header.inchWidth = 2.0f;
    job.file.header.inchHeight = 3.0f;
    // A view of its own, on which SetObjectDrawing is not called, so the view's built-in drawing
    // runs instead of the fixture's script.
    TSpoolerPrintView view(images());
    ASSERT_EQ(view.CreatePage(job), kJobStepOK);
    EXPECT_EQ(view.DrawNextObject(), kAllObjectsDrawn);
}

// --- Colour settings by printer type ---

struct ColorCase {
    const char* name;
    short printerType;
    bool changes;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in
// failures instead of the raw bytes of the struct.
void PrintTo(const ColorCase& c, std::ostream* out) { *out << c.name; }

class ApplyColorSettingsTest : public SpoolerPrintViewTest, public testing::WithParamInterface<ColorCase> {};

TEST_P(ApplyColorSettingsTest, ChangesThePageOnlyForPrintersWithAColourRecord) {
    const ColorCase& c = GetParam();
    // Every record asks for more red, so whichever one the type reads shows.
    tJobColorBlock& records = fJob.file.header.color;
    for (myUpdColorAdjustInfo* update :
         {&records.sony.colorAdjust, &records.kodakColor.colorAdjust, &records.mitsubishi.colorAdjust,
          &records.shinko.colorAdjust, &records.noritsu.colorAdjust, &records.olmec.colorAdjust})
        update->values[kUpdRedSlot].value = 20;
    fJob.file.header.printerType = c.printerType;
    fJob.file.objects.push_back(object(fourCC("text")));
    ASSERT_EQ(fView.CreatePage(fJob), kJobStepOK);
    // Mid grey leaves room for a change in either direction. The fill is asserted because the
    // probe below is compared with exactly this value.
    ASSERT_TRUE(fillPixelMap(fView.Page(), 0x808080));

    // The result is true for printers without a colour record as well: leaving the page alone
    // counts as success, and false is for values that are refused.
    EXPECT_TRUE(fView.ApplyColorSettings(c.printerType));
    const tPixel probe = pixelAt(fView.Page(), 10, 10);
    if (c.changes) {
        EXPECT_NE(probe.red, 0x80) << c.name;
        // Only the red slot was set, so green staying at 0x80 shows that the adjustment does not
        // spill into another channel.
        EXPECT_EQ(probe.green, 0x80) << c.name;
    } else {
        EXPECT_EQ(probe, (tPixel{0x80, 0x80, 0x80})) << c.name;
    }
}

// The table mixes printer types that read one of the records with types that read none. The last
// five must leave the grey page exactly as it was, although the records they skip are filled in.
const ColorCase kColorCases[] = {
    {"kodak8600", 5, true},        {"kodak6800", 24, true},      {"kodak9810", 33, true},
    {"sonyDR150", 9, true},        {"sonyGR700", 41, true},      {"mitsubishi9000", 11, true},
    {"mitsubishi3800", 44, true},  {"shinko1245", 15, true},     {"noritsu", 30, true},
    {"olmec", 38, true},           {"systemPrinting", 8, false}, {"printToFile", 17, false},
    {"printToFileSet", 25, false}, {"sony8800", 1, false},       {"fuji", 12, false},
};

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P(ByPrinterType, ApplyColorSettingsTest, testing::ValuesIn(kColorCases),
                         [](const testing::TestParamInfo<ColorCase>& info) { return info.param.name; });

TEST_F(SpoolerPrintViewTest, ColourValuesOutOfRangeAreRefusedNotPrinted) {
    // Printer type 9 reads the sony record, so the bad gamma has to sit there to be noticed. It
    // leads to a refusal instead of being brought into range.
    fJob.file.header.color.sony.colorAdjust.values[kUpdGammaSlot].value = 40;
    fJob.file.objects.push_back(object(fourCC("text")));
    ASSERT_EQ(fView.CreatePage(fJob), kJobStepOK);
    EXPECT_FALSE(fView.ApplyColorSettings(9));
}

// --- Cropping and fitting to the printer's size ---

TEST(CropGWorldToNewSize, CentresASmallerPageAtItsOwnSize) {
    // The 100 by 50 page in 200 by 100 leaves margins of 50 and 25, so it covers columns 50 to 149
    // and rows 25 to 74. The probes sit on two of its corners and just outside its edges, where
    // the border is white.
    vorn::tOwnedOffscreen page = filledOffscreen(100, 50, 0xFF0000);
    Rect rect;
    SetRect(rect, 0, 0, 200, 100);
    // The page is passed by reference because the function releases it on success; the caller must
    // go on with the returned offscreen.
    vorn::tOwnedOffscreen out = TSpoolerPrintView::CropGWorldToNewSize(page, rect, 2);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(page, nullptr) << "the source is released";
    EXPECT_EQ(boundsOf(out.get()).right, 200);
    EXPECT_EQ(boundsOf(out.get()).bottom, 100);
    EXPECT_EQ(pixelAt(out.get(), 50, 25), (tPixel{255, 0, 0})) << "top-left corner of the page";
    EXPECT_EQ(pixelAt(out.get(), 149, 74), (tPixel{255, 0, 0})) << "bottom-right corner of the page";
    EXPECT_EQ(pixelAt(out.get(), 49, 50), (tPixel{255, 255, 255})) << "left border";
    EXPECT_EQ(pixelAt(out.get(), 100, 24), (tPixel{255, 255, 255})) << "top border";
}

TEST(CropGWorldToNewSize, FitsALargerPageKeepingItsProportions) {
    vorn::tOwnedOffscreen page = filledOffscreen(400, 100, 0x0000FF);
    Rect rect;
    SetRect(rect, 0, 0, 200, 200);
    vorn::tOwnedOffscreen out = TSpoolerPrintView::CropGWorldToNewSize(page, rect, 2);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(boundsOf(out.get()).right, 200);
    EXPECT_EQ(boundsOf(out.get()).bottom, 200);
    // 400 × 100 fitted into 200 × 200 is 200 × 50, centred: rows 75 to 124.
    EXPECT_EQ(pixelAt(out.get(), 0, 100), (tPixel{0, 0, 255}));
    // Row 76 lies just inside the fitted page, and rows 70 and 130 lie clearly outside, so the
    // probes do not depend on how scaling blends the edge rows.
    EXPECT_EQ(pixelAt(out.get(), 199, 76), (tPixel{0, 0, 255}));
    EXPECT_EQ(pixelAt(out.get(), 100, 70), (tPixel{255, 255, 255}));
    EXPECT_EQ(pixelAt(out.get(), 100, 130), (tPixel{255, 255, 255}));
}

TEST(CropGWorldToNewSize, FailureKeepsTheSource) {
    Rect empty{};
    Rect rect;
    SetRect(rect, 0, 0, 50, 50);
    struct Case {
        const char* name;
        Rect rect;
        short mode;
    };
    for (const Case& c : {Case{"empty rectangle", empty, 2}, Case{"unknown mode", rect, 7}}) {
        vorn::tOwnedOffscreen page = filledOffscreen(100, 100, 0x00FF00);
        // The address is remembered to show that a failed call leaves the caller with the very
        // same offscreen, not a replacement, and so with a page it can still use.
        GWorldPtr before = page.get();
        EXPECT_EQ(TSpoolerPrintView::CropGWorldToNewSize(page, c.rect, c.mode), nullptr) << c.name;
        EXPECT_EQ(page.get(), before) << c.name;
        EXPECT_EQ(pixelAt(page.get(), 5, 5), (tPixel{0, 255, 0})) << c.name;
    }
}

TEST(ResizeToNewSize, MakesTheFittedSizeExactly) {
    vorn::tOwnedOffscreen page = filledOffscreen(400, 100, 0xFF0000);
    Rect rect;
    SetRect(rect, 0, 0, 200, 200);
    // The smaller ratio decides: 200/400 is 0.5 and 200/100 is 2, so the result is 200 by 50.
    // Unlike cropping, no border is added to fill the rectangle.
    vorn::tOwnedOffscreen out = TSpoolerPrintView::ResizeToNewSize(page, rect);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(boundsOf(out.get()).right, 200);
    EXPECT_EQ(boundsOf(out.get()).bottom, 50);
    EXPECT_EQ(pixelAt(out.get(), 100, 25), (tPixel{255, 0, 0}));
}

} // namespace

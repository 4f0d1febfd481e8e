/*
 * Draws nodes, which hold nested objects, onto a page at 300 dpi and checks where their pixels
 * land; it also checks that nested records in a job stream are read in step. nodeJob writes a
 * stream by hand that readJobFile has to walk. The drawing tests build a node with nodeAtOrigin,
 * wrap it with jobEntry, append children to nodeObjects and pass it to spoolerDrawNode. The
 * two-colour page beneath lets them tell a page left in place from one that was turned, toned or
 * painted over.
 */
#include "spooler/drawing/SpoolerNodeDrawing.h"

#include "../files/JobToningSupport.h"
#include "SpoolerDrawingSupport.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/StampObject.h"
#include "printing/jobs/JobFileFormat.h"
#include "spooler/drawing/SpoolerObjectDrawing.h"

namespace {

using namespace pagecheck;

constexpr tRGB kGreenRGB = 0x00FF00, kBlueRGB = 0x0000FF, kRedRGB = 0xFF0000;

// A node at the page's top left corner, 2 inches wide and 3 high.
std::unique_ptr<TNodeViewObject> nodeAtOrigin(short rotationCode, bool mirror = false) {
    // Rectangles run top, left, bottom, right in points, 72 to the inch: 216 high and 144 wide is
    // 900 by 600 pixels at 300 dpi. The check is an EXPECT because ASSERT cannot stand in a
    // function that returns a value.
    auto node = TNodeViewObject::New(pointsRect(0, 0, 216, 144), FSSpec{});
    EXPECT_NE(node, nullptr);
    placeInPoints(*node, 0, 0, 216, 144);
    node->fRotationCode = rotationCode;
    node->fMirror = mirror;
    return node;
}

// --- The node's own records in a job stream ---

std::vector<unsigned char> nodeJob(UInt32 unknownLength) {
    tJobFileHeader header;
    header.printerType = 8;
    CBufferStream_AC stream;
    writeJobHeader(stream, header);
    // The order of these writes is the layout the reader follows: header, this zero byte, the
    // count of the page's list, then the records.
    const UInt8 noSubJob = 0;
    stream.WriteBytes(&noSubJob, 1);
    stream.WriteLong(2); // the node and a text after it
    nodeAtOrigin(3)->WriteToNew(&stream);
    // Four nested records are announced and written, the unknown one included, though the reader
    // keeps three. The count must match what follows, or the text after the node would be taken
    // for a child.
    stream.WriteLong(4);
    auto slot = TImageObject::New(pointsRect(0, 0, 72, 72));
    slot->fImageFSSpec = FSSpec{0, 0, Str63::fromUtf8("IMG_1.jpg")};
    slot->WriteToJob(&stream);
    auto stamp = TStampObject::New(pointsRect(0, 0, 72, 72));
    stamp->SetFileName(Str255("IMG_1.jpg"));
    stamp->WriteToNew(&stream);
    const std::vector<unsigned char> unknown(unknownLength, 0xAB);
    // The envelope states the body's length, which is how a reader that does not know the type
    // finds the next record.
    writeObjectEnvelope(stream, 1, fourCC("zzzz"), unknownLength);
    stream.WriteBytes(unknown.data(), unknown.size());
    // Known records follow the unknown one, both inside the node and after it, so a skip of the
    // wrong length shows up.
    TBackColorObject::New(pointsRect(0, 0, 72, 72))->WriteToNew(&stream);
    TTextObject::New(pointsRect(0, 0, 72, 72))->WriteToNew(&stream);
    return {stream.Bytes().begin(), stream.Bytes().end()};
}

TEST(SpoolerNodeRecords, UnknownNestedRecordsAreSkippedByTheirWholeLength) {
    // Longer than the 4,096 bytes the old reader skipped at most: the rest stays in step.
    for (const UInt32 length : {UInt32(12), UInt32(5000)}) {
        const std::vector<unsigned char> bytes = nodeJob(length);
        CBufferStream_AC stream(bytes);
        tJobFile job;
        ASSERT_EQ(readJobFile(stream, job), kJobReadOK) << length;
        ASSERT_EQ(job.objects.size(), 2u);
        const tJobObject& node = job.objects[0];
        ASSERT_EQ(node.nodeObjects.size(), 3u) << "image, stamp and background; the unknown record left out";
        EXPECT_EQ(node.nodeObjects[0].object->GetTypeCode(), fourCC("imag"));
        EXPECT_EQ(node.nodeObjects[1].object->GetTypeCode(), fourCC("stmp"));
        EXPECT_EQ(node.nodeObjects[2].object->GetTypeCode(), fourCC("bkco"));
        EXPECT_EQ(job.objects[1].object->GetTypeCode(), fourCC("text")) << "the page's list goes on after the node";
    }
}

TEST(SpoolerNodeRecords, AnUnknownRecordReachingPastTheFileMakesTheJobUnreadable) {
    std::vector<unsigned char> bytes = nodeJob(5000);
    bytes.resize(bytes.size() - 5000); // the unknown record's body and everything after it gone
    CBufferStream_AC stream(bytes);
    tJobFile job;
    // The envelope still announces 5000 bytes, but the stream ends before that many follow, so the
    // skip cannot be completed.
    EXPECT_EQ(readJobFile(stream, job), kJobReadError);
}

// --- Drawing ---

class SpoolerNodeDrawing : public SpoolerDrawingTest {
protected:
    // A 1200 x 1200 page, green left of column 300 and blue from there, so that the page under a
    // node shows whether it was left in place.
    vorn::tOwnedOffscreen twoColourPage() {
        auto page = colouredPage(1200, 1200, kBlue);
        const Rect left{0, 0, 1200, 300};
        // The current port is shared drawing state: it is saved and put back so that later drawing
        // does not go to this page.
        GWorldPtr saved = nullptr;
        GetGWorld(&saved, nullptr);
        SetGWorld(page.get(), nullptr);
        RGBForeColor(&kGreen);
        PaintRect(&left);
        SetGWorld(saved, nullptr);
        return page;
    }
    // Matches the paint above: a Rect's right edge is exclusive, so column 299 is green and 300
    // blue.
    static tRGB pageColourAt(int x) { return x < 300 ? kGreenRGB : kBlueRGB; }
};

struct tTurnCase {
    const char* name;
    short rotationCode;
    // Mirroring works on the turned node: code 1 takes the corner to the bottom left, (150, 750),
    // and the mirror moves it across to (450, 750). Mirrored first, it would end at (150, 150).
    bool mirror;
    // Where the red inch drawn at the upright node's top left corner lands: the centre of one
    // quarter of the node's 600 x 900 pixels on the page.
    int x, y;
};

class SpoolerNodeTurns : public SpoolerNodeDrawing, public testing::WithParamInterface<tTurnCase> {};

TEST_P(SpoolerNodeTurns, TheCornerLandsWhereTheTurnTakesItAndThePageUnderItStays) {
    const tTurnCase& c = GetParam();
    auto page = twoColourPage();
    tJobObject node = jobEntry(nodeAtOrigin(c.rotationCode, c.mirror));
    // 72 points are 300 pixels, so the upright square is centred on (150, 150); a half turn within
    // 600 by 900 takes it to (450, 750).
    node.nodeObjects.push_back(colourEntry(kRed, 0, 0, 72, 72));
    ASSERT_TRUE(spoolerDrawNode(node, page.get(), 300, fView));

    EXPECT_EQ(rgbAt(page.get(), c.x, c.y), kRedRGB) << c.name;
    // The centres of the node's other three corners must show the page. Columns 150 and 450 lie on
    // either side of the colour change at 300, so a page left mirrored or turned half within the
    // node would show its colours swapped.
    for (const int x : {150, 450}) {
        for (const int y : {150, 750}) {
            if (x == c.x && y == c.y)
                continue;
            EXPECT_EQ(rgbAt(page.get(), x, y), pageColourAt(x)) << c.name << " at " << x << ", " << y;
        }
    }
    EXPECT_EQ(rgbAt(page.get(), 900, 1100), kBlueRGB) << "outside the node";
    writePageForReview(page.get(), std::string("spooler-node-") + c.name);
}

// Code 1 turns a quarter counter-clockwise, 2 clockwise, 4 half; 3 leaves the node upright.
const tTurnCase kTurns[] = {
    {"code1", 1, false, 150, 750}, {"code2", 2, false, 450, 150},        {"code4", 4, false, 450, 750},
    {"code3", 3, false, 150, 150}, {"code3mirrored", 3, true, 450, 150}, {"code1mirrored", 1, true, 450, 750},
};
// GoogleTest accepts only letters, digits and underscores in a generated name, and the case names
// keep to that.
INSTANTIATE_TEST_SUITE_P(Codes, SpoolerNodeTurns, testing::ValuesIn(kTurns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpoolerNodeDrawing, AQuarterTurnedNodeIsDrawnUprightAndLandsAtItsOwnSize) {
    // 2 x 3 inches at 300 dpi: drawn 900 wide and 600 high, landing 600 wide and 900 high.
    for (const short code : {short(1), short(2)}) {
        auto page = twoColourPage();
        tJobObject node = jobEntry(nodeAtOrigin(code));
        // The upright node is 216 points wide and 144 high: its placed rectangle with the sides
        // swapped.
        node.nodeObjects.push_back(colourEntry(kRed, 0, 0, 144, 216)); // the whole upright node
        ASSERT_TRUE(spoolerDrawNode(node, page.get(), 300, fView)) << code;
        EXPECT_EQ(rgbAt(page.get(), 599, 899), kRedRGB) << code;
        EXPECT_EQ(rgbAt(page.get(), 600, 899), kBlueRGB) << code;
        EXPECT_EQ(rgbAt(page.get(), 599, 900), kBlueRGB) << code;
    }
}

TEST_F(SpoolerNodeDrawing, GreyNodesGreyWhatTheyDraw) {
    auto page = twoColourPage();
    tJobObject node = jobEntry(nodeAtOrigin(3));
    static_cast<TNodeViewObject&>(*node.object).fInColor = false;
    node.nodeObjects.push_back(colourEntry(kRed, 0, 0, 72, 72));
    ASSERT_TRUE(spoolerDrawNode(node, page.get(), 300, fView));
    const tRGB grey = rgbAt(page.get(), 150, 150);
    // Grey has three equal channels. The page's green showing through would fail this just as the
    // untouched red would.
    EXPECT_EQ(grey >> 16, grey & 0xFF);
    EXPECT_EQ((grey >> 8) & 0xFF, grey & 0xFF);
    EXPECT_NE(grey, kRedRGB);
    EXPECT_EQ(rgbAt(page.get(), 900, 1100), kBlueRGB) << "only the node is greyed";
}

TEST_F(SpoolerNodeDrawing, SepiaAndOldTimeNodesToneWithTheJobsValues) {
    const jobtoning::CSpoolerToningSettings spoolerOwn(jobtoning::spoolerValues());
    tSpoolerJob job;
    job.file.header.sepiaColor = jobtoning::jobValues().sepia;
    job.file.header.oldTimeColor = jobtoning::jobValues().oldTime;
    fView.SetJob(&job, spoolFolder() / "IMAGES FOLDER \u0192");
    const auto red = colouredPage(2, 2, kRed);
    for (const short mode : jobtoning::kToningModes) {
        const auto byJob = jobtoning::tonedCopy(red.get(), mode, jobtoning::jobValues());
        const auto bySpooler = jobtoning::tonedCopy(red.get(), mode, jobtoning::spoolerValues());
        ASSERT_TRUE(byJob && bySpooler) << mode;
        // If both sets of values toned red alike, the match on the page could not tell whose were
        // used.
        ASSERT_NE(rgbAt(byJob.get(), 0, 0), rgbAt(bySpooler.get(), 0, 0)) << mode;

        auto page = twoColourPage();
        tJobObject node = jobEntry(nodeAtOrigin(3));
        auto& toned = static_cast<TNodeViewObject&>(*node.object);
        toned.fSepia = mode == kSepiaToneMode;
        toned.fOldTime = mode == kOldTimePhotoMode;
        node.nodeObjects.push_back(colourEntry(kRed, 0, 0, 72, 72));
        ASSERT_TRUE(spoolerDrawNode(node, page.get(), 300, fView)) << mode;
        EXPECT_EQ(rgbAt(page.get(), 150, 150), rgbAt(byJob.get(), 0, 0)) << "mode " << mode;
        EXPECT_EQ(rgbAt(page.get(), 900, 1100), kBlueRGB) << "only the node is toned";
    }
    // job is local to this test, so the view is given no job before it goes out of scope.
    fView.SetJob(nullptr, spoolFolder() / "IMAGES FOLDER \u0192");
}

TEST_F(SpoolerNodeDrawing, ANodeCoveringThePageIsDrawnOnIt) {
    auto page = twoColourPage();
    auto object = nodeAtOrigin(4);
    placeInPoints(*object, 0, 0, 288, 288); // 1200 x 1200 at 300 dpi
    tJobObject node = jobEntry(std::move(object));
    node.nodeObjects.push_back(colourEntry(kRed, 0, 0, 72, 72));
    ASSERT_TRUE(spoolerDrawNode(node, page.get(), 300, fView));
    EXPECT_EQ(rgbAt(page.get(), 1050, 1050), kRedRGB) << "turned half";
    // A page left turned would be blue here, since the green strip would sit on the right.
    EXPECT_EQ(rgbAt(page.get(), 150, 150), kGreenRGB) << "the page under it back in place";
    EXPECT_EQ(rgbAt(page.get(), 900, 150), kBlueRGB);
}

TEST_F(SpoolerNodeDrawing, NodesThatDrawNothing) {
    auto page = twoColourPage();
    tJobObject empty = jobEntry(nodeAtOrigin(1));
    EXPECT_TRUE(spoolerDrawNode(empty, page.get(), 300, fView)) << "no objects";
    EXPECT_NE(processorLog().find("a node without a node file, 0.00 in from the left and 0.00 in from the top"),
              std::string::npos)
        << "a node that names no file is not left out unseen";

    tJobObject blank = jobEntry(nodeAtOrigin(3));
    auto noFile = TImageObject::New(pointsRect(0, 0, 72, 72));
    noFile->fImageFSSpec = FSSpec{0, 0, Str63::fromUtf8("No File")};
    blank.nodeObjects.push_back(jobEntry(std::move(noFile)));
    // Would show on the page if drawing went on: an empty first slot keeps the later objects from
    // being drawn too.
    blank.nodeObjects.push_back(colourEntry(kRed, 0, 0, 72, 72));
    EXPECT_TRUE(spoolerDrawNode(blank, page.get(), 300, fView)) << "first slot without a picture";
    EXPECT_EQ(rgbAt(page.get(), 150, 150), kGreenRGB) << "left blank";
}

TEST_F(SpoolerNodeDrawing, FailuresMakeTheNodeFailWithTheReasonLogged) {
    struct tCase {
        const char* name;
        int bottom, right; // the node's size in points
        bool brokenGraphic;
        const char* logged;
    };
    // 144 * 60 = 8640 points are 36,000 pixels at 300 dpi, past what a 16-bit coordinate holds; a
    // right edge of 0 gives a node without width.
    const tCase cases[] = {
        {"failing object", 216, 144, true, "its object 2 failed"},
        {"too large", 216, 144 * 60, false, "beyond what an offscreen can hold"},
        {"no area", 216, 0, false, "its rectangle is empty"},
    };
    // The graphic's name leaves its category folder: no station writes that, the job is broken.
    std::filesystem::create_directories(spoolFolder() / "VORN GRAPHICS FOLDER \u0192" / "Frames");
    for (const tCase& c : cases) {
        auto page = twoColourPage();
        auto object = nodeAtOrigin(3);
        object->fNodeFile.name = Str63::fromUtf8("Strip");
        placeInPoints(*object, 0, 0, c.bottom, c.right);
        tJobObject node = jobEntry(std::move(object));
        // Drawable by itself and placed before the broken graphic, which the log therefore calls
        // object 2. The green pixel below shows that a partly drawn node does not stay on the
        // page.
        node.nodeObjects.push_back(colourEntry(kRed, 0, 0, 72, 72));
        if (c.brokenGraphic) {
            auto graphic = TFileOverlayObject::New(pointsRect(0, 0, 72, 72));
            placeInPoints(*graphic, 0, 0, 72, 72);
            graphic->SetNewFile(FSSpec{0, 0, Str63("../gone.png")}, Str31("Frames"));
            node.nodeObjects.push_back(jobEntry(std::move(graphic)));
        }
        EXPECT_FALSE(spoolerDrawNode(node, page.get(), 300, fView)) << c.name;
        EXPECT_EQ(rgbAt(page.get(), 150, 150), kGreenRGB) << c.name << ": nothing of a failed node reaches the page";
        const std::string log = processorLog();
        // Each case names its node "Strip", so the last mention is the one to look at, and the
        // reason is searched for from there on; text logged for an earlier case cannot satisfy it.
        const size_t named = log.rfind("the node \"Strip\": ");
        ASSERT_NE(named, std::string::npos) << c.name << ": the log names the node";
        EXPECT_NE(log.find(c.logged, named), std::string::npos) << c.name;
    }
}

} // namespace

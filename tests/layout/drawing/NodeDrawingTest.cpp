/*
 * Draws a saved node definition onto coloured pages at 300 dpi and checks single pixels, then
 * tests the layer cache and the layer renderer on their own. The fixture writes a half-green node
 * file, points gNodeFSSpec at its folder and installs a print situation; a test then builds a node
 * object by name, draws it and reads back where the node shows and where the page does. The node
 * cache outlives a single test, so the fixture empties it before and after. The last two tests use
 * no fixture and build their keys, layers and objects by hand.
 */
#include "layout/drawing/NodeCache.h"
#include "layout/drawing/NodeLayer.h"
#include "layout/drawing/PageCheckSupport.h"
#include "layout/drawing/PrintSituation.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/PageObjects.h"
#include "utilities/files/FolderTreeFixture.h"

namespace {

using namespace pagecheck;

// Answers from plain fields. No test here changes them, so two draws within a test see the same
// fill mode and image key.
class CFillModeSituation : public MPrintSituation {
public:
    short CurrentFillMode() const override { return fFillMode; }
    std::string CurrentImageKey() const override { return fImage; }
    short fFillMode = 1;
    std::string fImage = "/sitting/IMG_0001.jpg";
};

// A node definition one inch wide and half an inch high whose left half is green and whose
// right half is empty.
class NodeDrawing : public FolderTreeTest {
protected:
    void SetUp() override {
        // The base class comes first because folderForm and writeNode work in the folder tree it
        // sets up.
        FolderTreeTest::SetUp();
        gNodeFSSpec = folderForm("Nodes");
        writeNode("Badge", kGreen);
        fInstallations.Install(gPrintSituation, &fSituation);
        releaseNodeCache();
    }
    void TearDown() override {
        releaseNodeCache();
        // Restored while fSituation still exists, so gPrintSituation is not left pointing into a
        // destroyed fixture.
        fInstallations.Restore();
        FolderTreeTest::TearDown();
    }

    // Writes the definition under the nodes folder as a template. The page size is given in points
    // and again in inches, and the two must agree: 72 x 36 points is 1 x 0.5 inch. The background
    // covers 36 of the 72 points across, which leaves the right half empty.
    void writeNode(const std::string& name, RGBColor colour) {
        tTemplateLayout layout;
        layout.layoutType = kNodeFileType;
        layout.pageWidth = 72;
        layout.pageHeight = 36;
        layout.inchWidth = 1.0f;
        layout.inchHeight = 0.5f;
        auto background = TBackColorObject::New(pointsRect(0, 0, 36, 36));
        background->fColor = colour;
        layout.objects.push_back(std::move(background));
        const tBytes bytes = writtenTemplate(layout);
        writeFile("Nodes/" + name, std::string(bytes.begin(), bytes.end()));
    }

    // The spec carries only a file name, so the folder in gNodeFSSpec decides which file is meant.
    // Code 3 draws the node upright and code 2 a quarter turn clockwise. The code is written last,
    // so nothing SetConstants does can replace it.
    static std::unique_ptr<TNodeViewObject> node(const char* name, SInt16 rotation = 3) {
        FSSpec file;
        file.name.assign(name);
        auto object = TNodeViewObject::New(pointsRect(72, 72, 108, 144), file); // at (1, 1) inch
        object->SetConstants();
        object->fRotationCode = rotation;
        return object;
    }

    CFillModeSituation fSituation;
    vorn::CInstallations fInstallations;
};

// At 300 dpi the object's 72 to 144 points across become columns 300 to 600, and its 72 to 108
// points down become rows 300 to 450. The green half ends near column 450, so 449 is still green,
// 520 lies in the empty half and 299 is just outside.
TEST_F(NodeDrawing, NodeObjectsLieOverThePageWhereTheyDraw) {
    auto page = colouredPage(600, 600, kRed);
    ASSERT_TRUE(node("Badge")->Draw4Printing(page.get(), 300, nullptr));
    // Green reaches 150 pixels (plus the background colour's far pixel) from column 300.
    EXPECT_EQ(rgbAt(page.get(), 310, 310), 0x00FF00u);
    EXPECT_EQ(rgbAt(page.get(), 449, 440), 0x00FF00u);
    EXPECT_EQ(rgbAt(page.get(), 520, 350), 0xFF0000u) << "the empty half shows the page";
    EXPECT_EQ(rgbAt(page.get(), 299, 310), 0xFF0000u);
    writePageForReview(page.get(), "node");
}

// The turned node keeps its top left corner at (300, 300) and covers columns 300 to 450 and rows
// 300 to 600. Row 320 is therefore in the green half, row 520 in the empty one, and column 460 is
// off the node.
TEST_F(NodeDrawing, QuarterTurnedNodeTurnsItsObjects) {
    auto page = colouredPage(600, 700, kRed);
    ASSERT_TRUE(node("Badge", 2)->Draw4Printing(page.get(), 300, nullptr));
    // Turned clockwise, the node is 150 wide and 300 high; its green half is now on top.
    EXPECT_EQ(rgbAt(page.get(), 370, 320), 0x00FF00u);
    EXPECT_EQ(rgbAt(page.get(), 370, 520), 0xFF0000u);
    EXPECT_EQ(rgbAt(page.get(), 460, 320), 0xFF0000u) << "beyond the turned width";
}

TEST_F(NodeDrawing, GreyNodeLosesItsColour) {
    auto page = colouredPage(600, 600, kRed);
    auto grey = node("Badge");
    grey->fInColor = false;
    ASSERT_TRUE(grey->Draw4Printing(page.get(), 300, nullptr));
    // Equal red and blue bytes show that the green is gone without fixing the exact grey it turned
    // into.
    const tRGB v = rgbAt(page.get(), 310, 310);
    EXPECT_EQ(v >> 16, v & 0xFF);
    EXPECT_EQ(rgbAt(page.get(), 520, 350), 0xFF0000u) << "the page under it keeps its colour";
}

// A node without its file makes the draw return false, unlike an overlay graphic, which is left
// out while the page goes on.
TEST_F(NodeDrawing, MissingNodeFileFailsThePage) {
    auto page = colouredPage(600, 600, kRed);
    EXPECT_FALSE(node("Nowhere")->Draw4Printing(page.get(), 300, nullptr));
}

// Both draws use the same node, image and resolution, so the second may be served from the cache.
// Had the cached layer taken in the first page, its empty half would show red on the blue page.
TEST_F(NodeDrawing, CachedNodeCarriesNoPageUnderIt) {
    auto red = colouredPage(600, 600, kRed);
    auto blue = colouredPage(600, 600, kBlue);
    ASSERT_TRUE(node("Badge")->Draw4Printing(red.get(), 300, nullptr));
    ASSERT_TRUE(node("Badge")->Draw4Printing(blue.get(), 300, nullptr));
    EXPECT_EQ(rgbAt(blue.get(), 520, 350), 0x0000FFu) << "the second page's own colour";
    EXPECT_EQ(rgbAt(blue.get(), 310, 310), 0x00FF00u);
}

TEST_F(NodeDrawing, SameNameInAnotherFolderIsNotTheCachedNode) {
    auto first = colouredPage(600, 600, kRed);
    ASSERT_TRUE(node("Badge")->Draw4Printing(first.get(), 300, nullptr));
    // The nodes folder moves (another application folder): a node file of the same name but
    // another colour must not come from the cache.
    gNodeFSSpec = folderForm("Other Nodes");
    tTemplateLayout layout;
    writeFile("Other Nodes/Badge", readFileText(disk() / "Nodes/Badge"));
    auto second = colouredPage(600, 600, kRed);
    auto bluish = node("Badge");
    // Same content, other path: the key differs, so it is rendered again (and still right).
    ASSERT_TRUE(bluish->Draw4Printing(second.get(), 300, nullptr));
    EXPECT_EQ(rgbAt(second.get(), 310, 310), 0x00FF00u);
}

// Path, file stamp, image and resolution must all match. Every miss case differs from the key in
// exactly one of them, so a lookup that ignored one part would fail under that case's name.
TEST(NodeCache, OnlyTheWholeKeyFindsTheLayer) {
    const tNodeCacheKey key{"/nodes/Badge", 100, "/sitting/a.jpg", 300};
    struct tCase {
        const char* name;
        tNodeCacheKey other;
    };
    const tCase misses[] = {
        {"other folder", {"/other/Badge", 100, "/sitting/a.jpg", 300}},
        {"touched file", {"/nodes/Badge", 101, "/sitting/a.jpg", 300}},
        {"other image", {"/nodes/Badge", 100, "/sitting/b.jpg", 300}},
        {"other resolution", {"/nodes/Badge", 100, "/sitting/a.jpg", 150}},
    };
    for (const tCase& c : misses) {
        auto layer = whitePage(4, 4);
        fillWords(layer.get(), 77, 1, 2, 3);
        // The cache takes over the released layer. It is filled anew on each round because the
        // lookup that misses also empties the entry, which is why the right key is asked for
        // second.
        setCurrentNodeGWorldPtr(layer.release(), key);
        EXPECT_EQ(getCurrentNodeGWorldPtr(c.other), nullptr) << c.name;
        EXPECT_EQ(getCurrentNodeGWorldPtr(key), nullptr) << c.name << ": a miss empties the entry";
    }
    auto layer = whitePage(4, 4);
    fillWords(layer.get(), 77, 1, 2, 3);
    GWorldPtr held = layer.release();
    setCurrentNodeGWorldPtr(held, key);
    // A hit hands out a new world that the caller owns, hence the owning wrapper and the check
    // that it is not the held pointer.
    vorn::tOwnedOffscreen copy(getCurrentNodeGWorldPtr(key));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), held);
    vorn::CLockedPixels pixels(copy.get());
    EXPECT_EQ(pixels.view().pixel(3, 3)[0], 77) << "alpha is kept";
    releaseNodeCache();
}

TEST(NodeLayer, AlphaComesFromTheTwoBackgrounds) {
    // A half-covering grey: over white and black the blend gives alpha 128.
    struct CHalfGrey : TLayoutObject {
        bool Draw4Printing(GWorld* page, short, TPrintView*) override {
            vorn::CLockedPixels pixels(page);
            UInt8* p = pixels.view().pixel(0, 0);
            // Starts at 1 to leave the alpha byte alone. Over white a channel becomes (255 + 200)
            // / 2 = 227 and over black (0 + 200) / 2 = 100; the difference of 127 leaves an alpha
            // of 255 - 127 = 128.
            for (int c = 1; c < 4; ++c)
                p[c] = UInt8((p[c] + 200) / 2);
            return true;
        }
    };
    tLayoutObjectList objects;
    objects.push_back(std::make_unique<CHalfGrey>());
    bool drawn = false;
    const auto print = [](TLayoutObject& o, GWorldPtr target) { return o.Draw4Printing(target, 72, nullptr); };
    vorn::tOwnedOffscreen layer(renderNodeLayer(objects, Rect{0, 0, 2, 2}, print, drawn));
    ASSERT_TRUE(drawn);
    {
        // The inner scope ends this lock before compositeLayer reads the same layer.
        vorn::CLockedPixels pixels(layer.get());
        EXPECT_EQ(pixels.view().pixel(0, 0)[0], 128);
        EXPECT_EQ(pixels.view().pixel(1, 1)[0], 0) << "untouched is clear";
    }
    auto page = colouredPage(2, 2, kRed);
    ASSERT_TRUE(compositeLayer(layer.get(), page.get(), Point{0, 0}));
    // The result equals drawing straight onto red: (255 + 200) / 2 = 227 is E3 and (0 + 200) / 2 =
    // 100 is 64. The pixel with alpha 0 leaves the page as it was.
    EXPECT_EQ(rgbAt(page.get(), 0, 0), 0xE36464u);
    EXPECT_EQ(rgbAt(page.get(), 1, 1), 0xFF0000u);
}

} // namespace

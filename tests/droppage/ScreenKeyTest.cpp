// The key a node shows on the screen is the key the print makes, at the screen's scale: the
// demo's green-screen sample in the demo's chroma-key slot, keyed with the demo's key by the node
// as the page shows it, and by the page's print of the node's slot (the node's look and key given
// to the slot, the file drawn at the print's resolution), the print then brought down to the
// node's size. Their mattes agree: no speckles in the face, the jacket or around the figure that
// the print has not, and a softened edge as soft on the screen as in the print.

#include "chromakey/ChromaKeySettings.h"
#include "chromakey/KeyerManager.h"
#include "demo/DemoChromaKey.h"
#include "demo/DemoPictures.h"
#include "demo/DemoTemplates.h"
#include "droppage/DropNode.h"
#include "droppage/DropSlotLook.h"
#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Resampling.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/ResizeSettings.h"
#include "review/ReviewPicture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using vorn::tOwnedOffscreen;

// The demo's chroma-key slot (points), cropped to fill from the landscape sample.
constexpr SInt32 kSlotWidth = kDemoChromaKeySlot.right - kDemoChromaKeySlot.left;
constexpr SInt32 kSlotHeight = kDemoChromaKeySlot.bottom - kDemoChromaKeySlot.top;
// The page on a display at 72 dots per inch; the demo's canvases print at 300.
constexpr double kScreenResolution = 72;
constexpr short kPrintResolution = 300;
// What the page decodes a node's picture into.
constexpr Point kNodePictureRoom{1200, 1200};
constexpr short kSamplePosition = 1;

const RGBColor kBlack{0, 0, 0}, kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// The sample as the page reads it for a node.
class CSamplePicture : public vorn::MDropPictureSource {
public:
    explicit CSamplePicture(const FSSpec& file) : fFile(file) {}
    vorn::tDropPicture LoadPicture(short) override {
        return vorn::adoptDropPicture(loadReviewPicture(fFile, 0, kNodePictureRoom).release());
    }

private:
    FSSpec fFile;
};

// The matte (0 clear to 255 opaque) of a keying, from the same keying over a black page and over
// a white one: where the key lets the page through, the two differ by as much.
std::vector<int> matteOf(GWorldPtr overBlack, GWorldPtr overWhite) {
    const vorn::CLockedPixels black(overBlack), white(overWhite);
    const vorn::tPixelView& b = black.view();
    const vorn::tPixelView& w = white.view();
    std::vector<int> matte;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            int through = 0;
            for (int channel = 1; channel <= 3; ++channel)
                through = std::max(through, int(w.pixel(y, x)[channel]) - int(b.pixel(y, x)[channel]));
            matte.push_back(255 - std::clamp(through, 0, 255));
        }
    return matte;
}

struct tRefinements {
    const char* name;
    short defocus;
    short inward;
    float shrink;
};

class ScreenKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(writeDemoPictureIfMissing(kDemoGreenScreenSample, fDir.path()), noErr);
        ASSERT_EQ(myMakeFSSpecFromPath(fDir / demoPictureName(kDemoGreenScreenSample), &fFile), noErr);
        ASSERT_TRUE(makeDemoGreenScreenKey(&fKey));
        fSlot = TImageObject::New(CLongRect_AC{0, 0, kSlotHeight << 16, kSlotWidth << 16});
        fSlot->SetConstants();
        fSlot->fComposite = true;
        fSlot->fResizeMode = 1;
    }

    // The node showing the sample in its frame on the screen, keyed with the demo's key and the
    // refinements.
    std::unique_ptr<vorn::TDropNode> keyedNode(const tRefinements& refinements) {
        auto node = std::make_unique<vorn::TDropNode>(fSlot.get(), fSlot->Bounds(), vorn::tDropNodeLook{});
        CSamplePicture source(fFile);
        node->PreviewImage(kSamplePosition, source);
        vorn::TDropImagePicture& picture = node->Image();
        picture.SetResizeMode(vorn::kDropResizeFill);
        picture.SetDoComposite(true);
        picture.SetFrame(Rect{0, 0, SInt16(kSlotHeight), SInt16(kSlotWidth)});
        picture.Keying().SetShownResolution(kScreenResolution);
        picture.Keying().SetDefocusValues(refinements.defocus, refinements.inward, refinements.shrink);
        if (TKeyerMgr2* manager = picture.GetChromaKeyMgr())
            manager->SetParameters(fKey.parameters);
        return node;
    }

    // The node keyed over a page of the colour, as the page shows it.
    tOwnedOffscreen onScreen(vorn::TDropNode& node, const RGBColor& pageColour) {
        vorn::TDropImagePicture& picture = node.Image();
        (void)picture.Prepare4Drawing();
        const Rect frame = picture.Frame();
        const tOwnedOffscreen page(myNewColoredGWorld(&frame, pageColour));
        GWorldPtr keyed = page ? picture.KeyOverPage(page.get(), frame) : nullptr;
        return tOwnedOffscreen(keyed ? myDuplicateGWorld(keyed) : nullptr);
    }

    // The node's slot as the page prints it over a page of the colour, brought down to the
    // node's frame as a picture is shown smaller.
    tOwnedOffscreen inPrint(const vorn::TDropNode& node, const RGBColor& pageColour) {
        const std::unique_ptr<TLayoutObject> copy = fSlot->Clone();
        auto& slot = static_cast<TImageObject&>(*copy);
        if (!vorn::giveSlotTheNodeLook(slot, node, 0, vorn::naturalSizeOf(fFile), kPrintResolution))
            return nullptr;
        const Rect printed = slotPrintRect(slot, kPrintResolution);
        const tOwnedOffscreen page(myNewColoredGWorld(&printed, pageColour));
        if (!page || !drawSlotByOwnFraming(slot, fFile, page.get(), kPrintResolution))
            return nullptr;
        const Rect frame = node.Image().Frame();
        tOwnedOffscreen reduced(myNewGWorld(&frame));
        if (!reduced ||
            !betterResizeGworldToGworld(page.get(), printed, reduced.get(), frame, kResampleBoxOrLinear, false))
            return nullptr;
        return reduced;
    }

    TempDir fDir;
    FSSpec fFile{};
    tChromaKeySettings fKey;
    std::unique_ptr<TImageObject> fSlot;
};

TEST_F(ScreenKeyTest, TheNodeShowsTheDemoSampleKeyedAsThePrintKeysIt) {
    const tRefinements cases[] = {
        {"the demo's key", 0, 0, 0},
        {"its edge softened", 12, 0, 0},
        {"its edge softened and drawn in", 12, 1, 0},
        {"its edge softened and shrunk", 12, 0, 0.25f},
    };
    for (const tRefinements& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<vorn::TDropNode> node = keyedNode(c);
        const tOwnedOffscreen screenBlack = onScreen(*node, kBlack), screenWhite = onScreen(*node, kWhite);
        const tOwnedOffscreen printBlack = inPrint(*node, kBlack), printWhite = inPrint(*node, kWhite);
        ASSERT_TRUE(screenBlack && screenWhite && printBlack && printWhite);
        const std::vector<int> screen = matteOf(screenBlack.get(), screenWhite.get());
        const std::vector<int> print = matteOf(printBlack.get(), printWhite.get());
        ASSERT_EQ(screen.size(), print.size());
        // A speckle: a pixel keyed more than half otherwise than the print keys it. The seam:
        // pixels more than a quarter otherwise, which resampling leaves along the figure's edge.
        long speckles = 0, seam = 0, clearInPrint = 0;
        double difference = 0;
        for (size_t i = 0; i < screen.size(); ++i) {
            const int d = std::abs(screen[i] - print[i]);
            difference += d;
            speckles += d > 128;
            seam += d > 64;
            clearInPrint += print[i] < 128;
        }
        const long pixels = long(screen.size());
        EXPECT_GT(clearInPrint, pixels / 4) << "the backdrop is keyed away";
        EXPECT_LE(speckles, 2);
        EXPECT_LT(seam, pixels / 200);
        EXPECT_LT(difference / double(pixels), 3.0) << "the mean difference of the mattes";
    }
}

} // namespace

// What the operator sets on the chroma-key pages (review modes 5 and 6) stays set and in sight,
// worked as the operator works it in vorn-x (support/OperatorSession.h): an exclusion mask OK'd
// in its dialog shows on the page at once, and the framing made in an order cell's Adjust editor
// is what the page's node, the image's record and the order's print keep, also after the
// chroma-key tools' Done.

#include "support/OperatorSession.h"

#include "ChromaKeyPageSession.h"

#include "demo/DemoPictures.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/PerImageRecordFiles.h"
#include "windows/droppage/ChromaKeyOrderWindow.h"
#include "windows/droppage/ChromaKeyTemplatePreviewWindow.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/Widgets.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;

using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

constexpr OSType kExclusionDialog = fourCC("exms");
constexpr OSType kMaskPicture = fourCC("view");
constexpr OSType kKeyingBar = fourCC("ckto");

// The share of the node's part of the page, in the rectangle given in the node's own pixels, that
// shows what lies beneath the node (its background offscreen): near 1 where the key cut the
// picture away, low where the person stands.
double shareShowingBeneath(TDropPreviewImage& node, const Rect& within) {
    TDropView* page = node.GetDropView();
    GWorldPtr shown = page ? page->GetDrawOffscreen() : nullptr;
    GWorldPtr beneath = node.GetPicture().GraphicsWorld();
    if (!shown || !beneath)
        return 0;
    const std::vector<unsigned char> onPage = chromaPixelsOf(shown), under = chromaPixelsOf(beneath);
    Rect pageBounds{}, beneathBounds{};
    GetPortBounds(shown, &pageBounds);
    GetPortBounds(beneath, &beneathBounds);
    const Rect frame = node.GetFrame();
    long alike = 0, all = 0;
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x) {
            const int px = frame.left + x, py = frame.top + y;
            if (px < 0 || py < 0 || px >= pageBounds.width() || py >= pageBounds.height() || x >= beneathBounds.width() ||
                y >= beneathBounds.height())
                continue;
            const size_t a = (size_t(py) * size_t(pageBounds.width()) + size_t(px)) * 4;
            const size_t b = (size_t(y) * size_t(beneathBounds.width()) + size_t(x)) * 4;
            bool same = true;
            for (int channel = 1; channel <= 3; ++channel)
                same = same && std::abs(int(onPage[a + size_t(channel)]) - int(under[b + size_t(channel)])) < 24;
            alike += same;
            ++all;
        }
    return all > 0 ? double(alike) / double(all) : 0;
}

// In both chroma-key page modes the node is keyed, then an exclusion mask is drawn round the top
// left corner of its picture (the backdrop beside the head) and OK'd: outside the mask the key
// cuts the picture away, so the page shows at once what lies beneath where the person stood.
TEST(ChromaKeyPageEditsKeptAsOperator, AnExclusionMaskOKdShowsOnThePageAtOnce) {
    struct tCase {
        const char* mode;
        OSType tools;
    };
    for (const tCase& c : {tCase{"New One-Up", kKeyingBar}, tCase{"Chroma-Key Page", fourCC("natw")}}) {
        SCOPED_TRACE(c.mode);
        COperatorSession vornX;
        TDropPreviewImage& node = greenScreenOnPage(vornX, c.mode);
        keyTheNode(vornX, node, c.tools);
        if (HasFatalFailure())
            return;
        const Rect frame = node.GetFrame();
        // The person's body, below the middle of the node.
        const Rect body{SInt16(frame.height() * 3 / 5), SInt16(frame.width() * 2 / 5), SInt16(frame.height() * 4 / 5),
                        SInt16(frame.width() * 3 / 5)};
        ASSERT_LT(shareShowingBeneath(node, body), 0.5) << "the person shows before the mask";

        bool drawn = false;
        vornX.whenPosed(kExclusionDialog, [&] {
            TWindow* dialog = findWindowByIdentifier(kExclusionDialog);
            QWidget* picture = dialog ? widgetOf(*dialog->FindSubView(kMaskPicture)) : nullptr;
            ASSERT_NE(picture, nullptr);
            const QSize size = picture->size();
            vornX.dragAt(kExclusionDialog, kMaskPicture, QPoint(size.width() / 3, 4),
                         QPoint(size.width() / 2, size.height() / 5));
            drawn = true;
            vornX.click(kExclusionDialog, fourCC("ok  "));
        });
        vornX.click(c.tools, fourCC("excl"));
        ASSERT_TRUE(drawn);
        EXPECT_FALSE(vornX.isShown(kExclusionDialog));
        EXPECT_GT(shareShowingBeneath(node, body), 0.9) << "the page shows the new key at once";
        vornX.screenshotOfDisplay(std::string("operator-exclusion-mask-on-the-page-mode-") +
                                  (c.tools == kKeyingBar ? "5" : "6"));
    }
}

// The order cell's Adjust editor zooms and moves the picture and is OK'd: the page's node takes
// the new framing at once; the chroma-key tools opened on it and closed with Done write that
// framing, not the node's older one, into the image's record; the order's print shows it.
TEST(ChromaKeyPageEditsKeptAsOperator, TheAdjustEditorsFramingOutlastsTheToolsDoneAndReachesThePrint) {
    COperatorSession vornX;
    TDropPreviewImage& node = greenScreenOnPage(vornX, "New One-Up");
    vornX.activate(kReview);
    vornX.chooseMenu("Review", "Chroma-Key Orders");
    ASSERT_TRUE(vornX.waitForWindow(kOrderWindow));
    T_NUPCKViewWindow* orders = openedChromaKeyOrderWindow();
    ASSERT_NE(orders, nullptr);
    // The order's print as it frames the picture before the editor.
    const vorn::tOwnedOffscreen printedBefore(orders->RenderKeyTemplate(kDemoGreenScreenSample));
    ASSERT_NE(printedBefore.get(), nullptr);

    short zoom = 0;
    Point shift{};
    QRectF where;
    QImage edited;
    vornX.whenPosed(kAdjustEditor, [&] {
        auto* editor = dynamic_cast<TModalPreviewImageWindow*>(findWindowByIdentifier(kAdjustEditor));
        const std::vector<TDropPreviewImage*> nodes = editor ? editor->ImageNodes() : std::vector<TDropPreviewImage*>{};
        ASSERT_FALSE(nodes.empty());
        TDropPreviewImage& framed = *nodes.back();
        ASSERT_EQ(framed.GetNode().ImagePosition(), kDemoGreenScreenSample);
        for (int step = 0; step < 6; ++step)
            vornX.click(kAdjustEditor, fourCC("zmin"));
        for (OSType arrow : {fourCC("righ"), fourCC("righ"), fourCC("down")})
            vornX.click(kAdjustEditor, arrow);
        zoom = framed.GetPicture().Zoom();
        framed.GetPicture().GetOffset(shift);
        TDropView* page = editor->GetDropView();
        ASSERT_TRUE(page && page->GetDrawOffscreen());
        where = nodeOnPage(framed.GetFrame(), page->GetDrawOffscreen());
        edited = partOfPage(page->GetDrawOffscreen(), where);
        vornX.click(kAdjustEditor, fourCC("ok  "));
    });
    // A double click on the green-screen sample's cell, scrolled into sight as the operator does.
    auto* cell = dynamic_cast<TOffscreenPicture*>(orders->FindSubView(ckCellPictureId(kDemoGreenScreenSample)));
    QWidget* cellWidget = cell ? widgetOf(*cell) : nullptr;
    ASSERT_NE(cellWidget, nullptr);
    if (auto* scroller = widgetOf(*orders)->findChild<QScrollArea*>())
        scroller->ensureWidgetVisible(cellWidget);
    vornX.clickInWindow(kOrderWindow, cellWidget->mapTo(cellWidget->window(), cellWidget->rect().center()), 0, 2);
    ASSERT_GT(zoom, 0) << "the editor came and zoomed in";
    ASSERT_FALSE(edited.isNull());

    const auto framingOf = [](const TDropPreviewImage& shown) {
        Point offset{};
        shown.GetPicture().GetOffset(offset);
        return std::to_string(shown.GetPicture().Zoom()) + " at " + std::to_string(offset.h) + ", " +
               std::to_string(offset.v);
    };
    const std::string framing = std::to_string(zoom) + " at " + std::to_string(shift.h) + ", " + std::to_string(shift.v);
    EXPECT_EQ(framingOf(node), framing) << "the page's node takes the editor's framing";

    vornX.clickAt(kReview, kPageView, onChromaNode(node, QPoint(40, 200)));
    vornX.click(kReview, fourCC("edit"));
    ASSERT_TRUE(vornX.waitForWindow(kKeyingBar));
    vornX.click(kKeyingBar, fourCC("done"));
    EXPECT_EQ(framingOf(node), framing);
    FSSpec image{};
    ASSERT_EQ(myMakeFSSpecFromPath(vornX.sittingFolder() / demoPictureName(kDemoGreenScreenSample), &image), noErr);
    tCKImageProperties stored;
    ASSERT_TRUE(loadCKPropertiesFromFile(image, &stored));
    EXPECT_EQ(std::to_string(stored.imageProperties.zoom) + " at " + std::to_string(stored.imageProperties.shift.h) +
                  ", " + std::to_string(stored.imageProperties.shift.v),
              framing)
        << "the record keeps the editor's framing after Done";

    // The order's print draws the keyed template from the record: its node's part as the editor's.
    const vorn::tOwnedOffscreen printed(orders->RenderKeyTemplate(kDemoGreenScreenSample));
    ASSERT_NE(printed.get(), nullptr);
    const double reframed = meanPictureDifference(edited, partOfPage(printedBefore.get(), where));
    EXPECT_LT(meanPictureDifference(edited, partOfPage(printed.get(), where)), reframed / 3)
        << "the print keeps the editor's framing (the framing itself: " << reframed << ")";
    vornX.screenshotOfDisplay("operator-adjust-editor-framing-kept-on-the-page");
}

} // namespace

// What the operator gives a picture is printed as the screen shows it, in every place where it is
// given: an order cell's Adjust editor, the node of the chroma-key pages (review modes 5 and 6), a
// slot of the drag-and-drop page (mode 3), the Single Image view (mode 1) and the crop frame of
// the one-up view (mode 4, alone and with a second image marked), whose framing the demo keeps in
// no image record. The operator zooms, shifts, holds the arrows until they cancel out, turns the
// image by a quarter, a half or three quarters, or adjusts its colour; each page printed (the
// spooler's from the print's job, for the Adjust editor the job of the cell's order, and the
// station's own Print to File) shows the node's part as the screen does, and nothing of the
// picture past the node's edges. A mark click and a change of the review window's mode and back
// leave the view's look as it was, and an image marked but never framed prints unframed. On the
// keyed nodes the operator also draws a junk mask round a part of the subject (and turns the image
// after it, or turns it and opens the sitting again, where the turn is not kept and the mask
// still covers what it was drawn on); what is given a picture on one chroma-key page is kept with
// the image: the other page's node and the order's cell show it, and print it, as given. An image
// that keeps no
// chroma-key record shows in its order cell, and prints in the order, with the turn and colour
// the review gave it.
//
// A way to give a picture is a row of kFramings. A place is a value of EPlace with its row in
// kPlaces (a case of its own), opened by openPlace (FramingPlaces.h), whose tPlace says how it
// gives the picture, the prints it makes and the rows it offers.

#include "FramingPlaces.h"

#include "ChromaKeyPageSession.h"
#include "PagesComparedAsPictures.h"
#include "PrintSittingKinds.h"

#include "preferences/printers/SpoolFolderTree.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRectF>

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using vorn::test::compared_pages::sideBySide;
using namespace vorn::test::chroma_page;
using namespace framing_table;

// Pages large enough to show a picture past its node, small enough to key quickly.
constexpr short kResolution = 100;
// How far round the node the page is looked at for the picture spilt past it: a share of the
// node's size, less than the least margin of the pages here.
constexpr double kAround = 0.03;
// The mean colour difference below which two pictures of a node show the same.
constexpr double kAlike = 6.0;
// More of the node showing the backdrop unkeyed than this share is a block of backdrop kept.
constexpr double kSomeBackdrop = 0.01;

// The ways to give a picture its look (tFraming); the masked rows come first, on the picture as it
// comes, and the mask stays with the image for the rows after them.
const tFraming kFramings[] = {
    {"a junk mask, a turn, the sitting opened again", 90, 0, 0, false, false, true, true, true},
    {"junk mask", 0, 0, 0, false, false, true, true},
    {"turn after a junk mask", 90, 0, 0, false, false, true, true},
    {"zoom only", 0, 20, 0, false, false, true},
    {"zoom and shift", 0, 20, 3, false, false, true},
    {"holds that cancel out", 0, 20, 0, true, false, true},
    {"turn given on the node", 90, 0, 0, false, false, true},
    {"rotation with zoom", 90, 20, 0, false, false, true},
    {"a quarter turn", 90, 0, 0, false, false, false},
    {"a half turn", 180, 0, 0, false, false, false},
    {"three quarters", 270, 0, 0, false, false, false},
    {"three quarters with a shift", 270, 20, 3, false, false, false},
    {"colour adjustment", 0, 0, 0, false, true, false},
};
// Whether the way changes what is seen of the picture as it comes (a mask round the subject alone
// does not).
bool changesLook(const tFraming& framing) {
    return (framing.turn != 0 && !framing.reopened) || framesPicture(framing) || framing.colour;
}

// The share of a picture's pixels that show the green backdrop.
double backdropShare(const QImage& picture) {
    long green = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            green += isBackdropGreen(c.red(), c.green(), c.blue());
        }
    return picture.isNull() ? 0 : double(green) / (double(picture.width()) * picture.height());
}

// The node's part of the page at one size, and the four bands just outside its edges.
struct tSeen {
    QImage inside;
    std::array<QImage, 4> around;
};
tSeen seen(const tNodeOnPage& shown) {
    const QRectF& n = shown.node;
    const double h = n.width() * kAround, v = n.height() * kAround;
    return {nodePart(shown),
            {partOf(shown.page, QRectF(n.left(), n.top() - v, n.width(), v), QSize(60, 4)),
             partOf(shown.page, QRectF(n.left(), n.bottom(), n.width(), v), QSize(60, 4)),
             partOf(shown.page, QRectF(n.left() - h, n.top(), h, n.height()), QSize(4, 80)),
             partOf(shown.page, QRectF(n.right(), n.top(), h, n.height()), QSize(4, 80))}};
}

// The node's picture within its edges, where a selected node's frame is not drawn.
QImage pictureInside(const tNodeOnPage& shown) {
    const QRectF& n = shown.node;
    const double h = n.width() * kAround, v = n.height() * kAround;
    return partOf(shown.page, n.adjusted(h, v, -h, -v), kNodeComparedAt);
}

// Each place a case of its own: the case's name, and the name its screenshots take.
struct tPlaceCase {
    EPlace place;
    const char* caseName;
    const char* name;
};
const tPlaceCase kPlaces[] = {
    {EPlace::adjustEditor, "AdjustEditor", "the Adjust editor"},
    {EPlace::ordersCell, "OrdersCell", "the orders cell"},
    {EPlace::ordersCellWithoutRecord, "OrdersCellOfAnImageWithoutRecord", "the orders cell of an image without record"},
    {EPlace::ordersCellLookFromTheReview, "OrdersCellOfAnImageLookedInTheReview",
     "the orders cell of an image turned and coloured in the review"},
    {EPlace::newOneUp, "NewOneUpNode", "the mode-5 node"},
    {EPlace::chromaKeyPage, "ChromaKeyPageNode", "the mode-6 node"},
    {EPlace::newOneUpAfterChromaKeyPage, "NewOneUpNodeAfterChromaKeyPageNode", "the mode-5 node after the mode-6 node"},
    {EPlace::chromaKeyPageAfterNewOneUp, "ChromaKeyPageNodeAfterNewOneUpNode", "the mode-6 node after the mode-5 node"},
    {EPlace::dropPage, "DropPageSlot", "the drag-and-drop page's slot"},
    {EPlace::singleImage, "SingleImage", "the Single Image view"},
    {EPlace::oneUp, "OneUp", "the one-up view"},
    {EPlace::oneUpTwoMarked, "OneUpWithTwoMarked", "the one-up view with two marked"},
    {EPlace::oneUpAfterModeChange, "OneUpAfterAModeChange", "the one-up view after a mode change"},
};
void PrintTo(const tPlaceCase& place, std::ostream* out) { *out << place.name; }

// Each way to give a picture its look, in each place it is given: the node's part of each page
// printed, scaled to the screen's, shows what the screen shows (set against how far the look
// moves the picture at all), and the bands just outside the node show on the page what they
// show on the screen: nothing of the picture spills past the node. An image the print takes
// beside it, never framed, prints as it did before anything was given.
class FramingOnScreenAndInPrintAsOperator : public ::testing::TestWithParam<tPlaceCase> {};

TEST_P(FramingOnScreenAndInPrintAsOperator, EachWayToFrameAPictureIsPrintedAsTheScreenShowsIt) {
    const EPlace where = GetParam().place;
    COperatorSession vornX;
    const vorn::test::print_paths::CSingleImagePackage package;
    ASSERT_TRUE(package.Ready());
    CKeptCanvases canvases;
    canvases.PrintAt(kResolution);
    const std::optional<std::filesystem::path> spool = spoolFolderPath();
    ASSERT_TRUE(spool);
    CInProcessSpooler spooler;
    ASSERT_TRUE(spooler.Open(*spool)) << spooler.Problem();
    const tPlace place = openPlace(vornX, spooler, where);
    if (HasFatalFailure() || !place.frame)
        return;
    const auto printed = [&place](const tPrint& print, const tNodeOnPage& shown) {
        const QImage page = print.page();
        return place.printedAsShown ? place.printedAsShown(page, shown) : tNodeOnPage{page, shown.node};
    };
    const auto unframedNow = [&place] {
        const QImage page = place.unframedPage ? place.unframedPage() : QImage();
        return page.isNull() ? QImage() : page.scaled(QSize(60, 90), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };

    // The picture as it comes, for the scale of a difference of look.
    const tFraming none{"none", 0, 0, 0, false, false, true};
    const tNodeOnPage plainShown = place.frame(none);
    std::vector<tNodeOnPage> plain;
    for (const tPrint& print : place.prints) {
        plain.push_back(printed(print, plainShown));
        ASSERT_FALSE(plain.back().page.isNull()) << print.name;
    }
    const QImage unframedPlain = unframedNow();

    for (const tFraming& framing : kFramings) {
        if ((place.offers && !place.offers(framing)) || (framing.masked && !place.keyed) ||
            (framing.reopened && !place.reopen))
            continue;
        SCOPED_TRACE(framing.name);
        tNodeOnPage shown;
        if (framing.reopened) {
            // The mask drawn, as the screen shows it before the turn; then the turn, and the sitting
            // opened again, which comes back unturned: the node keys with the mask over what it was
            // drawn on, and shows what it showed then (not the picture as it came, nor a mask
            // fallen elsewhere).
            tFraming masked = framing, turned = framing;
            masked.turn = 0;
            turned.masked = false;
            const tNodeOnPage drawn = place.frame(masked);
            (void)place.frame(turned);
            shown = place.reopen();
            ASSERT_FALSE(drawn.page.isNull() || shown.page.isNull());
            const QImage asDrawn = pictureInside(drawn);
            const double maskSeen = meanPictureDifference(asDrawn, pictureInside(plainShown));
            EXPECT_LT(meanPictureDifference(asDrawn, pictureInside(shown)), maskSeen / 3)
                << "opened again, the node keys with the mask over what it was drawn on (the mask itself: "
                << maskSeen << ")";
        } else
            shown = place.frame(framing);
        ASSERT_FALSE(shown.page.isNull());
        for (size_t way = 0; way < place.prints.size(); ++way) {
            const tPrint& print = place.prints[way];
            SCOPED_TRACE(print.name);
            const tNodeOnPage page = printed(print, shown);
            ASSERT_FALSE(page.page.isNull());
            const tSeen onScreen = seen(shown), inPrint = seen(page);
            const std::string name =
                std::string(GetParam().name) + "-" + framing.name + (way == 0 ? "" : std::string("-") + print.name);
            // The screen's page and the page printed side by side, for a look.
            sideBySide(shown.page, page.page)
                .save(QString::fromStdString(
                    (vorn::test::screenshotFolder() / ("framing-" + name + ".png")).string()));
            const double moved = meanPictureDifference(seen(plain[way]).inside, inPrint.inside);
            const double off = meanPictureDifference(onScreen.inside, inPrint.inside);
            if (changesLook(framing))
                EXPECT_LT(off, moved / 3) << "the print shows the picture as the screen (the look itself: " << moved
                                          << ")";
            else // a mask round the subject alone changes nothing to be seen
                EXPECT_LT(off, kAlike) << "the print shows the picture as the screen";
            if (place.keyed) {
                EXPECT_LT(backdropShare(onScreen.inside), backdropShare(seen(plainShown).inside) + kSomeBackdrop)
                    << "the screen keys the node, the junk mask keeping no backdrop whole";
                EXPECT_LT(backdropShare(inPrint.inside), backdropShare(seen(plain[way]).inside) + kSomeBackdrop)
                    << "the print keys the node, the junk mask keeping no backdrop whole";
            }
            const char* sides[] = {"above", "below", "left of", "right of"};
            for (size_t side = 0; side < onScreen.around.size(); ++side) {
                if (onScreen.around[side].isNull())
                    continue; // the screen's page ends at the node there
                EXPECT_LT(meanPictureDifference(onScreen.around[side], inPrint.around[side]), 24.0)
                    << "the print shows " << sides[side] << " the node what the screen does";
            }
        }
        if (!unframedPlain.isNull())
            EXPECT_LT(meanPictureDifference(unframedPlain, unframedNow()), 8.0)
                << "the marked image never framed prints unframed";
    }
}

// A case each, so that one ends well within a loaded machine's time.
INSTANTIATE_TEST_SUITE_P(EveryPlace, FramingOnScreenAndInPrintAsOperator, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<tPlaceCase>& place) {
                             return std::string(place.param.caseName);
                         });

} // namespace

#include "FramingPlaceParts.h"

#include "ChromaKeyPageSession.h"

#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/PreviewFraming.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "support/WindowTestKit.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/review/OneUpPreviewView.h"
#include "windows/review/PreviewColourWindow.h"
#include "windows/review/ThumbnailStripWindow.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTransform>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace framing_table {

using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

namespace {

constexpr OSType kImageView = fourCC("cpic"); // the image view of Single Image and One-Up
constexpr OSType kReviewTools = fourCC("ckto");  // the tool window the review window's Edit opens
// The sample marked beside the green screen, never framed.
constexpr long kSecondMarked = 1;

TPreviewImageView* shownImageView(SInt16 mode) {
    TPreviewImageWindow* review = findPreviewImageWindow();
    TView* main = review ? review->GetPreviewMainView(mode) : nullptr;
    return main ? findSubViewAs<TPreviewImageView>(*main, kImageView) : nullptr;
}

TOneUpPreviewView* oneUpView() { return dynamic_cast<TOneUpPreviewView*>(shownImageView(kOneUpReviewMode)); }

std::optional<tShiftAndZoom> oneUpFraming() {
    const TOneUpPreviewView* view = oneUpView();
    return view ? std::optional<tShiftAndZoom>(view->GetShiftAndZoom()) : std::nullopt;
}

bool viewShows(SInt16 mode, long sample) {
    const TPreviewImageView* view = shownImageView(mode);
    const TImageFileObject* image = view ? view->GetImage() : nullptr;
    return image && image->GetFileName().toUtf8() == demoPictureName(int(sample)) && view->GetOffscreen();
}

// The review window's mode chosen from the toolbar's View popup.
void chooseMode(COperatorSession& vornX, SInt16 mode) {
    vornX.choose(kToolbar, fourCC("mode"), mode == kOneUpReviewMode ? "One-Up" : "Single Image");
}

// The review window's mode chosen again, shown once its view shows the green-screen sample.
void chooseModeAgain(COperatorSession& vornX, SInt16 mode) {
    chooseMode(vornX, mode);
    EXPECT_TRUE(vornX.runUntil([mode] { return viewShows(mode, kDemoGreenScreenSample); }))
        << "mode " << mode << " shows the image";
}

// The demo sitting's green-screen sample shown in the review window's view of the mode.
void greenScreenInView(COperatorSession& vornX, SInt16 mode) {
    EXPECT_TRUE(vornX.waitForWindow(kReview));
    EXPECT_EQ(vornX.feedCaptures(), kDemoPictureCount);
    chooseMode(vornX, mode);
    showSampleOnPage(vornX, kDemoGreenScreenSample);
    EXPECT_TRUE(vornX.runUntil([mode] { return viewShows(mode, kDemoGreenScreenSample); }));
}

// The image view as the screen shows it; its node is the crop frame (the whole picture fitted
// where no crop mark is shown), with the view's shift and zoom in one-up.
tNodeOnPage viewShown(COperatorSession& vornX, SInt16 mode) {
    vornX.settle();
    TPreviewImageView* view = shownImageView(mode);
    QWidget* widget = view ? widgetOf(*view) : nullptr;
    if (!widget || !view->GetOffscreen())
        return {};
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Rect preview{};
    GetPortBounds(view->GetOffscreen(), &preview);
    const Rect whole{0, 0, SInt16(shown.height()), SInt16(shown.width())};
    const auto* oneUp = dynamic_cast<const TOneUpPreviewView*>(view);
    const Rect frame = placeOneUp(Rect{0, 0, SInt16(preview.height()), SInt16(preview.width())}, whole,
                                  view->GetCropMarks(), oneUp ? oneUp->GetShiftAndZoom() : tShiftAndZoom{})
                           .cropArea;
    return {shown, QRectF(double(frame.left) / shown.width(), double(frame.top) / shown.height(),
                          double(frame.width()) / shown.width(), double(frame.height()) / shown.height())};
}

// The page of a one-image canvas laid over the screen where it shows the crop frame, turned back
// where the print turned the picture to the page's orientation.
tNodeOnPage printedOverTheFrame(const QImage& printed, const tNodeOnPage& shown) {
    const QSizeF size = shown.page.size();
    const QRectF frame(shown.node.left() * size.width(), shown.node.top() * size.height(),
                       shown.node.width() * size.width(), shown.node.height() * size.height());
    QImage page = printed;
    if ((frame.width() > frame.height()) != (page.width() > page.height()))
        page = page.transformed(QTransform().rotate(getMyPreviewPrefs()->matchRotation == 1 ? 90 : -90));
    QImage laid = shown.page.copy();
    QPainter painter(&laid);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame, page);
    return {laid, shown.node};
}

// The image shown turned to `degrees` from the picture as it came, from the image's menu on the
// view; a tool window editing the view lets it go first, as the view keeps its image until then.
void turnShownImageTo(COperatorSession& vornX, SInt16 mode, int degrees) {
    TPreviewImageView* view = shownImageView(mode);
    ASSERT_TRUE(view && view->GetImage());
    const auto turned = [mode] {
        const TPreviewImageView* shown = shownImageView(mode);
        return shown && shown->GetImage() ? int(shown->GetImage()->GetRotation()) : -1;
    };
    const int by = ((degrees - turned()) % 360 + 360) % 360;
    if (by == 0)
        return;
    if (vornX.isShown(kReviewTools))
        vornX.closeBox(kReviewTools);
    const QWidget* widget = widgetOf(*view);
    ASSERT_NE(widget, nullptr);
    vornX.chooseInContextMenu(kReview, kImageView, widget->rect().center(),
                              "Rotate " + std::to_string(by) + "\xC2\xB0");
    EXPECT_TRUE(vornX.runUntil([&] { return turned() == degrees && shownImageView(mode)->GetOffscreen(); }))
        << "turned to " << degrees;
}

// A slider of the colour window dragged by its handle from the middle to an end.
void dragSliderToItsEnd(COperatorSession& vornX, OSType slider, bool up) {
    TWindow* window = findWindowByIdentifier(kPreviewColourWindowID);
    TView* view = window ? window->FindSubView(slider) : nullptr;
    const QWidget* widget = view ? widgetOf(*view) : nullptr;
    ASSERT_NE(widget, nullptr);
    const QPoint middle = widget->rect().center();
    vornX.dragAt(kPreviewColourWindowID, slider, middle, QPoint(up ? widget->width() - 1 : 0, middle.y()));
}

// Review > Colour Adjustment…: red up to its end and blue down to its end.
void colourTheShownImage(COperatorSession& vornX, SInt16 mode) {
    vornX.activate(kReview);
    vornX.chooseMenu("Review", "Colour Adjustment");
    ASSERT_TRUE(vornX.waitForWindow(kPreviewColourWindowID));
    dragSliderToItsEnd(vornX, fourCC("red "), true);
    dragSliderToItsEnd(vornX, fourCC("blue"), false);
    const TPreviewImageView* view = shownImageView(mode);
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->GetColorAdjust().red, 0);
    EXPECT_LT(view->GetColorAdjust().blue, 0);
    vornX.closeBox(kPreviewColourWindowID);
}

// The print toolbar's prints of a single image: through the spooler, and the station's own
// Print to File.
std::vector<tPrint> spooledAndToFile(COperatorSession& vornX, CInProcessSpooler& spooler) {
    return {spooledPrint(vornX, spooler),
            {"Print to File", [&vornX] { return printedToFile(vornX); }}};
}

// The ways the Single Image view takes: a turn and a colour (it has no shift or zoom).
bool turnsAndColours(const tFraming& framing) { return !framesPicture(framing); }

// The image shown in the Single Image view given its look: turned from its menu, then coloured.
void lookOfSingleImage(COperatorSession& vornX, const tFraming& framing) {
    turnShownImageTo(vornX, kSingleImageReviewMode, framing.turn);
    if (framing.colour)
        colourTheShownImage(vornX, kSingleImageReviewMode);
}

// The Single Image view: turned and coloured.
tPlace singleImagePlace(COperatorSession& vornX, CInProcessSpooler& spooler) {
    tPlace place;
    place.frame = [&vornX](const tFraming& framing) {
        lookOfSingleImage(vornX, framing);
        return viewShown(vornX, kSingleImageReviewMode);
    };
    place.prints = spooledAndToFile(vornX, spooler);
    place.printedAsShown = printedOverTheFrame;
    place.offers = turnsAndColours;
    return place;
}

// Chroma-key records kept with no image while the place is held (the switch of the chroma-key
// settings off), put back as they were after.
std::shared_ptr<void> noChromaKeyRecords() {
    SInt16& keep = getMyNewOneUpPrefs()->keepCKPropertiesInImage;
    std::shared_ptr<void> was(new SInt16(keep), [](void* value) {
        getMyNewOneUpPrefs()->keepCKPropertiesInImage = *static_cast<SInt16*>(value);
        delete static_cast<SInt16*>(value);
    });
    keep = 0;
    return was;
}

// The green screen's cell in the Chroma-Key Orders window for an image that keeps no chroma-key
// record, turned and coloured in the Single Image view and never put on a node: the cell redrawn,
// its order printed.
tPlace ordersCellWithoutRecord(COperatorSession& vornX, CInProcessSpooler& spooler) {
    tPlace place;
    place.frame = [&vornX](const tFraming& framing) {
        lookOfSingleImage(vornX, framing);
        return redrawnCell(vornX);
    };
    place.prints = {spooledOrder(vornX, spooler)};
    place.offers = turnsAndColours;
    return place;
}

void openReviewTools(COperatorSession& vornX) {
    vornX.click(kReview, fourCC("edit"));
    ASSERT_TRUE(vornX.waitForWindow(kReviewTools));
    vornX.chooseTab(kReviewTools, fourCC("stab"), "Shift and Zoom");
}

// The one-up view given its look: turned from its menu, coloured, then framed in the tool window
// its Edit opens (again where a turn or a print put it away).
tNodeOnPage lookOfOneUp(COperatorSession& vornX, const tFraming& framing) {
    turnShownImageTo(vornX, kOneUpReviewMode, framing.turn);
    if (framing.colour)
        colourTheShownImage(vornX, kOneUpReviewMode);
    if (!vornX.isShown(kReviewTools))
        openReviewTools(vornX);
    const TOneUpPreviewView* view = oneUpView();
    frameWith(vornX, kReviewTools, oneUpFraming, framing, view ? zoomStep(view->GetResolution()) : 1);
    return viewShown(vornX, kOneUpReviewMode);
}

// The review window's one-up view, printed through the spooler and to a file.
tPlace oneUpPlace(COperatorSession& vornX, CInProcessSpooler& spooler) {
    tPlace place;
    place.frame = [&vornX](const tFraming& framing) { return lookOfOneUp(vornX, framing); };
    place.prints = spooledAndToFile(vornX, spooler);
    place.printedAsShown = printedOverTheFrame;
    return place;
}

// A click on the mark box of the sample's thumbnail in the strip.
void clickMarkBox(COperatorSession& vornX, long sample) {
    TThumbnailStripWindow* strip = findThumbnailStrip();
    TThumbnailView* thumbnail = strip ? strip->FindThumbnail(sample) : nullptr;
    TView* slot = thumbnail ? thumbnail->GetSuperView() : nullptr;
    TView* box = slot ? slot->FindSubView(fourCC("mark")) : nullptr;
    QWidget* widget = box ? widgetOf(*box) : nullptr;
    ASSERT_NE(widget, nullptr) << "the thumbnail of sample " << sample << " has a mark box";
    vornX.clickInWindow(kThumbnailStripWindowID, widget->mapTo(widget->window(), widget->rect().center()));
}

// The one-up view given its look, then `change` made (by `make`) with the tool window put away:
// the view keeps its framing and shows the picture as it did.
tNodeOnPage lookKeptThrough(COperatorSession& vornX, const tFraming& framing, const char* change,
                            const std::function<void()>& make) {
    const tNodeOnPage framed = lookOfOneUp(vornX, framing);
    const std::optional<tShiftAndZoom> before = oneUpFraming();
    // The view no longer edited shows what any show of the image brings.
    vornX.closeBox(kReviewTools);
    make();
    const std::optional<tShiftAndZoom> after = oneUpFraming();
    EXPECT_TRUE(before && after && before->shift.h == after->shift.h && before->shift.v == after->shift.v &&
                before->zoom == after->zoom)
        << change << " leave the framing";
    const tNodeOnPage shown = viewShown(vornX, kOneUpReviewMode);
    EXPECT_LT(meanPictureDifference(nodePart(framed), nodePart(shown)), 4.0)
        << change << " leave the picture as it was (turn and colour)";
    return shown;
}

// The one-up view with the green screen and a second sample marked: each framing is followed by
// mark clicks (Images > Mark All, then the other thumbnails' mark boxes), which leave the view's
// framing and picture as they were; the print makes a page for each, the second never framed.
tPlace twoMarkedPlace(COperatorSession& vornX, CInProcessSpooler& spooler) {
    tPlace place;
    auto unframed = std::make_shared<QImage>();
    place.frame = [&vornX](const tFraming& framing) {
        return lookKeptThrough(vornX, framing, "the mark clicks", [&vornX] {
            vornX.activate(kReview);
            vornX.chooseMenu("Images", "Mark All");
            for (long sample = 1; sample <= kDemoPictureCount; ++sample)
                if (sample != kDemoGreenScreenSample && sample != kSecondMarked)
                    clickMarkBox(vornX, sample);
            TVORNFileHandler* handler = getCurrentInputHandler();
            for (long sample = 1; handler && sample <= kDemoPictureCount; ++sample)
                EXPECT_EQ(handler->GetImage(short(sample))->IsImageMarked(),
                          sample == kDemoGreenScreenSample || sample == kSecondMarked)
                    << "sample " << sample << " as the clicks marked it";
        });
    };
    place.prints = {{"the spooled page of the image shown", [&vornX, &spooler, unframed] {
                         vornX.choose(kToolbar, kPrintOptions, "Print through the Spooler");
                         const std::vector<QImage> pages = spooledPages(vornX, spooler, 2);
                         *unframed = QImage();
                         if (pages.size() != 2)
                             return QImage();
                         // The pages come as the jobs were written, in the order of the images.
                         const bool shownFirst = kDemoGreenScreenSample < kSecondMarked;
                         *unframed = pages[shownFirst ? 1 : 0];
                         return pages[shownFirst ? 0 : 1];
                     }}};
    place.printedAsShown = printedOverTheFrame;
    place.unframedPage = [unframed] { return *unframed; };
    return place;
}

// The one-up view whose look is followed by a change of mode to Single Image and back, which
// leaves the view's turn, colour and framing as they were; printed through the spooler and to a
// file.
tPlace oneUpAfterModeChange(COperatorSession& vornX, CInProcessSpooler& spooler) {
    tPlace place;
    place.frame = [&vornX](const tFraming& framing) {
        return lookKeptThrough(vornX, framing, "Single Image and back to One-Up", [&vornX] {
            chooseModeAgain(vornX, kSingleImageReviewMode);
            chooseModeAgain(vornX, kOneUpReviewMode);
        });
    };
    place.prints = spooledAndToFile(vornX, spooler);
    place.printedAsShown = printedOverTheFrame;
    return place;
}

} // namespace

tPlace viewPlace(COperatorSession& vornX, CInProcessSpooler& spooler, EPlace where) {
    switch (where) {
    case EPlace::ordersCellWithoutRecord: {
        std::shared_ptr<void> holds = noChromaKeyRecords();
        greenScreenInView(vornX, kSingleImageReviewMode);
        vornX.activate(kReview);
        vornX.chooseMenu("Review", "Chroma-Key Orders");
        EXPECT_TRUE(vornX.waitForWindow(kOrderWindow));
        tPlace place = ordersCellWithoutRecord(vornX, spooler);
        place.holds = std::move(holds);
        return place;
    }
    case EPlace::singleImage:
    case EPlace::oneUp:
    case EPlace::oneUpTwoMarked:
    case EPlace::oneUpAfterModeChange: {
        const SInt16 mode = where == EPlace::singleImage ? kSingleImageReviewMode : kOneUpReviewMode;
        greenScreenInView(vornX, mode);
        markOnlyTheGreenScreen(vornX);
        vornX.choose(kToolbar, kCanvasPopup, "One-Up 4x6");
        // The canvas takes the marked images, a page each.
        if (where == EPlace::oneUpTwoMarked)
            getCurrentCanvas()->imageSource = kFillMarkedImages;
        if (where == EPlace::singleImage)
            return singleImagePlace(vornX, spooler);
        if (where == EPlace::oneUpAfterModeChange)
            return oneUpAfterModeChange(vornX, spooler);
        return where == EPlace::oneUp ? oneUpPlace(vornX, spooler) : twoMarkedPlace(vornX, spooler);
    }
    default:
        ADD_FAILURE() << "a place in the review window's image views";
        return {};
    }
}

} // namespace framing_table

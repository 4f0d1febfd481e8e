// The one-up picture on a real display, with a window manager and without one: while Shift & Zoom…
// edits it, the arrows and "+" frame the picture shown and never step the review to another image,
// whichever window holds the keys; a step away ends the edit, keeping it; and the commands on "the
// shown image" (P, File Information, Ctrl+E, Command-Delete) act on the picture on screen. A turn of
// a thumbnail after a print redraws the picture turned. Real clicks and keys through the virtual
// display.

#include "StationOnDisplay.h"

#include "windows/app/SpooledJobImages.h"

#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "windows/review/OneUpPreviewView.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/ThumbnailStripWindow.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace one_up_framing_on_display {

namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;

constexpr OSType kToolWindow = fourCC("ckto");
constexpr OSType kFileInformation = fourCC("fiin");
constexpr OSType kEmailEntry = fourCC("emen");
constexpr OSType kSlotPopup = fourCC("popu");

TPreviewImageWindow* review() { return findPreviewImageWindow(); }

TOneUpPreviewView* oneUp() {
    TPreviewImageWindow* window = review();
    TView* main = window ? window->GetPreviewMainView(kOneUpReviewMode) : nullptr;
    return main ? findSubViewAs<TOneUpPreviewView>(*main, fourCC("cpic")) : nullptr;
}

TThumbnailStripWindow* strip() {
    return dynamic_cast<TThumbnailStripWindow*>(findWindowByIdentifier(kThumbnailStripWindowID));
}

// The list position of the image the one-up view shows; 0 for none.
long viewedPosition() {
    TOneUpPreviewView* view = oneUp();
    TImageFileList* list = getCurrentInputHandler()->GetFileList();
    return view && view->GetImage() && list ? list->GetIdentityItemNo(const_cast<TImageFileObject*>(view->GetImage()))
                                            : 0;
}

std::string fileLabel() {
    TPreviewImageWindow* window = review();
    TView* main = window ? window->GetPreviewMainView(kOneUpReviewMode) : nullptr;
    auto* label = main ? findSubViewAs<TStaticText>(*main, fourCC("file")) : nullptr;
    return label ? label->GetText() : std::string();
}

std::filesystem::path fileOf(long position) {
    TImageFileObject* image = getCurrentInputHandler()->GetImage(short(position));
    std::filesystem::path path;
    if (image) {
        const FSSpec spec = image->GetFileSpec();
        (void)pathFromFSSpec(&spec, &path);
    }
    return path;
}

class OneUpOnDisplay : public StationOnDisplay {
protected:
    // Whether the review shows the mode and no picture is being decoded.
    static bool settledIn(SInt16 mode) {
        TPreviewImageWindow* window = review();
        return window && window->GetMode() == mode && !window->IsLoadingPictures();
    }

    // The demo's captures in the review, in `mode`.
    void toTheSitting(const char* mode, SInt16 number) {
        ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
        ASSERT_GE(vornX().feedCaptures(), 3);
        ASSERT_TRUE(vornX().waitForWindow(kThumbnailStripWindowID, kBound));
        vornX().choose(kToolbar, fourCC("mode"), mode);
        ASSERT_TRUE(vornX().runUntil([&] { return settledIn(number); }, kBound));
    }

    // Thumbnail `n` clicked on the strip: the review shows image `n`.
    void clickThumbnail(long n) {
        TThumbnailStripWindow* thumbnails = strip();
        TThumbnailView* thumbnail = thumbnails ? thumbnails->FindThumbnail(n) : nullptr;
        QWidget* widget = thumbnail ? widgetOf(*thumbnail) : nullptr;
        ASSERT_NE(widget, nullptr) << "thumbnail " << n << " is not on the strip";
        ASSERT_TRUE(realInput::click(*widget, widget->rect().center()));
        ASSERT_TRUE(vornX().runUntil([&] { return review()->GetShownPosition() == n && !review()->IsLoadingPictures(); },
                                     kBound))
            << "the click showed image " << review()->GetShownPosition();
    }

    // One-Up on image 2, its Shift & Zoom… clicked: the tool window edits the view.
    void editTheSecondImage() {
        toTheSitting("One-Up", kOneUpReviewMode);
        if (HasFatalFailure())
            return;
        clickThumbnail(2);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(vornX().runUntil([] { return oneUp() && oneUp()->GetOffscreen() && viewedPosition() == 2; }, kBound));
        QWidget* edit = shownWidget(kReview, fourCC("edit"));
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(realInput::click(*edit, edit->rect().center()));
        ASSERT_TRUE(vornX().runUntil([] { return oneUp()->IsEditing(); }, kBound)) << "Shift & Zoom… edits nothing";
        ASSERT_TRUE(vornX().waitForWindow(kToolWindow, kBound));
    }

    // Keys pressed one by one, each waited for until `changed` says it acted.
    void press(const char* key, const std::function<bool()>& changed) {
        ASSERT_TRUE(realInput::pressKeys(key));
        ASSERT_TRUE(vornX().runUntil(changed, kBound))
            << key << " did nothing to the picture; the review shows image " << review()->GetShownPosition()
            << ", the keys are with '" << fourCCToString(vornX().activeWindow()) << "'";
    }
};

class OneUpFramingOnDisplay : public WithOrWithoutAWindowManager<OneUpOnDisplay> {};

// Left four times, "+" and Up with the palette in front shift and zoom the picture shown, as they do
// with the review in front; the label, the strip and the review's image stay on image 2. After
// Done, P, File Information, Ctrl+E and Command-Delete take image 2, the picture on screen.
TEST_P(OneUpFramingOnDisplay, TheKeysFrameTheShownPictureAndTheCommandsTakeIt) {
    editTheSecondImage();
    if (HasFatalFailure())
        return;
    TOneUpPreviewView* view = oneUp();
    const std::string label = fileLabel();
    const tShiftAndZoom before = view->GetShiftAndZoom();
    const auto across = [view] { return view->GetShiftAndZoom().shift.h; };

    for (int times = 0; times < 4; ++times) {
        const SInt16 was = across();
        press("Left", [&] { return across() < was; });
        if (HasFatalFailure())
            return;
    }
    press("plus", [&] { return view->GetShiftAndZoom().zoom > before.zoom; });
    press("Up", [&] { return view->GetShiftAndZoom().shift.v < before.shift.v; });
    vorn::test::screenshotOfVirtualDisplay(shot("one-up-framed-by-keys"));
    EXPECT_EQ(review()->GetShownPosition(), 2);
    EXPECT_EQ(viewedPosition(), 2);
    EXPECT_EQ(fileLabel(), label) << "the label stays on the picture";
    EXPECT_EQ(strip()->GetShownNumber(), 2) << "the strip stays on the picture";
    EXPECT_TRUE(view->IsEditing());

    // The review in front, clicked on its label: its Left frames the picture too.
    QWidget* labelWidget = shownWidget(kReview, fourCC("file"));
    ASSERT_NE(labelWidget, nullptr);
    ASSERT_TRUE(realInput::click(*labelWidget, QPoint(4, labelWidget->height() / 2)));
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound))
        << "the keys are with '" << fourCCToString(vornX().activeWindow()) << "'";
    const SInt16 was = across();
    press("Left", [&] { return across() < was; });
    if (HasFatalFailure())
        return;
    EXPECT_EQ(review()->GetShownPosition(), 2);
    EXPECT_TRUE(view->IsEditing());

    QWidget* done = shownWidget(kToolWindow, fourCC("done"));
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(realInput::click(*done, done->rect().center()));
    ASSERT_TRUE(vornX().runUntil([this] { return !vornX().isShown(kToolWindow); }, kBound)) << "Done left the palette";
    ASSERT_EQ(review()->GetShownPosition(), 2);
    ASSERT_EQ(viewedPosition(), 2);

    vornX().activate(kReview);
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound));
    TVORNFileHandler& sitting = *getCurrentInputHandler();
    const float first = sitting.GetImage(1)->GetRotation(), second = sitting.GetImage(2)->GetRotation();
    ASSERT_TRUE(realInput::pressKeys("p"));
    EXPECT_TRUE(vornX().runUntil([&] { return sitting.GetImage(2)->GetRotation() != second; }, kBound))
        << "P did not turn the picture shown";
    EXPECT_EQ(sitting.GetImage(1)->GetRotation(), first);

    vornX().chooseMenu("Review", "File Information");
    ASSERT_TRUE(vornX().waitForWindow(kFileInformation, kBound));
    auto* name = findSubViewAs<TStaticText>(*findWindowByIdentifier(kFileInformation), fourCC("flnm"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), std::string(sitting.GetImage(2)->GetFileName().toUtf8()));

    long offered = 0;
    bool posed = false;
    vornX().whenPosed(kEmailEntry, [&] {
        posed = true;
        offered = sitting.GetCurrentFile();
        vornX().click(kEmailEntry, kCancelIdentifier);
    });
    vornX().activate(kReview);
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound));
    ASSERT_TRUE(realInput::pressKeys("ctrl+e"));
    ASSERT_TRUE(vornX().runUntil([&] { return posed && !vornX().isShown(kEmailEntry); }, kBound))
        << "Ctrl+E offered no e-mail entry";
    EXPECT_EQ(offered, 2) << "the e-mail entry is for the picture on screen";

    const std::filesystem::path shownFile = fileOf(2), firstFile = fileOf(1);
    vornX().activate(kReview);
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound));
    ASSERT_TRUE(realInput::pressKeys("ctrl+BackSpace"));
    EXPECT_TRUE(vornX().runUntil([&] { return !std::filesystem::exists(shownFile); }, kBound))
        << "Command-Delete left the picture on screen";
    EXPECT_TRUE(std::filesystem::exists(firstFile)) << "Command-Delete took image 1";
    vorn::test::screenshotOfVirtualDisplay(shot("one-up-after-command-delete"));
}

// A step while the palette edits (End) ends the edit first, keeping the framing with the image the
// edit was for; the picture then follows the step.
TEST_P(OneUpFramingOnDisplay, AStepWhileEditingEndsTheEditKeepingIt) {
    editTheSecondImage();
    if (HasFatalFailure())
        return;
    TOneUpPreviewView* view = oneUp();
    const SInt16 was = view->GetShiftAndZoom().shift.h;
    press("Left", [&] { return view->GetShiftAndZoom().shift.h < was; });
    if (HasFatalFailure())
        return;
    const SInt16 framed = view->GetShiftAndZoom().shift.h;
    TImageFileObject* second = getCurrentInputHandler()->GetImage(2);
    vornX().activate(kReview);
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound));
    ASSERT_TRUE(realInput::pressKeys("End"));
    const long last = getCurrentInputHandler()->GetFileList()->GetSize();
    ASSERT_TRUE(vornX().runUntil([&] { return viewedPosition() == last && !review()->IsLoadingPictures(); }, kBound))
        << "the picture stayed on image " << viewedPosition() << " while the review shows "
        << review()->GetShownPosition();
    EXPECT_EQ(review()->GetShownPosition(), last);
    EXPECT_FALSE(view->IsEditing());
    EXPECT_FALSE(vornX().isShown(kToolWindow));
    ASSERT_TRUE(second->GetFraming().has_value());
    EXPECT_EQ(second->GetFraming()->shift.h, framed) << "image 2 keeps its framing";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, OneUpFramingOnDisplay, ::testing::Bool(), windowManagerCaseName);

// The picture's non-background part (the crop area the composite shows) as the view draws it.
QRect drawnPicture(QWidget& widget) {
    const QImage drawn = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = qRgb(211, 211, 211);
    QRect found;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != background)
                found |= QRect(x, y, 1, 1);
    return found;
}

class OneUpTurnOnDisplay : public OneUpOnDisplay {};

// Single Image, image 2 turned 180° and marked, printed from the toolbar; then One-Up, and image 2
// turned 90° from its thumbnail's popup: the picture is drawn turned at once.
TEST_F(OneUpTurnOnDisplay, AThumbnailTurnAfterAPrintRedrawsThePicture) {
    toTheSitting("Single Image", kSingleImageReviewMode);
    if (HasFatalFailure())
        return;
    clickThumbnail(2);
    if (HasFatalFailure())
        return;
    const OSType slot = OSType(fourCC("tn00") + 2);
    vornX().choose(kThumbnailStripWindowID, slot, kSlotPopup, "Rotate 180°");
    ASSERT_TRUE(vornX().runUntil([] { return !review()->IsLoadingPictures(); }, kBound));
    vornX().choose(kThumbnailStripWindowID, slot, kSlotPopup, "Mark or Unmark");
    ASSERT_TRUE(vornX().runUntil([] { return getCurrentInputHandler()->GetImage(2)->IsImageMarked(); }, kBound));
    vorn::test::removeSpooledJobs();
    vornX().click(kToolbar, fourCC("prnt"));
    ASSERT_TRUE(vornX().runUntil([] { return !vorn::test::spooledJobFiles().empty(); }, kBound)) << "nothing printed";
    vornX().choose(kToolbar, fourCC("mode"), "One-Up");
    ASSERT_TRUE(vornX().runUntil([&] { return settledIn(kOneUpReviewMode) && viewedPosition() == 2; }, kBound));
    QWidget* view = widgetOf(*oneUp());
    ASSERT_NE(view, nullptr);
    const QRect before = drawnPicture(*view);
    const bool wasPortrait = before.height() > before.width();

    vornX().choose(kThumbnailStripWindowID, slot, kSlotPopup, "Rotate 90°");
    ASSERT_TRUE(vornX().runUntil(
        [&] {
            const GWorldPtr preview = oneUp()->GetOffscreen();
            Rect bounds{};
            if (preview)
                GetPortBounds(preview, &bounds);
            return !review()->IsLoadingPictures() && preview && (bounds.height() > bounds.width()) != wasPortrait;
        },
        kBound))
        << "the view's picture was not turned";
    vornX().settle();
    const QRect after = drawnPicture(*view);
    vorn::test::screenshotOfVirtualDisplay(shot("one-up-turned-after-a-print"));
    EXPECT_NE(after.height() > after.width(), wasPortrait)
        << "the picture is drawn as before the turn: " << after.width() << " x " << after.height();
    vorn::test::removeSpooledJobs();
}

} // namespace one_up_framing_on_display

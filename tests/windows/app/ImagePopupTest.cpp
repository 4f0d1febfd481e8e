// The image popup of the review window's image views and of the thumbnails, and the crop-mark
// window the view poses: the menu opens by the right button, a Control (Meta) click or a press
// held still, its items act on the image the view or the slot shows, and the crop marks chosen
// are the view's and the settings' (saved).

#include "windows/app/ReviewWindowFixture.h"

#include "app/CurrentInputHandler.h"
#include "platform/framework/Application.h"
#include "platform/framework/TickSource.h"
#include "windows/framework/TickPulse.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/preferences/output/CropMarkWindow.h"
#include "review/ImagePopupCommands.h"
#include "review/PreviewFraming.h"
#include "windows/review/PreviewImageView.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace {

// The id of the image view inside a main view. shownView finds the view by it, and the window
// kit's presses and releases are aimed at it.
constexpr OSType kShownPicture = fourCC("cpic");
// An exact count, so an item added to or taken from the popup must be counted here too. The right
// click, the Control click and the held press are each checked against it.
constexpr size_t kImagePopupItems = 40;

class ImagePopupTest : public ReviewWindowFixture {
protected:
    // Looks in the main view of the mode the window is in now, so call it again after a change of
    // mode. It throws because it returns a reference: gtest's ASSERT macros only work in functions
    // returning void.
    static TPreviewImageView& shownView(TPreviewImageWindow& review) {
        TView* main = review.GetPreviewMainView(review.GetMode());
        auto* view = main ? findSubViewAs<TPreviewImageView>(*main, kShownPicture) : nullptr;
        if (!view)
            throw std::runtime_error("no image view");
        return *view;
    }
    // A click of the right button, as the window system reports it.
    static void rightClick(TView& view) {
        // QTest's mouse press does not make a context menu event, which normally comes from the
        // platform, so one is sent by hand between press and release. It carries the point twice,
        // in the widget's and in screen coordinates. Posted commands run last, so a caller can
        // read the open menu at once.
        QWidget* widget = widgetOf(view);
        const QPoint at = widget->rect().center();
        QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent context(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &context);
        QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, at);
        vorn::test::runPostedCommands();
    }
    static void saveOpenMenu(const std::string& name) {
        vorn::test::processEvents();
        // Without an open popup this is a failure that does not stop the test, so the caller still
        // goes on to its closing steps.
        if (QWidget* menu = QApplication::activePopupWidget())
            EXPECT_TRUE(
                menu->grab().save(QString::fromStdString((vorn::test::screenshotFolder() / (name + ".png")).string())));
        else
            ADD_FAILURE() << "no menu open for " << name;
    }
    // n is the place in the sitting's list, counted from 1, not a fixed file: once A_0002.jpg is
    // moved to the bottom it is image 3, no longer image 2.
    static TImageFileObject* image(long n) { return getCurrentInputHandler()->GetImage(n); }
};

TEST_F(ImagePopupTest, TheMenuOpensByTheRightButtonAControlClickOrAHeldPress) {
    TPreviewImageWindow& review = openOnTheSitting();
    TPreviewImageView& view = shownView(review);
    ASSERT_NE(view.GetOffscreen(), nullptr);

    rightClick(view);
    const std::vector<std::string> items = vorn::test::openMenuTexts();
    ASSERT_EQ(items.size(), kImagePopupItems);
    // Item numbers count from 1 and the vector from 0, hence the - 1. The escaped bytes are the
    // UTF-8 form of the ellipsis.
    EXPECT_EQ(items[kImageItemCropMarks - 1], "Crop Marks\xE2\x80\xA6");
    saveOpenMenu("review-image-popup");
    vorn::test::closeOpenMenu();

    vorn::test::CWindowKit kit(review);
    const QPoint middle = widgetOf(view)->rect().center();
    // On macOS Qt reports the Control key as MetaModifier. The menu is expected at the press
    // already; the release follows only after the menu is closed, so that the next press starts
    // with the button up.
    kit.press(kShownPicture, middle, Qt::MetaModifier);
    EXPECT_EQ(vorn::test::openMenuTexts().size(), kImagePopupItems) << "a Control click";
    vorn::test::closeOpenMenu();
    kit.release(kShownPicture, middle);

    // Held still for half a second; a press released sooner opens nothing.
    UInt32 now = 1000;
    // The clock is a local variable, so the hold takes no real time. Ticks are sixtieths of a
    // second and half a second is 30: at 1010 the press is 10 ticks old and opens nothing, at 1035
    // it is 35 ticks old and the menu is due. Timers look at the new time only when pulsed.
    gApplication->SetTickSource([&now] { return now; });
    kit.press(kShownPicture, middle);
    now += 10;
    pulseTickTimers();
    EXPECT_TRUE(vorn::test::openMenuTexts().empty()) << "not yet";
    now += 25;
    pulseTickTimers();
    vorn::test::runPostedCommands();
    EXPECT_EQ(vorn::test::openMenuTexts().size(), kImagePopupItems) << "held";
    vorn::test::closeOpenMenu();
    kit.release(kShownPicture, middle);
    // The test's tick source refers to a local variable, so it must be replaced before the test
    // returns.
    gApplication->SetTickSource(systemTickSource());
}

TEST_F(ImagePopupTest, TheItemsActOnTheImageTheViewShows) {
    TPreviewImageWindow& review = openOnTheSitting();
    // Moving to the second image first tells the shown image apart from the first one: a command
    // that always took image 1 would fail the checks below.
    press(review, Qt::Key_Right);
    ASSERT_EQ(review.GetShownPosition(), 2);
    TPreviewImageView& view = shownView(review);
    // Opens the menu anew for each item and runs what the choice posted, so the effect can be
    // checked on return. A failed ASSERT in here leaves only the lambda; the test itself goes on.
    const auto choose = [&](short item) {
        rightClick(view);
        ASSERT_TRUE(vorn::test::chooseInOpenMenu(item)) << item;
        vorn::test::runPostedCommands();
    };

    choose(kImageItemMark);
    EXPECT_TRUE(image(2)->IsImageMarked());
    EXPECT_FALSE(image(1)->IsImageMarked());
    EXPECT_NE(label(*review.GetPreviewMainView(kSingleImageReviewMode)).find("marked"), std::string::npos);

    // The green portrait turned a quarter: shown as a landscape.
    choose(kImageItemRotate90);
    EXPECT_EQ(image(2)->GetRotation(), 90);
    EXPECT_FALSE(portrait(shownSize(*review.GetPreviewMainView(kSingleImageReviewMode), kShownPicture)));

    choose(kImageItemMoveToBottom);
    // The sitting has three images, so the bottom is place 3.
    EXPECT_EQ(getCurrentInputHandler()->FindImageName(Str255("A_0002.jpg")), 3);

    choose(kImageItemRemove);
    EXPECT_EQ(getCurrentInputHandler()->GetNumberOfFiles(), 2);
    EXPECT_TRUE(std::filesystem::exists(fFolder / "A_0002.jpg")) << "removed from the list only";
    EXPECT_NE(review.GetShownPosition(), 0) << "another image takes its place";
}

TEST_F(ImagePopupTest, CropMarksChosenInTheWindowAreTheViewsAndTheSettingsKeepThem) {
    struct tCase {
        const char* name;
        OSType dismisser;
    };
    for (const tCase& c : {tCase{"cancelled", fourCC("canc")}, tCase{"taken", fourCC("ok  ")}}) {
        SCOPED_TRACE(c.name);
        // Set anew in each pass and before the window opens, as the view takes its marks from
        // these settings. The second pass thus starts from the same values as the first.
        getMyPreviewPrefs()->cropMarkMode = kCropMark8x10;
        getMyPreviewPrefs()->cropPosition = 1;
        getMyPreviewPrefs()->cropRatioWidth = 1;
        getMyPreviewPrefs()->cropRatioHeight = 1;
        getMyPreviewPrefs()->cropMarkColor = RGBColor{0, 0, 0xFFFF};
        TPreviewImageWindow& review = openOnTheSitting();
        TPreviewImageView& view = shownView(review);
        ASSERT_EQ(view.GetCropMarks().kind, kCropMark8x10);
        const std::string titleBefore = review.GetTitle();
        // Handed over before the menu item is chosen, because that choice poses the window. The
        // callback must end by pressing a button that dismisses it.
        vorn::test::whilePosed(fourCC("crop"), [&](TWindow& crop) {
            EXPECT_TRUE(findSubViewAs<TRadio>(crop, fourCC("8x10"))->IsOn()) << "the view's kind shown";
            findSubViewAs<TRadio>(crop, fourCC("othr"))->Press();
            findSubViewAs<TFloatText>(crop, fourCC("rat1"))->SetValue(2.5);
            findSubViewAs<TFloatText>(crop, fourCC("rat2"))->SetValue(3.5);
            findSubViewAs<TPopup>(crop, fourCC("crwh"))->Choose(3);
            // The colour is set through the window's own method, hence the cast; were another kind
            // of window posed, the cast to a reference would throw.
            dynamic_cast<TCroppingMarkWindow&>(crop).SetCropMarkColor(RGBColor{0xFFFF, 0xFFFF, 0});
            vorn::test::CWindowKit(crop).screenshot("review-crop-mark-window");
            findSubViewAs<TButton>(crop, c.dismisser)->Press();
        });
        rightClick(view);
        ASSERT_TRUE(vorn::test::chooseInOpenMenu(kImageItemCropMarks));
        vorn::test::runPostedCommands();
        const bool taken = c.dismisser == fourCC("ok  ");
        const tCropMarkSettings marks = view.GetCropMarks();
        EXPECT_EQ(marks.kind, taken ? kCropMarkRatio : kCropMark8x10);
        EXPECT_EQ(marks.ratioA, taken ? 2.5 : 1.0);
        EXPECT_EQ(marks.placement, taken ? 3 : 1);
        // RGBColor has 16 bits a channel and QColor is given 8 here, so 0xFFFF is compared as 255:
        // yellow when taken, the preset blue when cancelled.
        EXPECT_EQ(view.GetCropMarkColor(), taken ? QColor(255, 255, 0) : QColor(0, 0, 255));
        EXPECT_EQ(review.GetTitle(), taken ? "Image Preview Window - 2.5 X 3.5 Cropping Mark" : titleBefore);
        if (taken) {
            (void)widgetOf(view)->grab();
            // The frame is known only once the view has drawn, which the grab forces. It lies
            // wider than tall, 3.5 / 2.5 = 1.4, although the smaller number was typed first.
            EXPECT_NEAR(view.GetDrawnCropFrame().width() / view.GetDrawnCropFrame().height(), 3.5 / 2.5, 0.02);
            screenshot(review, "review-crop-marks-chosen");
        }
        // A cancelled window must leave the settings as preset. The sitting's windows are closed
        // on this path too, so that the next pass opens them afresh with its own settings.
        if (!taken) {
            EXPECT_EQ(getMyPreviewPrefs()->cropMarkMode, kCropMark8x10);
            EXPECT_EQ(getMyPreviewPrefs()->cropPosition, 1);
            fWindows.CloseSittingWindows();
            continue;
        }
        // Closing the window reads the settings back from the store: what was saved stays.
        fWindows.CloseSittingWindows();
        EXPECT_EQ(getMyPreviewPrefs()->cropMarkMode, kCropMarkRatio);
        EXPECT_EQ(getMyPreviewPrefs()->cropRatioHeight, 3.5);
        EXPECT_EQ(getMyPreviewPrefs()->cropPosition, 3);
        // The view was yellow a moment ago, yet the stored colour is still the preset blue, unlike
        // the kind, ratio and position.
        EXPECT_EQ(getMyPreviewPrefs()->cropMarkColor, (RGBColor{0, 0, 0xFFFF})) << "the colour is the view's only";
    }
}

TEST_F(ImagePopupTest, TheThumbnailsPopupActsOnItsSlotsImageAndRemovesItOnceTheMenuIsGone) {
    openOnTheSitting();
    TThumbnailStripWindow* strip = findThumbnailStrip();
    ASSERT_NE(strip, nullptr);
    // Waits for the thumbnails by handling events, for 200 rounds at most, so a picture that never
    // loads cannot hang the test.
    for (int i = 0; i < 200 && strip->IsLoadingPictures(); ++i)
        vorn::test::processEvents();
    const auto choose = [&](long number, short item) {
        // The slot's id is made by adding to the last character of the code: 3 gives "tn03". This
        // works for 1 to 9 only, since 10 would give the character after "9".
        TView* slot = strip->FindSubView(OSType(fourCC("tn00") + number));
        ASSERT_NE(slot, nullptr) << number;
        auto* popup = findSubViewAs<TPopup>(*slot, fourCC("popu"));
        ASSERT_NE(popup, nullptr);
        // The choice is made as if inside an event, and posted commands are left waiting. This is
        // what lets the removal below be seen before and after it happens.
        runAsEvent([&] { popup->Choose(item); });
    };
    choose(3, kImageItemYearbook);
    EXPECT_TRUE(image(3)->IsSpecialImage());
    choose(1, kImageItemRotate180);
    EXPECT_EQ(image(1)->GetRotation(), 180);

    choose(2, kImageItemRemove);
    // Marking and rotating show their effect at once, but removal is posted: the count is still 3
    // here and falls to 2 when the posted commands run.
    EXPECT_EQ(getCurrentInputHandler()->GetNumberOfFiles(), 3) << "not while the menu's choice is handled";
    vorn::test::runPostedCommands();
    EXPECT_EQ(getCurrentInputHandler()->GetNumberOfFiles(), 2);
    // FindImageName gives -1 for a name that is not in the list.
    EXPECT_EQ(getCurrentInputHandler()->FindImageName(Str255("A_0002.jpg")), -1);
    EXPECT_EQ(strip->GetPages().GetCount(), 2);
}

} // namespace

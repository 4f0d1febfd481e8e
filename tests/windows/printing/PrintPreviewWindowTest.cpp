// The print preview window: what closes it, the picture as large as the window allows, and the
// floating windows it hides while it is open.

#include "windows/printing/PrintPreviewWindow.h"
#include "windows/framework/AlignWindow.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/printing/PreviewFixtures.h"
#include "windows/printing/PrintingViewClasses.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>

namespace {

using vorn::test::CWindowKit;

// The tests both click the preview's picture and look it up as a TOffscreenPicture under this ID.
constexpr OSType kPicture = fourCC("view");

class PrintPreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override { readyPreviewWindows(); }

    // The window as the review window opens it, showing a page of that size.
    std::unique_ptr<CWindowKit> openPreview(int width, int height) {
        // The kit holds the window, so a reference taken from it is good only while the returned
        // kit lives. The picture is set before the events run, so the window has already reacted
        // to it when a test starts to act.
        auto kit = std::make_unique<CWindowKit>(NewTemplateWindow(kPrintPreviewWindowViewID));
        auto& preview = dynamic_cast<TPrintPreviewWindow&>(kit->window());
        preview.SetDrawOffscreen(makePage(width, height));
        vorn::test::processEvents();
        return kit;
    }
};

TEST_F(PrintPreviewWindowTest, ReturnEnterEscapeAndAClickCloseItTabAndSpaceDoNot) {
    // Each case opens its own window, because a closing case takes the picture away and would
    // leave nothing for the next one to act on.
    const struct {
        const char* name;
        std::function<void(CWindowKit&)> act;
        bool closes;
    } cases[] = {
        {"Return", [](CWindowKit& kit) { kit.key(Qt::Key_Return); }, true},
        {"Enter", [](CWindowKit& kit) { kit.key(Qt::Key_Enter); }, true},
        {"Escape", [](CWindowKit& kit) { kit.key(Qt::Key_Escape); }, true},
        {"Tab", [](CWindowKit& kit) { kit.key(Qt::Key_Tab); }, false},
        {"Space", [](CWindowKit& kit) { kit.key(Qt::Key_Space); }, false},
        {"a click",
         [](CWindowKit& kit) {
             // A click needs both halves at the same point of the picture.
             kit.press(kPicture, {5, 5});
             kit.release(kPicture, {5, 5});
             vorn::test::processEvents();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CWindowKit> kit = openPreview(120, 80);
        auto& preview = dynamic_cast<TPrintPreviewWindow&>(kit->window());
        c.act(*kit);
        // The kit still holds the window after it closed, which is why the reference can be asked
        // here: closing hides the window and does not free it.
        EXPECT_EQ(preview.IsShown(), !c.closes);
        EXPECT_EQ(preview.GetDrawOffscreen() == nullptr, c.closes) << "the picture goes with the window";
    }
}

TEST_F(PrintPreviewWindowTest, ASmallPictureIsDrawnEnlargedCentredAndFramed) {
    std::unique_ptr<CWindowKit> kit = openPreview(60, 90);
    QWidget& window = *widgetOf(kit->window());
    // Far larger than the 60 by 90 page, so the picture must grow to fill its area. The events
    // after it let the new size reach the picture before the grab.
    window.resize(800, 600);
    vorn::test::processEvents();
    const QImage shot = window.grab().toImage();
    kit->screenshot("print-preview-window");
    auto& picture = kit->viewAs<TOffscreenPicture>(kPicture);
    EXPECT_GE(picture.CountEnlargementsMade(), 1) << "enlarged by resampling, not blown-up pixels";
    // 2:3 in the picture's area: full height, centred across, its frame black.
    const QSize area = widgetOf(picture)->size();
    // The shown picture is measured in device pixels and the area in widget units, so the ratio is
    // divided out: at a ratio of 2, 1000 pixels count as 500.
    const QSize shown = picture.GetShownPicture().size() / widgetOf(picture)->devicePixelRatioF();
    EXPECT_EQ(shown.height(), area.height());
    // A page of 60 by 90 in an area 540 high comes out 360 wide; the tolerance of 1 absorbs the
    // rounding.
    EXPECT_NEAR(shown.width(), area.height() * 2 / 3, 1);
    // Half the spare width is the picture's left edge, and 5 more lands on the top frame away from
    // its corner. With an area 760 wide and a picture 360 wide that is 200 + 5 = 205.
    const QPoint frameTop = widgetOf(picture)->mapTo(&window, QPoint((area.width() - shown.width()) / 2 + 5, 0));
    EXPECT_EQ(QColor(shot.pixel(frameTop)), QColor(Qt::black));
}

TEST_F(PrintPreviewWindowTest, OtherFloatingWindowsHideWhileItIsOpenAndThoseStillThereComeBack) {
    std::unique_ptr<TWindow> tools = openFloatingWindow("wind");
    std::unique_ptr<TWindow> freedMeanwhile = openFloatingWindow("rgbw");
    std::unique_ptr<TWindow> hiddenBefore = openFloatingWindow("ddtw");
    // Hidden before the preview opens, so the preview must not count it among the windows to bring
    // back.
    hiddenBefore->Show(false);
    std::unique_ptr<TPrintPreviewWindow> owner;
    TPrintPreviewWindow* preview = showInPrintPreviewWindow(owner, makePage(100, 100));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsShown());
    EXPECT_FALSE(tools->IsShown());
    EXPECT_FALSE(freedMeanwhile->IsShown());
    // Freed while the preview keeps it hidden: closing must pass over a window that no longer
    // exists.
    freedMeanwhile.reset();
    preview->DoCloseThisWindow();
    EXPECT_TRUE(tools->IsShown());
    EXPECT_FALSE(hiddenBefore->IsShown()) << "only what it hid comes back";

    // With nothing floating open, nothing is remembered and closing shows nothing.
    tools.reset();
    // The hidden window still exists at this point, so the empty list below also shows that
    // windows already hidden are not remembered.
    preview = showInPrintPreviewWindow(owner, makePage(100, 100));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->HiddenFloatWindows().Identifiers().empty());
    preview->DoCloseThisWindow();
    EXPECT_FALSE(hiddenBefore->IsShown());
}

} // namespace

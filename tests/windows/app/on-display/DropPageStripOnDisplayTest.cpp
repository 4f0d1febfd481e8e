// The drop page's graphics strip on a real display, with a window manager and without: a real
// Option-click on a border of its own category opens its strip, and on two that lie over each
// other the "Change Which Graphic?" picker (a window manager takes an Alt-press for a move: there
// the Option key is Shift+Alt). The strip, left with Done (clicked, or its key) or with Ctrl+W,
// gives the keys back to the review, so that Ctrl+Q acts at once as it does on the page with no
// strip, no click first. Real clicks and keys through the virtual display; on the offscreen
// platform these pass whatever the station does.

#include "StationOnDisplay.h"

#include "../DropPageTemplates.h"

#include "demo/DemoCanvases.h"
#include "demo/DemoFiles.h"
#include "demo/DemoTemplates.h"
#include "layout/files/LayoutVersions.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/files/TemplateSaving.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "settings/CanvasModel.h"
#include "utilities/files/FolderGlobals.h"
#include "windows/droppage/DropView.h"
#include "windows/droppage/OverlayView.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/layout/OverlayLists.h"
#include "windows/review/PreviewImageWindow.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace drop_page_strip {

namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;

constexpr OSType kStrip = fourCC("ouol");
constexpr short kHotFolderQuestion = 1054;
constexpr const char* kBorders = "BORDERS";

class DropPageStripOnDisplay : public StationOnDisplay {
protected:
    void SetUp() override {
        StationOnDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        vornX().answerEveryAlert(kHotFolderQuestion, "The camera hot folder still holds images", "Keep");
        saveTheCanvasTemplateWithABorder();
    }

    // Three graphics in a category of their own, and the current canvas's template saved, as the
    // designer saves it, with a border over the whole page that keeps that category; `borders` 2:
    // a second one over its top left quarter.
    void saveTheCanvasTemplateWithABorder(int borders = 1) {
        std::filesystem::path graphics;
        ASSERT_EQ(pathForFolder(gOverlayFilesFSSpec.vRefNum, gOverlayFilesFSSpec.parID, &graphics), noErr);
        std::filesystem::create_directories(graphics / kBorders);
        for (const auto& [name, colour] : {std::pair("GOLD.PNG", QColor(230, 180, 20, 200)),
                                           std::pair("SILVER.PNG", QColor(190, 190, 200, 200)),
                                           std::pair("RUBY.PNG", QColor(200, 20, 60, 200))}) {
            QImage border(96, 64, QImage::Format_ARGB32);
            border.fill(colour);
            ASSERT_TRUE(border.save(QString::fromStdString((graphics / kBorders / name).string()), "PNG"));
        }
        vorn::test::drop_templates::saveCurrentCanvasTemplateAdding([borders](const tDemoCanvas& demo) {
            tLayoutObjectList added;
            added.push_back(changeableBorder(demo.pageHeight, demo.pageWidth));
            if (borders > 1)
                added.push_back(changeableBorder(demo.pageHeight / 2, demo.pageWidth / 2, "SILVER.PNG"));
            return added;
        });
    }

    // A border over a whole page of that size that keeps its own category.
    static std::unique_ptr<TFileOverlayObject> changeableBorder(SInt32 height, SInt32 width,
                                                                const char* graphic = "GOLD.PNG") {
        auto border = TFileOverlayObject::New(CLongRect_AC{0, 0, IntToFixed(height), IntToFixed(width)});
        border->SetNewFile(FSSpec{0, 0, Str63(graphic)}, Str31(kBorders));
        border->fKind = 1;
        return border;
    }

    // The composed pages' template (the demo's default chroma-key template) saved with that border
    // too, over the one the demo wrote.
    void saveTheComposedPagesTemplateWithABorder() {
        std::filesystem::path templates;
        ASSERT_EQ(pathForFolder(gTemplateFSSpec2.vRefNum, gTemplateFSSpec2.parID, &templates), noErr);
        tTemplateLayout layout = demoChromaKeyTemplateLayout();
        layout.objects.push_back(changeableBorder(layout.pageHeight, layout.pageWidth));
        layout.untitled = false;
        layout.version = kNewLayoutVersion;
        FSSpec file;
        ASSERT_EQ(specInFolder(templates / kDefaultChromaKeyFolderName, kDefaultChromaKeyTemplateName, &file), noErr);
        bool changed = true;
        ASSERT_EQ(doSave(layout, changed, file), noErr);
    }

    // The review on the drag-and-drop page, its keys held: a sitting started again when Ctrl+Q left
    // it for the main window.
    void toTheDropPage(const char* mode = "Drag & Drop Page") {
        if (!vornX().isShown(kReview)) {
            ASSERT_TRUE(vornX().waitForWindow(kMain, kBound));
            vornX().click(kMain, fourCC("stsi"));
        }
        ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
        ASSERT_TRUE(vornX().waitForWindow(kToolbar, kBound));
        // The toolbar shown again after Ctrl+Q: its popup is opened once the display shows it.
        ASSERT_TRUE(untilFramed(*shownWidget(kToolbar))) << windowManagerState();
        vornX().choose(kToolbar, fourCC("mode"), mode);
        ASSERT_TRUE(vornX().runUntil([&] { return border() != nullptr; }, kBound)) << "the page shows no border";
        vornX().activate(kReview);
        ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound))
            << "the review does not hold the keys";
    }

    // The page's border of its own category; null when the page does not show it.
    static vorn::TOverlayView* border() { return vorn::test::drop_templates::shownOverlayOfKind(1); }

    // A real click with `held` (xdotool's names) in the middle of the overlay on the page.
    void pressOn(const vorn::TOverlayView& overlay, const char* held) {
        TDropView* page = overlay.GetDropView();
        ASSERT_NE(page, nullptr);
        QWidget* pageWidget = widgetOf(*page);
        ASSERT_TRUE(pageWidget && untilFramed(*pageWidget->window())) << windowManagerState();
        const Rect& frame = overlay.GetFrame();
        const QPoint middle((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
        ASSERT_TRUE(realInput::click(*pageWidget, page->GetPageFrame().topLeft() + middle, held));
    }

    // The strip opened by a real Option-click on the border, its graphics listed. It opens without
    // the keys, as the floating windows do; `workedIn`: a click into it gives them to it.
    void openTheStrip(bool workedIn, const char* held) {
        vorn::TOverlayView* overlay = border();
        ASSERT_NE(overlay, nullptr);
        pressOn(*overlay, held);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(vornX().waitForWindow(kStrip, kBound)) << "the Option-click opened no strip: " << windowManagerState();
        auto* strip = findSubViewAs<TFolderOverlayList>(*findWindowByIdentifier(kStrip), fourCC("smpc"));
        ASSERT_TRUE(strip && vornX().runUntil([&] { return strip->CountFiles() == 3; }, kBound))
            << "the strip does not list the category's graphics";
        EXPECT_TRUE(overlay->IsFramed());
        vorn::test::screenshotOfVirtualDisplay(shot(std::string("drop-page-strip-open") + (workedIn ? "-clicked-into" : "")));
        if (!workedIn)
            return;
        QWidget* window = shownWidget(kStrip);
        ASSERT_TRUE(window && untilFramed(*window)) << windowManagerState();
        ASSERT_TRUE(realInput::click(*window, QPoint(2, 2)));
        ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kStrip; }, kBound))
            << "the click left the keys with '" << fourCCToString(vornX().activeWindow()) << "'";
    }
};

// Ctrl+Q poses the quit question, with a window manager (which stacks and focuses it) and without one.
class CtrlQAfterTheStripOnDisplay : public WithOrWithoutAWindowManager<DropPageStripOnDisplay> {};

// Ctrl+Q on the drop page asks whether to quit (by way of the main window); after the strip is left
// the same, at once. Left by its Done, clicked or by its key, or by Ctrl+W, Close Window, which is
// what Done is: the strip goes and the border is no longer the one being changed.
TEST_P(CtrlQAfterTheStripOnDisplay, CtrlQActsAtOnceAfterTheGraphicsStripIsLeft) {
    const auto clickDone = [] {
        QWidget* done = shownWidget(kStrip, fourCC("done"));
        return done && realInput::click(*done);
    };
    const struct {
        const char* name;
        bool workedIn;               // clicked into before it is left
        std::function<bool()> leave; // null: the page with no strip
    } rows[] = {
        {"the drop page", false, nullptr},
        {"Done clicked as the strip opened", false, clickDone},
        {"Done clicked", true, clickDone},
        {"Done by its key", true, [] { return realInput::pressKeys("alt+d"); }},
        {"Ctrl+W", true, [] { return realInput::pressKeys("ctrl+w"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        toTheDropPage();
        if (HasFatalFailure())
            return;
        if (row.leave) {
            openTheStrip(row.workedIn, optionPresses().back().held);
            if (HasFatalFailure())
                return;
            ASSERT_TRUE(row.leave());
            EXPECT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kStrip); }, kBound)) << "the strip stayed";
            EXPECT_TRUE(vornX().runUntil([&] { return border() && !border()->IsFramed(); }, kBound))
                << "the border is still the one being changed";
            EXPECT_TRUE(vornX().isShown(kReview));
        }
        expectCtrlQAsksToQuit(shot(std::string("ctrl-q-after-the-strip-") + row.name));
    }
}

// The review's Graphic… button on a composed page (New One-Up): the page's graphic of its own
// category opens its strip, as the Option-click does; pressed with the strip open, the one strip
// stays.
TEST_F(DropPageStripOnDisplay, TheGraphicButtonOpensTheStripOfThePagesChangeableGraphic) {
    saveTheComposedPagesTemplateWithABorder();
    if (HasFatalFailure())
        return;
    toTheDropPage("New One-Up");
    if (HasFatalFailure())
        return;
    QWidget* button = shownWidget(kReview, fourCC("addg"));
    ASSERT_NE(button, nullptr) << "the drop page shows no Graphic… button";
    ASSERT_TRUE(realInput::click(*button));
    ASSERT_TRUE(vornX().waitForWindow(kStrip, kBound)) << "Graphic… opened no strip";
    EXPECT_TRUE(vornX().runUntil([&] { return border() && border()->IsFramed(); }, kBound))
        << "the border is not the one being changed";
    vorn::test::screenshotOfVirtualDisplay("on-display-drop-page-graphic-button");
    ASSERT_TRUE(realInput::click(*button));
    vornX().settle();
    EXPECT_TRUE(vornX().isShown(kStrip)) << "a second Graphic… closed the strip";
    QWidget* done = shownWidget(kStrip, fourCC("done"));
    ASSERT_TRUE(done && realInput::click(*done));
    EXPECT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kStrip); }, kBound)) << "the strip stayed";
}

// Real Option-clicks on the drop page, with a window manager and without.
class OptionClickOnTheDropPageOnDisplay : public WithOrWithoutAWindowManager<DropPageStripOnDisplay> {};

// Alt or Shift+Alt with a click on the border opens its strip, the border framed; Done leaves it.
TEST_P(OptionClickOnTheDropPageOnDisplay, ARealOptionClickOpensTheBordersStrip) {
    for (const tOptionPress& press : optionPresses()) {
        SCOPED_TRACE(press.name);
        toTheDropPage();
        if (HasFatalFailure())
            return;
        openTheStrip(false, press.held);
        if (HasFatalFailure())
            return;
        QWidget* done = shownWidget(kStrip, fourCC("done"));
        ASSERT_TRUE(done && untilFramed(*done->window()) && realInput::click(*done));
        EXPECT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kStrip); }, kBound)) << "the strip stayed";
    }
}

// On two borders of their own category that lie over each other, the Option-click asks which
// to change ("Change Which Graphic?"): the one chosen opens its strip and is framed; Cancel
// leaves both as they were.
TEST_P(OptionClickOnTheDropPageOnDisplay, ARealOptionClickOnTwoBordersAsksWhichToChange) {
    constexpr OSType kPicker = fourCC("piov");
    saveTheCanvasTemplateWithABorder(2);
    if (HasFatalFailure())
        return;
    const auto changing = [] {
        TPreviewImageWindow* review = findPreviewImageWindow();
        TDropView* page = review ? review->GetDropPage() : nullptr;
        const vorn::TOverlayView* target = page ? page->GetTargetOverlay() : nullptr;
        return target ? std::string(target->GetFileOverlayObject()->fGraphicFile.name.text()) : std::string();
    };
    for (const tOptionPress& press : optionPresses())
        for (const bool cancel : {true, false}) {
            SCOPED_TRACE(std::string(press.name) + (cancel ? ", cancelled" : ", chosen"));
            toTheDropPage();
            if (HasFatalFailure())
                return;
            bool asked = false;
            std::vector<std::string> listed;
            vornX().whenPosed(kPicker, [&] {
                asked = true;
                auto* popup = findSubViewAs<TPopup>(*findWindowByIdentifier(kPicker), fourCC("pick"));
                if (popup)
                    listed = popup->GetItemTexts();
                vorn::test::screenshotOfVirtualDisplay(shot(std::string("drop-page-which-graphic-") + press.name));
                if (!cancel)
                    vornX().choose(kPicker, fourCC("pick"), "SILVER.PNG");
                vornX().click(kPicker, fourCC(cancel ? "canc" : "ok  "));
            });
            // Where the two lie over each other: the smaller one, over the top left quarter.
            const vorn::TOverlayView* quarter = nullptr;
            TPreviewImageWindow* review = findPreviewImageWindow();
            TDropView* page = review ? review->GetDropPage() : nullptr;
            ASSERT_NE(page, nullptr);
            for (TDropSubview* view : page->GetDropSubviews())
                if (auto* overlay = dynamic_cast<vorn::TOverlayView*>(view); overlay && overlay->GetFileOverlayObject() &&
                    std::string_view(overlay->GetFileOverlayObject()->fGraphicFile.name.text()) == "SILVER.PNG")
                    quarter = overlay;
            ASSERT_NE(quarter, nullptr) << "the page shows no second border";
            pressOn(*quarter, press.held);
            if (HasFatalFailure())
                return;
            ASSERT_TRUE(vornX().runUntil([&] { return asked; }, kBound))
                << "the Option-click asked nothing: " << windowManagerState();
            EXPECT_EQ(listed.size(), 2u);
            if (cancel) {
                vornX().settle();
                EXPECT_FALSE(vornX().isShown(kStrip)) << "a strip opened after Cancel";
                EXPECT_EQ(changing(), "");
                continue;
            }
            ASSERT_TRUE(vornX().waitForWindow(kStrip, kBound)) << "the choice opened no strip";
            EXPECT_EQ(changing(), "SILVER.PNG");
            QWidget* done = shownWidget(kStrip, fourCC("done"));
            ASSERT_TRUE(done && untilFramed(*done->window()) && realInput::click(*done));
            EXPECT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kStrip); }, kBound)) << "the strip stayed";
        }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, CtrlQAfterTheStripOnDisplay, ::testing::Bool(), windowManagerCaseName);
INSTANTIATE_TEST_SUITE_P(WindowManager, OptionClickOnTheDropPageOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace drop_page_strip

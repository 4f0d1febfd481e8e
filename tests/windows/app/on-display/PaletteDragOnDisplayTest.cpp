// A tool dragged from the designer's palette onto the page as a real display delivers the drag:
// the press lands on the palette's window, which the display keeps the pointer with until the
// button comes up over the page, in another window. On the offscreen platform each event reaches
// the widget the test names, so only here does the drop meet the page it is let go over.

#include "StationOnDisplay.h"

#include "demo/DemoCanvases.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/LayoutObject.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/framework/DataDrag.h"
#include "windows/framework/Tracker.h"
#include "windows/framework/Widgets.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutView.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace palette_drag {

using vorn::test::COperatorSession;
namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;

constexpr OSType kUtilitiesWindow = fourCC("utwn");
constexpr OSType kToolPalette = fourCC("tpal");
constexpr OSType kFileOverlayTool = fourCC("fovl");

// The designer opens over a file dialog and the drop asks for its graphic with another, with a
// window manager (which stacks and focuses them) and without one.
class PaletteDragOnDisplay : public StationWithOrWithoutAWindowManager {};

// Over a page that a frame (a file overlay) fills, a press with the overlay tool on the page would
// take the frame: the tool held on the palette, dragged and let go over the page makes a logo
// where it is let go, which asks for its graphic at once.
TEST_P(PaletteDragOnDisplay, AnOverlayToolDraggedOntoAPageFilledByAFrameMakesASecondOverlayWhereItIsLetGo) {
    COperatorSession& vornX = StationOnDisplay::vornX();
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.chooseMenu("File", "Return to Main Window");
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    vornX.click(kMain, fourCC("util"));
    ASSERT_TRUE(vornX.waitForWindow(kUtilitiesWindow));
    vornX.answerFileDialog(vornX.demo().templates / std::string(demoCanvases().front().templateName));
    vornX.choose(kUtilitiesWindow, fourCC("pop8"), "Open Template");
    ASSERT_TRUE(vornX.waitForWindow(kTemplateDesignerWindowID, kBound));
    auto* designer = dynamic_cast<TDesignWindow*>(findWindowByIdentifier(kTemplateDesignerWindowID));
    ASSERT_TRUE(designer && designer->GetLayoutView());
    TLayoutView& view = *designer->GetLayoutView();
    QWidget* page = widgetOf(view);
    TWindow* palette = findWindowByIdentifier(kToolPalette);
    TView* overlayTool = palette && palette->IsShown() ? palette->FindSubView(kFileOverlayTool) : nullptr;
    QWidget* tool = overlayTool ? widgetOf(*overlayTool) : nullptr;
    ASSERT_TRUE(page && tool) << "the page or the palette's overlay tool is not shown";

    // The frame over the whole page, on top of the slots.
    const CLongPoint_AC size = view.GetRealSize();
    ASSERT_NE(view.AddObject(TFileOverlayObject::New({0, 0, size.v, size.h})), nullptr);
    const size_t before = view.GetLayoutObjects().size();
    view.SetChanged(false);

    // The logo it asks for, in the graphics folder.
    std::filesystem::path graphics;
    ASSERT_EQ(pathForFolder(gOverlayFilesFSSpec.vRefNum, gOverlayFilesFSSpec.parID, &graphics), noErr);
    std::filesystem::create_directories(graphics / "LOGOS");
    QImage star(96, 96, QImage::Format_ARGB32);
    star.fill(QColor(230, 180, 20, 200));
    ASSERT_TRUE(star.save(QString::fromStdString((graphics / "LOGOS" / "DRAGGED.PNG").string()), "PNG"));
    vornX.answerFileDialog(graphics / "LOGOS" / "DRAGGED.PNG");

    const QRect pageArea = page->rect();
    const QPoint drop = pageArea.center() + QPoint(pageArea.width() / 8, pageArea.height() / 8);
    ASSERT_TRUE(realInput::pressAndHold(*tool));
    const bool dragging =
        vornX.runUntil([] { return dynamic_cast<TDataDragger*>(currentTracker()) != nullptr; }, kBound);
    if (!dragging)
        realInput::letGo();
    ASSERT_TRUE(dragging) << "the tool held on the palette did not start a drag";
    ASSERT_TRUE(realInput::moveHeldTo(*page, drop - QPoint(10, 10)));
    ASSERT_TRUE(realInput::moveHeldTo(*page, drop));
    vorn::test::screenshotOfVirtualDisplay(shot("palette-drag-over-page"));
    ASSERT_TRUE(realInput::letGo());
    const bool made = vornX.runUntil([&] { return view.GetLayoutObjects().size() == before + 1; }, kBound);
    vornX.settle();
    vorn::test::screenshotOfVirtualDisplay(shot("palette-drag-dropped"));
    ASSERT_TRUE(made) << "the drop made no second object";

    auto* logo = dynamic_cast<TFileOverlayObject*>(view.GetLayoutObjects().back().get());
    ASSERT_NE(logo, nullptr) << "the dropped object is a file overlay";
    EXPECT_EQ(logo->fGraphicFile.name.text(), "DRAGGED.PNG");
    const QRect placed = view.ViewRect(logo->Bounds());
    EXPECT_LE(std::abs(placed.left() - drop.x()), 2) << "made where it was let go";
    EXPECT_LE(std::abs(placed.top() - drop.y()), 2);
    EXPECT_TRUE(view.IsChanged());
}

INSTANTIATE_TEST_SUITE_P(WindowManager, PaletteDragOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace palette_drag

// The template designer's menus as the operator reaches them: the demo's two-up template opened
// from the utilities window, and every command of the Layout and View menus and File > Close
// Window chosen from the program's menu bar, or pressed as its shortcut, each with what it must
// change and, where the command can be undone, Edit > Undo putting it back.

#include "support/OneSlotNode.h"
#include "support/OperatorSession.h"
#include "support/WindowTestKit.h"

#include "app/ScriptCommands.h"
#include "demo/DemoCanvases.h"
#include "layout/files/TemplateFile.h"
#include "layout/files/TemplateSaving.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/LayoutObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/design/ZoomScale.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutView.h"
#include "platform/files/FileSpecs.h"
#include "windows/framework/FileDialogWindows.h"
#include "platform/framework/Cursors.h"
#include "platform/framework/NumberFormats.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "support/KeptRecord.h"
#include "support/TempDir.h"
#include "sittings/MainImagesFolder.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/LogFile.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using vorn::test::tSessionStart;
using vorn::test::tShownMenuItem;
using namespace vorn::test::station;

constexpr OSType kUtilitiesWindow = fourCC("utwn");
constexpr OSType kDesigner = kTemplateDesignerWindowID;

TDesignWindow* shownDesigner() {
    auto* designer = dynamic_cast<TDesignWindow*>(findWindowByIdentifier(kDesigner));
    return designer && designer->IsShown() ? designer : nullptr;
}

// The designers a test leaves open are closed, unsaved, before its session ends: the designer
// windows outlive a session, and the next test's would find them.
class CDesignerCleanup {
public:
    explicit CDesignerCleanup(COperatorSession& vornX) : fSession(vornX) {}
    ~CDesignerCleanup() {
        // One at a time, the list taken afresh: a closing designer frees the windows that go
        // with it, and shows the one it was opened from.
        while (TDesignWindow* designer = anyShownDesigner()) {
            if (TLayoutView* view = designer->GetLayoutView())
                view->SetChanged(false);
            designer->Close();
            fSession.settle();
        }
    }
    CDesignerCleanup(const CDesignerCleanup&) = delete;
    CDesignerCleanup& operator=(const CDesignerCleanup&) = delete;

private:
    static TDesignWindow* anyShownDesigner() {
        for (TWindow* window : windowsFrontToBack())
            if (auto* designer = dynamic_cast<TDesignWindow*>(window); designer && designer->IsShown())
                return designer;
        return nullptr;
    }

    COperatorSession& fSession;
};

TLayoutView& designerView() {
    TDesignWindow* designer = shownDesigner();
    if (!designer || !designer->GetLayoutView())
        throw std::runtime_error("no designer is shown");
    return *designer->GetLayoutView();
}

std::filesystem::path twoUpTemplate(COperatorSession& vornX) {
    return vornX.demo().templates / std::string(demoCanvases().front().templateName);
}

// The demo's two-up template in the designer, as the operator opens it from the utilities window.
void openTwoUpInDesigner(COperatorSession& vornX) {
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.chooseMenu("File", "Return to Main Window");
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    vornX.click(kMain, fourCC("util"));
    ASSERT_TRUE(vornX.waitForWindow(kUtilitiesWindow));
    vornX.answerFileDialog(twoUpTemplate(vornX));
    vornX.choose(kUtilitiesWindow, fourCC("pop8"), "Open Template");
    ASSERT_TRUE(vornX.waitForWindow(kDesigner));
    vornX.activate(kDesigner);
}

std::optional<tShownMenuItem> designerMenuItem(COperatorSession& vornX, std::string_view menu, std::string_view item) {
    for (const tShownMenuItem& shown : vornX.menuItems(menu))
        if (shown.text == item)
            return shown;
    ADD_FAILURE() << menu << " > " << item << " is not on the menu";
    return std::nullopt;
}

// Layout > Page Size, the page's width typed one inch more than `width` points.
void widenPageByAnInch(COperatorSession& vornX, SInt32 width) {
    vornX.whenPosed(fourCC("lsiz"), [&] {
        vornX.click(fourCC("lsiz"), fourCC("hsiz"));
        vornX.key(Qt::Key_A, Qt::ControlModifier);
        vornX.type(std::to_string(width / 72 + 1));
        vornX.click(fourCC("lsiz"), fourCC("ok  "));
    });
    vornX.chooseMenu("Layout", "Page Size");
}

// What a designer command may change.
struct tDesignerState {
    std::vector<TLayoutObject*> order;
    std::vector<CLongRect_AC> bounds;
    std::vector<TLayoutObject*> selection;
    SInt32 pageWidth = 0;
    short units = 0;
    bool guides = false;
    short zoomLevel = 0;

    static tDesignerState of(const TLayoutView& view) {
        tDesignerState state{view.ObjectOrder(), {}, view.GetSelection(), view.GetLayout().pageWidth,
                             view.GetUnits(), view.GuidesShown(), view.Zoom().Level()};
        for (TLayoutObject* object : state.order)
            state.bounds.push_back(object->Bounds());
        return state;
    }
    bool sameObjects(const tDesignerState& other) const {
        if (order != other.order || bounds.size() != other.bounds.size())
            return false;
        for (size_t i = 0; i < bounds.size(); ++i)
            if (!(bounds[i] == other.bounds[i]))
                return false;
        return true;
    }
};

void selectOnly(TLayoutView& view, TLayoutObject* object) {
    view.SelectAll(false);
    view.SelectObject(object, true);
}

TLayoutObject* firstImage(const TLayoutView& view) {
    for (TLayoutObject* object : view.ObjectOrder())
        if (object->GetTypeCode() == fourCC("imag"))
            return object;
    return nullptr;
}

size_t placeOf(const std::vector<TLayoutObject*>& order, const TLayoutObject* object) {
    return size_t(std::find(order.begin(), order.end(), object) - order.begin());
}

// The demo's two-up template open in the designer of a session on the small display and then on
// the large one, each a session of its own; `act` gets the display and its size as "1366x768".
void onBothDisplaysWithTheTwoUpOpen(const std::function<void(COperatorSession&, QSize, const std::string&)>& act) {
    for (const QSize display : {QSize(1366, 768), QSize(1920, 1080)}) {
        const std::string size = std::to_string(display.width()) + "x" + std::to_string(display.height());
        SCOPED_TRACE(size);
        tSessionStart start;
        start.display = display;
        COperatorSession vornX(start);
        CDesignerCleanup cleanup(vornX);
        openTwoUpInDesigner(vornX);
        act(vornX, display, size);
    }
}

// A session with the demo's two-up template open in the designer.
class DesignerMenusAsOperator : public ::testing::Test {
protected:
    void SetUp() override { openTwoUpInDesigner(fSession); }

    COperatorSession fSession;
    CDesignerCleanup fCleanup{fSession};
};

// Every command of the Layout and View menus from the menu bar and then as its shortcut, with
// what it changes; the undoable ones are undone from the Edit menu and must leave the objects as
// they were.
TEST_F(DesignerMenusAsOperator, EveryLayoutAndViewCommandActsFromTheMenuBarAndItsShortcut) {
    COperatorSession& vornX = fSession;
    {
        TLayoutView& view = designerView();
        ASSERT_GE(view.GetLayoutObjects().size(), 2u) << "the two-up has two slots";
        // A third object, so that the stacking commands have a middle to go through.
        selectOnly(view, view.ObjectOrder().front());
        vornX.chooseMenu("Layout", "Duplicate");
        ASSERT_EQ(view.GetLayoutObjects().size(), 3u);
    }

    struct tCase {
        const char* menu;
        const char* item;
        int key;       // the shortcut; 0 when it has none
        int modifiers;
        std::function<void(TLayoutView&)> arrange;
        std::function<void(const TLayoutView&, const tDesignerState& before)> expect;
        bool undoable;
    };
    const auto selectFirst = [](TLayoutView& view) { selectOnly(view, view.ObjectOrder().front()); };
    const auto selectLast = [](TLayoutView& view) { selectOnly(view, view.ObjectOrder().back()); };
    // An object with room around it to take its copy 12 points off (not one filling the page).
    const auto selectUnfilled = [](TLayoutView& view) {
        const CLongPoint_AC page = view.GetRealSize();
        for (TLayoutObject* object : view.ObjectOrder())
            if (!(object->Bounds() == CLongRect_AC{0, 0, page.v, page.h})) {
                selectOnly(view, object);
                return;
            }
    };
    const auto movedTo = [](size_t wanted, bool fromFirst) {
        return [wanted, fromFirst](const TLayoutView& view, const tDesignerState& before) {
            const TLayoutObject* moved = fromFirst ? before.order.front() : before.order.back();
            EXPECT_EQ(placeOf(view.ObjectOrder(), moved), wanted);
        };
    };
    const std::vector<tCase> cases = {
        {"Layout", "Select All Objects", Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier,
         [](TLayoutView& view) { view.SelectAll(false); },
         [](const TLayoutView& view, const tDesignerState&) {
             EXPECT_EQ(view.GetSelection().size(), view.GetLayoutObjects().size());
         },
         false},
        {"Layout", "Deselect All Objects", 0, 0, [](TLayoutView& view) { view.SelectAll(true); },
         [](const TLayoutView& view, const tDesignerState&) { EXPECT_TRUE(view.GetSelection().empty()); }, false},
        {"Layout", "Duplicate", Qt::Key_D, Qt::ControlModifier, selectUnfilled,
         [](const TLayoutView& view, const tDesignerState& before) {
             ASSERT_EQ(view.GetLayoutObjects().size(), before.order.size() + 1);
             const CLongRect_AC& original = before.selection.front()->Bounds();
             const CLongRect_AC& copy = view.ObjectOrder().back()->Bounds();
             EXPECT_EQ(std::abs(copy.left - original.left), IntToFixed(12));
         },
         false},
        {"Layout", "Bring Forward", Qt::Key_BracketRight, Qt::ControlModifier, selectFirst, movedTo(1, true), true},
        {"Layout", "Bring to Front", Qt::Key_BracketRight, Qt::ControlModifier | Qt::ShiftModifier, selectFirst,
         [](const TLayoutView& view, const tDesignerState& before) {
             EXPECT_EQ(view.ObjectOrder().back(), before.order.front());
         },
         true},
        {"Layout", "Send Backward", Qt::Key_BracketLeft, Qt::ControlModifier, selectLast,
         [](const TLayoutView& view, const tDesignerState& before) {
             EXPECT_EQ(placeOf(view.ObjectOrder(), before.order.back()), before.order.size() - 2);
         },
         true},
        {"Layout", "Send to Back", Qt::Key_BracketLeft, Qt::ControlModifier | Qt::ShiftModifier, selectLast,
         movedTo(0, false), true},
        {"Layout", "Clear", Qt::Key_Delete, 0, selectFirst,
         [](const TLayoutView& view, const tDesignerState& before) {
             EXPECT_EQ(view.GetLayoutObjects().size(), before.order.size() - 1);
             EXPECT_FALSE(view.HoldsObject(before.order.front()));
         },
         true},
        {"Layout", "Fill the Page", 0, 0, [](TLayoutView& view) { selectOnly(view, firstImage(view)); },
         [](const TLayoutView& view, const tDesignerState&) {
             const CLongPoint_AC page = view.GetRealSize();
             EXPECT_EQ(view.GetSelection().front()->Bounds(), (CLongRect_AC{0, 0, page.v, page.h}));
         },
         true},
        {"View", "Pixels", 0, 0, nullptr,
         [](const TLayoutView& view, const tDesignerState&) { EXPECT_EQ(view.GetUnits(), kUnitsPixels); }, false},
        {"View", "Centimetres", 0, 0, nullptr,
         [](const TLayoutView& view, const tDesignerState&) { EXPECT_EQ(view.GetUnits(), kUnitsCentimetres); },
         false},
        {"View", "Inches", 0, 0, nullptr,
         [](const TLayoutView& view, const tDesignerState&) { EXPECT_EQ(view.GetUnits(), kUnitsInches); }, false},
        {"View", "Show Guides", Qt::Key_G, Qt::ControlModifier, nullptr,
         [](const TLayoutView& view, const tDesignerState& before) { EXPECT_NE(view.GuidesShown(), before.guides); },
         false},
        {"View", "Zoom to Fit", Qt::Key_0, Qt::ControlModifier,
         [](TLayoutView& view) {
             view.DoZoom(false, {0, 0});
             view.DoZoom(false, {0, 0});
         },
         [](const TLayoutView& view, const tDesignerState& before) {
             EXPECT_LT(view.Zoom().Level(), before.zoomLevel) << "zoomed out to show the page";
         },
         false},
    };

    for (const bool byShortcut : {false, true}) {
        for (const tCase& entry : cases) {
            if (byShortcut && !entry.key)
                continue;
            SCOPED_TRACE(std::string(entry.menu) + " > " + entry.item + (byShortcut ? " (shortcut)" : ""));
            TLayoutView& view = designerView();
            if (entry.arrange)
                entry.arrange(view);
            const tDesignerState before = tDesignerState::of(view);
            const std::optional<tShownMenuItem> shown = designerMenuItem(vornX, entry.menu, entry.item);
            ASSERT_TRUE(shown && shown->enabled) << "dimmed while it can act";
            if (byShortcut)
                vornX.key(entry.key, entry.modifiers);
            else
                vornX.chooseMenu(entry.menu, entry.item);
            entry.expect(view, before);
            if (!entry.undoable)
                continue;
            vornX.chooseMenu("Edit", "Undo");
            EXPECT_TRUE(tDesignerState::of(view).sameObjects(before)) << "Undo puts the objects back";
        }
    }

    // The units are shown checked; Pixels, Inches and Centimetres check one another out.
    vornX.chooseMenu("View", "Centimetres");
    for (const tShownMenuItem& item : vornX.menuItems("View"))
        if (item.text == "Pixels" || item.text == "Inches" || item.text == "Centimetres")
            EXPECT_EQ(item.checked, item.text == "Centimetres") << item.text;

    // The floating windows of the View menu.
    vornX.chooseMenu("View", "Object List");
    EXPECT_TRUE(vornX.isShown(fourCC("obls")));
    vornX.activate(kDesigner);
    vornX.chooseMenu("View", "Show Info");
    EXPECT_TRUE(vornX.isShown(fourCC("minf")));
}

// Layout > Real Size gives a file overlay its graphic's own size (in points, from the graphic's
// resolution), is undone from the Edit menu, and refuses, keeping the bounds, a graphic larger
// than the page.
TEST_F(DesignerMenusAsOperator, RealSizeGivesAFileOverlayItsGraphicsSizeOrRefusesOneLargerThanThePage) {
    COperatorSession& vornX = fSession;
    vorn::test::CKeptRecord barcode(getMyBarcodeAppPrefs());
    getMyBarcodeAppPrefs()->doDisplayMessageToUser = 1;
    std::filesystem::path graphics;
    ASSERT_EQ(pathForFolder(gOverlayFilesFSSpec.vRefNum, gOverlayFilesFSSpec.parID, &graphics), noErr);
    std::filesystem::create_directories(graphics / "LOGOS");
    const struct {
        const char* name;
        int width, height; // pixels
        bool fits;
    } cases[] = {{"SMALL LOGO.PNG", 144, 72, true}, {"HUGE LOGO.PNG", 2400, 2400, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(c.width, c.height, QImage::Format_ARGB32);
        picture.fill(QColor(200, 40, 40, 180));
        picture.setDotsPerMeterX(2835); // 72 pixels to the inch: a pixel to a point
        picture.setDotsPerMeterY(2835);
        ASSERT_TRUE(picture.save(QString::fromStdString((graphics / "LOGOS" / c.name).string()), "PNG"));
        FSSpec file;
        ASSERT_EQ(myMakeFSSpecFromPath(graphics / "LOGOS" / c.name, &file), noErr);

        TLayoutView& view = designerView();
        const CLongRect_AC placed{IntToFixed(10), IntToFixed(20), IntToFixed(40), IntToFixed(50)};
        std::unique_ptr<TFileOverlayObject> made = TFileOverlayObject::New(placed);
        made->SetNewFile(file, Str31("LOGOS"));
        TLayoutObject* overlay = view.AddObject(std::move(made));
        selectOnly(view, overlay);
        const std::optional<tShownMenuItem> shown = designerMenuItem(vornX, "Layout", "Real Size");
        ASSERT_TRUE(shown && shown->enabled) << "one file overlay selected";

        const size_t alertsBefore = vornX.alertsShown().size();
        if (!c.fits)
            vornX.answerAlert(1001, "OK");
        vornX.chooseMenu("Layout", "Real Size");
        if (!c.fits) {
            EXPECT_EQ(vornX.alertsShown().size(), alertsBefore + 1) << "the operator is told it does not fit";
            EXPECT_EQ(overlay->Bounds(), placed) << "the bounds stay";
            continue;
        }
        EXPECT_EQ(vornX.alertsShown().size(), alertsBefore);
        const CLongRect_AC expected{placed.top, placed.left, placed.top + IntToFixed(c.height),
                                    placed.left + IntToFixed(c.width)};
        EXPECT_EQ(overlay->Bounds(), expected)
            << "the graphic's own size at its 72 dpi, kept where it was, at the layout's " << view.GetLayout().resolution;
        vornX.chooseMenu("Edit", "Undo");
        EXPECT_EQ(overlay->Bounds(), placed) << "Undo puts it back";
    }
}

// A logo set to take its graphic from the current category shows in the designer from its own
// category, whatever category the last print left current (here none): once applied, and again
// when the saved template is opened anew. It showed as an empty dotted frame.
TEST_F(DesignerMenusAsOperator, ALogoThatFollowsTheCurrentCategoryShowsItsOwnCategorysGraphic) {
    COperatorSession& vornX = fSession;
    struct CKeptCategory {
        Str31 category = getCurrentCategory();
        ~CKeptCategory() { setCurrentCategory(category); }
    } kept;
    setCurrentCategory(Str31(kNoGraphicCategory));
    std::filesystem::path graphics;
    ASSERT_EQ(pathForFolder(gOverlayFilesFSSpec.vRefNum, gOverlayFilesFSSpec.parID, &graphics), noErr);
    std::filesystem::create_directories(graphics / "LOGOS");
    const QColor badgeColour(200, 30, 160);
    QImage picture(144, 72, QImage::Format_ARGB32);
    picture.fill(badgeColour);
    ASSERT_TRUE(picture.save(QString::fromStdString((graphics / "LOGOS" / "BADGE.PNG").string()), "PNG"));
    FSSpec file;
    ASSERT_EQ(myMakeFSSpecFromPath(graphics / "LOGOS" / "BADGE.PNG", &file), noErr);
    // What the designer's page shows in the middle of the logo.
    const auto logoShown = [&](TLayoutView& view, const TLayoutObject& logo) {
        const QImage shown = widgetOf(view)->grab().toImage();
        const QColor colour = shown.pixelColor(view.ViewRect(logo.Bounds()).center());
        return std::abs(colour.red() - badgeColour.red()) < 40 && std::abs(colour.green() - badgeColour.green()) < 40 &&
               std::abs(colour.blue() - badgeColour.blue()) < 40;
    };

    TLayoutView& view = designerView();
    std::unique_ptr<TFileOverlayObject> made =
        TFileOverlayObject::New(CLongRect_AC{IntToFixed(30), IntToFixed(30), IntToFixed(102), IntToFixed(174)});
    made->SetNewFile(file, Str31("LOGOS"));
    auto* logo = static_cast<TFileOverlayObject*>(view.AddObject(std::move(made)));
    ASSERT_TRUE(vornX.runUntil([&] { return logoShown(view, *logo); })) << "the logo of its own category";

    // A click on the logo opens its settings: "The current category", Apply.
    vornX.clickAt(kDesigner, kLayoutViewID, view.ViewRect(logo->Bounds()).center());
    TWindow* settings = view.GetObjectSettingsWindow();
    ASSERT_NE(settings, nullptr) << "a click on the logo opens its settings";
    {
        vorn::test::CWindowKit kit(*settings);
        kit.click(fourCC("mod2"));
        kit.click(fourCC("appl"));
    }
    vornX.settle();
    ASSERT_EQ(logo->fKind, 2) << "the logo follows the current category";
    EXPECT_TRUE(vornX.runUntil([&] { return logoShown(view, *logo); })) << "an empty frame once applied";

    // Saved, closed, and opened again from the utilities window.
    vornX.chooseMenu("Layout", "Save Layout");
    EXPECT_FALSE(view.IsChanged());
    vornX.key(Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(vornX.waitForWindow(kUtilitiesWindow));
    vornX.answerFileDialog(twoUpTemplate(vornX));
    vornX.choose(kUtilitiesWindow, fourCC("pop8"), "Open Template");
    ASSERT_TRUE(vornX.waitForWindow(kDesigner));
    TLayoutView& again = designerView();
    TFileOverlayObject* opened = nullptr;
    for (TLayoutObject* object : again.ObjectOrder())
        if (auto* overlay = dynamic_cast<TFileOverlayObject*>(object); overlay && overlay->fKind == 2)
            opened = overlay;
    ASSERT_NE(opened, nullptr) << "the saved template holds the logo";
    EXPECT_TRUE(vornX.runUntil([&] { return logoShown(again, *opened); })) << "an empty frame when opened again";
    vornX.screenshot(kDesigner, "designer-logo-of-the-current-category");
}

// The commands that ask in a window, those that write the file, and the window's close.
TEST_F(DesignerMenusAsOperator, SizesSaveSaveAsAndCloseWindowWorkFromTheMenus) {
    COperatorSession& vornX = fSession;
    TLayoutView& view = designerView();
    const SInt32 width = view.GetLayout().pageWidth;

    // Nothing changed yet: Save is dimmed; the layout has a file, so Save As is not.
    EXPECT_FALSE(designerMenuItem(vornX, "Layout", "Save Layout")->enabled);
    EXPECT_TRUE(designerMenuItem(vornX, "Layout", "Save Layout As")->enabled);

    // Page Size: one inch wider.
    widenPageByAnInch(vornX, width);
    EXPECT_EQ(view.GetLayout().pageWidth, width + 72);

    // Object Size: the first slot to the left edge, undone from the Edit menu.
    TLayoutObject* slot = firstImage(view);
    ASSERT_NE(slot, nullptr);
    selectOnly(view, slot);
    const CLongRect_AC placed = slot->Bounds();
    ASSERT_GT(placed.left, 0);
    vornX.whenPosed(fourCC("osiz"), [&] {
        vornX.click(fourCC("osiz"), fourCC("xloc"));
        vornX.key(Qt::Key_A, Qt::ControlModifier);
        vornX.type("0");
        vornX.click(fourCC("osiz"), fourCC("ok  "));
    });
    vornX.key(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(slot->Bounds().left, 0);
    EXPECT_EQ(slot->Bounds().right - slot->Bounds().left, placed.right - placed.left);
    vornX.chooseMenu("Edit", "Undo");
    EXPECT_EQ(slot->Bounds(), placed);

    // Save writes the file, which then holds the wider page.
    vornX.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(view.IsChanged());
    EXPECT_FALSE(designerMenuItem(vornX, "Layout", "Save Layout")->enabled);
    {
        FSSpec file;
        ASSERT_EQ(myMakeFSSpecFromPath(twoUpTemplate(vornX), &file), noErr);
        tTemplateLayout read;
        ASSERT_EQ(readTemplateFile(file, kTemplateFileType, read), kTemplateRead);
        EXPECT_EQ(read.pageWidth, width + 72);
    }

    // Save As under a new name: the window takes the new name, the file is written.
    const std::filesystem::path copy = vornX.demo().templates / "Two Up Copy";
    vornX.answerFileDialog(copy);
    vornX.answerAlert(1037, "Later"); // a new template: given to a canvas later
    vornX.chooseMenu("Layout", "Save Layout As");
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_NE(vornX.titleOf(kDesigner).find("Two Up Copy"), std::string::npos) << vornX.titleOf(kDesigner);

    // File > Close Window closes the designer (nothing left to save) and the menus go with it.
    vornX.key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(vornX.isShown(kDesigner));
    const std::vector<std::string> titles = vornX.menuTitles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Layout"), 0);
}

// A new template saved: its alert's Open Settings opens the preferences on the output canvases
// panel, where the template is given to a canvas.
TEST_F(DesignerMenusAsOperator, OpenSettingsAfterANewTemplateIsSavedShowsTheOutputCanvasesPanel) {
    COperatorSession& vornX = fSession;
    const OSType preferences = fourCC("pref");
    const SInt16 savedPanel = gLastSelectedPreference;
    gLastSelectedPreference = 1;
    bool opened = false;
    vornX.whenPosed(preferences, [&] {
        opened = true;
        EXPECT_EQ(gLastSelectedPreference, getItemNumberFromConstant(kOutputCanvasesPanel));
        vornX.screenshot(preferences, "operator-new-template-output-canvases");
        vornX.click(preferences, fourCC("canc"));
    });
    const std::filesystem::path copy = vornX.demo().templates / "Two Up For A Canvas";
    vornX.answerFileDialog(copy);
    vornX.answerAlert(1037, "Open Settings");
    vornX.chooseMenu("Layout", "Save Layout As");
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_TRUE(vornX.runUntil([&] { return opened; })) << "the preferences did not open";
    gLastSelectedPreference = savedPanel;
}

// Page of Nodes places nodes from the node file chosen, in the grid asked; Option and a double
// click on one of them opens its definition in a node designer.
TEST_F(DesignerMenusAsOperator, PageOfNodesPlacesNodesAndOptionDoubleClickOpensOne) {
    COperatorSession& vornX = fSession;
    // A node of one inch square holding one slot, in the nodes folder.
    const std::filesystem::path nodes = folderFormPath(gNodeFSSpec);
    ASSERT_FALSE(nodes.empty());
    const std::filesystem::path nodePath = nodes / "Inch Node";
    ASSERT_TRUE(vorn::test::saveOneSlotNode(nodePath, 72));

    TLayoutView& view = designerView();
    const auto nodesOnPage = [&view] {
        std::vector<TNodeViewObject*> found;
        for (TLayoutObject* object : view.ObjectOrder())
            if (auto* node = dynamic_cast<TNodeViewObject*>(object))
                found.push_back(node);
        return found;
    };
    vornX.answerFileDialog(nodePath);
    vornX.whenPosed(fourCC("nupg"), [&] { vornX.click(fourCC("nupg"), fourCC("ok  ")); });
    vornX.chooseMenu("Layout", "Page of Nodes… (Alt: Automatic Node…)");
    ASSERT_FALSE(vornX.fileDialogsShown().empty());
    EXPECT_EQ(std::filesystem::path(vornX.fileDialogsShown().back().folder), nodes)
        << "the node file is asked in the nodes folder";
    const std::vector<TNodeViewObject*> placed = nodesOnPage();
    ASSERT_FALSE(placed.empty());
    for (const TNodeViewObject* node : placed)
        EXPECT_EQ(pascalToUtf8(node->fNodeFile.name), "Inch Node");

    // A plain Option click does nothing; the double click opens the node's definition.
    QWidget* page = widgetOf(view);
    ASSERT_NE(page, nullptr);
    const QPoint onNode = view.ViewRect(placed.front()->Bounds()).center();
    QTest::mouseClick(page, Qt::LeftButton, Qt::AltModifier, onNode);
    vornX.settle();
    EXPECT_FALSE(vornX.isShown(fourCC("dswd")));
    QTest::mouseDClick(page, Qt::LeftButton, Qt::AltModifier, onNode);
    vornX.settle();
    ASSERT_TRUE(vornX.waitForWindow(fourCC("dswd")));
    EXPECT_NE(vornX.titleOf(fourCC("dswd")).find("Node Definition: Inch Node"), std::string::npos);
    EXPECT_FALSE(vornX.isShown(kDesigner)) << "the template waits behind its node";
}

// A tool chosen in the palette leaves the menus the designer's: the Layout menu offers what the
// selection allows, the View menu stays live and Zoom to Fit's shortcut acts, with no click on
// the page first.
TEST_F(DesignerMenusAsOperator, AToolChosenInThePaletteLeavesTheMenusTheDesigners) {
    COperatorSession& vornX = fSession;
    TLayoutView& view = designerView();
    vornX.clickAt(kDesigner, kLayoutViewID, view.ViewRect(firstImage(view)->Bounds()).center());
    ASSERT_TRUE(view.IsAnyObjectSelected());
    vornX.click(fourCC("tpal"), kZoomTool);
    vornX.click(fourCC("tpal"), kArrowTool);
    const bool selected = view.IsAnyObjectSelected();
    for (const char* item : {"Duplicate", "Bring to Front", "Send to Back", "Object Size"})
        EXPECT_EQ(designerMenuItem(vornX, "Layout", item)->enabled, selected) << item;
    for (const char* item : {"Select All Objects", "Page Size"})
        EXPECT_TRUE(designerMenuItem(vornX, "Layout", item)->enabled) << item;
    for (const char* item : {"Zoom to Fit", "Show Guides", "Object List"})
        EXPECT_TRUE(designerMenuItem(vornX, "View", item)->enabled) << item;

    const bool guides = view.GuidesShown();
    vornX.click(fourCC("tpal"), kArrowTool);
    vornX.key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_NE(view.GuidesShown(), guides) << "Show Guides' shortcut did nothing after a palette click";
}

// A tool chosen leaves the keys with the page, as the display sends them: Delete removes the
// selected slot at once, with no click on the page between.
TEST_F(DesignerMenusAsOperator, DeleteActsOnTheSelectionRightAfterAPaletteClick) {
    COperatorSession& vornX = fSession;
    TLayoutView& view = designerView();
    TLayoutObject* slot = firstImage(view);
    ASSERT_NE(slot, nullptr);
    vornX.clickAt(kDesigner, kLayoutViewID, view.ViewRect(slot->Bounds()).center());
    ASSERT_TRUE(view.IsObjectSelected(slot));
    vornX.click(fourCC("tpal"), kArrowTool);
    EXPECT_EQ(vornX.activeWindow(), kDesigner) << "the palette took the keys";
    vornX.key(Qt::Key_Delete);
    const std::vector<TLayoutObject*> order = view.ObjectOrder();
    EXPECT_EQ(std::find(order.begin(), order.end(), slot), order.end()) << "Delete did nothing after a palette click";
}

// The designer closed, the utilities window it hid comes back with the keys, so the operator's
// next shortcut acts there.
TEST_F(DesignerMenusAsOperator, TheUtilitiesWindowTakesTheKeysWhenTheDesignerCloses) {
    COperatorSession& vornX = fSession;
    vornX.chooseMenu("File", "Close Window");
    ASSERT_FALSE(vornX.isShown(kDesigner));
    ASSERT_TRUE(vornX.isShown(kUtilitiesWindow));
    EXPECT_EQ(vornX.activeWindow(), kUtilitiesWindow);
}

// A quit with the designer in front closes the designer, asking first about its changes, and
// leaves the program running: File > Quit answered Cancel keeps the designer; a companion's quit
// answered Don't Save closes it with the file as it was. File > Quit from the utilities window
// then ends the program, with status 0.
TEST_F(DesignerMenusAsOperator, QuitClosesTheDesignerFirstAndThenEndsTheProgram) {
    COperatorSession& vornX = fSession;
    const std::filesystem::path file = twoUpTemplate(vornX);
    const auto written = std::filesystem::last_write_time(file);
    const SInt32 width = designerView().GetLayout().pageWidth;
    widenPageByAnInch(vornX, width);
    ASSERT_TRUE(designerView().IsChanged());

    vornX.answerAlert(kSaveChangesQuestionID, "Cancel", "operator-designer-quit-save-question");
    vornX.chooseMenu("File", "Quit");
    vornX.settle();
    EXPECT_TRUE(vornX.isShown(kDesigner)) << "Cancel keeps the designer";
    EXPECT_FALSE(vornX.hasQuit());

    vornX.answerAlert(kSaveChangesQuestionID, "Don't Save");
    vornX.messageFromCompanion(kQuitEventClass, kQuitEventID);
    ASSERT_TRUE(vornX.runUntil([&] { return !vornX.isShown(kDesigner); })) << "Don't Save closes the designer";
    EXPECT_TRUE(vornX.isShown(kUtilitiesWindow)) << "and shows the window it was opened from";
    EXPECT_FALSE(vornX.hasQuit()) << "the program runs on";
    EXPECT_EQ(std::filesystem::last_write_time(file), written) << "the template is as it was";

    vornX.answerAlert(1000, "Quit");
    vornX.chooseMenu("File", "Quit");
    ASSERT_TRUE(vornX.runUntil([&] { return vornX.hasQuit(); }));
    EXPECT_EQ(vornX.exitStatus(), 0);
}

// The designer's floating windows after a run on the other screen size: each opens wholly on the
// screen, beside the designer, and over none of the others.
TEST(DesignerPalettesAsOperator, ReopenOnTheScreenBesideTheDesignerAfterARunOnTheOtherSize) {
    const QSize sizes[][2] = {{QSize(1366, 768), QSize(1920, 1080)}, {QSize(1920, 1080), QSize(1366, 768)}};
    for (const auto& pair : sizes) {
        TempDir settings;
        for (int run = 0; run < 2; ++run) {
            const QSize display = pair[run];
            SCOPED_TRACE(std::to_string(display.width()) + "x" + std::to_string(display.height()) + ", run " +
                         std::to_string(run + 1));
            tSessionStart start;
            start.display = display;
            start.settingsFolder = settings.path();
            COperatorSession vornX(start);
            CDesignerCleanup cleanup(vornX);
            openTwoUpInDesigner(vornX);
            vornX.chooseMenu("View", "Show Info");
            vornX.chooseMenu("View", "Object List");
            vornX.activate(kDesigner);
            QWidget* designer = widgetOf(*shownDesigner());
            ASSERT_NE(designer, nullptr);
            std::vector<std::pair<const char*, QWidget*>> floating;
            for (const auto& [name, id] : {std::pair{"tools", fourCC("tpal")}, {"info", fourCC("minf")},
                                           {"layout size", fourCC("lszw")}, {"object list", fourCC("obls")}}) {
                TWindow* window = findWindowByIdentifier(id);
                QWidget* widget = window ? widgetOf(*window) : nullptr;
                ASSERT_TRUE(widget && widget->isVisible()) << name << " is not shown";
                floating.emplace_back(name, widget);
            }
            const QRect screen(QPoint(0, 0), display);
            for (const auto& [name, widget] : floating) {
                const QRect frame = widget->frameGeometry();
                EXPECT_TRUE(screen.adjusted(-2, -2, 2, 2).contains(frame)) << name << " lies off the screen";
                EXPECT_FALSE(widget->geometry().intersects(designer->geometry())) << name << " lies under the designer";
                for (const auto& [otherName, other] : floating)
                    if (other != widget)
                        EXPECT_FALSE(frame.intersects(other->frameGeometry())) << name << " covers " << otherName;
            }
            if (run == 1)
                vornX.screenshotOfDisplay("designer-palettes-" + std::to_string(display.width()) + "-after-" +
                                          std::to_string(pair[0].width()));
            // Hidden with the designer, their places are remembered for the next run.
            vornX.chooseMenu("File", "Close Window");
        }
    }
}

// The commands that need a selection are dimmed without one, and Close Window is offered.
TEST_F(DesignerMenusAsOperator, CommandsThatNeedASelectionAreDimmedWithoutOne) {
    COperatorSession& vornX = fSession;
    designerView().SelectAll(false);
    for (const char* item : {"Clear", "Deselect All Objects", "Duplicate", "Bring Forward", "Bring to Front",
                             "Send Backward", "Send to Back", "Fill the Page", "Object Size"})
        EXPECT_FALSE(designerMenuItem(vornX, "Layout", item)->enabled) << item;
    for (const char* item : {"Select All Objects", "Page Size"})
        EXPECT_TRUE(designerMenuItem(vornX, "Layout", item)->enabled) << item;
    for (const char* item : {"Pixels", "Inches", "Centimetres", "Show Guides", "Zoom to Fit", "Object List", "Show Info"})
        EXPECT_TRUE(designerMenuItem(vornX, "View", item)->enabled) << item;
    EXPECT_TRUE(designerMenuItem(vornX, "File", "Close Window")->enabled);
}

// The first image slot of a new template is a grid: drawn with the image tool, its size asked
// (two inches square) and its rows and columns (2 x 3 on a page 10 inches wide and 8 high), the
// six slots are spread evenly; a grid the page cannot hold makes nothing and says so.
TEST(DesignerGridAsOperator, TheFirstImageSlotIsAGridAskedThroughTheDialogs) {
    COperatorSession vornX;
    CDesignerCleanup cleanup(vornX);
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.chooseMenu("File", "Return to Main Window");
    vornX.click(kMain, fourCC("util"));
    ASSERT_TRUE(vornX.waitForWindow(kUtilitiesWindow));
    vornX.whenPosed(fourCC("lsiz"), [&] { vornX.click(fourCC("lsiz"), fourCC("ok  ")); });
    vornX.choose(kUtilitiesWindow, fourCC("pop8"), "New Template");
    ASSERT_TRUE(vornX.waitForWindow(kDesigner));
    TLayoutView& view = designerView();
    ASSERT_EQ(view.GetRealSize(), (CLongPoint_AC{IntToFixed(576), IntToFixed(720)})) << "10 x 8 inches";

    const auto typeInto = [&](OSType window, OSType field, const std::string& value) {
        vornX.click(window, field);
        vornX.key(Qt::Key_A, Qt::ControlModifier);
        vornX.type(value);
    };
    const auto drawGrid = [&](const std::string& rows, const std::string& columns) {
        vornX.whenPosed(fourCC("osiz"), [&] {
            typeInto(fourCC("osiz"), fourCC("hsiz"), "2");
            typeInto(fourCC("osiz"), fourCC("vsiz"), "2");
            vornX.click(fourCC("osiz"), fourCC("ok  "));
        });
        vornX.whenPosed(fourCC("nupg"), [&] {
            EXPECT_EQ(vornX.titleOf(fourCC("nupg")), "Duplicate Image Object");
            EXPECT_FALSE(vornX.isEnabled(fourCC("nupg"), fourCC("prmi")));
            typeInto(fourCC("nupg"), fourCC("rows"), rows);
            typeInto(fourCC("nupg"), fourCC("cols"), columns);
            vornX.click(fourCC("nupg"), fourCC("ok  "));
        });
        vornX.click(fourCC("tpal"), fourCC("imag"));
        QWidget* page = widgetOf(view);
        ASSERT_NE(page, nullptr);
        // The press posts the drawing, which follows the moves that come after it.
        QTest::mousePress(page, Qt::LeftButton, {}, {20, 20});
        vornX.settle();
        for (const QPoint to : {QPoint(40, 35), QPoint(60, 50)}) {
            QTest::mouseMove(page, to);
            vornX.settle();
        }
        QTest::mouseRelease(page, Qt::LeftButton, {}, {60, 50});
        vornX.settle();
    };

    // Five rows of two inches are more than eight inches: nothing, and the operator is told in a
    // window, also with the factory message setting, which sends other messages to the log.
    vorn::test::CKeptRecord barcode(getMyBarcodeAppPrefs());
    barcode->doDisplayMessageToUser = 0;
    vornX.answerAlert(1001, "OK", "designer-grid-does-not-fit");
    drawGrid("5", "1");
    EXPECT_TRUE(view.GetLayoutObjects().empty());
    ASSERT_FALSE(vornX.alertsShown().empty());
    EXPECT_EQ(vornX.alertsShown().back(), "Does not fit!");

    // Gaps of 72 points across (720 - 3 x 144 over 4) and 96 down (576 - 2 x 144 over 3).
    drawGrid("2", "3");
    std::vector<CLongRect_AC> expected;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            expected.push_back({IntToFixed(96 + row * 240), IntToFixed(72 + column * 216),
                                IntToFixed(96 + row * 240 + 144), IntToFixed(72 + column * 216 + 144)});
    std::vector<CLongRect_AC> made;
    for (const auto& object : view.GetLayoutObjects()) {
        EXPECT_EQ(object->GetTypeCode(), fourCC("imag"));
        made.push_back(object->Bounds());
    }
    EXPECT_EQ(made, expected);
    EXPECT_EQ(view.GetCurrentTool(), kArrowTool);
    EXPECT_FALSE(view.IsAnimatingZoom()) << "no zoom outline on the page fitted as it opened";
    vornX.screenshot(kDesigner, "designer-grid-of-slots");
}

// A text drawn at the right end of the page, where the settings window would first go: its
// settings window opens as the drawing ends, and it lies where the operator still sees the
// text being edited, on the small display as on the large one.
TEST(DesignerTextAsOperator, ADrawnTextOpensItsSettingsWindowClearOfTheText) {
    onBothDisplaysWithTheTwoUpOpen([](COperatorSession& vornX, QSize, const std::string& size) {
        TLayoutView& view = designerView();
        QWidget* page = widgetOf(view);
        ASSERT_NE(page, nullptr);
        const auto* scroller = widgetOf(*shownDesigner())->findChild<QScrollArea*>();
        ASSERT_NE(scroller, nullptr);
        const QRect shown(scroller->viewport()->mapToGlobal(QPoint(0, 0)), scroller->viewport()->size());
        // The top right of the page as it shows.
        const QRect pageShown = QRect(page->mapToGlobal(QPoint(0, 0)), page->size()).intersected(shown);
        const QPoint from = page->mapFromGlobal(pageShown.topRight() + QPoint(-160, 30));
        const QPoint to = page->mapFromGlobal(pageShown.topRight() + QPoint(-20, 70));
        const size_t before = view.GetLayoutObjects().size();

        vornX.click(fourCC("tpal"), fourCC("text"));
        QTest::mousePress(page, Qt::LeftButton, {}, from);
        vornX.settle();
        for (const QPoint at : {from + QPoint(40, 10), to}) {
            QTest::mouseMove(page, at);
            vornX.settle();
        }
        QTest::mouseRelease(page, Qt::LeftButton, {}, to);
        vornX.settle();

        ASSERT_EQ(view.GetLayoutObjects().size(), before + 1);
        TLayoutObject* text = view.GetLayoutObjects().back().get();
        ASSERT_EQ(text->GetTypeCode(), fourCC("text"));
        TWindow* settings = view.GetObjectSettingsWindow();
        ASSERT_NE(settings, nullptr) << "the drawn text's settings open at once";
        ASSERT_TRUE(settings->IsShown());
        const QRect textOnScreen =
            QRect(page->mapToGlobal(view.ViewRect(text->Bounds()).topLeft()), view.ViewRect(text->Bounds()).size());
        EXPECT_TRUE(shown.contains(textOnScreen)) << "the whole text shows on the page";
        EXPECT_FALSE(widgetOf(*settings)->frameGeometry().intersects(textOnScreen))
            << "the settings window covers the text being edited";
        EXPECT_TRUE(widgetOf(*shownDesigner())->geometry().contains(widgetOf(*settings)->frameGeometry()))
            << "the settings window lies over the designer";
        // The settings window belongs to the view, not to the program's window list: it is
        // drawn over the display's picture where it lies.
        const std::filesystem::path shot = vornX.screenshotOfDisplay("designer-text-settings-" + size);
        QImage picture(QString::fromStdString(shot.string()));
        {
            QPainter painter(&picture);
            painter.drawPixmap(widgetOf(*settings)->geometry().topLeft(), widgetOf(*settings)->grab());
        }
        EXPECT_TRUE(picture.save(QString::fromStdString(shot.string())));
    });
}

// With Option held, Page of Nodes is Automatic Node: its window asks the grid, and OK opens a
// node designer on a new node of the size that grid leaves, over the hidden template designer.
TEST_F(DesignerMenusAsOperator, PageOfNodesWithOptionOpensTheAutomaticNode) {
    COperatorSession& vornX = fSession;
    bool asked = false;
    vornX.whenPosed(fourCC("autn"), [&] {
        asked = true;
        vornX.click(fourCC("autn"), fourCC("ok  "));
    });
    const size_t dialogsBefore = vornX.fileDialogsShown().size();
    vornX.chooseMenu("Layout", "Page of Nodes… (Alt: Automatic Node…)", Qt::AltModifier);
    EXPECT_TRUE(asked);
    EXPECT_EQ(vornX.fileDialogsShown().size(), dialogsBefore) << "no node file is asked";
    ASSERT_TRUE(vornX.waitForWindow(fourCC("dswd")));
    EXPECT_NE(vornX.titleOf(fourCC("dswd")).find("Node Definition: Untitled"), std::string::npos);
    EXPECT_FALSE(vornX.isShown(kDesigner));
    EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier) << "Option let go after";
}

// The node file dialog of Page of Nodes has an Automatic Node button: it asks the grid as Option
// does, and the node saved and closed comes back to the template's page in that grid.
TEST(DesignerAutomaticNodeAsOperator, TheNodeFileDialogsButtonPlacesAnAutomaticNode) {
    onBothDisplaysWithTheTwoUpOpen([](COperatorSession& vornX, QSize, const std::string& size) {
        const std::filesystem::path nodesFolder = folderFormPath(gNodeFSSpec);
        ASSERT_FALSE(nodesFolder.empty());
        const auto nodesOn = [](const TLayoutView& view) {
            std::vector<const TNodeViewObject*> found;
            for (const TLayoutObject* object : view.ObjectOrder())
                if (const auto* node = dynamic_cast<const TNodeViewObject*>(object))
                    found.push_back(node);
            return found;
        };
        ASSERT_TRUE(nodesOn(designerView()).empty());

        // One row of three nodes.
        const OSType grid = fourCC("autn");
        bool asked = false;
        vornX.whenPosed(grid, [&] {
            asked = true;
            for (const auto& [field, typed] : {std::pair{fourCC("rows"), "1"}, std::pair{fourCC("cols"), "3"}}) {
                vornX.click(grid, field);
                vornX.key(Qt::Key_A, Qt::ControlModifier);
                vornX.type(typed);
            }
            vornX.click(grid, fourCC("ok  "));
        });
        vornX.answerFileDialogWithButton("Automatic Node", "node-file-dialog-automatic-node-" + size);
        vornX.chooseMenu("Layout", "Page of Nodes… (Alt: Automatic Node…)");
        ASSERT_FALSE(vornX.fileDialogsShown().empty());
        EXPECT_EQ(vornX.fileDialogsShown().back().ownButton, "Automatic Node");
        EXPECT_EQ(std::filesystem::path(vornX.fileDialogsShown().back().folder), nodesFolder);
        EXPECT_TRUE(asked) << "the button opens the automatic node's window";
        const OSType nodeDesigner = fourCC("dswd");
        ASSERT_TRUE(vornX.waitForWindow(nodeDesigner));
        EXPECT_NE(vornX.titleOf(nodeDesigner).find("Node Definition: Untitled"), std::string::npos);
        EXPECT_FALSE(vornX.isShown(kDesigner)) << "the template waits behind its node";
        vornX.screenshotOfDisplay("designer-automatic-node-designer-" + size);

        // The node saved into the nodes folder, then its window closed.
        const std::filesystem::path nodeFile = nodesFolder / "Button Wallet";
        vornX.answerFileDialog(nodeFile);
        vornX.key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(std::filesystem::exists(nodeFile));
        vornX.key(Qt::Key_W, Qt::ControlModifier);
        ASSERT_TRUE(vornX.waitForWindow(kDesigner));
        EXPECT_FALSE(vornX.isShown(nodeDesigner));
        const std::vector<const TNodeViewObject*> placed = nodesOn(designerView());
        ASSERT_EQ(placed.size(), 3u);
        for (const TNodeViewObject* node : placed)
            EXPECT_EQ(pascalToUtf8(node->fNodeFile.name), "Button Wallet");
        EXPECT_LT(placed[0]->Bounds().left, placed[1]->Bounds().left) << "row by row, left to right";
        EXPECT_EQ(placed[0]->Bounds().top, placed[1]->Bounds().top);
        vornX.screenshotOfDisplay("designer-automatic-node-placed-" + size);
    });
}

// The layout size window (1117): View > Layout Size and the Windows popup show the page's size
// in the unit chosen, and it follows the unit and a new page size.
TEST_F(DesignerMenusAsOperator, TheLayoutSizeWindowShowsThePageInTheUnitChosen) {
    COperatorSession& vornX = fSession;
    constexpr OSType kLayoutSize = fourCC("lszw");
    TLayoutView& view = designerView();
    const SInt32 width = view.GetLayout().pageWidth, height = view.GetLayout().pageHeight;
    ASSERT_TRUE(vornX.isShown(kLayoutSize)) << "opened with the layout";
    vornX.closeBox(kLayoutSize);
    ASSERT_FALSE(vornX.isShown(kLayoutSize));
    vornX.activate(kDesigner);
    vornX.chooseMenu("View", "Layout Size");
    ASSERT_TRUE(vornX.isShown(kLayoutSize));

    const auto inches = [](SInt32 points) { return Float2String(points / 72.0, "###0.##"); };
    const struct {
        const char* unit;
        std::string width, height, label;
    } cases[] = {
        {"Inches", inches(width), inches(height), "Inches"},
        {"Pixels", std::to_string(width * view.GetLayout().resolution / 72),
         std::to_string(height * view.GetLayout().resolution / 72), "Pixels"},
        {"Centimetres", Float2String(width / 28.346456692913385, "###0.##"),
         Float2String(height / 28.346456692913385, "###0.##"), "cm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        vornX.activate(kDesigner);
        vornX.chooseMenu("View", c.unit);
        EXPECT_EQ(vornX.textOf(kLayoutSize, fourCC("widt")), c.width);
        EXPECT_EQ(vornX.textOf(kLayoutSize, fourCC("heig")), c.height);
        EXPECT_EQ(vornX.textOf(kLayoutSize, fourCC("unt1")), c.label);
        EXPECT_EQ(vornX.textOf(kLayoutSize, fourCC("unt2")), c.label);
    }

    // A page one inch wider shows at once; the units popup of the strip changes the unit too.
    vornX.chooseMenu("View", "Inches");
    widenPageByAnInch(vornX, width);
    EXPECT_EQ(vornX.textOf(kLayoutSize, fourCC("widt")), inches(width + 72));
    vornX.choose(kDesigner, kUnitsPopupID, "cm");
    EXPECT_EQ(view.GetUnits(), kUnitsCentimetres);
    EXPECT_EQ(vornX.textOf(kLayoutSize, fourCC("unt1")), "cm");
    EXPECT_EQ(vornX.textOf(kDesigner, kUnitsPopupID), "cm");

    // The Windows popup opens the information windows.
    vornX.closeBox(kLayoutSize);
    vornX.choose(kDesigner, kDesignWindowsPopupID, "Layout Size");
    EXPECT_TRUE(vornX.isShown(kLayoutSize));
    vornX.choose(kDesigner, kDesignWindowsPopupID, "Info");
    EXPECT_TRUE(vornX.isShown(fourCC("minf")));
    vornX.choose(kDesigner, kDesignWindowsPopupID, "Object List");
    EXPECT_TRUE(vornX.isShown(fourCC("obls")));
    vornX.screenshot(kLayoutSize, "designer-layout-size-window");
}

// The cursor follows the mouse over the page: the resize cursor on a selected slot's corner,
// the guides' own on the guides, the zoom tool's magnifier, the arrow elsewhere.
TEST_F(DesignerMenusAsOperator, TheCursorShowsWhatAClickThereWouldDo) {
    COperatorSession& vornX = fSession;
    TLayoutView& view = designerView();
    QWidget* page = widgetOf(view);
    ASSERT_NE(page, nullptr);
    TLayoutObject* slot = firstImage(view);
    ASSERT_NE(slot, nullptr);
    selectOnly(view, slot);
    const QRect onPage = view.ViewRect(slot->Bounds());
    const auto cursorAt = [&](QPoint where) {
        // From elsewhere first: a move to where the mouse already is sends nothing.
        QTest::mouseMove(page, where + QPoint(3, 3));
        vornX.settle();
        QTest::mouseMove(page, where);
        vornX.settle();
        return shownCursorID();
    };
    EXPECT_EQ(cursorAt(onPage.bottomRight()), kResizeCursor) << "on the corner handle";
    EXPECT_EQ(cursorAt(onPage.center()), 0) << "the arrow inside the slot";

    vornX.chooseMenu("View", "Show Guides");
    const double scale = view.Zoom().ScalingFactor();
    const QRect vertical = view.VerticalGuide(), horizontal = view.HorizontalGuide();
    EXPECT_EQ(cursorAt({int((vertical.left() + 2) * scale), page->height() - 5}), kVerticalGuideCursor);
    EXPECT_EQ(cursorAt({page->width() - 5, int((horizontal.top() + 2) * scale)}), kHorizontalGuideCursor);

    vornX.click(fourCC("tpal"), kZoomTool);
    EXPECT_EQ(cursorAt(onPage.center()), kZoomInCursor);
    vornX.click(fourCC("tpal"), kArrowTool);
    EXPECT_EQ(cursorAt(onPage.center()), 0);
}

// A click in the grey beside the page deselects every object and closes the settings window.
TEST_F(DesignerMenusAsOperator, AClickBesideThePageDeselects) {
    COperatorSession& vornX = fSession;
    TLayoutView& view = designerView();
    // A click on a slot selects it and opens its settings window.
    vornX.clickAt(kDesigner, kLayoutViewID, view.ViewRect(firstImage(view)->Bounds()).center());
    ASSERT_NE(view.GetObjectSettingsWindow(), nullptr);
    view.SelectAll(true);
    ASSERT_TRUE(view.IsAnyObjectSelected());
    QWidget* page = widgetOf(view);
    QWidget* designer = widgetOf(*shownDesigner());
    ASSERT_TRUE(page && designer);
    // The page is zoomed to fit and centred: grey lies on its right or below it.
    const QRect onWindow(page->mapTo(designer, QPoint(0, 0)), page->size());
    const QPoint beside = onWindow.right() + 20 < designer->width() - 40
                              ? QPoint(onWindow.right() + 20, onWindow.center().y())
                              : QPoint(onWindow.center().x(), onWindow.bottom() + 20);
    ASSERT_FALSE(onWindow.contains(beside));
    vornX.clickInWindow(kDesigner, beside);
    EXPECT_FALSE(view.IsAnyObjectSelected());
    const TWindow* settings = view.GetObjectSettingsWindow();
    EXPECT_TRUE(!settings || !settings->IsShown()) << "the settings window of no selected object stays open";
}

// The designer on the display it opens on: the display less the menu bar's 20 pixels above, one
// pixel at the left and the palettes' 240 at the right; the utilities window hidden while it is
// up and back after; the palettes, the information windows and the object list in the column at
// the right, a settings window over the designer's grey inside its scroll bars: none covers
// another, the tool palette or a scroll bar.
TEST(DesignerOnADisplayAsOperator, TheDesignerFillsTheDisplayLessItsMarginsAndCoversNothing) {
    onBothDisplaysWithTheTwoUpOpen([](COperatorSession& vornX, QSize display, const std::string& size) {
        EXPECT_FALSE(vornX.isShown(kUtilitiesWindow)) << "hidden while the designer is up";

        QWidget* designer = widgetOf(*shownDesigner());
        ASSERT_NE(designer, nullptr);
        // The window system may show a window's inside up to its frame's width (2 pixels
        // offscreen) in from where it was put.
        const QRect wanted(1, 20, display.width() - 241, display.height() - 20);
        const QRect placed = designer->geometry();
        for (const auto& [got, expected] : {std::pair{placed.left(), wanted.left()}, {placed.top(), wanted.top()},
                                            {placed.right(), wanted.right()}, {placed.bottom(), wanted.bottom()}})
            EXPECT_LE(std::abs(got - expected), 2) << "placed at " << placed.left() << ", " << placed.top() << " to "
                                                   << placed.right() << ", " << placed.bottom();

        // The floating windows the designer shows, and a settings window of a selected slot.
        vornX.chooseMenu("View", "Show Info");
        vornX.chooseMenu("View", "Object List");
        vornX.activate(kDesigner);
        TLayoutView& view = designerView();
        const QPoint onSlot = view.ViewRect(firstImage(view)->Bounds()).center();
        vornX.clickAt(kDesigner, kLayoutViewID, onSlot);
        TWindow* settings = view.GetObjectSettingsWindow();
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(settings->IsShown());

        struct tShownWindow {
            const char* name;
            QWidget* widget;
        };
        const auto shownWidget = [](OSType id) {
            TWindow* window = findWindowByIdentifier(id);
            QWidget* widget = window ? widgetOf(*window) : nullptr;
            return widget && widget->isVisible() ? widget : nullptr;
        };
        const std::vector<tShownWindow> floating = {
            {"tools", shownWidget(fourCC("tpal"))},
            {"info", shownWidget(fourCC("minf"))},
            {"layout size", shownWidget(fourCC("lszw"))},
            {"object list", shownWidget(fourCC("obls"))},
            {"settings", widgetOf(*settings)},
        };
        const QRect screen(QPoint(0, 0), display);
        const auto* scroller = designer->findChild<QScrollArea*>();
        ASSERT_NE(scroller, nullptr);
        for (const tShownWindow& window : floating) {
            ASSERT_NE(window.widget, nullptr) << window.name;
            const QRect frame = window.widget->geometry();
            EXPECT_TRUE(screen.adjusted(-2, -2, 2, 2).contains(frame)) << window.name << " lies off the display";
            EXPECT_GE(frame.top(), kDesignerTopMargin) << window.name << " under the menu bar";
            // Nothing covers the left half of the page, where a layout begins, nor the tools.
            EXPECT_GE(frame.left(), designer->geometry().center().x()) << window.name << " covers the page";
            if (window.widget != floating.front().widget)
                EXPECT_FALSE(frame.intersects(floating.front().widget->frameGeometry()))
                    << window.name << " covers the tool palette";
            // Nor the page's scroll bars.
            for (const QScrollBar* bar : {scroller->verticalScrollBar(), scroller->horizontalScrollBar()})
                EXPECT_FALSE(frame.intersects(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())))
                    << window.name << " covers a scroll bar of the page";
            // Nor one another.
            for (const tShownWindow& other : floating)
                if (other.widget != window.widget && other.widget)
                    EXPECT_FALSE(window.widget->frameGeometry().intersects(other.widget->frameGeometry()))
                        << window.name << " and " << other.name << " overlap";
            // Every label as wide as its text needs.
            for (const QLabel* label : window.widget->findChildren<QLabel*>())
                if (label->isVisible())
                    EXPECT_GE(label->width(), label->minimumSizeHint().width())
                        << window.name << ": \"" << label->text().toStdString() << "\" is cut";
        }
        EXPECT_TRUE(designer->geometry().contains(widgetOf(*settings)->frameGeometry()))
            << "the settings window lies over the designer";
        for (const tShownWindow& window : floating)
            if (window.widget != widgetOf(*settings))
                EXPECT_GT(window.widget->frameGeometry().left(), designer->geometry().right())
                    << window.name << " is not in the palettes' column";
        // The display as the operator sees it: the floating windows stay over the designer.
        QImage shot(display, QImage::Format_RGB32);
        shot.fill(Qt::black);
        {
            QPainter painter(&shot);
            painter.drawPixmap(designer->geometry().topLeft(), designer->grab());
            for (const tShownWindow& window : floating)
                painter.drawPixmap(window.widget->geometry().topLeft(), window.widget->grab());
        }
        EXPECT_TRUE(shot.save(QString::fromStdString(
            (vorn::test::screenshotFolder() / ("designer-on-" + size + ".png")).string())));

        vornX.chooseMenu("File", "Close Window");
        EXPECT_TRUE(vornX.isShown(kUtilitiesWindow)) << "back once the designer closed";

        // Opened again, the list comes back where it was last seen, still clear of the windows
        // under it.
        vornX.answerFileDialog(twoUpTemplate(vornX));
        vornX.choose(kUtilitiesWindow, fourCC("pop8"), "Open Template");
        ASSERT_TRUE(vornX.waitForWindow(kDesigner));
        vornX.activate(kDesigner);
        vornX.chooseMenu("View", "Show Info");
        vornX.chooseMenu("View", "Object List");
        const QWidget* list = shownWidget(fourCC("obls"));
        ASSERT_NE(list, nullptr);
        for (const OSType below : {fourCC("lszw"), fourCC("minf")}) {
            const QWidget* under = shownWidget(below);
            ASSERT_NE(under, nullptr);
            EXPECT_FALSE(list->frameGeometry().intersects(under->frameGeometry())) << "reopened over another";
        }
    });
}

} // namespace

// The drop page on screen: a template of three slots and a caption fitted into the page view,
// thumbnails dropped on its slots, paging through the sitting, selection by click, and the
// current tool as the open tool windows decide it.

#include "windows/droppage/DropView.h"

#include "droppage/DropPageFakes.h"
#include "windows/droppage/DragAndDropToolWindow.h"
#include "windows/droppage/DropPageViewClasses.h"
#include "windows/droppage/DropPageWindow.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropToolWindows.h"
#include "windows/droppage/RGBValuesWindow.h"
#include "imaging/Offscreen.h"
#include "layout/LayoutTestSupport.h"
#include "layout/drawing/PageCheckSupport.h"
#include "layout/drawing/PrintRects.h"
#include "layout/drawing/TextDrawing.h"
#include "layout/files/TemplateFile.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/framework/KeyEvents.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/toolbox/Installed.h"
#include "windows/framework/Controls.h"
#include "windows/framework/DataDrag.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "settings/CanvasModel.h"
#include "settings/PredefinedTexts.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderTreeFixture.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <functional>

namespace {

// Each image of the sitting a plain colour of its own, so a slot's pixels tell which it shows.
class TColourPictures : public vorn::MDropPictureSource {
public:
    // Every call counts as a read and makes a new picture, so fReads shows whether a picture was
    // loaded again or shared. The bounds run top, left, bottom, right: 90 wide by 60 high.
    vorn::tDropPicture LoadPicture(short position) override {
        ++fReads;
        const Rect bounds{0, 0, 60, 90};
        return vorn::adoptDropPicture(myNewColoredGWorld(&bounds, colourOf(position)));
    }
    static RGBColor colourOf(short position) {
        // Position 1 is the first entry and position 8 would come round to red again. Callers must
        // pass 1 or more, since 0, an empty slot, would index before the table.
        static const RGBColor colours[] = {{0xFFFF, 0, 0},      {0, 0xFFFF, 0},      {0, 0, 0xFFFF},
                                           {0xFFFF, 0xFFFF, 0}, {0, 0xFFFF, 0xFFFF}, {0xFFFF, 0, 0xFFFF},
                                           {0x8000, 0x8000, 0}};
        return colours[(position - 1) % 7];
    }
    static QColor qColourOf(short position) {
        const RGBColor c = colourOf(position);
        // Toolbox colours have 16 bits a channel and Qt's here 8, so the high byte is kept: 0xFFFF
        // becomes 255 and 0x8000 becomes 128.
        return QColor(c.red >> 8, c.green >> 8, c.blue >> 8);
    }
    int fReads = 0;
};

// Opens a real page window on a template file written for the test, with a fake sitting and
// plain-coloured pictures behind it. The helpers find slots by index from 0, while images count
// from 1.
class DropViewTest : public DropPageFolderTest {
protected:
    void SetUp() override {
        DropPageFolderTest::SetUp();
        // A landscape page of three slots side by side over a caption.
        tTemplateLayout layout;
        // The size in points and the size in inches must agree at 72 points an inch: 720 is 10
        // inches and 360 is 5.
        layout.pageWidth = 720;
        layout.pageHeight = 360;
        layout.inchWidth = 10;
        layout.inchHeight = 5;
        for (int i = 0; i < 3; ++i)
            layout.objects.push_back(TImageObject::New(pointsRect(36, 36 + i * 224, 288, 236 + i * 224)));
        // The stamp goes in last, after the slots. The tests of the view kinds and of the
        // file-name stamp rely on that order.
        layout.objects.push_back(TStampObject::New(pointsRect(300, 36, 330, 684)));
        const tBytes bytes = writtenTemplate(layout);
        writeFile("App/Templates/Three Up", std::string(bytes.begin(), bytes.end()));
        // Seven images over three slots make pages of 1 to 3, 4 to 6 and a last one with 7 alone,
        // so paging also meets empty slots.
        fSitting.fCount = 7;
        resetSysBeepCount();

        // The template must be on disk and the sitting counted before this, as the page is opened
        // by the template's name.
        fPage = openDropPage(fKit, QSize(900, 560), fSitting, fPictures, "Three Up");
    }
    void TearDown() override {
        // The window goes before the folder tree is torn down and while the sitting and pictures
        // it was given still exist. fPage must not be used after this.
        fKit.reset();
        FolderTreeTest::TearDown();
    }

    void useFillMode(short mode, bool repeat = false) { fPage->GetPage().SetCanvas(vorn::tDropCanvas{mode, repeat}); }
    // Picks the slots' views out of all the page's views, in their order, so the caption never
    // shifts the index. An index past the last slot throws from at() rather than reading beyond
    // the list.
    TDropPreviewImage& nodeView(int index) {
        std::vector<TDropPreviewImage*> nodes;
        for (TDropSubview* view : fPage->GetDropSubviews())
            if (auto* node = dynamic_cast<TDropPreviewImage*>(view))
                nodes.push_back(node);
        return *nodes.at(size_t(index));
    }
    // The middle of a slot in the page view's coordinates.
    QPoint middleOfSlot(int index) {
        const Rect& frame = nodeView(index).GetFrame();
        // Slot frames are measured from the page's corner, not the view's, so the page's own
        // offset is added. Slot 1 has its middle at 450, 202 on the page, which is 450, 257 in the
        // 900 by 560 view.
        return fPage->GetPageFrame().topLeft() + QPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    }
    // What the page view shows at a point, as the operator sees it.
    QColor shownAt(QPoint where) {
        // Pending events are handled first, so a repaint or resize just asked for is done before
        // the picture is taken.
        vorn::test::processEvents();
        const QImage shown = widgetOf(*fPage)->grab().toImage();
        return shown.pixelColor(where);
    }
    // The image positions in slot order, with 0 for an empty slot.
    std::vector<short> shownImages() {
        std::vector<short> positions;
        for (vorn::TDropNode* node : fPage->GetPage().Nodes())
            positions.push_back(node->ImagePosition());
        return positions;
    }
    // Plays a thumbnail drag without a mouse: the handler is looked up at the global point as for
    // a real drag, then given the drop. The assertion leaves only this helper, so a test whose
    // drop is refused still runs its own expectations.
    void drop(short image, QPoint at) {
        TImagePackage package(fPage, at, image);
        TDragHandler* handler = FindDragHandler(ViewToGlobalPt(*fPage, at), package);
        ASSERT_NE(handler, nullptr) << "nothing takes a thumbnail there";
        handler->HandleDrop(ViewToGlobalPt(*fPage, at), package);
        vorn::test::processEvents();
    }

    TFakeDropSitting fSitting;
    TColourPictures fPictures;
    std::unique_ptr<vorn::test::CWindowKit> fKit;
    // A plain pointer to the view in the window that fKit holds; it is not owned here.
    TDropView* fPage = nullptr;
};

TEST_F(DropViewTest, TheTemplateIsFittedIntoTheViewWithAViewForEachObject) {
    std::vector<OSType> kinds;
    for (TDropSubview* view : fPage->GetDropSubviews())
        kinds.push_back(view->GetKind());
    // The views come in the template's object order, and the stamp gets a text view like any other
    // caption.
    EXPECT_EQ(kinds, (std::vector<OSType>{vorn::kDropNodeId, vorn::kDropNodeId, vorn::kDropNodeId, vorn::kDropTextId}));
    // The 10 by 5 inch page fills the width of the 900 by 560 view, centred from top to bottom.
    const QRect page = fPage->GetPageFrame();
    // The smaller of the two scales decides: 900 / 720 is 1.25 and 560 / 360 is about 1.56. At
    // 1.25 the page is 450 high, and the 110 left over is split into 55 above and 55 below.
    EXPECT_EQ(page.width(), 900);
    EXPECT_EQ(page.height(), 450);
    EXPECT_EQ(page.top(), 55);
    EXPECT_FLOAT_EQ(fPage->GetFactor(), 1.25f);
    // Each slot lies where the template puts it, at the page's scale.
    const Rect& second = nodeView(1).GetFrame();
    // In points slot 1 spans 260 to 460 across and 36 to 288 down; times 1.25 that is 325 to 575
    // and 45 to 360. The top is 45 and not 100 because the frame leaves out the page's offset of
    // 55.
    EXPECT_EQ(second.left, 325);
    EXPECT_EQ(second.top, 45);
    EXPECT_EQ(second.right, 575);
    EXPECT_EQ(second.bottom, 360);
    // Empty slots show light grey, the page white around them, the window's grey beside it.
    EXPECT_EQ(shownAt(middleOfSlot(1) + QPoint(0, 100)), QColor(0xE8, 0xE8, 0xE8));
    EXPECT_EQ(shownAt(page.topLeft() + QPoint(10, 10)), QColor(Qt::white));
    // A larger view fits the page again.
    widgetOf(fKit->window())->resize(1200, 560);
    // Now the height decides, as 560 / 360 is less than 1200 / 720. The page becomes 1120 wide,
    // leaving 40 on each side, and slot 1's right edge at 460 points comes to 715.6, rounded to
    // 716.
    vorn::test::processEvents();
    EXPECT_EQ(fPage->GetPageFrame(), QRect(40, 0, 1120, 560));
    EXPECT_EQ(nodeView(1).GetFrame().right, 716);
}

TEST_F(DropViewTest, AThumbnailDroppedOnASlotFillsItAndTheFirstGoesToTheAlikeSlots) {
    useFillMode(kFillChosenImage);
    drop(2, middleOfSlot(1));
    // The first drop is copied to the other slots (all alike here), read only once.
    EXPECT_EQ(shownImages(), (std::vector<short>{2, 2, 2}));
    // One read for three filled slots means the copies share the loaded picture.
    EXPECT_EQ(fPictures.fReads, 1);
    EXPECT_EQ(shownAt(middleOfSlot(0)), TColourPictures::qColourOf(2));
    // A later drop changes its own slot only.
    drop(5, middleOfSlot(2));
    // Slot 2 already held image 2 from the copying, so this shows both that a filled slot takes a
    // new image and that copying happens only for the first drop.
    EXPECT_EQ(shownImages(), (std::vector<short>{2, 2, 5}));
    EXPECT_EQ(shownAt(middleOfSlot(2)), TColourPictures::qColourOf(5));
    EXPECT_EQ(shownAt(middleOfSlot(1)), TColourPictures::qColourOf(2));
    fKit->screenshot("drop-page-filled-by-drops");
}

TEST_F(DropViewTest, NothingButAThumbnailIsTakenAndNotBesideTheSlots) {
    useFillMode(kFillChosenImage);
    TFilePackage files(fPage, QPoint(), {fRoot / "some.jpg"});
    // The place is right and the package wrong here; below, the package is right and the place
    // wrong. Either alone must leave the drag without a handler.
    EXPECT_EQ(FindDragHandler(ViewToGlobalPt(*fPage, middleOfSlot(0)), files), nullptr);
    TImagePackage image(fPage, QPoint(), 1);
    // The first slot starts 45 pixels in from the page's corner, so this point is bare page.
    const QPoint beside = fPage->GetPageFrame().topLeft() + QPoint(5, 5);
    EXPECT_EQ(FindDragHandler(ViewToGlobalPt(*fPage, beside), image), nullptr);
}

TEST_F(DropViewTest, ThePageCommandsPageThroughTheSittingAndTheViewFollows) {
    useFillMode(kFillAllImages);
    struct tStep {
        short item; // of the page popup: 3 reset, 4 fill as default, 5 previous, 6 next
        std::vector<short> shown;
        // The beeps are a running total since SetUp, not those of the one step. Paging on from the
        // last page or back from the first changes nothing and adds one: 1 after the fourth step,
        // 2 after the seventh.
        long beeps;
    };
    const tStep steps[] = {
        {4, {1, 2, 3}, 0}, {6, {4, 5, 6}, 0}, {6, {7, 0, 0}, 0}, {6, {7, 0, 0}, 1},
        {5, {4, 5, 6}, 1}, {5, {1, 2, 3}, 1}, {5, {1, 2, 3}, 2},
    };
    int index = 0;
    for (const tStep& step : steps) {
        SCOPED_TRACE(index++);
        fPage->DoPageCommand(step.item);
        EXPECT_EQ(shownImages(), step.shown);
        EXPECT_EQ(sysBeepCount(), step.beeps);
        // What the slot shows on screen follows the page, an empty slot its placeholder.
        const QColor first = shownAt(middleOfSlot(0));
        // No step leaves the first slot empty, so its position can be turned into a colour without
        // a check, unlike the last slot's.
        EXPECT_EQ(first, TColourPictures::qColourOf(step.shown[0]));
        // 100 pixels below the middle is still inside the slot, which reaches about 157 down. A 90
        // by 60 picture merely fitted, unturned, to the slot's width of 250 would end about 83
        // down, so the colour here also shows that the picture covers more than that.
        const QColor last = shownAt(middleOfSlot(2) + QPoint(0, 100));
        EXPECT_EQ(last, step.shown[2] ? TColourPictures::qColourOf(step.shown[2]) : QColor(0xE8, 0xE8, 0xE8));
    }
}

TEST_F(DropViewTest, AClickSelectsTheSlotUnderTheMouseAndBesideThemNone) {
    fKit->press(kDropViewId, middleOfSlot(2));
    fKit->release(kDropViewId, middleOfSlot(2));
    // The page keeps the selected node, not its view, so the node's address is compared.
    EXPECT_EQ(fPage->GetPage().GetSelectedView(), &nodeView(2).GetNode());
    EXPECT_FALSE(nodeView(0).IsSelected());
    // The selected slot is framed.
    const Rect& frame = nodeView(2).GetFrame();
    // One pixel inside the left edge and half way down, where the selection's frame is drawn over
    // the slot.
    EXPECT_EQ(shownAt(fPage->GetPageFrame().topLeft() + QPoint(frame.left + 1, (frame.top + frame.bottom) / 2)),
              QColor(0x20, 0x70, 0xE0));
    const QPoint beside = fPage->GetPageFrame().topLeft() + QPoint(5, 5);
    fKit->press(kDropViewId, beside);
    fKit->release(kDropViewId, beside);
    EXPECT_EQ(fPage->GetPage().GetSelectedView(), nullptr);
}

TEST_F(DropViewTest, ATemplateNameThatIsNoPlainFileNameIsNotLookedFor) {
    // This file really exists next to the templates folder, so the first name below leads to it
    // when simply joined to that folder. The refusal therefore has to come from the name and not
    // from a missing file.
    writeFile("App/Other/Three Up", "");
    for (const char* name : {"../Other/Three Up", "", "a/b"}) {
        SCOPED_TRACE(name);
        // The alerts start afresh for each name, since the expectation below is for one message
        // alone.
        THeadlessAlerts::shared().reset();
        FSSpec file;
        file.name.assign(name);
        EXPECT_NE(fPage->DrawViews(file), noErr);
        EXPECT_EQ(fMessages.texts(), ShownMessages::entries(4600, {3}));
        // Four views are the three slots and the caption, so a refused name must not clear the
        // page first.
        EXPECT_EQ(fPage->GetDropSubviews().size(), 4u) << "the page stays as it was";
    }
}

TEST_F(DropViewTest, TheColourValuesWindowShowsThePageUnderTheMouse) {
    useFillMode(kFillAllImages);
    fPage->DoPageCommand(4);
    const QPoint over = middleOfSlot(1);
    // Makes sure the page is drawn with its images before the values window reads colours from it.
    ASSERT_EQ(shownAt(over), TColourPictures::qColourOf(2));
    vorn::test::CWindowKit values(kRGBValuesViewID);
    struct tProbe {
        QPoint where;
        const char* red;
        const char* green;
        const char* blue;
    };
    const tProbe probes[] = {
        {over, "0", "255", "0"},
        {middleOfSlot(0), "255", "0", "0"},
        {fPage->GetPageFrame().topLeft() + QPoint(4, 4), "255", "255", "255"},
    };
    // Each move goes to the page's widget while the values are read in the other window, so the
    // values must pass from one to the other on a mouse move alone.
    for (const tProbe& probe : probes) {
        QTest::mouseMove(widgetOf(*fPage), probe.where);
        vorn::test::processEvents();
        EXPECT_EQ(values.textOf(fourCC("red ")), probe.red);
        EXPECT_EQ(values.textOf(fourCC("gree")), probe.green);
        EXPECT_EQ(values.textOf(fourCC("blue")), probe.blue);
        // The position is given in the view's coordinates, with the page's offset included: the
        // third probe, 4 in from the page's corner, reads 59 down.
        EXPECT_EQ(values.textOf(fourCC("horz")), std::to_string(probe.where.x()));
        EXPECT_EQ(values.textOf(fourCC("vert")), std::to_string(probe.where.y()));
    }
    // Beside the page the values stay as they were.
    QTest::mouseMove(widgetOf(*fPage), QPoint(fPage->GetPageFrame().left() + 10, 5));
    vorn::test::processEvents();
    // The move went to 5 down, above the page that starts at 55, so the old 59 must still stand.
    EXPECT_EQ(values.textOf(fourCC("vert")), std::to_string(probes[2].where.y()));
}

// Makes the file name from the position, so the name shown tells which image the window was asked
// about: position 2 gives IMG_2.JPG.
tDropImageFacts factsOfImage(short position) { return {"IMG_" + std::to_string(position) + ".JPG", "/Sittings/Smith", 1}; }

TEST_F(DropViewTest, TheToolWindowServesThePageItOpensFromAndFollowsItsSelectedNode) {
    vorn::CInstallations installed;
    installed.Install(gDropImageFactsSource, &factsOfImage);
    useFillMode(kFillAllImages);
    fPage->DoPageCommand(4);
    // The slot is selected before the tool window is asked for, so the window has to take up a
    // selection made earlier, not only later changes.
    fKit->press(kDropViewId, middleOfSlot(1));
    fKit->release(kDropViewId, middleOfSlot(1));
    auto* tools = dynamic_cast<TDragAndDropToolWindow*>(fPage->GetToolWindow());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetDropView(), &fPage->GetPage());
    EXPECT_EQ(tools->GetSelectedView(), &nodeView(1).GetNode());
    vorn::test::CWindowKit toolKit(*tools);
    EXPECT_EQ(toolKit.textOf(fourCC("imfl")), "IMG_2.JPG");
    // Another node selected, then given another image: the window follows each time.
    fKit->press(kDropViewId, middleOfSlot(2));
    fKit->release(kDropViewId, middleOfSlot(2));
    // Nodes are named from 1, so the slot at index 2 is Node 3.
    EXPECT_EQ(toolKit.textOf(fourCC("ndfl")), "Node 3");
    EXPECT_EQ(toolKit.textOf(fourCC("imfl")), "IMG_3.JPG");
    // The selection stays on the same node here; only its image changes, and that alone must
    // refresh the file name.
    drop(6, middleOfSlot(2));
    EXPECT_EQ(toolKit.textOf(fourCC("imfl")), "IMG_6.JPG");
}

TEST_F(DropViewTest, AnImageGivenToASlotResetsTheEditableTextsToTheirPredefinedTexts) {
    useFillMode(kFillChosenImage);
    // The predefined text is set once before the object is made and changed again before the drop.
    // The result then shows that the reset takes the text in force at the drop, neither the
    // earlier one nor what was typed.
    setPredefinedString(2, Str255("Smith"));
    auto text = TEditTextObject::New(pointsRect(330, 36, 350, 300));
    text->fStringNumber = 2;
    text->fText = Str255("typed over");
    // The page takes over the object below, so a plain pointer is kept to look at it afterwards.
    // It is valid as long as the page holds the object.
    TEditTextObject* edited = text.get();
    fPage->GetPage().Objects().push_back(std::move(text));
    setPredefinedString(2, Str255("Jones"));
    drop(3, middleOfSlot(0));
    EXPECT_EQ(edited->fText, Str255("Jones"));
}

// A file-name stamp shows the name of the image of the slot before it, as the page's print names
// it: again when the slot takes another image, and nothing once the slot is emptied.
TEST_F(DropViewTest, AFileNameStampShowsTheNameOfItsSlotsImage) {
    vorn::CInstallations installations;
    installations.Install(gTextMeasurer, platformTextMeasurer());
    useFillMode(kFillChosenImage);
    drop(1, middleOfSlot(0)); // the first drop, copied to the alike slots
    // The cast relies on the stamp being the last object, as SetUp wrote it. The slot before it is
    // the third, Node(2), whose image it names.
    auto& stamp = static_cast<TStampObject&>(*fPage->GetPage().Objects().back());
    stamp.fKind = kFileNameStampKind;
    stamp.fStyle.size = 20;
    // The stamp was changed directly in the page's list, so the view has to be told before it can
    // show the new kind and size.
    fPage->ObjectsChanged();
    // Print rectangles are reckoned in dots per inch: 72 times the factor of 1.25 is 90. At that
    // resolution the stamp's 36 to 684 points across become 45 to 855 pixels.
    const short resolution = short(std::lround(72 * fPage->GetFactor()));
    const Rect box = nearestPrintRect(stamp, resolution);
    // The words alone in the stamp's box, at the page's scale.
    const auto wordsAlone = [&](const char* words) {
        // The same bounds as the page's own drawing, so the one box addresses the same pixels in
        // both pictures.
        const Rect bounds = portBounds(fPage->GetDrawOffscreen());
        vorn::tOwnedOffscreen alone(myNewColoredGWorld(&bounds, RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
        drawStyledText(alone.get(), words, box, stamp.fStyle, textSizeAt(stamp.fStyle.size, resolution));
        return alone;
    };
    // The pixels of the box dark in one picture and not in the other.
    const auto darkInOne = [&](GWorldPtr a, GWorldPtr b) {
        long differing = 0;
        pagecheck::forEachPixel(a, box, [&](int x, int y, pagecheck::tRGB rgb) {
            // A pixel is dark when its middle byte is under 128, and the comparison adds 1 only
            // when the two pictures disagree. Values of 0x20 and 0xF0 count, 0x20 and 0x60 do not,
            // so slight shades at the letters' edges are passed over.
            differing += ((rgb >> 8 & 0xFF) < 128) != ((pagecheck::rgbAt(b, x, y) >> 8 & 0xFF) < 128);
        });
        return differing;
    };
    const auto shown = [&] {
        vorn::test::processEvents();
        (void)widgetOf(*fPage)->grab();
        // The grab is made only to have the widget paint; what is compared is the page's own
        // drawing. The pointer still belongs to the page.
        return fPage->GetDrawOffscreen();
    };
    constexpr long kFew = 4; // edge pixels the page's layer may round otherwise
    // The two names differ in one digit, so this proves first that such a difference is more than
    // 32 pixels. Without it the tolerance of 4 could let a wrong name pass.
    ASSERT_GT(darkInOne(wordsAlone("IMG_5.JPG").get(), wordsAlone("IMG_6.JPG").get()), 8 * kFew)
        << "the words tell the images apart";
    const struct {
        const char* name;
        std::function<void()> act;
        const char* words;
    } steps[] = {
        {"slot 3 shows image 1", [] {}, "IMG_1.JPG"},
        {"image 5 dropped on slot 3", [&] { drop(5, middleOfSlot(2)); }, "IMG_5.JPG"},
        {"image 6 dropped on slot 3", [&] { drop(6, middleOfSlot(2)); }, "IMG_6.JPG"},
        {"slot 3 emptied",
         [&] {
             // The node is emptied directly, not through a drop, so the repaint is asked for by
             // hand.
             fPage->GetPage().Node(2)->ResetView();
             fPage->InvalidatePage();
         },
         ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Both temporary pictures live until the comparison is done, so passing their bare
        // pointers is in order.
        EXPECT_LE(darkInOne(shown(), wordsAlone(step.words).get()), kFew);
    }
}

// --- The current tool ---

// A tool window that names its tool.
class TToolNamingWindow : public TWindow, public MDropToolWindow {
public:
    OSType CurrentTool() const override { return fTool; }
    OSType fTool = kMouseTool;
};

// One window to open for a case. The tool counts only for windows made as TToolNamingWindow and
// the item only for the page tool window; the other is 0.
struct tToolWindowCase {
    OSType window;
    bool shown;
    OSType tool;  // what a naming window says
    short item;   // the page tool window's popup item
};

struct tToolCase {
    const char* name;
    // Opened in this order, which lets a case put a window that should win after one that should
    // lose.
    std::vector<tToolWindowCase> windows;
    OSType expected;
};

class DropViewTools : public DropViewTest, public testing::WithParamInterface<tToolCase> {};

TEST_P(DropViewTools, TheCurrentToolIsTheFirstOpenToolWindowsByTheRules) {
    // The body runs once for each case, but a static local registers the class only the first
    // time.
    static bool registered = registerViewClass<TToolNamingWindow>("TToolNamingWindow");
    (void)registered;
    // Holds the windows open until the tool has been asked for; they close when the test body
    // ends.
    std::vector<std::unique_ptr<TWindow>> windows;
    for (const tToolWindowCase& made : GetParam().windows) {
        // The four-character id becomes the widget's name, high byte first, as the ids are packed.
        const std::string name{char(made.window >> 24), char(made.window >> 16), char(made.window >> 8), char(made.window)};
        // The page tool window is built with the popup its tool is read from; any other window is
        // a naming one that answers for itself.
        const bool page = made.window == kDropToolWindowId;
        std::string ui = "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"" + name + "\">";
        if (!page)
            ui += "<property name=\"vornClass\" stdset=\"0\"><string>TToolNamingWindow</string></property>";
        else
            ui += "<layout class=\"QVBoxLayout\" name=\"c\"><item><widget class=\"QComboBox\" name=\"opti\">"
                  "<item><property name=\"text\"><string>Select</string></property></item>"
                  "<item><property name=\"text\"><string>Shift and Zoom</string></property></item>"
                  "<item><property name=\"text\"><string>Move</string></property></item>"
                  "<item><property name=\"text\"><string>Zoom</string></property></item>"
                  "<item><property name=\"text\"><string>Colour</string></property></item>"
                  "<item><property name=\"text\"><string>Mask</string></property></item>"
                  "<item><property name=\"text\"><string>Keying</string></property></item>"
                  "</widget></item></layout>";
        ui += "</widget></ui>";
        windows.push_back(NewWindowFromDesigner(ui));
        TWindow& window = *windows.back();
        if (auto* naming = dynamic_cast<TToolNamingWindow*>(&window))
            naming->fTool = made.tool;
        // Items count from 1 in the order listed above, so 3 is Move and 7 is Keying.
        if (page)
            findSubViewAs<TPopup>(window, fourCC("opti"))->SetChosenItem(made.item);
        // A window not shown still exists, and the rules tell a hidden window from a missing one.
        window.Show(made.shown);
    }
    EXPECT_EQ(fPage->GetCurrentTool(), GetParam().expected);
}

// Read together, the cases rank the windows: chroma-key tools when shown, then all tools even when
// hidden, then shift and zoom when shown, then the page tools when shown, and otherwise the mouse
// tool. Shift and zoom gives kShiftZoomTool although its window names 0, so there its being open
// decides.
INSTANTIATE_TEST_SUITE_P(
    ToolWindows, DropViewTools,
    testing::Values(
        tToolCase{"none", {}, kMouseTool},
        tToolCase{"page tools on move", {{kDropToolWindowId, true, 0, 3}}, kMoveTool},
        tToolCase{"page tools on keying", {{kDropToolWindowId, true, 0, 7}}, kKeyingTool},
        tToolCase{"page tools on the mask item", {{kDropToolWindowId, true, 0, 6}}, kMouseTool},
        tToolCase{"page tools hidden", {{kDropToolWindowId, false, 0, 3}}, kMouseTool},
        tToolCase{"shift and zoom over page tools",
                  {{kDropToolWindowId, true, 0, 3}, {kShiftZoomWindowId, true, 0, 0}},
                  kShiftZoomTool},
        tToolCase{"shift and zoom hidden", {{kShiftZoomWindowId, false, 0, 0}}, kMouseTool},
        tToolCase{"all tools even hidden",
                  {{kShiftZoomWindowId, true, 0, 0}, {kAllToolsWindowId, false, kColourAdjustTool, 0}},
                  kColourAdjustTool},
        tToolCase{"chroma-key tools shown first",
                  {{kAllToolsWindowId, true, kColourAdjustTool, 0}, {kChromaKeyToolWindowId, true, kKeyingTool, 0}},
                  kKeyingTool},
        tToolCase{"chroma-key tools hidden",
                  {{kAllToolsWindowId, true, kDropZoomTool, 0}, {kChromaKeyToolWindowId, false, kKeyingTool, 0}},
                  kDropZoomTool}),
    [](const testing::TestParamInfo<tToolCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "chroma-key
        // tools hidden" becomes chroma_key_tools_hidden. Case names must stay different after this
        // change, as duplicates are refused.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace

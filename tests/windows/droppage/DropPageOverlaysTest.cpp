// File overlays on the drop page: each is an overlay view that composes its graphic into the
// page, takes a graphic dropped from a strip, and is chosen for a new graphic by Option-click or
// by the review window's request, through the pick window when several come into question.

#include "windows/droppage/DropView.h"

#include "droppage/DropPageFakes.h"
#include "windows/droppage/DropPageViewClasses.h"
#include "windows/droppage/DropPageWindow.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/OverlayView.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateFile.h"
#include "layout/objects/ImageObject.h"
#include "windows/layout/OverlayFixture.h"
#include "windows/framework/DataDrag.h"
#include "windows/framework/Widgets.h"
#include "platform/graphics/OffscreenImage.h"
#include "utilities/files/FolderGlobals.h"

#include <QImage>
#include <QWidget>

namespace {

using vorn::TOverlayView;

class TGreyPictures : public vorn::MDropPictureSource {
public:
    vorn::tDropPicture LoadPicture(short) override {
        const Rect bounds{0, 0, 60, 90};
        return vorn::adoptDropPicture(myNewColoredGWorld(&bounds, RGBColor{0x8080, 0x8080, 0x8080}));
    }
};

struct tOverlayDesc {
    const char* name;
    const char* category;
    short kind; // 1 its own category, 2 the current category
    CLongRect_AC bounds;
};

// A 10 by 5 inch page: one slot under four file overlays. "Frame" and "Stars" keep their own
// categories and overlap at the left; "Logo" follows the current category over both; "Cut" is
// a cut-out at the right.
class DropPageOverlaysTest : public OverlayFolderTest {
protected:
    void SetUp() override {
        OverlayFolderTest::SetUp();
        registerDropPageViewClasses();
        gTemplateFSSpec = folderForm("App/Templates");
        addGraphic("BORDERS", "FRAME.PNG", {40, 40}, Qt::red);
        addGraphic("BORDERS", "OVAL.PNG", {40, 80}, Qt::magenta);
        addGraphic("FUN", "STARS.PNG", {40, 40}, Qt::blue);
        addGraphic("LOGOS", "LOGO.PNG", {40, 40}, Qt::yellow);
        addGraphic(kCutOutCategory, "CUT.PNG", {40, 40}, Qt::green);
        setCurrentCategory(Str31("LOGOS"));

        tTemplateLayout layout;
        layout.pageWidth = 720;
        layout.pageHeight = 360;
        layout.inchWidth = 10;
        layout.inchHeight = 5;
        layout.objects.push_back(TImageObject::New(pointsRect(36, 36, 324, 684)));
        const tOverlayDesc overlays[] = {
            {"FRAME.PNG", "BORDERS", 1, pointsRect(36, 36, 200, 300)},
            {"STARS.PNG", "FUN", 1, pointsRect(100, 100, 250, 350)},
            {"LOGO.PNG", "", 2, pointsRect(260, 36, 320, 400)},
            {"CUT.PNG", kCutOutCategory, 1, pointsRect(36, 500, 200, 684)},
        };
        for (const tOverlayDesc& desc : overlays) {
            auto overlay = TFileOverlayObject::New(desc.bounds);
            overlay->SetNewFile(FSSpec{0, 0, Str63(desc.name)}, Str31(desc.category));
            overlay->fKind = desc.kind;
            overlay->fUseCurrentCategory = desc.kind == 2;
            layout.objects.push_back(std::move(overlay));
        }
        const tBytes bytes = writtenTemplate(layout);
        writeFile("App/Templates/Overlays", std::string(bytes.begin(), bytes.end()));

        fPage = openDropPage(fKit, QSize(900, 560), fSitting, fPictures, "Overlays");
    }
    void TearDown() override {
        fKit.reset();
        OverlayFolderTest::TearDown();
    }

    // A point of the view at page points (top, left).
    QPoint at(int top, int left) const {
        return fPage->GetPageFrame().topLeft() + QPoint(int(left * fPage->GetFactor()), int(top * fPage->GetFactor()));
    }
    QColor shownAt(QPoint where) {
        vorn::test::processEvents();
        return widgetOf(*fPage)->grab().toImage().pixelColor(where);
    }
    TOverlayView* overlayShowing(const char* name) const {
        for (TDropSubview* view : fPage->GetDropSubviews())
            if (auto* overlay = dynamic_cast<TOverlayView*>(view))
                if (overlay->GetFileOverlayObject()->fGraphicFile.name == Str63(name))
                    return overlay;
        return nullptr;
    }
    // The graphic's name of the overlay being changed; empty for none.
    std::string target() const {
        const TOverlayView* view = fPage->GetTargetOverlay();
        return view ? std::string(view->GetFileOverlayObject()->fGraphicFile.name.text()) : "";
    }
    void optionClick(QPoint where) {
        fKit->press(kDropViewId, where, Qt::AltModifier);
        fKit->release(kDropViewId, where);
    }
    void click(QPoint where) {
        fKit->press(kDropViewId, where);
        fKit->release(kDropViewId, where);
    }
    // Answers the pick window: the popup's items seen, then `item` chosen with OK, or Cancel
    // for 0.
    void answerPick(short item, std::vector<std::string>* listed = nullptr) {
        vorn::test::whilePosed(fourCC("piov"), [item, listed](TWindow& window) {
            auto* popup = findSubViewAs<TPopup>(window, fourCC("pick"));
            ASSERT_NE(popup, nullptr);
            if (listed)
                *listed = popup->GetItemTexts();
            if (item > 0) {
                popup->Choose(item);
                findSubViewAs<TButton>(window, fourCC("ok  "))->Press();
            } else
                findSubViewAs<TButton>(window, fourCC("canc"))->Press();
        });
    }

    TFakeDropSitting fSitting;
    TGreyPictures fPictures;
    std::unique_ptr<vorn::test::CWindowKit> fKit;
    TDropView* fPage = nullptr;
};

TEST_F(DropPageOverlaysTest, FileOverlaysDrawTheirGraphicsOverTheSlot) {
    std::vector<OSType> kinds;
    for (TDropSubview* view : fPage->GetDropSubviews())
        kinds.push_back(view->GetKind());
    EXPECT_EQ(kinds, (std::vector<OSType>{vorn::kDropNodeId, vorn::kDropOverlayId, vorn::kDropOverlayId,
                                          vorn::kDropOverlayId, vorn::kDropOverlayId}));
    ASSERT_NE(overlayShowing("FRAME.PNG"), nullptr);
    EXPECT_NE(overlayShowing("FRAME.PNG")->GetOffscreen(), nullptr);
    // Each graphic covers its frame, the later one over the earlier where they overlap.
    EXPECT_EQ(shownAt(at(60, 60)), QColor(Qt::red));
    EXPECT_EQ(shownAt(at(150, 150)), QColor(Qt::blue));
    EXPECT_EQ(shownAt(at(290, 200)), QColor(Qt::yellow)) << "the current category's logo";
    EXPECT_EQ(shownAt(at(100, 600)), QColor(Qt::green));
    // The slot shows between them, and the page around it.
    EXPECT_EQ(shownAt(at(100, 420)), QColor(0xE8, 0xE8, 0xE8));
    EXPECT_EQ(shownAt(at(340, 420)), QColor(Qt::white));
    fKit->screenshot("drop-page-file-overlays");
}

// The full-size keying's background is made of the overlays before the keyed node only: neither
// the picture of a lower node nor an overlay above the node is in it.
TEST_F(DropPageOverlaysTest, FullSizeKeyingKeysOverTheOverlaysBeneathTheNodeOnly) {
    tTemplateLayout layout;
    layout.pageWidth = 720;
    layout.pageHeight = 360;
    layout.inchWidth = 10;
    layout.inchHeight = 5;
    auto frame = TFileOverlayObject::New(pointsRect(36, 36, 200, 300));
    frame->SetNewFile(FSSpec{0, 0, Str63("FRAME.PNG")}, Str31("BORDERS"));
    frame->fKind = 1;
    layout.objects.push_back(std::move(frame));
    layout.objects.push_back(TImageObject::New(pointsRect(200, 36, 324, 300)));
    auto keyed = TImageObject::New(pointsRect(36, 36, 324, 684));
    keyed->fComposite = true;
    layout.objects.push_back(std::move(keyed));
    auto stars = TFileOverlayObject::New(pointsRect(100, 400, 250, 600));
    stars->SetNewFile(FSSpec{0, 0, Str63("STARS.PNG")}, Str31("FUN"));
    stars->fKind = 1;
    layout.objects.push_back(std::move(stars));
    const tBytes bytes = writtenTemplate(layout);
    writeFile("App/Templates/Keyed Over", std::string(bytes.begin(), bytes.end()));
    fSitting.fCount = 1;
    fPage = openDropPage(fKit, QSize(900, 560), fSitting, fPictures, "Keyed Over");
    ASSERT_TRUE(fPage);
    dropNodeView(*fPage, 0).PreviewImage(1);
    dropNodeView(*fPage, 1).PreviewImage(1);
    vorn::test::processEvents();
    EXPECT_EQ(shownAt(at(280, 100)).red(), 0x80) << "the lower node's grey is on the page";

    TDropPreviewImage& node = dropNodeView(*fPage, 1);
    const vorn::tOwnedOffscreen background = node.NewPrepareOverlayOffscreen2();
    ASSERT_TRUE(background);
    const QImage taken = offscreenToImage(background.get());
    const Rect& place = node.GetFrame();
    ASSERT_EQ(taken.size(), QSize(place.width(), place.height()));
    const auto takenAt = [&](int top, int left) {
        const QPoint onPage = at(top, left) - fPage->GetPageFrame().topLeft();
        return taken.pixelColor(onPage.x() - place.left, onPage.y() - place.top);
    };
    EXPECT_EQ(takenAt(100, 100), QColor(Qt::red)) << "the overlay beneath";
    EXPECT_EQ(takenAt(280, 100), QColor(Qt::white)) << "not the lower node's picture";
    EXPECT_EQ(takenAt(175, 500), QColor(Qt::white)) << "not the overlay above";
}

TEST_F(DropPageOverlaysTest, AGraphicFromTheStripDroppedOnAnOverlayShowsOnThePage) {
    optionClick(at(60, 60));
    TOverlayView* frame = overlayShowing("FRAME.PNG");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetSettingsWindow(), nullptr);
    auto* strip = findSubViewAs<TFolderOverlayList>(*frame->GetSettingsWindow(), fourCC("smpc"));
    ASSERT_NE(strip, nullptr);
    short oval = 0;
    for (short column = 1; column <= short(strip->CountFiles()); ++column)
        if (strip->GetFileName(column) == "OVAL.PNG")
            oval = column;
    ASSERT_GT(oval, 0);
    // The strip docks at an edge of the display; here it must not lie over the page.
    widgetOf(*frame->GetSettingsWindow())->move(0, 3000);
    // Dropped where the frame lies (over the slot): the overlay takes it, not the slot.
    TOverlayPackage package(strip, {5, 5}, QRect(0, 0, 70, 82), oval);
    const QPoint where = at(60, 60);
    TDragHandler* handler = FindDragHandler(ViewToGlobalPt(*fPage, where), package);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetView(), frame);
    handler->HandleDrop(ViewToGlobalPt(*fPage, where), package);
    EXPECT_EQ(frame->GetFileOverlayObject()->fGraphicFile.name, Str63("OVAL.PNG"));
    EXPECT_EQ(shownAt(at(60, 60)), QColor(Qt::magenta));
    EXPECT_EQ(shownAt(at(150, 150)), QColor(Qt::blue)) << "the overlay above it stays";
    fKit->screenshot("drop-page-overlay-changed");
}

TEST_F(DropPageOverlaysTest, AnOptionClickTakesTheChangeableOverlayThereOrAsksWhichOne) {
    // Only the fixed frame lies here.
    optionClick(at(60, 60));
    EXPECT_EQ(target(), "FRAME.PNG");
    EXPECT_TRUE(overlayShowing("FRAME.PNG")->IsFramed());
    // Two lie here: the pick window lists them, the front one first; its choice is taken.
    std::vector<std::string> listed;
    answerPick(2, &listed);
    optionClick(at(150, 150));
    EXPECT_EQ(listed, (std::vector<std::string>{"STARS.PNG", "FRAME.PNG"}));
    EXPECT_EQ(target(), "FRAME.PNG");
    answerPick(1);
    optionClick(at(150, 150));
    EXPECT_EQ(target(), "STARS.PNG");
    EXPECT_FALSE(overlayShowing("FRAME.PNG")->IsFramed()) << "one overlay is changed at a time";
    // Cancelled: the target stays and the click goes no further (the slot is not selected).
    answerPick(0);
    optionClick(at(150, 150));
    EXPECT_EQ(target(), "STARS.PNG");
    EXPECT_EQ(fPage->GetPage().GetSelectedView(), nullptr);
}

TEST_F(DropPageOverlaysTest, ClicksThatAreNoPickGoOnToTheSlotBeneath) {
    // The logo follows the current category: an Option-click on it changes nothing and stops
    // there.
    optionClick(at(290, 200));
    EXPECT_EQ(target(), "");
    EXPECT_EQ(fPage->GetPage().GetSelectedView(), nullptr);
    // A plain click on an overlay over the slot selects the slot.
    click(at(60, 60));
    EXPECT_EQ(target(), "");
    EXPECT_NE(fPage->GetPage().GetSelectedView(), nullptr);
    click(at(340, 420));
    EXPECT_EQ(fPage->GetPage().GetSelectedView(), nullptr);
    // Option over the slot alone is a plain click.
    optionClick(at(280, 600));
    EXPECT_EQ(target(), "");
    EXPECT_NE(fPage->GetPage().GetSelectedView(), nullptr);
}

TEST_F(DropPageOverlaysTest, ANewGraphicGoesToTheChangeableOverlayOutsideTheCutOuts) {
    // Frame and Stars qualify (the cut-out and the logo do not): the operator picks, in page
    // order.
    std::vector<std::string> listed;
    answerPick(2, &listed);
    fPage->GetGraphicToChange();
    EXPECT_EQ(listed, (std::vector<std::string>{"FRAME.PNG", "STARS.PNG"}));
    EXPECT_EQ(target(), "STARS.PNG");
    // With one left it is taken at once.
    overlayShowing("STARS.PNG")->ResignTarget();
    overlayShowing("FRAME.PNG")->GetFileOverlayObject()->fKind = 2;
    fPage->GetGraphicToChange();
    EXPECT_EQ(target(), "STARS.PNG");
}

TEST_F(DropPageOverlaysTest, OverlaysThatFollowTheCurrentCategoryChangeWithIt) {
    addGraphic("SPORTS", "LOGO.PNG", {40, 40}, Qt::cyan);
    ASSERT_EQ(shownAt(at(290, 200)), QColor(Qt::yellow));
    setCurrentCategory(Str31("SPORTS"));
    fPage->UpdateRelativeGraphics();
    EXPECT_EQ(shownAt(at(290, 200)), QColor(Qt::cyan));
    EXPECT_EQ(shownAt(at(60, 60)), QColor(Qt::red)) << "an overlay of its own category stays";
}

} // namespace

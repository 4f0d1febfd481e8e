// The one-up view, the chroma-key tool window that Edit binds to it, and its shift-and-zoom
// palette on the offscreen display: every drag, nudge, arrow and zoom step goes into the image's
// record at once and comes back after the review window opens again; the image file is never
// rewritten.

#include "windows/app/ReviewWindowFixture.h"

#include "windows/droppage/ChromaKeyToolWindow.h"

#include "layout/graphics/GraphicsFolder.h"
#include "windows/layout/OverlayLists.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Application.h"
#include "platform/framework/TickSource.h"
#include "windows/framework/OffscreenImage.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "preferences/general/InputSettings.h"
#include "review/PreviewFraming.h"
#include "windows/review/OneUpPreviewView.h"
#include "windows/review/ShiftZoomPalette.h"
#include "sittings/ImageFileObject.h"
#include "sittings/PerImageRecordFiles.h"
#include "sittings/VORNFileHandler.h"
#include "support/RecordingAlerts.h"

#include <QTabWidget>
#include <QTableView>

#include <array>
#include <fstream>
#include <iterator>

namespace {

constexpr OSType kShownPicture = fourCC("cpic");

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OneUpPreviewTest : public ReviewWindowFixture {
protected:
    void SetUp() override {
        ReviewWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        fSavedKeepProperties = getMyInputPrefs()->keepImageProperties;
        useOneUpSettings();
        // Large enough that a step of 3 points is several preview pixels.
        picture("A_0001.jpg", 1440, 960, 0xC08040);
        fFirstFile = bytesOf(fFolder / "A_0001.jpg");
    }
    void TearDown() override {
        getMyInputPrefs()->keepImageProperties = fSavedKeepProperties;
        ReviewWindowFixture::TearDown();
    }

    // The review window reads the settings again as it closes: set before each opening.
    static void useOneUpSettings() {
        getMyInputPrefs()->keepImageProperties = 1;
        getMyPreviewPrefs()->previewMode = kOneUpReviewMode;
        getMyPreviewPrefs()->cropMarkMode = kCropMark8x10;
        getMyPreviewPrefs()->cropPosition = 1;
        getMyPreviewPrefs()->defaultOffset = Point{};
        getMyPreviewPrefs()->defaultZoom = 0;
        getMyPreviewPrefs()->defaultOffsetResolution = 0;
    }

    TOneUpPreviewView& oneUp(TPreviewImageWindow& review) {
        TView* main = review.GetPreviewMainView(kOneUpReviewMode);
        auto* view = main ? findSubViewAs<TOneUpPreviewView>(*main, kShownPicture) : nullptr;
        if (!view)
            throw std::runtime_error("no one-up view");
        // Drawn once, as the screen shows it: the composite is made.
        (void)widgetOf(*view)->grab();
        return *view;
    }
    tShiftAndZoom recorded(const std::string& name) {
        FSSpec spec;
        EXPECT_EQ(myMakeFSSpecFromPath(fFolder / name, &spec), noErr);
        tImageProperties record;
        if (!loadPropertiesFromFile(spec, &record))
            return tShiftAndZoom{Point{-999, -999}, -999};
        return tShiftAndZoom{record.shift, record.zoom};
    }

    SInt16 fSavedKeepProperties = 0;
    std::string fFirstFile;
};

TEST_F(OneUpPreviewTest, EachDragAndStepGoesIntoTheImagesRecordAtOnceAndSurvivesReopening) {
    TPreviewImageWindow& review = openOnTheSitting();
    ASSERT_EQ(review.GetMode(), kOneUpReviewMode);
    TOneUpPreviewView& view = oneUp(review);
    ASSERT_NE(view.GetOffscreen(), nullptr);
    const short resolution = view.GetResolution();
    const short step = previewPixels(3, resolution);
    ASSERT_GT(step, 1);

    vorn::test::CWindowKit reviewKit(review);
    // The view is edited, so that a drag and a double click in it shift and zoom.
    view.StartEdit();
    ASSERT_TRUE(view.IsEditing());
    TShiftZoomPalette* palette = view.OpenShiftAndZoomPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetOwner(), &view) << "bound when made";
    vorn::test::CWindowKit paletteKit(*palette);
    const QPoint middle = view.GetExtent().center();

    struct tCase {
        const char* name;
        std::function<void()> act;
        std::function<void(tShiftAndZoom&)> expect; // from no shift and no zoom
    };
    // A click on a hold-to-repeat arrow: the application's clock stands still between the press
    // and the release, so a slow first step (a loaded machine) is not taken for a held button.
    const auto clickArrow = [&](OSType arrow) {
        const UInt32 now = gApplication->Now();
        gApplication->SetTickSource([now] { return now; });
        paletteKit.press(arrow, {5, 5});
        paletteKit.release(arrow, {5, 5});
        gApplication->SetTickSource(systemTickSource());
    };
    const tCase cases[] = {
        {"right arrow", [&] { clickArrow(fourCC("righ")); }, [&](tShiftAndZoom& e) { e.shift.h = step; }},
        {"up arrow", [&] { clickArrow(fourCC("up  ")); }, [&](tShiftAndZoom& e) { e.shift.v = SInt16(-step); }},
        {"zoom in", [&] { paletteKit.click(fourCC("zmin")); },
         [&](tShiftAndZoom& e) { e.zoom = zoomStep(resolution); }},
        {"zoom out", [&] { paletteKit.click(fourCC("zmot")); },
         [&](tShiftAndZoom& e) { e.zoom = SInt16(-zoomStep(resolution)); }},
        {"left key", [&] { paletteKit.key(Qt::Key_Left); }, [&](tShiftAndZoom& e) { e.shift.h = SInt16(-step); }},
        {"plus key", [&] { paletteKit.key(Qt::Key_Plus); }, [&](tShiftAndZoom& e) { e.zoom = zoomStep(resolution); }},
        {"double click in the view", [&] { reviewKit.doubleClick(kShownPicture, middle); },
         [&](tShiftAndZoom& e) { e.zoom = zoomStep(resolution); }},
        // The picture follows the mouse: 40 points right is that many points of the frame.
        {"drag to the right", [&] { reviewKit.dragWithin(kShownPicture, middle, middle + QPoint(40, 0)); },
         [&](tShiftAndZoom& e) { e.shift.h = SInt16(std::lround(40 * view.PreviewPixelsPerPoint())); }},
        {"drag up and left", [&] { reviewKit.dragWithin(kShownPicture, middle, middle + QPoint(-20, -30)); },
         [&](tShiftAndZoom& e) {
             const double scale = view.PreviewPixelsPerPoint();
             e.shift = Point{SInt16(std::lround(-30 * scale)), SInt16(std::lround(-20 * scale))};
         }},
    };
    EXPECT_GT(view.PreviewPixelsPerPoint(), 0.5);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        paletteKit.click(fourCC("rshz"));
        ASSERT_EQ(recorded("A_0001.jpg"), tShiftAndZoom{});
        c.act();
        tShiftAndZoom expected;
        c.expect(expected);
        EXPECT_EQ(view.GetShiftAndZoom(), expected);
        EXPECT_EQ(recorded("A_0001.jpg"), expected) << "written at once";
        EXPECT_FALSE(view.IsDragging());
    }
    EXPECT_EQ(bytesOf(fFolder / "A_0001.jpg"), fFirstFile) << "the image file is never rewritten";
    paletteKit.screenshot("review-shift-zoom-palette");
    (void)widgetOf(view)->grab();
    screenshot(review, "review-one-up-shifted");

    // The review window opens again on the same values.
    const tShiftAndZoom last = view.GetShiftAndZoom();
    fWindows.CloseSittingWindows();
    useOneUpSettings();
    TPreviewImageWindow& again = openOnTheSitting();
    EXPECT_EQ(oneUp(again).GetShiftAndZoom(), last);
}

TEST_F(OneUpPreviewTest, WhileAnArrowIsHeldThePictureIsCopiedAndResampledAtTheRelease) {
    TPreviewImageWindow& review = openOnTheSitting();
    TOneUpPreviewView& view = oneUp(review);
    TShiftZoomPalette* palette = view.OpenShiftAndZoomPalette();
    ASSERT_NE(palette, nullptr);
    vorn::test::CWindowKit paletteKit(*palette);
    const int resampled = view.CountResampledComposites();

    paletteKit.press(fourCC("down"), {5, 5});
    EXPECT_TRUE(view.IsDragging());
    (void)widgetOf(view)->grab();
    EXPECT_EQ(view.CountResampledComposites(), resampled) << "a plain copy while held";
    EXPECT_EQ(recorded("A_0001.jpg"), tShiftAndZoom{}) << "written at the release";

    paletteKit.release(fourCC("down"), {5, 5});
    (void)widgetOf(view)->grab();
    EXPECT_FALSE(view.IsDragging());
    EXPECT_EQ(view.CountResampledComposites(), resampled + 1);
    EXPECT_EQ(recorded("A_0001.jpg"), view.GetShiftAndZoom());
    EXPECT_GT(view.GetShiftAndZoom().shift.v, 0);
}

TEST_F(OneUpPreviewTest, ThePalettesApplyButtonsGiveTheShownValuesToOtherImages) {
    TPreviewImageWindow& review = openOnTheSitting();
    TOneUpPreviewView& view = oneUp(review);
    TShiftZoomPalette* palette = view.OpenShiftAndZoomPalette();
    ASSERT_NE(palette, nullptr);
    vorn::test::CWindowKit paletteKit(*palette);
    TVORNFileHandler* handler = getCurrentInputHandler();
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->GetNumberOfFiles(), 3);
    handler->GetImage(3)->MarkImage(true);
    const myImageColorAdjustInfo colour{10, -4, 6, 0, 2, -8};
    const std::vector<std::string> names{"A_0001.jpg", "A_0002.jpg", "A_0003.jpg"};
    const auto colourOf = [&](const std::string& name) {
        FSSpec spec;
        EXPECT_EQ(myMakeFSSpecFromPath(fFolder / name, &spec), noErr);
        tImageProperties record;
        return loadPropertiesFromFile(spec, &record) ? record.colorAdjust : myImageColorAdjustInfo{99};
    };
    const auto same = [](const myImageColorAdjustInfo& a, const myImageColorAdjustInfo& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue && a.dark == b.dark && a.light == b.light &&
               a.gamma == b.gamma;
    };

    struct tCase {
        const char* name;
        OSType button;
        std::vector<bool> coloured; // which images take the colour (the first is the one shown)
        bool shifted;               // whether the others take the shift and zoom
    };
    for (const tCase& c : {tCase{"colour to all", fourCC("apac"), {true, true, true}, false},
                           tCase{"colour to the marked", fourCC("apmc"), {true, false, true}, false},
                           tCase{"shift and zoom to all", fourCC("apsz"), {true, false, false}, true}}) {
        SCOPED_TRACE(c.name);
        // The others start without a record; the shown one holds the colour, a shift and a zoom.
        for (const std::string& name : {names[1], names[2]})
            std::filesystem::remove(fFolder / ("._" + name));
        view.SetColorAdjustment(myImageColorAdjustInfo{});
        paletteKit.click(fourCC("rshz"));
        for (const std::string& name : {names[1], names[2]})
            ASSERT_TRUE(same(colourOf(name), myImageColorAdjustInfo{99})) << name << " has no record yet";
        view.SetColorAdjustment(colour);
        paletteKit.click(fourCC("zmin"));
        paletteKit.click(c.button);
        const tShiftAndZoom none{Point{-999, -999}, -999};
        for (size_t n = 1; n < names.size(); ++n) {
            EXPECT_EQ(same(colourOf(names[n]), colour), c.coloured[n]) << names[n];
            // A record made for the colour starts from the settings' framing, not the view's.
            EXPECT_EQ(recorded(names[n]), c.shifted ? view.GetShiftAndZoom() : c.coloured[n] ? tShiftAndZoom{} : none)
                << names[n];
        }
    }
    EXPECT_EQ(bytesOf(fFolder / "A_0001.jpg"), fFirstFile) << "the image file is never rewritten";
    paletteKit.screenshot("review-shift-zoom-palette-apply");

    // Without the per-image records there is nowhere to put the values.
    getMyInputPrefs()->keepImageProperties = 0;
    palette->SetOwner(&view);
    for (OSType button : {fourCC("apsz"), fourCC("apac"), fourCC("apmc")})
        EXPECT_FALSE(widgetOf(*palette->FindSubView(button))->isEnabled());
}

TEST_F(OneUpPreviewTest, DefaultsMadeAtOneResolutionAreScaledForAnother) {
    // Made on a preview of twice the resolution of the one shown, for images without a record
    // (while the settings keep records, each image gets one from the defaults as it comes).
    getMyInputPrefs()->keepImageProperties = 0;
    getMyPreviewPrefs()->defaultOffset = Point{20, -40};
    getMyPreviewPrefs()->defaultZoom = 16;
    getMyPreviewPrefs()->defaultOffsetResolution = 400;
    TPreviewImageWindow& review = openOnTheSitting();
    TOneUpPreviewView& view = oneUp(review);
    // The resolution shown follows the window's place on the screen: a quarter or half of 400 here.
    const short resolution = view.GetResolution();
    ASSERT_TRUE(resolution == 100 || resolution == 200) << resolution;
    const short divisor = short(400 / resolution);
    EXPECT_EQ(view.GetShiftAndZoom(), (tShiftAndZoom{Point{short(20 / divisor), short(-40 / divisor)}, short(16 / divisor)}));
}

TEST_F(OneUpPreviewTest, APictureShiftedOutOfItsFrameSaysSo) {
    TPreviewImageWindow& review = openOnTheSitting();
    TOneUpPreviewView& view = oneUp(review);
    view.ShiftBy(Point{0, 30000});
    (void)widgetOf(view)->grab();
    EXPECT_TRUE(view.IsShiftedTooFar());
    view.Reset();
    (void)widgetOf(view)->grab();
    EXPECT_FALSE(view.IsShiftedTooFar());
}

// Edit binds the chroma-key tool window to the one-up view, opened on shift and zoom.
TNewCKToolWindow& editInToolWindow(TPreviewImageWindow& review) {
    gLastTab = kShiftZoomTab;
    vorn::test::CWindowKit(review).click(fourCC("edit"));
    auto* tools = dynamic_cast<TNewCKToolWindow*>(findWindowByIdentifier(kChromaKeyToolWindowId));
    if (!tools)
        throw std::runtime_error("no chroma-key tool window");
    return *tools;
}

bool hidden(TView& within, OSType identifier) {
    TView* view = within.FindSubView(identifier);
    return !view || widgetOf(*view)->isHidden();
}

TEST_F(OneUpPreviewTest, EditBindsTheChromaKeyToolWindowWhoseNudgesAndZoomsWriteTheRecord) {
    TPreviewImageWindow& review = openOnTheSitting();
    TOneUpPreviewView& view = oneUp(review);
    const short resolution = view.GetResolution();
    const SInt16 step = previewPixels(3, resolution), zoom = zoomStep(resolution);
    ASSERT_GT(step, 1);

    TNewCKToolWindow& tools = editInToolWindow(review);
    EXPECT_TRUE(tools.IsShown());
    EXPECT_EQ(tools.GetOwner(), static_cast<MToolWindowOwner*>(&view));
    EXPECT_EQ(tools.GetViewToAdjust(), nullptr) << "not a node of a page";
    EXPECT_TRUE(view.IsEditing());
    EXPECT_TRUE(hidden(review, fourCC("pmod"))) << "the mode popup waits for the editing to end";
    vorn::test::CWindowKit toolKit(tools);
    auto* tabs = widgetOf<QTabWidget>(*tools.FindSubView(fourCC("stab")));
    EXPECT_FALSE(tabs->isTabEnabled(kKeyingTab - 1)) << "a preview is not keyed";
    EXPECT_EQ(tabs->currentIndex(), kShiftZoomTab - 1);
    EXPECT_TRUE(hidden(tools, fourCC("anvw"))) << "a preview has no angle";
    for (OSType button : {fourCC("apsz"), fourCC("apac"), fourCC("apmc")})
        EXPECT_TRUE(toolKit.isEnabled(button)) << fourCCToString(button) << " while images keep records";
    EXPECT_EQ(toolKit.textOf(fourCC("file")), "A_0001.jpg");

    // The arrows step at the press and hold the view quick until the release; the zoom buttons
    // step at each click.
    struct tCase {
        const char* name;
        OSType button;
        bool held;
        tShiftAndZoom expected; // from no shift and no zoom
    };
    const tCase cases[] = {
        {"left", fourCC("left"), true, {Point{0, SInt16(-step)}, 0}},
        {"right", fourCC("righ"), true, {Point{0, step}, 0}},
        {"up", fourCC("up  "), true, {Point{SInt16(-step), 0}, 0}},
        {"down", fourCC("down"), true, {Point{step, 0}, 0}},
        {"zoom in", fourCC("zmin"), false, {Point{}, zoom}},
        {"zoom out", fourCC("zmot"), false, {Point{}, SInt16(-zoom)}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        toolKit.click(fourCC("rshz"));
        ASSERT_EQ(recorded("A_0001.jpg"), tShiftAndZoom{});
        if (c.held) {
            // The clock stands still while held, so a slow step (a loaded machine) is not taken
            // for a hold long enough to repeat.
            const UInt32 now = gApplication->Now();
            gApplication->SetTickSource([now] { return now; });
            toolKit.press(c.button, QPoint(8, 8));
            EXPECT_TRUE(view.IsDragging()) << "a plain copy while held";
            EXPECT_EQ(recorded("A_0001.jpg"), tShiftAndZoom{}) << "written at the release";
            toolKit.release(c.button, QPoint(8, 8));
            gApplication->SetTickSource(systemTickSource());
        } else {
            toolKit.click(c.button);
        }
        EXPECT_FALSE(view.IsDragging());
        EXPECT_EQ(view.GetShiftAndZoom(), c.expected);
        EXPECT_EQ(recorded("A_0001.jpg"), c.expected) << "written at once";
        EXPECT_EQ(toolKit.textOf(fourCC("shho")), std::to_string(c.expected.shift.h));
        EXPECT_EQ(toolKit.textOf(fourCC("shve")), std::to_string(c.expected.shift.v));
        EXPECT_EQ(toolKit.textOf(fourCC("zoom")), std::to_string(c.expected.zoom));
    }
    // A drag in the view moves the picture while it is edited, and the readouts follow.
    toolKit.click(fourCC("rshz"));
    const QPoint middle = view.GetExtent().center();
    vorn::test::CWindowKit(review).dragWithin(kShownPicture, middle, middle + QPoint(40, 0));
    EXPECT_GT(view.GetShiftAndZoom().shift.h, 0);
    EXPECT_EQ(toolKit.textOf(fourCC("shho")), std::to_string(view.GetShiftAndZoom().shift.h));
    // Values made at another resolution than the defaults' read in the defaults' resolution.
    getMyPreviewPrefs()->defaultOffsetResolution = SInt16(resolution * 2);
    toolKit.click(fourCC("rshz"));
    toolKit.click(fourCC("zmin"));
    EXPECT_EQ(view.GetShiftAndZoom().zoom, zoom);
    EXPECT_EQ(toolKit.textOf(fourCC("zoom")), std::to_string(2 * zoom));

    EXPECT_EQ(bytesOf(fFolder / "A_0001.jpg"), fFirstFile) << "the image file is never rewritten";
    toolKit.screenshot("review-one-up-chroma-key-tools");
    screenshot(review, "review-one-up-editing");
    tools.Show(false);
}

TEST_F(OneUpPreviewTest, TheEditingEndsHoweverTheToolWindowGoesAndDoneSavesFirst) {
    TPreviewImageWindow& review = openOnTheSitting();
    TVORNFileHandler* handler = getCurrentInputHandler();
    ASSERT_NE(handler, nullptr);
    struct tCase {
        const char* name;
        std::function<void(TNewCKToolWindow&)> end;
        bool saves;
    };
    const tCase cases[] = {
        {"Done", [](TNewCKToolWindow& tools) { vorn::test::CWindowKit(tools).click(fourCC("done")); }, true},
        {"hidden", [](TNewCKToolWindow& tools) { tools.Show(false); }, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        TOneUpPreviewView& view = oneUp(review);
        TNewCKToolWindow& tools = editInToolWindow(review);
        ASSERT_TRUE(view.IsEditing());
        vorn::test::CWindowKit(tools).click(fourCC("zmin"));
        const TImageFileObject* edited = view.GetImage();
        EXPECT_TRUE(view.PreviewImage(handler->GetImage(2)));
        EXPECT_EQ(view.GetImage(), edited) << "the edited image stays while it is edited";
        // The record goes: only a save brings it back.
        std::filesystem::remove(fFolder / "._A_0001.jpg");

        c.end(tools);
        vorn::test::runPostedCommands();
        EXPECT_FALSE(tools.IsShown());
        EXPECT_EQ(tools.GetOwner(), nullptr);
        EXPECT_FALSE(view.IsEditing());
        EXPECT_FALSE(hidden(review, fourCC("pmod")));
        EXPECT_EQ(recorded("A_0001.jpg") == view.GetShiftAndZoom(), c.saves);
        // No longer edited, a drag in the view moves nothing.
        const tShiftAndZoom before = view.GetShiftAndZoom();
        const QPoint middle = view.GetExtent().center();
        vorn::test::CWindowKit(review).dragWithin(kShownPicture, middle, middle + QPoint(40, 0));
        EXPECT_EQ(view.GetShiftAndZoom(), before);
    }

    // The view going with its mode lets the window go too.
    TOneUpPreviewView& view = oneUp(review);
    TNewCKToolWindow& tools = editInToolWindow(review);
    ASSERT_EQ(tools.GetOwner(), static_cast<MToolWindowOwner*>(&view));
    review.DoModeChange(kSingleImageReviewMode, false);
    EXPECT_EQ(tools.GetOwner(), nullptr);
    EXPECT_FALSE(tools.IsShown());
    EXPECT_FALSE(hidden(review, fourCC("pmod")));
}

TEST_F(OneUpPreviewTest, TheToolWindowsColourAndResetAllActOnTheEditedPictureAndItsRecord) {
    TPreviewImageWindow& review = openOnTheSitting();
    TOneUpPreviewView& view = oneUp(review);
    TNewCKToolWindow& tools = editInToolWindow(review);
    vorn::test::CWindowKit toolKit(tools);
    const auto recordedColour = [this] {
        FSSpec spec;
        EXPECT_EQ(myMakeFSSpecFromPath(fFolder / "A_0001.jpg", &spec), noErr);
        tImageProperties record;
        return loadPropertiesFromFile(spec, &record) ? colourValuesOf(record.colorAdjust)
                                                     : std::array<SInt16, 6>{-99, -99, -99, -99, -99, -99};
    };
    widgetOf<QTabWidget>(*tools.FindSubView(fourCC("stab")))->setCurrentIndex(kColourTab - 1);
    vorn::test::processEvents();
    const std::array<OSType, 6> sliders = {fourCC("red "), fourCC("gree"), fourCC("blue"),
                                           fourCC("dark"), fourCC("ligh"), fourCC("gamm")};
    for (size_t i = 0; i < sliders.size(); ++i)
        toolKit.viewAs<TShowValueScrollBar>(sliders[i]).SetValue(long(i) + 1);
    toolKit.click(fourCC("appl"));
    const std::array<SInt16, 6> applied{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(colourValuesOf(view.GetColorAdjust()), applied);
    EXPECT_EQ(recordedColour(), applied) << "written at once";
    toolKit.screenshot("review-one-up-chroma-key-colour");

    // Reset All: no shift, no zoom and no colour, in the view, its record and the sliders.
    view.Zoom(true);
    view.ShiftBy(Point{4, -6});
    toolKit.click(fourCC("zero"));
    EXPECT_EQ(view.GetShiftAndZoom(), tShiftAndZoom{});
    EXPECT_EQ(recorded("A_0001.jpg"), tShiftAndZoom{});
    const std::array<SInt16, 6> neutral{};
    EXPECT_EQ(colourValuesOf(view.GetColorAdjust()), neutral);
    EXPECT_EQ(recordedColour(), neutral);
    for (OSType slider : sliders)
        EXPECT_EQ(toolKit.viewAs<TShowValueScrollBar>(slider).GetValue(), 0) << fourCCToString(slider);

    // Without per-image records there is nowhere to give the values to.
    tools.Show(false);
    getMyInputPrefs()->keepImageProperties = 0;
    ASSERT_EQ(&editInToolWindow(review), &tools) << "found again, not made anew";
    for (OSType button : {fourCC("apsz"), fourCC("apac"), fourCC("apmc")})
        EXPECT_FALSE(toolKit.isEnabled(button)) << fourCCToString(button);
    tools.Show(false);
}

TEST_F(OneUpPreviewTest, EditWithoutAPictureAsksForOne) {
    TPreviewImageWindow& review = openOnTheSitting();
    TOneUpPreviewView& view = oneUp(review);
    ASSERT_TRUE(view.PreviewImage(nullptr));
    CRecordingAlerts alerts;
    vorn::test::CWindowKit(review).click(fourCC("edit"));
    EXPECT_EQ(alerts.fMessages, std::vector<std::string>{kSelectImageToEditMessage});
    EXPECT_FALSE(view.IsEditing());
    const TWindow* tools = findWindowByIdentifier(kChromaKeyToolWindowId);
    EXPECT_FALSE(tools && tools->IsShown());
    EXPECT_FALSE(hidden(review, fourCC("pmod")));
}

// The graphics folder of the station with a category LOGOS holding one green graphic, which the
// graphics setting names; the last chosen graphic forgotten before and after.
class OneUpGraphicsTest : public OneUpPreviewTest {
protected:
    void SetUp() override {
        OneUpPreviewTest::SetUp();
        if (HasFatalFailure())
            return;
        gMyCategory = Str31();
        gMyName = Str255();
        fSavedGraphics = *getMySelectOverlayfolderPrefs();
        getMySelectOverlayfolderPrefs()->defaultGraphicsCategory = Str31("LOGOS");
        std::filesystem::path graphics;
        ASSERT_FALSE(isUnsetFolderSpec(gOverlayFilesFSSpec));
        ASSERT_EQ(pathForFolder(gOverlayFilesFSSpec.vRefNum, gOverlayFilesFSSpec.parID, &graphics), noErr);
        std::filesystem::create_directories(graphics / "LOGOS");
        QImage star(60, 48, QImage::Format_RGB32);
        star.fill(Qt::green);
        ASSERT_TRUE(star.save(QString::fromStdString((graphics / "LOGOS" / "STAR.PNG").string()), "PNG"));
    }
    void TearDown() override {
        gMyCategory = Str31();
        gMyName = Str255();
        *getMySelectOverlayfolderPrefs() = fSavedGraphics;
        OneUpPreviewTest::TearDown();
    }
    // The colour the view shows in the middle of its crop area.
    static QColor middleColour(TOneUpPreviewView& view) {
        const QImage shown = widgetOf(view)->grab().toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }

    tSelectOverlayfolderPrefStruct fSavedGraphics;
};

TEST_F(OneUpGraphicsTest, TheGraphicsListPutsAGraphicOverThePictureThatTheNextViewStartsWith) {
    TPreviewImageWindow& review = openOnTheSitting();
    TOneUpPreviewView& view = oneUp(review);
    const QColor picture = middleColour(view);
    vorn::test::CWindowKit reviewKit(review);
    reviewKit.click(fourCC("addg"));
    TWindow* window = findWindowByIdentifier(fourCC("ouol"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShown());
    vorn::test::CWindowKit listKit(*window);
    auto& list = listKit.viewAs<TOneUpOverlayList>(fourCC("smpc"));
    EXPECT_EQ(listKit.textOf(fourCC("fold")), "LOGOS") << "on the graphics setting's category";
    ASSERT_EQ(list.GetNumberOfColumns(), 1);
    EXPECT_EQ(list.GetText(2, 1), "STAR.PNG");

    // A double click on the thumbnail puts the graphic over the picture.
    QTableView* table = list.GetTable();
    const QPoint cell = table->visualRect(table->model()->index(0, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    vorn::test::runPostedCommands();
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    vorn::test::runPostedCommands();
    EXPECT_EQ(view.GetGraphicCategory().text(), "LOGOS");
    EXPECT_EQ(view.GetGraphicName().text(), "STAR.PNG");
    ASSERT_NE(view.GetGraphic(), nullptr);
    EXPECT_EQ(middleColour(view), QColor(Qt::green));
    EXPECT_FALSE(listKit.isEnabled(fourCC("appl"))) << "the graphic shown needs no Apply";
    listKit.screenshot("review-one-up-graphics-list");
    screenshot(review, "review-one-up-with-graphic");

    // Clear takes it away; Done puts the list away.
    listKit.click(fourCC("clea"));
    EXPECT_EQ(view.GetGraphic(), nullptr);
    EXPECT_TRUE(view.GetGraphicName().empty());
    EXPECT_EQ(middleColour(view), picture);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    vorn::test::runPostedCommands();
    EXPECT_TRUE(listKit.isEnabled(fourCC("appl")));
    listKit.click(fourCC("appl"));
    ASSERT_NE(view.GetGraphic(), nullptr);
    listKit.click(fourCC("done"));
    EXPECT_FALSE(window->IsShown());

    // The review window opened again starts with the graphic last chosen.
    fWindows.CloseSittingWindows();
    useOneUpSettings();
    TOneUpPreviewView& again = oneUp(openOnTheSitting());
    EXPECT_EQ(again.GetGraphicName().text(), "STAR.PNG");
    EXPECT_NE(again.GetGraphic(), nullptr);
}

} // namespace

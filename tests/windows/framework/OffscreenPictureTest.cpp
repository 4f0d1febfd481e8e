/*
 * Checks how offscreens become pictures on screen: fitting, conversion to QImage, reuse between
 * draws, sharing with clones, and the edges that frames and adorners draw. Most view tests put an
 * offscreen with a red left half and a blue right half into a view, grab the widget and read
 * single pixels. A picture is made by a draw and not by SetOffscreen, so the order of setting,
 * grabbing and counting matters. The two counters tell a reused picture from a new one, which the
 * pixels alone could not.
 */
#include "windows/framework/OffscreenPicture.h"
#include "imaging/Offscreen.h"
#include "platform/framework/Application.h"
#include "windows/framework/Adorners.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/PortFunctions.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstring>
#include <string>
#include <vector>

using vorn::test::CWindowKit;

namespace {

// The pictures and frames have equal minimum and maximum sizes, so the layout can't stretch them
// and the pixel positions read below hold. The "cell" picture sits inside "ckvw" so that its
// events have a parent to reach, and "frm2" names an adorner that doesn't exist beside one that
// does.
constexpr const char* kPicturesWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="pics">
  <property name="windowTitle"><string>Pictures</string></property>
  <layout class="QGridLayout" name="grid">
   <item row="0" column="0"><widget class="QWidget" name="pict">
     <property name="vornClass" stdset="0"><string>TOffscreenPicture</string></property>
     <property name="minimumSize"><size><width>200</width><height>100</height></size></property>
     <property name="maximumSize"><size><width>200</width><height>100</height></size></property>
   </widget></item>
   <item row="0" column="1"><widget class="QWidget" name="ckvw">
     <property name="vornClass" stdset="0"><string>TCellRecorder</string></property>
     <layout class="QVBoxLayout" name="cellColumn">
      <item><widget class="QWidget" name="cell">
        <property name="vornClass" stdset="0"><string>TFramedOffscreenPicture</string></property>
        <property name="adorners" stdset="0"><string>T3DFrameAdorner</string></property>
        <property name="minimumSize"><size><width>100</width><height>100</height></size></property>
        <property name="maximumSize"><size><width>100</width><height>100</height></size></property>
      </widget></item>
     </layout>
   </widget></item>
   <item row="1" column="0"><widget class="QFrame" name="frm1">
     <property name="adorners" stdset="0"><string>TInFrameAdorner</string></property>
     <property name="minimumSize"><size><width>60</width><height>40</height></size></property>
     <property name="maximumSize"><size><width>60</width><height>40</height></size></property>
   </widget></item>
   <item row="1" column="1"><widget class="QFrame" name="frm2">
     <property name="adorners" stdset="0"><string>T3DButtonAdorner, TNoSuchAdorner</string></property>
     <property name="minimumSize"><size><width>60</width><height>40</height></size></property>
     <property name="maximumSize"><size><width>60</width><height>40</height></size></property>
   </widget></item>
  </layout>
 </widget>
</ui>
)";

constexpr OSType kPicture = fourCC("pict");
constexpr OSType kCell = fourCC("cell");

// A chroma-key cell that records the events its picture sends.
class TCellRecorder : public TView {
public:
    // Doesn't call the base class, so an event that reaches the cell is recorded and stops here.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override { fEvents.push_back({eventNumber, source}); }
    std::vector<std::pair<EventNumber, TEventHandler*>> fEvents;
};

// The rectangle's fields run top, left, bottom, right, hence height before width. They are 16 bits
// wide, so a side must stay within 32767. The returned owner disposes of the offscreen.
vorn::tOwnedOffscreen newOffscreen(int width, int height) {
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    return vorn::tOwnedOffscreen(myNewGWorld(&bounds));
}

// Red on the left half, blue on the right.
vorn::tOwnedOffscreen newHalvesOffscreen(int width, int height) {
    vorn::tOwnedOffscreen world = newOffscreen(width, height);
    PixMap& map = **GetGWorldPixMap(world.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows lie rowBytes apart, which may be more than width times 4, so the row step must
            // not be worked out from the width. Within a row, a pixel takes four bytes: pixel (1,
            // 0) starts at byte 4.
            UInt8* p = reinterpret_cast<UInt8*>(map.baseAddr) + y * map.rowBytes + x * 4;
            // The bytes run alpha, red, green, blue. At width 8, columns 0 to 3 get red 0xFF and
            // columns 4 to 7 blue 0xFF. Alpha stays 0, so a conversion that took it for opacity
            // would show nothing and fail the colour checks.
            const UInt8 pixel[4] = {0, UInt8(x < width / 2 ? 0xFF : 0), 0, UInt8(x < width / 2 ? 0 : 0xFF)};
            std::memcpy(p, pixel, 4);
        }
    return world;
}

// The view is given in logical pixels and ratio is the device pixels to each of them; the expected
// rectangle is in device pixels.
struct tFitCase {
    const char* name;
    QSize source;
    QSize view;
    qreal ratio;
    QRect expected;
};

TEST(OffscreenFit, FitsProportionsCentredEnlargingAllowed) {
    // The tighter side sets the scale and the rest is halved for centring. For 300 x 900 into 100
    // x 200 the height decides: 300 * 200 / 900 is 66.7, cut to 66, and (100 - 66) / 2 puts the
    // left edge at 17. At ratio 2 a 100 x 100 view counts as 200 x 200, so 100 x 50 doubles to 200
    // x 100 with its top at 50. An empty source or view gives a default QRect.
    const std::vector<tFitCase> cases = {
        {"wide into wide, enlarged", {100, 50}, {300, 100}, 1, {50, 0, 200, 100}},
        {"wide into tall", {200, 100}, {100, 300}, 1, {0, 125, 100, 50}},
        {"tall into wide", {100, 200}, {300, 100}, 1, {125, 0, 50, 100}},
        {"tall into tall, reduced", {300, 900}, {100, 200}, 1, {17, 0, 66, 200}},
        {"square into wide", {50, 50}, {300, 100}, 1, {100, 0, 100, 100}},
        {"square into tall", {400, 400}, {100, 300}, 1, {0, 100, 100, 100}},
        {"same size", {200, 100}, {200, 100}, 1, {0, 0, 200, 100}},
        {"high-DPI screen: device pixels", {100, 50}, {100, 100}, 2, {0, 50, 200, 100}},
        {"no source", {0, 0}, {100, 100}, 1, {}},
        {"no view", {10, 10}, {0, 100}, 1, {}},
    };
    for (const tFitCase& c : cases)
        EXPECT_EQ(fitOffscreenRect(c.source, c.view, c.ratio), c.expected) << c.name;
}

TEST(OffscreenImage, ShowsTheColoursOpaqueWhateverTheAlphaByte) {
    vorn::tOwnedOffscreen world = newHalvesOffscreen(8, 4);
    PixMap& map = **GetGWorldPixMap(world.get());
    reinterpret_cast<UInt8*>(map.baseAddr)[4] = 0x80; // pixel (1, 0): a mask's alpha, no opacity
    const QImage image = offscreenToImage(world.get());
    ASSERT_EQ(image.size(), QSize(8, 4));
    // Pixel (1, 0) carries alpha 0x80 and (1, 1) alpha 0, yet both must come out as the same red.
    // QColor's comparison includes alpha, so a translucent result would fail here.
    EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(7, 3), QColor(Qt::blue));
    // No offscreen gives a null image, which a caller can test for.
    EXPECT_TRUE(offscreenToImage(nullptr).isNull());
}

class OffscreenPictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        vorn::test::ensureWidgetApplication();
        // The window's text names this class by string, and the fixture makes its window as a
        // member, before a test body runs. The class must therefore be registered here, once for
        // the suite.
        registerViewClass<TCellRecorder>("TCellRecorder");
    }
    // Declared before the kit, so the application exists when the window is made and outlives it.
    TApplication application;
    CWindowKit kit{NewWindowFromDesigner(kPicturesWindow)};
    TOffscreenPicture& picture() { return kit.viewAs<TOffscreenPicture>(kPicture); }
    // Grabbing renders the widget, so a call counts as a draw and makes the picture if none is
    // kept.
    QImage grab(OSType id) { return kit.widget(id).grab().toImage(); }
};

TEST_F(OffscreenPictureTest, AnEnlargedPictureIsResampledOnceAndKeptUntilItsSourceOrSizeChanges) {
    picture().SetOffscreen(newHalvesOffscreen(100, 50));
    QImage shown = grab(kPicture);
    // 100 x 50 fills the 200 x 100 view exactly, with the colours meeting at x = 100. Both samples
    // stay 80 pixels away from that seam, where resampling may blend red and blue.
    EXPECT_EQ(shown.pixelColor(20, 50), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(180, 50), QColor(Qt::blue));
    EXPECT_EQ(picture().CountEnlargementsMade(), 1);
    EXPECT_EQ(picture().GetShownPicture().size(), QSize(200, 100));

    grab(kPicture);
    EXPECT_EQ(picture().CountPicturesMade(), 1) << "a second draw of the same size reuses the picture";

    // The source is still 100 x 50. The width now decides, at a scale of 1.6, so the new picture
    // is 160 x 80 and leaves 20 rows of the view free.
    kit.widget(kPicture).setFixedSize(160, 100);
    grab(kPicture);
    EXPECT_EQ(picture().CountEnlargementsMade(), 2) << "a new size";
    EXPECT_EQ(picture().GetShownPicture().size(), QSize(160, 80));

    // For pixels altered in place, where neither the offscreen nor the view's size has changed.
    // The kept picture goes at once; its replacement waits for the next draw.
    picture().OffscreenChanged();
    EXPECT_TRUE(picture().GetShownPicture().isNull());
    grab(kPicture);
    EXPECT_EQ(picture().CountEnlargementsMade(), 3) << "the pixels changed";

    // 40 x 20 fits the same 160 x 80 as before, so the shown size alone wouldn't reveal the
    // change. The new source must drop the picture by itself.
    picture().SetOffscreen(newHalvesOffscreen(40, 20));
    EXPECT_TRUE(picture().GetShownPicture().isNull()) << "a new source";
    grab(kPicture);
    EXPECT_EQ(picture().CountEnlargementsMade(), 4);
}

TEST_F(OffscreenPictureTest, ReductionsSameSizesAndPrintingAreOneScaledCopyKeptForTheNextDraw) {
    struct tCase {
        const char* name;
        QSize source;
        bool forPrinting;
    };
    for (const tCase& c : {tCase{"reduced", {400, 200}, false}, tCase{"same size", {200, 100}, false},
                           tCase{"enlarged for printing", {50, 25}, true}}) {
        TOffscreenPicture& view = picture();
        view.SetDrawForPrinting(c.forPrinting);
        // The same view serves the whole loop and its counters run on, so a case is measured
        // against the values it started with.
        const int enlarged = view.CountEnlargementsMade(), made = view.CountPicturesMade();
        view.SetOffscreen(newHalvesOffscreen(c.source.width(), c.source.height()));
        const QImage shown = grab(kPicture);
        // A second draw that must find the first one's picture: the count below may rise by one,
        // not two.
        grab(kPicture);
        // 50 x 25 is blown up to 200 x 100 in the printing case, yet this count must stand still,
        // since for printing the picture is a plain scaled copy. It is counted in
        // CountPicturesMade alone.
        EXPECT_EQ(view.CountEnlargementsMade(), enlarged) << c.name;
        EXPECT_EQ(view.CountPicturesMade(), made + 1) << c.name;
        EXPECT_EQ(shown.pixelColor(20, 50), QColor(Qt::red)) << c.name;
        EXPECT_EQ(shown.pixelColor(180, 50), QColor(Qt::blue)) << c.name;
    }
}

TEST_F(OffscreenPictureTest, OnAHighDensityScreenThePictureIsMadeInDevicePixels) {
    picture().SetOffscreen(newHalvesOffscreen(400, 200)); // the 200 x 100 view at twice the density
    // 400 x 200 device pixels at ratio 2 make a surface of 200 x 100 logical pixels, the unit in
    // which Draw is given its area.
    QImage screen(400, 200, QImage::Format_RGB32);
    screen.setDevicePixelRatio(2);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    picture().Draw(painter, QRect(0, 0, 200, 100));
    painter.end();
    EXPECT_EQ(picture().GetShownPicture().size(), QSize(400, 200)) << "not reduced to the view's 200 x 100";
    EXPECT_EQ(picture().CountEnlargementsMade(), 0);
    // The image is read in device pixels: (10, 100) is the logical point (5, 50).
    EXPECT_EQ(screen.pixelColor(10, 100), QColor(Qt::red));
    EXPECT_EQ(screen.pixelColor(390, 100), QColor(Qt::blue));
}

TEST_F(OffscreenPictureTest, WithoutAnOffscreenNothingIsDrawnAndDisposingRepeats) {
    const QImage before = grab(kPicture);
    picture().DisposeOffscreen();
    // The second call meets a view that has already let go and must do nothing.
    picture().DisposeOffscreen();
    EXPECT_EQ(grab(kPicture), before);
    EXPECT_EQ(picture().GetOffscreen(), nullptr);
}

TEST_F(OffscreenPictureTest, AViewAndItsClonesFreeAnOffscreenOnceWhenTheLastLetsGo) {
    // Releasing the raw pointer hands the offscreen to the shared pointer below, whose deleter
    // both notes the disposal and performs it. Two owners would free it twice.
    GWorldPtr raw = newHalvesOffscreen(20, 10).release();
    bool disposed = false;
    tSharedOffscreen shared(raw, [&disposed](GWorldPtr world) {
        disposed = true;
        myDisposeGWorld(world);
    });
    auto original = std::make_unique<TOffscreenPicture>();
    // Moved in, so the test keeps no reference of its own; otherwise the count would never reach
    // zero when the clone goes.
    original->SetOffscreen(std::move(shared));
    std::unique_ptr<TOffscreenPicture> clone = original->Clone();
    // The clone shares the offscreen itself and not a copy of its pixels, which is why the
    // pointers are equal.
    EXPECT_EQ(clone->GetOffscreen(), raw);
    original.reset();
    EXPECT_FALSE(disposed) << "the clone still shows it";
    EXPECT_EQ(offscreenToImage(clone->GetOffscreen()).pixelColor(1, 1), QColor(Qt::red));
    clone.reset();
    EXPECT_TRUE(disposed);

    // A borrowed offscreen outlives the view and its clone.
    vorn::tOwnedOffscreen kept = newHalvesOffscreen(20, 10);
    auto borrower = std::make_unique<TFramedOffscreenPicture>();
    // Lends the offscreen: "kept" remains the owner and must outlive the borrower and its clone.
    borrower->ShowOffscreen(kept.get());
    std::unique_ptr<TOffscreenPicture> framedClone = borrower->Clone();
    // Clone returns the base type, so only the cast can show that the copy is still a framed
    // picture and hasn't shrunk to its base.
    EXPECT_NE(dynamic_cast<TFramedOffscreenPicture*>(framedClone.get()), nullptr);
    borrower.reset();
    framedClone.reset();
    // Reading a pixel after both views are gone shows that neither of them disposed of what it had
    // borrowed.
    EXPECT_EQ(offscreenToImage(kept.get()).pixelColor(15, 5), QColor(Qt::blue));
}

TEST_F(OffscreenPictureTest, ADoubleClickInsideAChromaKeyCellAsksTheCellToEditItsTemplate) {
    auto& cell = kit.viewAs<TCellRecorder>(fourCC("ckvw"));
    kit.press(kCell, {50, 50});
    kit.release(kCell, {50, 50});
    EXPECT_TRUE(cell.fEvents.empty()) << "a single click does nothing";
    kit.doubleClick(kCell, {50, 50});
    ASSERT_EQ(cell.fEvents.size(), 1u);
    EXPECT_EQ(cell.fEvents[0].first, mEditCellTemplate);
    // The source is the picture that was double-clicked, not the cell that received the event.
    EXPECT_EQ(cell.fEvents[0].second, &kit.view(kCell));
    kit.doubleClick(kPicture, {50, 50}); // not in a cell: nothing reaches the window's chain
    EXPECT_EQ(cell.fEvents.size(), 1u);
}

TEST_F(OffscreenPictureTest, FramedPictureAndAdornersDrawTheirEdges) {
    kit.viewAs<TOffscreenPicture>(kCell).SetOffscreen(newHalvesOffscreen(300, 300));
    picture().SetOffscreen(newHalvesOffscreen(100, 50));
    kit.screenshot("offscreen-pictures");

    const QColor dark(0x90, 0x90, 0x90), light(0xF0, 0xF0, 0xF0);
    const QImage sunken = grab(kCell); // 100 x 100, a square picture under a sunken bevel
    // The bevel is two pixels thick, so rows 0 and 1 and columns 98 and 99 are sampled. Dark at
    // the top and left with light at the right and bottom makes the picture look sunken.
    EXPECT_EQ(sunken.pixelColor(50, 0), dark);
    EXPECT_EQ(sunken.pixelColor(50, 1), dark);
    EXPECT_EQ(sunken.pixelColor(0, 50), dark);
    EXPECT_EQ(sunken.pixelColor(99, 50), light);
    EXPECT_EQ(sunken.pixelColor(98, 50), light);
    EXPECT_EQ(sunken.pixelColor(50, 99), light);
    EXPECT_EQ(sunken.pixelColor(0, 0), dark);
    EXPECT_EQ(sunken.pixelColor(99, 0), light) << "the right edge is drawn over the top's end";
    // 300 x 300 reduces to exactly 100 x 100, so the colours meet at x = 50 and both samples lie
    // well inside the bevel.
    EXPECT_EQ(sunken.pixelColor(20, 50), QColor(Qt::red)) << "the picture inside";
    EXPECT_EQ(sunken.pixelColor(80, 50), QColor(Qt::blue));

    // The shades swap sides for a raised look. The widget is 60 x 40, so its last row is 39 and
    // its last column 59.
    const QImage raised = grab(fourCC("frm2"));
    EXPECT_EQ(raised.pixelColor(30, 0), light);
    EXPECT_EQ(raised.pixelColor(30, 39), dark);
    EXPECT_EQ(raised.pixelColor(59, 20), dark);
    EXPECT_EQ(GetAdorners(kit.view(fourCC("frm2"))).size(), 1u) << "an unknown name is skipped";

    const QImage framed = grab(fourCC("frm1"));
    EXPECT_EQ(framed.pixelColor(30, 0), QColor(Qt::black));
    EXPECT_EQ(framed.pixelColor(59, 20), QColor(Qt::black));
    // The middle must not be black, which tells an outline from a filled rectangle.
    EXPECT_NE(framed.pixelColor(30, 20), QColor(Qt::black));

    // The adorner comes back as an owned pointer, so it lives until the test ends. The grab below
    // shows that being off the view, not being destroyed, is what stops the drawing.
    std::unique_ptr<TAdorner> removed =
        RemoveAdorner(kit.view(fourCC("frm1")), GetAdorners(kit.view(fourCC("frm1")))[0]);
    ASSERT_NE(removed, nullptr);
    EXPECT_NE(grab(fourCC("frm1")).pixelColor(30, 0), QColor(Qt::black));
}

TEST(Adorners, ABevelOutsideTheAreaBeingDrawnDrawsNothing) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The frame covers 0 to 19 each way and the area being drawn 25 to 34, so they don't meet and
    // the corner stays white.
    T3DFrameAdorner().Draw(painter, QRect(0, 0, 20, 20), QRect(25, 25, 10, 10));
    painter.end();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
}

TEST(PortFunctions, PortRectAndPenPatterns) {
    QImage image(10, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_EQ(myGetPortRect(painter), QRect(0, 0, 10, 4));
    painter.setPen(QPen(Qt::black, 1));
    myGrayPattern(painter);
    painter.drawLine(0, 1, 9, 1);
    // Works on the painter that still has the grey pattern; unless it brings back a solid pen, the
    // line in row 3 would have gaps.
    myBlackPattern(painter);
    painter.drawLine(0, 3, 9, 3);
    painter.end();
    int grey = 0;
    for (int x = 0; x < 10; ++x) {
        // The comparison adds 1 for a black pixel and 0 otherwise. Only the total is checked, so
        // the pattern may start on either an odd or an even column.
        grey += image.pixelColor(x, 1) == QColor(Qt::black);
        EXPECT_EQ(image.pixelColor(x, 3), QColor(Qt::black)) << x;
    }
    EXPECT_EQ(grey, 5) << "every other pixel of the grey line";
}

} // namespace

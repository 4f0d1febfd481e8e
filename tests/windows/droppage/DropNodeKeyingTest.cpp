// A keyed node of the drop page in its window: its picture keyed over what the page drew beneath
// it, turned or not, keyed again when a lower node changes, and its full-size keying asked only
// with the keying tool.

#include "windows/droppage/DropPreviewImage.h"

#include "chromakey/KeyerManager.h"
#include "droppage/DropPageFakes.h"
#include "windows/droppage/DropPageWindow.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateFile.h"
#include "windows/framework/Widgets.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FolderTreeFixture.h"

#include <QImage>
#include <QWidget>

namespace {

// A picture of one colour with a part of it in another.
vorn::tDropPicture paintedPicture(const Rect& bounds, RGBColor colour, const Rect& part, RGBColor partColour) {
    vorn::tDropPicture picture = vorn::adoptDropPicture(myNewColoredGWorld(&bounds, colour));
    GWorldPtr painted = myNewColoredGWorld(&part, partColour);
    (void)copyGWorldToGWorld(painted, picture.get(), &part, &part);
    myDisposeGWorld(painted);
    return picture;
}

// Image 1 is red all over, image 2 orange; image 3 a subject (blue) on its right half before a
// green screen.
class CKeyingPictures : public vorn::MDropPictureSource {
public:
    vorn::tDropPicture LoadPicture(short position) override {
        const Rect bounds{0, 0, 100, 100};
        if (position != 3)
            return vorn::adoptDropPicture(myNewColoredGWorld(
                &bounds, position == 1 ? RGBColor{0xFFFF, 0, 0} : RGBColor{0xFFFF, 0x8000, 0}));
        return paintedPicture(bounds, RGBColor{0, 0xFFFF, 0}, Rect{0, 50, 100, 100}, RGBColor{0, 0, 0xFFFF});
    }
};

// The operator picks the green screen in the corner of a keyed node drawn once as its backdrop.
bool pickGreenScreen(TDropPreviewImage& node) {
    TKeyerMgr2& manager = *node.GetChromaKeyMgr();
    manager.SetOperationMode(kKeySelectBackground);
    return manager.Reshape(5, 5, true);
}

class DropNodeKeying : public DropPageFolderTest {
protected:
    void SetUp() override {
        DropPageFolderTest::SetUp();
        writeKeyedPairTemplate();
        fSitting.fCount = 3;
        fPage = openDropPage(fKit, QSize(700, 400), fSitting, fPictures, "Keyed Pair");
        ASSERT_TRUE(fPage);
        dropNodeView(*fPage, 0).PreviewImage(1);
        dropNodeView(*fPage, 1).PreviewImage(3);
        shownAt(QPoint(0, 0)); // drawn once: the keyed node's manager has its images
        ASSERT_TRUE(pickGreenScreen(dropNodeView(*fPage, 1)));
        dropNodeView(*fPage, 1).NodeChanged();
        fPage->InvalidatePage();
    }
    void TearDown() override {
        fKit.reset();
        FolderTreeTest::TearDown();
    }
    QPoint inSlot(int index, double across, double down = 0.5) {
        const Rect& frame = dropNodeView(*fPage, index).GetFrame();
        return fPage->GetPageFrame().topLeft() +
               QPoint(frame.left + int(frame.width() * across), frame.top + int(frame.height() * down));
    }
    QColor shownAt(QPoint where) {
        vorn::test::processEvents();
        return widgetOf(*fPage)->grab().toImage().pixelColor(where);
    }

    std::unique_ptr<vorn::test::CWindowKit> fKit;
    TFakeDropSitting fSitting;
    CKeyingPictures fPictures;
    TDropView* fPage = nullptr;
};

TEST_F(DropNodeKeying, KeyedNodeShowsWhatLiesBeneathThroughItsBackdrop) {
    struct Case {
        double across;
        QColor expected;
        const char* what;
    };
    for (const Case& c : {Case{0.2, QColor(255, 0, 0), "backdrop over the lower node: its red"},
                          Case{0.8, QColor(0, 0, 255), "the subject"}}) {
        const QColor shown = shownAt(inSlot(1, c.across));
        EXPECT_NEAR(shown.red(), c.expected.red(), 30) << c.what;
        EXPECT_NEAR(shown.green(), c.expected.green(), 30) << c.what;
        EXPECT_NEAR(shown.blue(), c.expected.blue(), 30) << c.what;
    }
    fKit->screenshot("drop-keyed-node");
}

TEST_F(DropNodeKeying, LowerNodesNewImageShowsThroughTheKeyedNode) {
    dropNodeView(*fPage, 0).PreviewImage(2);
    fPage->InvalidatePage();
    const QColor shown = shownAt(inSlot(1, 0.2));
    EXPECT_NEAR(shown.green(), 128, 30) << "orange now";
    EXPECT_NEAR(shown.red(), 255, 30);
}

TEST_F(DropNodeKeying, FullSizeKeyingNeedsTheKeyingTool) {
    // The page's tool is the mouse: Enter on the keyed node opens nothing.
    EXPECT_FALSE(dropNodeView(*fPage, 1).GoToZoomChromaKeyMode());
    EXPECT_FALSE(dropNodeView(*fPage, 1).GoToZoomChromaKeyMode2());
}

// Image 1 is red on its left half and blue on its right; image 2 a green screen with a magenta
// subject in its middle. Both twice as wide as high.
class CTurnedKeyingPictures : public vorn::MDropPictureSource {
public:
    vorn::tDropPicture LoadPicture(short position) override {
        const Rect bounds{0, 0, 100, 200};
        if (position == 1)
            return paintedPicture(bounds, RGBColor{0xFFFF, 0, 0}, Rect{0, 100, 100, 200}, RGBColor{0, 0, 0xFFFF});
        return paintedPicture(bounds, RGBColor{0, 0xFFFF, 0}, Rect{40, 90, 60, 110}, RGBColor{0xFFFF, 0, 0xFFFF});
    }
};

// A keyed node turned freely over the middle of a page whose left half is red and right half
// blue: what is keyed out of it shows what lies beneath each pixel where the pixel lands.
class TurnedKeyedNode : public DropPageFolderTest {
protected:
    void SetUp() override {
        DropPageFolderTest::SetUp();
        writeKeyedPairTemplate("Turned Key", pointsRect(0, 0, 288, 576), pointsRect(90, 180, 198, 396), true);
        fSitting.fCount = 2;
        fPage = openDropPage(fKit, QSize(700, 400), fSitting, fPictures, "Turned Key");
        ASSERT_TRUE(fPage);
        dropNodeView(*fPage, 0).PreviewImage(1);
        dropNodeView(*fPage, 1).PreviewImage(2);
        shownAt(QPoint(0, 0));
        ASSERT_TRUE(pickGreenScreen(keyedNode()));
    }
    void TearDown() override {
        fKit.reset();
        FolderTreeTest::TearDown();
    }
    TDropPreviewImage& keyedNode() { return dropNodeView(*fPage, 1); }
    void turn(short angle) {
        keyedNode().GetPicture().SetDoOtherAngle(angle != 0, angle, 2, true);
        keyedNode().NodeChanged();
        fPage->InvalidatePage();
    }
    // The widget point at (across, down) page pixels from the middle of the keyed node's frame.
    QPoint fromMiddle(int across, int down) {
        const Rect& frame = keyedNode().GetFrame();
        return fPage->GetPageFrame().topLeft() +
               QPoint((frame.left + frame.right) / 2 + across, (frame.top + frame.bottom) / 2 + down);
    }
    QColor shownAt(QPoint where) {
        vorn::test::processEvents();
        return widgetOf(*fPage)->grab().toImage().pixelColor(where);
    }
    void expectShown(QPoint where, QColor expected, const std::string& what) {
        const QColor shown = shownAt(where);
        EXPECT_NEAR(shown.red(), expected.red(), 40) << what;
        EXPECT_NEAR(shown.green(), expected.green(), 40) << what;
        EXPECT_NEAR(shown.blue(), expected.blue(), 40) << what;
    }

    std::unique_ptr<vorn::test::CWindowKit> fKit;
    TFakeDropSitting fSitting;
    CTurnedKeyingPictures fPictures;
    TDropView* fPage = nullptr;
};

TEST_F(TurnedKeyedNode, KeyedOutPixelsShowWhatLiesBeneathWhereTheyLand) {
    const QColor red(255, 0, 0), blue(0, 0, 255);
    for (short angle : {short(0), short(90), short(30), short(300)}) {
        SCOPED_TRACE(angle);
        turn(angle);
        const int d = keyedNode().GetFrame().height() / 4;
        for (int down : {-d, d}) {
            expectShown(fromMiddle(-d, down), red, "left of the middle, " + std::to_string(down));
            expectShown(fromMiddle(d, down), blue, "right of the middle, " + std::to_string(down));
        }
        expectShown(fromMiddle(0, 0), QColor(255, 0, 255), "the subject stays");
    }
    fKit->screenshot("drop-turned-keyed-node");
}

} // namespace

// A keyed node of the drop page in its window: its picture keyed over what the page drew beneath
// it, keyed again when a lower node changes, and its full-size keying asked only with the keying
// tool.

#include "droppage/views/DropPreviewImage.h"

#include "chromakey/KeyerManager.h"
#include "droppage/DropPageFakes.h"
#include "droppage/views/DropPageWindow.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateFile.h"
#include "platform/framework/windows/Widgets.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FolderTreeFixture.h"

#include <QImage>
#include <QWidget>

namespace {

// Image 1 is red all over, image 2 orange; image 3 a subject (blue) on its right half before a
// green screen.
class CKeyingPictures : public vorn::MDropPictureSource {
public:
    vorn::tDropPicture LoadPicture(short position) override {
        const Rect bounds{0, 0, 100, 100};
        if (position != 3)
            return vorn::adoptDropPicture(myNewColoredGWorld(
                &bounds, position == 1 ? RGBColor{0xFFFF, 0, 0} : RGBColor{0xFFFF, 0x8000, 0}));
        vorn::tDropPicture picture = vorn::adoptDropPicture(myNewColoredGWorld(&bounds, RGBColor{0, 0xFFFF, 0}));
        const Rect right{0, 50, 100, 100};
        GWorldPtr half = myNewColoredGWorld(&right, RGBColor{0, 0, 0xFFFF});
        (void)copyGWorldToGWorld(half, picture.get(), &right, &right);
        myDisposeGWorld(half);
        return picture;
    }
};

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
        // The operator picks the green screen as the backdrop.
        TKeyerMgr2& manager = *dropNodeView(*fPage, 1).GetChromaKeyMgr();
        manager.SetOperationMode(kKeySelectBackground);
        ASSERT_TRUE(manager.Reshape(5, 5, true));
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

} // namespace

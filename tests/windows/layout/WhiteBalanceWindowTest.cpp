/*
 * Runs the white balance test window on a picture made for the purpose, opened directly, from the
 * designer's View menu, and with the file choice cancelled. The window takes its image from a file
 * dialog, which here has no screen and answers from a queue, so a choice or a cancel must be
 * queued before the window opens. The tests follow one rectangle through its positions in the
 * view, by mouse and by arrow keys, and check that the window turns them into an area in image
 * pixels.
 */
#include "windows/layout/WhiteBalanceWindow.h"

#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "windows/layout/DesignWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using vorn::test::CWindowKit;

class WhiteBalanceWindowTest : public ::testing::Test {
protected:
    // The widget application comes first, and the view classes are registered before a test builds
    // a window from them. The file dialogs are shared by the whole process, so they are reset here
    // and again in TearDown to keep a leftover answer out of the next test.
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerLayoutViewClasses();
        THeadlessFileDialogs::shared().reset();
    }
    void TearDown() override { THeadlessFileDialogs::shared().reset(); }

    // A 900 x 600 picture, grey on the left and orange on the right.
    std::filesystem::path writeCard() {
        // A Rect lists top, left, bottom and right, so this one is 900 wide and 600 high, and the
        // orange one below covers the columns from 450 on.
        const Rect bounds{0, 0, 600, 900};
        GWorldPtr picture = myNewColoredGWorld(&bounds, RGBColor{0x8000, 0x8000, 0x8000});
        const Rect right{0, 450, 600, 900};
        // The orange world has the same bounds as its place in the picture, so one rectangle
        // serves as source and destination of the copy. Its owner frees it, while the picture is
        // disposed of by hand once it is written.
        vorn::tOwnedOffscreen orange(myNewColoredGWorld(&right, RGBColor{0xFFFF, 0x8000, 0}));
        EXPECT_TRUE(myCopyBits(orange.get(), picture, &right, &right, srcCopy, nullptr));
        const std::filesystem::path file = fTemp.path() / "card.png";
        EXPECT_EQ(writeGWorldToImageFile(picture, file, kFileTypePNG, 72), noErr);
        myDisposeGWorld(picture);
        return file;
    }
    // A window whose image is the card.
    std::unique_ptr<CWindowKit> openOnAnImage() {
        // Queued before the kit builds the window, because opening is what asks for the file.
        THeadlessFileDialogs::shared().queueChoice(writeCard());
        auto kit = std::make_unique<CWindowKit>(kWhiteBalanceViewID);
        vorn::test::processEvents();
        // Events are handled before and after this, so the picture is drawn again at its settled
        // size before a test reads the fitted rectangle.
        kit->viewAs<TChooseImageView>(fourCC("vw01")).Invalidate();
        vorn::test::processEvents();
        return kit;
    }

    TApplication fApplication;
    TempDir fTemp;
};

TEST_F(WhiteBalanceWindowTest, TheRectangleLiesOverTheFittedImageAndMeasuresWhereItIsDragged) {
    auto kit = openOnAnImage();
    auto& picture = kit->viewAs<TChooseImageView>(fourCC("vw01"));
    auto& layout = kit->viewAs<TWhiteBalanceView>(kLayoutViewID);
    const QRect fitted = picture.FittedRect();
    ASSERT_FALSE(fitted.isEmpty());
    // The image's proportions, as large as the picture allows, centred; the layout view on it.
    const QWidget* area = widgetOf(picture);
    // The card is 900 by 600, a ratio of 1.5. The small tolerance allows for sides rounded to
    // whole pixels, as the one pixel allowed for the centres below does.
    EXPECT_NEAR(double(fitted.width()) / fitted.height(), 1.5, 0.01);
    EXPECT_TRUE(fitted.width() == area->width() || fitted.height() == area->height());
    EXPECT_LE(std::abs(fitted.center().x() - area->width() / 2), 1);
    EXPECT_LE(std::abs(fitted.center().y() - area->height() / 2), 1);
    EXPECT_EQ(widgetOf(layout)->geometry(), fitted);
    EXPECT_EQ(layout.ViewSize(), fitted.size());

    // The test rectangle starts 150 pixels in from the top left, 200 pixels square.
    TMyObject* object = layout.GetMyObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetTypeCode(), fourCC("myob"));
    EXPECT_EQ(layout.ViewRect(object->Bounds()), QRect(150, 150, 200, 200));
    EXPECT_EQ(layout.GetUnits(), kUnitsInches);

    auto& window = dynamic_cast<TWhiteBalanceWindow&>(kit->window());
    // Image pixels to one view pixel. With a fitted width of 450 it would be 2, and the rectangle
    // at 150 with sides of 200 would measure from 300 with sides of 400. Fractions are cut off,
    // not rounded.
    const double scale = 900.0 / fitted.width();
    EXPECT_EQ(window.MeasuredArea(), QRect(int(150 * scale), int(150 * scale), int(200 * scale), int(200 * scale)));
    // The drag starts inside the rectangle, which spans 150 to 350, and goes 40 right and 20 up.
    // The corner moves from 150, 150 to 190, 130 and the size stays.
    kit->dragWithin(kLayoutViewID, {250, 250}, {290, 230});
    EXPECT_EQ(layout.ViewRect(object->Bounds()), QRect(190, 130, 200, 200));
    EXPECT_EQ(window.MeasuredArea().topLeft(), QPoint(int(190 * scale), int(130 * scale)));
    kit->click(fourCC("test"));
    EXPECT_NE(kit->textOf(fourCC("stat")).find("pixels of the image from"), std::string::npos)
        << kit->textOf(fourCC("stat"));
    EXPECT_EQ(picture.GetOffscreen(true) != nullptr, true);
    kit->screenshot("white-balance-test-window");
}

TEST_F(WhiteBalanceWindowTest, TheDesignersViewMenuOpensItAndTheKeyboardWorksIt) {
    tTemplateLayout layout;
    layout.pageWidth = 612;
    layout.pageHeight = 792;
    TDesignWindow* designer = openLayoutDesigner(std::move(layout), nullptr);
    ASSERT_NE(designer, nullptr);
    // The menu command is meant for the designer's layout view, so that view is made the target
    // before the menu choice.
    gApplication->SetTarget(designer->GetLayoutView());
    THeadlessFileDialogs::shared().queueChoice(writeCard());
    ASSERT_TRUE(gApplication->MenuChoice(cWhiteBalanceTest));
    TWindow* opened = findWindowByIdentifier(fourCC("whbl"));
    ASSERT_NE(opened, nullptr);
    {
        // The kit lives in this inner block, so it is gone before the posted commands that finish
        // the closing by Escape are run.
        CWindowKit kit(*opened);
        vorn::test::processEvents();
        auto& layoutView = kit.viewAs<TWhiteBalanceView>(kLayoutViewID);
        EXPECT_FALSE(kit.viewAs<TChooseImageView>(fourCC("vw01")).FittedRect().isEmpty()) << "the image chosen is shown";
        // The rectangle is selected from the start: with its view focused the arrows move it.
        widgetOf(layoutView)->setFocus();
        // Each arrow key moves the rectangle by one pixel, from 150, 150 to 151, 151. The drag of
        // 10 to the right then starts from there and ends at 161, 151.
        kit.key(Qt::Key_Right);
        kit.key(Qt::Key_Down);
        vorn::test::runPostedCommands();
        EXPECT_EQ(layoutView.ViewRect(layoutView.GetMyObject()->Bounds()), QRect(151, 151, 200, 200));
        kit.dragWithin(kLayoutViewID, {250, 250}, {260, 250});
        EXPECT_EQ(layoutView.ViewRect(layoutView.GetMyObject()->Bounds()), QRect(161, 151, 200, 200));
        kit.click(fourCC("test"));
        EXPECT_NE(kit.textOf(fourCC("stat")).find("pixels of the image from"), std::string::npos)
            << kit.textOf(fourCC("stat"));
        kit.screenshot("white-balance-test-window-from-menu");
        // The View menu again brings the same window to the front.
        EXPECT_EQ(runWhiteBalanceTestWindow(), opened);
        kit.key(Qt::Key_Escape);
    }
    vorn::test::runPostedCommands();
    EXPECT_EQ(findWindowByIdentifier(fourCC("whbl")), nullptr) << "Escape closed it";
    designer->Close();
    vorn::test::runPostedCommands();
}

TEST_F(WhiteBalanceWindowTest, WithoutAnImageTheRectangleIsThereAndTestSaysSo) {
    // A cancelled dialog leaves the window without an image: the fitted rectangle is empty, yet
    // the object to drag exists and the test button has to answer with a request for an image.
    THeadlessFileDialogs::shared().queueCancel();
    CWindowKit kit(kWhiteBalanceViewID);
    vorn::test::processEvents();
    auto& layout = kit.viewAs<TWhiteBalanceView>(kLayoutViewID);
    EXPECT_NE(layout.GetMyObject(), nullptr);
    EXPECT_TRUE(kit.viewAs<TChooseImageView>(fourCC("vw01")).FittedRect().isEmpty());
    kit.click(fourCC("test"));
    EXPECT_EQ(kit.textOf(fourCC("stat")), "Choose an image first.");
}

} // namespace

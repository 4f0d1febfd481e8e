#include "imaging/OwnedOffscreen.h"
#include "layout/files/TemplateThumbnails.h"
#include "layout/objects/PageObjects.h"
#include "windows/layout/LayoutViewFixture.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/Widgets.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The row with the most dark pixels: one across the letters.
int darkestRow(const QImage& image) {
    int darkest = 0, most = -1;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 40;
        if (dark > most)
            most = dark, darkest = y;
    }
    return darkest;
}

// The first dark pixel of the row; 0 when there is none.
int darkPixelIn(const QImage& image, int y) {
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 40)
            return x;
    return 0;
}

// The widest run of greys between black and white along a row: how far an edge is smeared.
int widestEdge(const QImage& image, int y) {
    int widest = 0;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        const int grey = qGray(image.pixel(x, y));
        run = grey > 40 && grey < 215 ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    return widest;
}

class PageDrawingTest : public LayoutViewTest {
protected:
    void SetUp() override {
        LayoutViewTest::SetUp();
        // Black letters and a black rule one point wide, on the white page (clear of the slots,
        // whose placeholder is grey).
        auto words = TTextObject::New(points(560, 300, 590, 400));
        words->fText = Str255("IIIIII");
        words->fStyle.size = 24;
        fWords = fView->AddObject(std::move(words));
        auto rule = TBackColorObject::New(points(745, 200, 785, 201));
        rule->fColor = gRGBBlackColor;
        fRule = fView->AddObject(std::move(rule));
    }
    // What the view shows of the object's rectangle.
    QImage shown(TLayoutObject* object) {
        vorn::test::processEvents();
        return widgetOf(*fView)->grab(fView->ViewRect(object->Bounds()).adjusted(-8, 0, 8, 0)).toImage();
    }

    TLayoutObject* fWords = nullptr;
    TLayoutObject* fRule = nullptr;
};

TEST_F(PageDrawingTest, AtFourHundredPercentLettersAndThinRulesHaveHardEdges) {
    zoomTo(12);
    ASSERT_FLOAT_EQ(fView->Zoom().ScalingFactor(), 4.0f);
    const QImage words = shown(fWords);
    const QImage rule = shown(fRule);
    const int across = darkestRow(words);
    ASSERT_LT(qGray(words.pixel(darkPixelIn(words, across), across)), 40) << "the letters are drawn";
    EXPECT_LE(widestEdge(words, across), 2) << "a letter's edge is a pixel or two of grey";
    EXPECT_LE(widestEdge(rule, rule.height() / 2), 1);
    // The rule is four pixels of black at 400 %.
    int black = 0;
    for (int x = 0; x < rule.width(); ++x)
        black += qGray(rule.pixel(x, rule.height() / 2)) < 40;
    EXPECT_EQ(black, 4);

    // The 72-pixel page enlarged as before smears the same edges: the probe tells them apart.
    vorn::tOwnedOffscreen page(drawLayoutForThumbnail(fView->GetLayout()));
    ASSERT_TRUE(page);
    const QImage enlarged =
        offscreenToImage(page.get()).scaled(fView->ViewSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage before = enlarged.copy(fView->ViewRect(fWords->Bounds()).adjusted(-8, 0, 8, 0));
    EXPECT_GT(widestEdge(before, darkestRow(before)), 2);
    const QRect at = fView->ViewRect(fWords->Bounds());
    fKit->window().Show(true);
    widgetOf(*fView)
        ->grab(at.adjusted(-40, -20, 40, 20))
        .save(QString::fromStdString((vorn::test::screenshotFolder() / "layout-designer-400-percent.png").string()));
}

TEST_F(PageDrawingTest, APageChangeShowsAtEveryZoomLevelDrawnBefore) {
    // The grey of the page at a real point, as the view shows it.
    const auto greyAt = [&](double top, double left) {
        vorn::test::processEvents();
        const QPoint at = fView->ViewRect(points(top, left, top + 1, left + 1)).topLeft();
        return qGray(widgetOf(*fView)->grab(QRect(at, QSize(1, 1))).toImage().pixel(0, 0));
    };
    zoomTo(4);
    EXPECT_GT(greyAt(765, 202.5), 215);
    zoomTo(0);
    EXPECT_GT(greyAt(765, 202.5), 215);
    fView->ResizeObject(fRule, points(745, 200, 785, 205));
    EXPECT_LT(greyAt(765, 202.5), 40);
    zoomTo(4);
    EXPECT_LT(greyAt(765, 202.5), 40) << "the picture drawn before for 200 % is not shown after the change";
}

} // namespace

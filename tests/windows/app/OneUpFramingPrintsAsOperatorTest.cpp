// What the review window's one-up view shows of an image is what the station prints of it: the
// operator zooms the first image in the one-up view (Edit, then the tool window's zoom) and the
// print preview of the toolbar shows that picture zoomed as well. The input settings keep no
// image records here: the image keeps its framing while the sitting is open.

#include "support/OperatorSession.h"

#include "preferences/general/InputSettings.h"
#include "settings/ReviewWindowModes.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/review/PreviewImageWindow.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <optional>

namespace {

using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr OSType kPreviewWindow = fourCC("ppvw");
constexpr OSType kToolWindow = fourCC("ckto");

// The pages the toolbar's Preview poses, one after the other: the first is kept, each answered OK.
std::optional<QImage> previewedFirstPage(COperatorSession& vornX, long pages, const std::string& screenshot) {
    std::optional<QImage> first;
    vornX.whenPosed(kPreviewWindow, [&] {
        TWindow* window = findWindowByIdentifier(kPreviewWindow);
        auto* picture = window ? findSubViewAs<TOffscreenPicture>(*window, fourCC("view")) : nullptr;
        if (picture && picture->GetOffscreen())
            first = offscreenToImage(picture->GetOffscreen()).convertToFormat(QImage::Format_RGB32);
        vornX.screenshot(kPreviewWindow, screenshot);
        vornX.click(kPreviewWindow, fourCC("ok  "));
    });
    for (long page = 2; page <= pages; ++page)
        vornX.whenPosed(kPreviewWindow, [&] { vornX.click(kPreviewWindow, fourCC("ok  ")); });
    vornX.click(kToolbar, fourCC("prvw"));
    return first;
}

// The mean difference of two pictures of one size over their channels (0 to 255); -1 for sizes that differ.
double meanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull())
        return -1;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(rowA[x]) - qRed(rowB[x])) + std::abs(qGreen(rowA[x]) - qGreen(rowB[x])) +
                   std::abs(qBlue(rowA[x]) - qBlue(rowB[x]));
    }
    return sum / (3.0 * a.width() * a.height());
}

TEST(OneUpFramingPrintsAsOperator, TheZoomOfTheOneUpViewIsOnThePreviewedPage) {
    const SInt16 keptRecords = getMyInputPrefs()->keepImageProperties;
    getMyInputPrefs()->keepImageProperties = 0;
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    const long captures = vornX.feedCaptures();
    ASSERT_GE(captures, 2);
    vornX.choose(kToolbar, fourCC("mode"), "One-Up");
    ASSERT_TRUE(vornX.runUntil([] {
        TPreviewImageWindow* review = findPreviewImageWindow();
        return review && review->GetMode() == kOneUpReviewMode && !review->IsLoadingPictures();
    }));
    vornX.activate(kReview);
    vornX.key(Qt::Key_A, Qt::ControlModifier);
    const long pages = (captures + 1) / 2;

    const std::optional<QImage> before = previewedFirstPage(vornX, pages, "operator-one-up-page-before");
    ASSERT_TRUE(before.has_value()) << "the preview showed no page";
    const std::optional<QImage> again = previewedFirstPage(vornX, pages, "operator-one-up-page-again");
    ASSERT_TRUE(again.has_value());
    // The first image's half of the page (the canvas's first slot).
    const auto firstHalf = [](const QImage& page) { return page.copy(0, 0, page.width() / 2, page.height()); };
    // What two previews of the same page differ by (a time stamp, the resampling).
    const double noise = meanDifference(firstHalf(*before), firstHalf(*again));
    ASSERT_GE(noise, 0) << "the pages have one size";

    // The first image, on the first page.
    vornX.activate(kReview);
    vornX.key(Qt::Key_Home);
    ASSERT_TRUE(vornX.runUntil([] {
        TPreviewImageWindow* review = findPreviewImageWindow();
        return review && review->GetShownPosition() == 1 && !review->IsLoadingPictures();
    }));
    vornX.click(kReview, fourCC("edit"));
    ASSERT_TRUE(vornX.waitForWindow(kToolWindow));
    for (int step = 0; step < 6; ++step)
        vornX.click(kToolWindow, fourCC("zmin"));
    vornX.screenshotOfDisplay("operator-one-up-zoomed");
    vornX.activate(kReview);
    const std::optional<QImage> zoomed = previewedFirstPage(vornX, pages, "operator-one-up-page-zoomed");
    ASSERT_TRUE(zoomed.has_value());
    EXPECT_GT(meanDifference(firstHalf(*before), firstHalf(*zoomed)), 4 * noise + 2)
        << "the page shows the picture zoomed as the review window does";
    getMyInputPrefs()->keepImageProperties = keptRecords;
}

} // namespace

#pragma once
// The chroma-key pages (review modes 5 and 6) as the operator's tests reach them: the demo
// sitting with its samples, the page in a mode showing the green-screen sample on its node, and
// what the tests read of the node's pictures.

#include "support/OperatorSession.h"

#include "demo/DemoPictures.h"
#include "windows/droppage/ChromaKeyTemplatePreviewWindow.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "imaging/Offscreen.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/chromakey/KeyScreenPicture.h"
#include "windows/framework/Widgets.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/ThumbnailStripWindow.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::test::chroma_page {

inline constexpr OSType kPageView = fourCC("view");      // the review window's page
inline constexpr OSType kOrderWindow = fourCC("nupc");   // the chroma-key order window
inline constexpr OSType kAdjustEditor = fourCC("mdpv");  // an order cell's Adjust editor
inline constexpr OSType kPageTools = fourCC("ddtw");     // the page's tool window

inline TDropPreviewImage* chromaPageNode() {
    TPreviewImageWindow* review = findPreviewImageWindow();
    TDropView* page = review ? review->GetDropPage() : nullptr;
    return page ? dynamic_cast<TDropPreviewImage*>(page->GetFirstViewOfType(vorn::kDropNodeId)) : nullptr;
}

// The image nodes of the order cell's Adjust editor that is up; none without it.
inline std::vector<TDropPreviewImage*> adjustEditorNodes() {
    auto* editor = dynamic_cast<TModalPreviewImageWindow*>(findWindowByIdentifier(kAdjustEditor));
    return editor ? editor->ImageNodes() : std::vector<TDropPreviewImage*>{};
}

// A point of the page's node (its own coordinates, from the top left) in the page view's.
inline QPoint onChromaNode(const TDropPreviewImage& node, QPoint inNode) {
    const TDropView* page = node.GetDropView();
    return page->GetPageFrame().topLeft() + QPoint(node.GetFrame().left, node.GetFrame().top) + inNode;
}

// The offscreen's pixels, rows of alpha, red, green and blue bytes.
inline std::vector<unsigned char> chromaPixelsOf(GWorldPtr world) {
    std::vector<unsigned char> bytes;
    if (!world)
        return bytes;
    PixMapHandle pixels = GetGWorldPixMap(world);
    Rect bounds{};
    GetPortBounds(world, &bounds);
    const auto* base = reinterpret_cast<const unsigned char*>(GetPixBaseAddr(pixels));
    const size_t row = size_t(bounds.right - bounds.left) * 4;
    for (int y = 0; y < bounds.bottom - bounds.top; ++y) {
        const unsigned char* line = base + size_t(y) * size_t(GetPixRowBytes(pixels));
        bytes.insert(bytes.end(), line, line + row);
    }
    return bytes;
}

// Whether a pixel shows the demo's green backdrop.
inline bool isBackdropGreen(int r, int g, int b) { return g > 120 && r < 70 && b < 110; }

// The share of the picture's pixels that show the demo's green backdrop.
inline double backdropGreenShare(GWorldPtr picture) {
    const std::vector<unsigned char> bytes = chromaPixelsOf(picture);
    size_t green = 0;
    for (size_t at = 0; at + 3 < bytes.size(); at += 4)
        green += isBackdropGreen(bytes[at + 1], bytes[at + 2], bytes[at + 3]);
    return bytes.empty() ? 1.0 : double(green) / double(bytes.size() / 4);
}

// A click on the sample's thumbnail in the strip, which shows it on the page's node.
inline void showSampleOnPage(COperatorSession& vornX, long sample) {
    TThumbnailStripWindow* strip = findThumbnailStrip();
    TThumbnailView* thumbnail = strip ? strip->FindThumbnail(sample) : nullptr;
    if (!thumbnail)
        throw std::runtime_error("the strip shows no thumbnail of sample " + std::to_string(sample));
    QWidget* picture = widgetOf(*thumbnail);
    vornX.clickInWindow(kThumbnailStripWindowID, picture->mapTo(picture->window(), picture->rect().center()));
}

// Puts the sample on the page's node as the operator does on a page of several: a click on the
// node selects it, a click on the sample's thumbnail shows the sample there.
inline void putOnPageNode(COperatorSession& vornX, TDropView& page, short node, long sample) {
    TDropSubview* view = page.ViewOfNode(page.GetPage().Node(node));
    ASSERT_NE(view, nullptr) << "the page has a node " << node;
    const Rect frame = view->GetFrame();
    vornX.clickAt(station::kReview, kPageView,
                  page.GetPageFrame().topLeft() + QPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
    showSampleOnPage(vornX, sample);
    ASSERT_EQ(page.GetPage().Node(node)->ImagePosition(), sample);
}

// The demo sitting with its samples, the review window in the mode (as the toolbar's View
// popup names it) on the green-screen sample: a click on its thumbnail shows it on the page's
// node.
inline TDropPreviewImage& greenScreenOnPage(COperatorSession& vornX, std::string_view mode) {
    EXPECT_TRUE(vornX.waitForWindow(station::kReview)) << "the demo settings start a sitting";
    EXPECT_EQ(vornX.feedCaptures(), kDemoPictureCount);
    vornX.choose(station::kToolbar, fourCC("mode"), mode);
    showSampleOnPage(vornX, kDemoGreenScreenSample);
    TDropPreviewImage* node = chromaPageNode();
    if (!node)
        throw std::runtime_error("the page has no node");
    EXPECT_EQ(node->GetNode().ImagePosition(), kDemoGreenScreenSample);
    return *node;
}

// Only the green-screen sample marked, as the operator marks the image shown: Images > Mark a
// Range from it to it.
inline void markOnlyTheGreenScreen(COperatorSession& vornX) {
    const OSType dialog = fourCC("mrng");
    vornX.whenPosed(dialog, [&] {
        for (OSType field : {fourCC("from"), fourCC("toim")}) {
            vornX.click(dialog, field);
            vornX.key(Qt::Key_A, Qt::ControlModifier);
            vornX.type(std::to_string(kDemoGreenScreenSample));
        }
        vornX.click(dialog, fourCC("ok  "));
    });
    vornX.activate(station::kReview);
    vornX.chooseMenu("Review", "Mark a Range");
}

// The node keyed with the tool window the page's Edit opens: Select Background, then a click on
// the backdrop beside the person's head.
inline void keyTheNode(COperatorSession& vornX, TDropPreviewImage& node, OSType tools) {
    vornX.clickAt(station::kReview, kPageView, onChromaNode(node, QPoint(40, 200)));
    vornX.click(station::kReview, fourCC("edit"));
    ASSERT_TRUE(vornX.waitForWindow(tools));
    vornX.chooseTab(tools, fourCC("stab"), "Keying");
    vornX.click(tools, fourCC("rad1"));
    vornX.clickAt(station::kReview, kPageView, onChromaNode(node, QPoint(12, 12)));
    ASSERT_LT(backdropGreenShare(node.GetPicture().CompositeWorld()), 0.02) << "the page shows the node keyed";
}

// Where a node lies on its page, as fractions of the page's width and height.
inline QRectF nodeOnPage(const Rect& frame, GWorldPtr page) {
    Rect bounds{};
    GetPortBounds(page, &bounds);
    return QRectF(double(frame.left) / bounds.width(), double(frame.top) / bounds.height(),
                  double(frame.width()) / bounds.width(), double(frame.height()) / bounds.height());
}

// That part of a page (an offscreen of the template's whole page, at any resolution), at one
// small size, to be compared pixel for pixel.
inline QImage partOfPage(GWorldPtr page, const QRectF& part) {
    Rect bounds{};
    GetPortBounds(page, &bounds);
    const QSize whole(bounds.width(), bounds.height());
    const QRect area = QRect(int(part.left() * whole.width()), int(part.top() * whole.height()),
                             int(part.width() * whole.width()), int(part.height() * whole.height()))
                           .intersected(QRect(QPoint(0, 0), whole));
    return vorn::makeScreenPart(page, whole, area).scaled(60, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The mean of the largest colour difference per pixel of two pictures of one size.
inline double meanPictureDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull())
        return 255;
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            total += std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                               std::abs(p.blue() - q.blue())});
        }
    return total / (double(a.width()) * a.height());
}

} // namespace vorn::test::chroma_page

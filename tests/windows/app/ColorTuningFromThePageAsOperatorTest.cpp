// The colour tuning window from the chroma-key pages (modes 5 and 6) as the operator opens it: Fine
// Tune in the page's tool window, then a click on the node's picture. It floats in front of the
// page, on the screen and clear of the strip, the toolbar and the tool windows, so every one of
// its controls shows, at both screen sizes.

#include "ChromaKeyPageSession.h"

#include "platform/framework/Views.h"
#include "windows/framework/Widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <string>

using vorn::test::COperatorSession;
using vorn::test::tSessionStart;
using namespace vorn::test::chroma_page;
namespace station = vorn::test::station;

namespace color_tuning_from_page {

constexpr OSType kTuning = fourCC("cotu");

// Its inside and its title bar.
QRect coverOf(const QWidget& top) {
    return QRect(QPoint(top.geometry().left(), top.frameGeometry().top()), top.geometry().bottomRight());
}

std::string sizeName(QSize display) { return std::to_string(display.width()) + "x" + std::to_string(display.height()); }

TEST(ColorTuningFromThePageAsOperator, OpensInFrontClearOfTheBarsWithEveryControlShownAtBothSizes) {
    struct tCase {
        const char* mode;
        OSType tools;
    };
    for (const QSize display : {QSize(1366, 768), QSize(1920, 1080)})
        for (const tCase& c : {tCase{"New One-Up", fourCC("ckto")}, tCase{"Chroma-Key Page", fourCC("natw")}}) {
            const std::string name = std::string(c.mode) + " at " + sizeName(display);
            SCOPED_TRACE(name);
            tSessionStart start;
            start.display = display;
            COperatorSession vornX(start);
            TDropPreviewImage& node = greenScreenOnPage(vornX, c.mode);
            keyTheNode(vornX, node, c.tools);
            if (HasFatalFailure())
                return;
            vornX.click(c.tools, fourCC("rad4")); // Fine Tune
            vornX.clickAt(station::kReview, kPageView, onChromaNode(node, QPoint(40, 200)));
            ASSERT_TRUE(vornX.waitForWindow(kTuning)) << "no colour tuning window";
            vornX.settle();
            const QWidget* tuning = widgetOf(*findWindowByIdentifier(kTuning));
            const QRect cover = coverOf(*tuning);
            EXPECT_TRUE(QRect(QPoint(0, 0), display).contains(cover)) << "off the screen: " << cover.x() << ", " << cover.y() << " " << cover.width() << " x " << cover.height();
            // Nothing of the station's stands over it: it is in front of every window it meets.
            const std::vector<OSType> stacked = vornX.stackedWindows();
            const auto tuningAt = std::find(stacked.begin(), stacked.end(), kTuning);
            ASSERT_NE(tuningAt, stacked.end());
            for (auto above = stacked.begin(); above != tuningAt; ++above) {
                TWindow* window = findWindowByIdentifier(*above);
                const QWidget* top = window ? widgetOf(*window) : nullptr;
                EXPECT_FALSE(top && top->isVisible() && coverOf(*top).intersects(cover))
                    << "'" << fourCCToString(*above) << "' stands over the tuning window";
            }
            // At 1366 x 768 the chroma-key page leaves no place beside the node off All Tools: the
            // tuning window keeps off the node it tunes rather than off All Tools.
            const bool roomBesideTheNode = display.width() >= 1920 || c.tools != fourCC("natw");
            for (const OSType bar : {OSType(kThumbnailStripWindowID), station::kToolbar, c.tools})
                if (TWindow* window = findWindowByIdentifier(bar);
                    window && widgetOf(*window)->isVisible() && (bar != c.tools || roomBesideTheNode))
                    EXPECT_FALSE(coverOf(*widgetOf(*window)).intersects(cover))
                        << "it lies over or under '" << fourCCToString(bar) << "'";
            for (const char* control : {"clor", "scr1", "scr2", "scr3", "scr4", "scr5", "scr6", "spup", "spdo", "maup",
                                        "mado", "deup", "dedo", "save", "rvrt"})
                EXPECT_TRUE(vornX.isShown(kTuning, fourCCFromString(control))) << control << " is not shown";
            vornX.screenshotOfDisplay("color-tuning-" + std::string(c.tools == fourCC("ckto") ? "mode-5" : "mode-6") +
                                      "-" + sizeName(display));
            vornX.click(kTuning, fourCC("rvrt"));
        }
}

} // namespace color_tuning_from_page

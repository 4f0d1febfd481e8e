// The session print queue of the running station as the operator uses it (support/OperatorSession.h):
// session printing switched on in the queue window, a package printed from the print toolbar
// queues the image with its thumbnail.

#include "SessionQueueAsOperator.h"

#include "support/Environment.h"
#include "support/PlacementChecks.h"

#include "platform/framework/Views.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/CompanionPrograms.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTableView>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using vorn::test::kSessionWindow;
using vorn::test::queueOnePackage;
using vorn::test::sessionQueueGrid;
using namespace vorn::test::station;

const OSType kBigSessionWindow = fourCC("bssn");
const OSType kPackageButtons = fourCC("pabu");

// The colours drawn in the first cell of the row, as the window's screenshot shows it.
std::set<QRgb> thumbnailColours(COperatorSession& vornX, OSType window, short row, const std::string& name) {
    TGridView* grid = sessionQueueGrid(window);
    TWindow* shown = findWindowByIdentifier(window);
    QWidget* top = shown ? widgetOf(*shown) : nullptr;
    if (!grid || !top)
        return {};
    const QImage picture(QString::fromStdString(vornX.screenshot(window, name).string()));
    QWidget* viewport = grid->GetTable()->viewport();
    QRect cell = grid->GetCellRect({row, 1});
    cell.moveTopLeft(viewport->mapTo(top, cell.topLeft()));
    const qreal ratio = picture.width() / qreal(std::max(1, top->width()));
    std::set<QRgb> colours;
    for (int y = cell.top() + 3; y < cell.bottom() - 3; ++y)
        for (int x = cell.left() + 3; x < cell.right() - 3; ++x)
            colours.insert(picture.pixel(int(x * ratio), int(y * ratio)) & 0xF0F0F0);
    return colours;
}

TEST(SessionQueueAsOperator, APackageQueuedShowsTheImagesThumbnailInTheQueueAndItsEnlargedCopy) {
    COperatorSession vornX;
    ASSERT_GT(vornX.feedCaptures(), 0);
    ASSERT_TRUE(queueOnePackage(vornX)) << "the package print is queued";
    EXPECT_EQ(vornX.spoolerStarts(), 0) << "nothing is printed while the session queues";

    // A blank cell is one colour; the thumbnail of a photograph many.
    EXPECT_GT(thumbnailColours(vornX, kSessionWindow, 1, "operator-session-queue").size(), 8u)
        << "the queue's first column shows the image's thumbnail";

    std::set<QRgb> enlarged;
    vornX.whenPosed(kBigSessionWindow, [&] {
        enlarged = thumbnailColours(vornX, kBigSessionWindow, 1, "operator-session-queue-enlarged");
        vornX.closeBox(kBigSessionWindow);
    });
    vornX.click(kSessionWindow, fourCC("zoom"));
    EXPECT_GT(enlarged.size(), 8u) << "the enlarged queue shows the thumbnail too";
}

// Send Order with the point-of-sale program not installed, the Package Buttons open beside the
// queue: one alert says what is missing and that the order was not sent, over the queue that asked.
TEST(SessionQueueAsOperator, AMissingPointOfSaleProgramIsSaidOnceOverTheQueue) {
    Environment programs;
    programs.set("VORN_PROGRAM_DIR", "/nonexistent/vorn-programs");
    COperatorSession vornX;
    ASSERT_GT(vornX.feedCaptures(), 0);
    ASSERT_TRUE(queueOnePackage(vornX));
    vornX.chooseMenu("Review", "Package Buttons");
    ASSERT_TRUE(vornX.waitForWindow(kPackageButtons));

    const size_t before = vornX.alertsShown().size();
    bool over = false;
    vornX.whileAlertIsUp(
        1001, "The order was not sent",
        [&] {
            const QWidget* box = vorn::test::placement::alertShown();
            TWindow* queue = findWindowByIdentifier(kSessionWindow);
            ASSERT_TRUE(box && queue && widgetOf(*queue));
            over = widgetOf(*queue)->frameGeometry().contains(vorn::test::placement::coverOf(*box).center());
            vornX.screenshotOfDisplay("session-queue-point-of-sale-missing");
        },
        "OK");
    vornX.click(kSessionWindow, fourCC("prnt"));
    vornX.settle();
    const std::vector<std::string> shown = vornX.alertsShown();
    ASSERT_EQ(shown.size(), before + 1) << "one alert";
    EXPECT_EQ(shown.back(), "The point-of-sale program is not installed: there is no /nonexistent/vorn-programs/" +
                                std::string(kPointOfSaleProgramName) + ". The order was not sent.");
    EXPECT_TRUE(over) << "the alert stands over the queue that asked";
}

} // namespace

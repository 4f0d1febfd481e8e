// The session print queue of the running station as the operator uses it (support/OperatorSession.h):
// session printing switched on in the queue window, a package printed from the print toolbar
// queues the image with its thumbnail.

#include "support/SinglePackage.h"
#include "support/OperatorSession.h"

#include "platform/framework/Views.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "settings/PrinterTypes.h"
#include "settings/CanvasModel.h"
#include "settings/Packages.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTableView>

#include <set>

namespace {

using vorn::test::COperatorSession;
using namespace vorn::test::station;

const OSType kSessionWindow = fourCC("sssn");
const OSType kBigSessionWindow = fourCC("bssn");
const OSType kGrid = fourCC("queu");

TGridView* queueGrid(OSType window) {
    TWindow* shown = findWindowByIdentifier(window);
    return shown ? findSubViewAs<TGridView>(*shown, kGrid) : nullptr;
}

// The colours drawn in the first cell of the row, as the window's screenshot shows it.
std::set<QRgb> thumbnailColours(COperatorSession& vornX, OSType window, short row, const std::string& name) {
    TGridView* grid = queueGrid(window);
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
    ASSERT_TRUE(vorn::test::writeSinglePackage(12.75f));
    getMyPreviewPrefs()->currentPackage = 1;

    vornX.chooseMenu("Print", "Session Print Queue");
    ASSERT_TRUE(vornX.waitForWindow(kSessionWindow));
    vornX.click(kSessionWindow, fourCC("nwod"));
    ASSERT_TRUE(vornX.waitForWindow(kToolbar));
    vornX.choose(kToolbar, fourCC("chse"), "Print Packages");
    vornX.click(kToolbar, fourCC("prnp"));
    ASSERT_TRUE(vornX.runUntil([] {
        const TGridView* grid = queueGrid(kSessionWindow);
        return grid && grid->GetNumberOfRows() == 1;
    })) << "the package print is queued";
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

} // namespace

/*
 * Checks that a cursor record becomes the application's override cursor, with its hot spot and
 * bitmap intact, and that showing the arrow takes it away again.
 */
#include "windows/framework/CursorWidgets.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>

namespace {

TEST(CursorWidgets, ACursorRecordShowsOverTheWindowsUntilTheArrowComesBack) {
    vorn::test::ensureWidgetApplication();
    const int before = QGuiApplication::overrideCursor() ? 1 : 0;
    mySetCursor(kListRowDragCursorID);
    showCursorOverWindows(shownCursor(), false);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    const QCursor shown = *QGuiApplication::overrideCursor();
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.hotSpot(), QPoint(7, 7));
    // Black where the record is black: the bitmap's top row has the arrow's tip.
    const QImage image = shown.bitmap().toImage();
    // Pixels are compared with one another, so the test does not depend on which index stands for
    // black.
    EXPECT_EQ(image.pixelIndex(7, 1), image.pixelIndex(8, 1));
    EXPECT_NE(image.pixelIndex(7, 1), image.pixelIndex(0, 1));

    // Had this pushed a second override, the single arrow call below would leave one behind.
    showCursorOverWindows(shownCursor(), false); // changes, does not stack
    showCursorOverWindows(standardArrowCursor(), true);
    EXPECT_EQ(QGuiApplication::overrideCursor() ? 1 : 0, before);
}

} // namespace

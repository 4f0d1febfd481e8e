// The test hand's press on a real display, with a window manager and without: it reaches the
// window it is aimed at though the program places that window again just as the press is aimed (as
// it does once a window manager has framed a floating window, or as a late report of an earlier
// place comes). Aimed at where the window stood before, the press went to whatever stood there,
// and a case that clicked into a floating window found the keys left with the window behind.

#include "StationOnDisplay.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace {

namespace realInput = vorn::test::realInput;

class RealPressOnDisplay : public StationWithOrWithoutAWindowManager {};

// Counts the mouse presses that reach the widget.
class CPresses final : public QObject {
public:
    explicit CPresses(QWidget& widget) { widget.installEventFilter(this); }
    int count() const { return fCount; }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            ++fCount;
        return false;
    }

private:
    int fCount = 0;
};

TEST_P(RealPressOnDisplay, APressReachesAWindowPlacedAgainAsThePressIsAimed) {
    // Over the review, the two places apart.
    const QRect first(40, 420, 240, 160), again(760, 560, 240, 160);
    QWidget window;
    window.setObjectName(QStringLiteral("placed-again"));
    window.setGeometry(first);
    window.show();
    CPresses presses(window);
    ASSERT_TRUE(vornX().runUntil([&] { return window.isVisible() && vorn::test::standsWherePlaced(window); }, kBound));

    // Placed again once the events now pending are handled: the press is aimed after that or not at all.
    QTimer::singleShot(0, &window, [&] { window.setGeometry(again); });
    ASSERT_TRUE(realInput::click(window, QPoint(20, 20)));
    const bool reached = vornX().runUntil([&] { return presses.count() > 0; }, kBound);
    vorn::test::screenshotOfVirtualDisplay(shot("press-on-a-window-placed-again"));
    EXPECT_TRUE(reached) << "the press went elsewhere; the window stands at " << window.geometry().x() << ", "
                         << window.geometry().y();
    EXPECT_EQ(window.geometry().topLeft(), again.topLeft());
}

INSTANTIATE_TEST_SUITE_P(WindowManager, RealPressOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace

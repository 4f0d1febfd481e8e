// The layers the framework keeps itself, for a display without a window manager: floating windows
// over the ordinary windows whatever was raised last, a modal window over both, a backdrop sent
// behind everything; and the station raised as a whole keeps its order.

#include "windows/framework/WindowStacking.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class WindowStackingTest : public ::testing::Test {
protected:
    void SetUp() override { vorn::test::ensureWidgetApplication(); }

    // A window of the framework on a widget of that kind, not yet shown.
    QWidget& make(const char (&name)[5], Qt::WindowFlags flags = Qt::Window) {
        auto window = std::make_unique<TWindow>(fourCC(name));
        auto* widget = new QWidget(nullptr, flags);
        widget->setObjectName(name);
        widget->resize(200, 100);
        attachWindowWidget(*window, widget);
        fWindows.push_back(std::move(window));
        return *widget;
    }

    // This test's shown windows as stacked, front first, by name.
    std::vector<std::string> stacked() {
        vorn::test::processEvents();
        std::vector<std::string> names;
        for (QWidget* top : windowsAsStacked())
            for (const auto& window : fWindows)
                if (widgetOf(*window) == top)
                    names.push_back(top->objectName().toStdString());
        return names;
    }

    std::vector<std::unique_ptr<TWindow>> fWindows;
};

using StackedNames = std::vector<std::string>;

TEST_F(WindowStackingTest, FloatingWindowsStayOverAnOrdinaryWindowRaisedAfterThemAndAModalOverAll) {
    QWidget& review = make("prev");
    QWidget& strip = make("tnwd", Qt::Tool);
    QWidget& palette = make("rgbw", Qt::Tool);
    review.show();
    strip.show();
    palette.show();
    EXPECT_EQ(stacked(), (StackedNames{"rgbw", "tnwd", "prev"}));

    // Raised (a click that regains control, a window that comes forward): the palettes stay over
    // it, in their order.
    review.raise();
    EXPECT_EQ(stacked(), (StackedNames{"rgbw", "tnwd", "prev"}));
    strip.raise();
    EXPECT_EQ(stacked(), (StackedNames{"tnwd", "rgbw", "prev"}));

    // Hidden and shown again, a palette comes back in front of its layer.
    palette.hide();
    EXPECT_EQ(stacked(), (StackedNames{"tnwd", "prev"}));
    palette.show();
    EXPECT_EQ(stacked(), (StackedNames{"rgbw", "tnwd", "prev"}));

    QWidget& question = make("ques");
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    EXPECT_EQ(stacked(), (StackedNames{"ques", "rgbw", "tnwd", "prev"}));
    strip.raise();
    review.raise();
    EXPECT_EQ(stacked(), (StackedNames{"ques", "tnwd", "rgbw", "prev"})) << "a palette or window raised over the question";
}

TEST_F(WindowStackingTest, ABackdropSentBackStaysBehindWhenTheStationIsRaisedAsAWhole) {
    QWidget& review = make("prev");
    QWidget& status = make("cams", Qt::Tool);
    review.show();
    status.show();
    // The backdrop is made after the window it lies behind: shown, it would cover it.
    QWidget& backdrop = make("noto");
    backdrop.setAttribute(Qt::WA_ShowWithoutActivating);
    backdrop.show();
    EXPECT_EQ(stacked(), (StackedNames{"cams", "noto", "prev"}));
    sendWindowToBack(backdrop);
    EXPECT_EQ(stacked(), (StackedNames{"cams", "prev", "noto"}));

    // Another program came over the station; raised as a whole, each window keeps its place.
    raiseWindowsAsStacked();
    EXPECT_EQ(stacked(), (StackedNames{"cams", "prev", "noto"}));
    review.raise();
    EXPECT_EQ(stacked(), (StackedNames{"cams", "prev", "noto"}));
}

} // namespace

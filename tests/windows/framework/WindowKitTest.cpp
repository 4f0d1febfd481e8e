// The window test kit's answers to modal poses: an act registered inside another for the same
// window answers that window's next pose, and a pose nothing answers fails the test, naming the
// window, instead of holding it for ever.

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using vorn::test::CWindowKit;
using vorn::test::whilePosed;

namespace {

constexpr const char* kAskWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="kits">
  <property name="windowTitle"><string>Ask</string></property>
  <layout class="QVBoxLayout" name="column">
   <item><widget class="QLineEdit" name="name"/></item>
   <item><widget class="QPushButton" name="canc"><property name="text"><string>Cancel</string></property></widget></item>
   <item><widget class="QPushButton" name="ok  "><property name="text"><string>OK</string></property></widget></item>
  </layout>
 </widget>
</ui>
)";

constexpr OSType kAsk = fourCC("kits");
constexpr OSType kName = fourCC("name");

class WindowKit : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        fWindow = NewWindowFromDesigner(kAskWindow);
    }

    // Poses the window until it is left with "good" (a refusal asks again); the texts it was
    // left with, each with the number of its pose.
    std::vector<std::pair<std::string, unsigned long>> askUntilGood() {
        std::vector<std::pair<std::string, unsigned long>> left;
        auto& field = *findSubViewAs<TEditText>(*fWindow, kName);
        while (left.empty() || left.back().first != "good") {
            fPoseSeen = 0;
            if (PoseModally(*fWindow) != kOKIdentifier)
                break;
            left.emplace_back(field.GetText(), fPoseSeen);
        }
        return left;
    }

    std::unique_ptr<TWindow> fWindow;
    unsigned long fPoseSeen = 0;
};

// The kit's own steps let Qt deliver what is pending; the act meant for the second pose used to
// run on the first while its outer act was still working there, and the second pose then waited
// for an answer that never came.
TEST_F(WindowKit, AnActRegisteredInsideAnotherAnswersTheWindowsNextPose) {
    std::vector<unsigned long> actedOn;
    whilePosed(kAsk, [&](TWindow& first) {
        actedOn.push_back(modalPoseNumber(first));
        whilePosed(kAsk, [&](TWindow& second) {
            actedOn.push_back(modalPoseNumber(second));
            fPoseSeen = modalPoseNumber(second);
            CWindowKit kit(second);
            kit.type(kName, "od");
            kit.click(fourCC("ok  "));
        });
        CWindowKit kit(first); // shows the window: pending events are delivered here
        fPoseSeen = modalPoseNumber(first);
        kit.type(kName, "go");
        kit.click(fourCC("ok  "));
    });
    const auto left = askUntilGood();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].first, "go");
    EXPECT_EQ(left[1].first, "good") << "the second act typed into what the first left";
    ASSERT_EQ(actedOn.size(), 2u);
    EXPECT_NE(actedOn[0], actedOn[1]);
    EXPECT_EQ(actedOn[0], left[0].second);
    EXPECT_EQ(actedOn[1], left[1].second);
}

// Failures inside the kit's answers end the pose as a cancel and are reported where they happen.
TEST_F(WindowKit, APoseNothingAnswersOrAnActThatFailsEndsAsACancelWithItsReason) {
    struct Case {
        const char* name;
        bool withAct;
        const char* told;
    };
    const Case cases[] = {
        {"nothing answers", false, "window 'kits' poses modally and nothing in the test answers it"},
        {"the act looks for a view that is not there", true, "view 'none' is not in the window"},
    };
    vorn::test::setUnansweredPoseLimit(std::chrono::milliseconds(300));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            if (c.withAct)
                whilePosed(kAsk, [](TWindow& window) { CWindowKit(window).view(fourCC("none")); });
            EXPECT_EQ(PoseModally(*fWindow), kCancelIdentifier);
        }
        ASSERT_EQ(failures.size(), 1);
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(c.told), std::string::npos)
            << failures.GetTestPartResult(0).message();
    }
    vorn::test::setUnansweredPoseLimit(std::chrono::seconds(30));
}

// A fixture forgets the acts whose pose never came: one left armed used to answer the next
// test's pose of the same window, and while it waited no unanswered pose failed.
TEST_F(WindowKit, AForgottenActNeitherAnswersALaterPoseNorKeepsItAlive) {
    bool stale = false;
    whilePosed(kAsk, [&](TWindow& window) {
        stale = true;
        CWindowKit(window).click(fourCC("ok  "));
    });
    EXPECT_EQ(vorn::test::forgetPosedActs(), 1u);
    EXPECT_EQ(vorn::test::forgetPosedActs(), 0u) << "nothing is left to forget";

    vorn::test::setUnansweredPoseLimit(std::chrono::milliseconds(300));
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        EXPECT_EQ(PoseModally(*fWindow), kCancelIdentifier);
    }
    vorn::test::setUnansweredPoseLimit(std::chrono::seconds(30));
    EXPECT_FALSE(stale);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("nothing in the test answers it"),
              std::string::npos);
}

} // namespace

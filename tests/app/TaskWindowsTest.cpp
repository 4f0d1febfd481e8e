// A task window that cannot be made is named to the operator with the reason: no windows in a
// headless run, a window that does not build on a display.

#include "app/TaskWindows.h"

#include "platform/framework/Alerts.h"
#include "platform/resources/AppResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps each alert's message as the operator reads it.
class CShownMessages final : public MAlertPresenter {
public:
    CShownMessages() : fPrevious(gAlertPresenter.install(this)) {}
    ~CShownMessages() override { gAlertPresenter.install(fPrevious); }
    short PresentAlert(const tAlertRequest& request) override {
        fShown.push_back({request.alertID, expandAlertMessage(request.alertTemplate->message, request.paramTexts)});
        return 1;
    }
    struct tShown {
        short alertID;
        std::string message;
    };
    std::vector<tShown> fShown;

private:
    MAlertPresenter* fPrevious;
};

// Windows on a display whose every task window fails to build.
class TUnbuildableTaskWindows final : public MTaskWindows {
public:
    OSType PoseTaskWindow(short) override { return kTaskWindowMissing; }
    bool NewLayout(OSType) override { return false; }
    bool OpenLayout(OSType, const FSSpec&, TWindow*) override { return false; }
    bool ReportCompiledLog(const FSSpec&) override { return false; }
};

TEST(TaskWindows, AWindowThatCannotBeMadeIsNamedWithTheReasonNotAsMissingFromTheVersion) {
    THeadlessTaskWindows headless;
    TUnbuildableTaskWindows unbuildable;
    struct tCase {
        const char* name;
        MTaskWindows* windows;
        const char* message;
    };
    const tCase cases[] = {
        {"headless run", &headless,
         "The package window cannot be used here: Vorn-X runs without windows (headless), so it has no window "
         "to show it in."},
        {"window that does not build", &unbuildable,
         "The package window cannot be used here: its window could not be built from the program's resources. "
         "The installation of Vorn-X may be damaged."},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        MTaskWindows* const previous = gTaskWindows.install(c.windows);
        CShownMessages alerts;
        sayNotAvailable("The package window");
        gTaskWindows.install(previous);
        ASSERT_EQ(alerts.fShown.size(), 1u);
        EXPECT_EQ(alerts.fShown.front().alertID, 1059);
        EXPECT_EQ(alerts.fShown.front().message, c.message);
    }
}

} // namespace

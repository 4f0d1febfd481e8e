// Tools > Number of Displays counts the displays as the window system reports its screens: with
// two screens it says 2. Qt takes its platform once, as it starts, so the case runs in a child of
// this test program whose offscreen platform is set up with two screens of different sizes.

#include "support/OperatorSession.h"
#include "support/SpawnedProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using vorn::test::COperatorSession;

constexpr const char* kChildMark = "VORN_TEST_TWO_SCREENS";
constexpr const char* kTwoScreens = R"({"screens": [
    {"name": "main", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "extra", "x": 1366, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
]})";

// The operator's part, in the child: from the main window, Tools > Number of Displays.
void countTheDisplaysAsTheOperator() {
    COperatorSession vornX;
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the platform was not given two screens";
    ASSERT_TRUE(vornX.waitForWindow(vorn::test::station::kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(vorn::test::station::kMain));
    vornX.answerAlert(1001, "OK", "operator-number-of-displays-two");
    vornX.chooseMenu("Tools", "Number of Displays");
    ASSERT_FALSE(vornX.alertsShown().empty());
    EXPECT_NE(vornX.alertsShown().back().find("Total Number of Monitors: 2"), std::string::npos)
        << vornX.alertsShown().back();
}

TEST(TwoDisplaysAsOperator, NumberOfDisplaysCountsBothScreens) {
    if (std::getenv(kChildMark)) {
        countTheDisplaysAsTheOperator();
        return;
    }
    TempDir temp;
    const std::filesystem::path config = temp.path() / "two-screens.json";
    std::ofstream(config) << kTwoScreens;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0)
            environment.emplace_back(*entry);
    environment.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + config.string());
    environment.push_back(std::string(kChildMark) + "=1");
    const tChildCase child = runCaseInChild("TwoDisplaysAsOperator.NumberOfDisplaysCountsBothScreens", environment,
                                            temp.path() / "child.txt");
    EXPECT_TRUE(child.passed) << child.output;
}

} // namespace

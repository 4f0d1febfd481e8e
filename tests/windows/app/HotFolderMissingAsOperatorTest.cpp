// Start Sitting when the hot folder the settings keep is gone (its card, share or disk not
// mounted): the operator reads which folder is missing and why before any folder dialog, and
// the dialog that follows asks for the hot folder where it was, not in the program's working
// folder.

#include "support/OperatorSession.h"

#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

#include <Qt>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using vorn::test::COperatorSession;
using namespace vorn::test::station;

TEST(HotFolderMissingAsOperator, StartSittingSaysWhichFolderIsMissingThenAsksWhereItWas) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    const fs::path hot = vornX.demo().hotFolder;
    fs::remove_all(hot);

    const size_t alerts = vornX.alertsShown().size();
    vornX.answerAlert(1001, "OK", "hot-folder-missing");
    vornX.answerFileDialog({}); // cancelled: no sitting
    vornX.click(kMain, fourCC("stsi"));

    ASSERT_GT(vornX.alertsShown().size(), alerts);
    const std::string said = vornX.alertsShown()[alerts];
    EXPECT_NE(said.find("The hot folder cannot be found \"" + hot.string() + "\""), std::string::npos) << said;
    EXPECT_NE(said.find("no such file or directory"), std::string::npos) << said;
    ASSERT_FALSE(vornX.fileDialogsShown().empty());
    EXPECT_EQ(fs::path(vornX.fileDialogsShown().back().folder), hot.parent_path());
    EXPECT_EQ(vornX.fileDialogsShown().back().prompt, "Choose the hot folder, where new images arrive.")
        << "the dialog asks for the hot folder, not a card's folder";
    EXPECT_FALSE(vornX.isShown(kReview)) << "no sitting without its folder";
    EXPECT_TRUE(vornX.isShown(kMain));
}

} // namespace

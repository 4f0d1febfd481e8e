// Help → Operations Manual: the manual beside the installed programs, handed to the desktop.

#include "app/OperationsManual.h"
#include "app/DesktopOpening.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/TempDir.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks how the manual, web addresses and files are handed to the desktop, and what the operator
// is told when that fails. The fixture points VORN_PROGRAM_DIR at a temporary folder and installs
// an opener that starts nothing: it records each address and answers with fDesktopTakesIt. Tests
// then compare the recorded addresses, the results and the messages shown.
class OperationsManualTest : public testing::Test {
protected:
    void SetUp() override {
        // Copied into a string, because the pointer from getenv may not survive the setenv below.
        // An empty optional means the variable was not set, and TearDown then unsets it.
        if (const char* before = std::getenv("VORN_PROGRAM_DIR"))
            fProgramDirBefore = before;
        setenv("VORN_PROGRAM_DIR", fPrograms.path().c_str(), 1);
        // Reads fDesktopTakesIt at each call, so a test can switch from accepting to refusing
        // midway. The address is recorded even when it is refused.
        fInstallations.Install(gUrlOpener, UrlOpener([this](const std::string& address) {
                                   fOpened.push_back(address);
                                   return fDesktopTakesIt;
                               }));
    }
    void TearDown() override {
        if (fProgramDirBefore)
            setenv("VORN_PROGRAM_DIR", fProgramDirBefore->c_str(), 1);
        else
            unsetenv("VORN_PROGRAM_DIR");
    }
    void installManual() {
        // An ofstream creates the file but not its folders, so these are made first.
        std::filesystem::create_directories(operationsManualPath().parent_path());
        std::ofstream(operationsManualPath()) << "%PDF-1.4\n";
    }
    // Every message ends with a line break, so an empty result means that none was shown.
    std::string told() const {
        std::string all;
        for (const std::string& text : fMessages.texts())
            all += text + "\n";
        return all;
    }

    TempDir fPrograms;
    std::optional<std::string> fProgramDirBefore;
    ShownMessages fMessages;
    std::vector<std::string> fOpened;
    bool fDesktopTakesIt = true;
    // Declared last and therefore destroyed first, while the members that the installed opener
    // reaches through this still exist.
    vorn::CInstallations fInstallations;
};

TEST_F(OperationsManualTest, TheManualGoesToTheDesktopByItsAddress) {
    installManual();
    EXPECT_TRUE(LaunchVornOperationManual());
    ASSERT_EQ(fOpened.size(), 1u);
    // Spaces and the like are escaped, so the desktop finds the file.
    EXPECT_TRUE(fOpened[0].starts_with("file://"));
    EXPECT_TRUE(fOpened[0].ends_with("/VORN%20Operations%20Manual/VORN%20Manual.pdf")) << fOpened[0];
    EXPECT_EQ(told(), "");
}

TEST_F(OperationsManualTest, AMissingOrRefusedManualIsTold) {
    // No manual is installed yet, so the failure comes before the opener is asked. The second half
    // has the file but a refusing desktop, and expects a different message.
    EXPECT_FALSE(LaunchVornOperationManual());
    EXPECT_TRUE(fOpened.empty());
    EXPECT_NE(told().find("Sorry - Unable To Find:"), std::string::npos) << told();

    installManual();
    fDesktopTakesIt = false;
    EXPECT_FALSE(LaunchVornOperationManual());
    EXPECT_NE(told().find("Sorry - Problem with Opening:"), std::string::npos) << told();
}

// Check for Updates and the About box's addresses: a page no browser takes is told, with its
// address; a page taken, or no address, says nothing.
TEST_F(OperationsManualTest, APageNoBrowserTakesIsTold) {
    const struct {
        const char* name;
        std::string address;
        bool taken;
        bool told;
    } cases[] = {
        {"taken", "https://vorn.example.com/support/updates.php", true, false},
        {"refused", "https://vorn.example.com/support/updates.php", false, true},
        {"no address", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages add up over the cases, so each case counts from its own start: "refused" goes
        // from 0 to 1, and "no address" stays at 1.
        const size_t before = fMessages.texts().size();
        fDesktopTakesIt = c.taken;
        GotoURL(c.address);
        ASSERT_EQ(fMessages.texts().size(), before + (c.told ? 1 : 0)) << told();
        if (c.told)
            EXPECT_NE(fMessages.texts().back().find(c.address), std::string::npos) << told();
    }
    // An empty function stands for having no opener at all, which must be told just like a
    // refusal.
    fInstallations.Install(gUrlOpener, UrlOpener());
    const size_t before = fMessages.texts().size();
    GotoURL("https://vorn.example.com/support/updates.php");
    EXPECT_EQ(fMessages.texts().size(), before + 1) << "no browser at all: " << told();
}

TEST_F(OperationsManualTest, TheDesktopIsAskedForFilesOnlyWhenThereAreSome) {
    EXPECT_EQ(FinderLaunch({}), paramErr);
    EXPECT_TRUE(fOpened.empty());
    fDesktopTakesIt = false;
    EXPECT_EQ(FinderLaunch({"/a", "/b"}), ioErr);
    EXPECT_EQ(fOpened, std::vector<std::string>{"file:///a"}) << "the files after a refusal are not asked";
}

} // namespace

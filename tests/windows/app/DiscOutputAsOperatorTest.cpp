// Printing for a CD from the review's print toolbar, as the operator does it: the pages are
// written into the CD folder and handed to the disc-burning program installed beside the
// station, whose report shows in the burned-disc window. Without that program the operator is
// told it is not there; with one burning already (listening at its socket) the print is refused
// and nothing is handed over. The burning program is a stand-in in the programs folder of the
// test: a script that notes the folder it was given, or this test program listening where the
// burning program listens.

#include "support/Environment.h"
#include "support/KeptPrinterChoice.h"
#include "support/OperatorSession.h"
#include "support/TempDir.h"
#include "windows/app/OutputPrinterSitting.h"

#include "platform/ipc/MessageChannel.h"
#include "platform/ipc/RuntimeFolder.h"
#include "preferences/printers/SpoolerStart.h"
#include "printing/output/FileOutput.h"
#include "settings/PrinterTypes.h"
#include "sittings/CompanionPrograms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr OSType kBurnedDiscWindow = fourCC("bcdw");

void installScript(const fs::path& program, const std::string& body) {
    fs::remove(program);
    std::ofstream(program) << "#!/bin/sh\n" << body;
    fs::permissions(program, fs::perms(0755));
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    return files;
}

std::string firstLineOf(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(DiscOutputAsOperator, ThePagesGoToTheBurningProgramOrTheOperatorIsToldWhyNot) {
    TempDir temp;
    const fs::path programs = temp.path() / "programs";
    fs::create_directories(programs);
    fs::permissions(programs, fs::perms(0755));
    installScript(programs / kSpoolerProgramName, "exit 0\n");
    Environment environment;
    environment.set("VORN_PROGRAM_DIR", programs.c_str());
    const fs::path burner = programs / kDiscBurningProgramName;
    const fs::path handedOver = temp.path() / "burned.txt";

    const vorn::test::CKeptPrinterChoice printerChoice(kCDWritePrinterType);
    COperatorSession vornX;
    const vorn::test::COutputInUse output(kCDWritePrinterType);
    vorn::test::startSittingPrintingFor(vornX, kCDWritePrinterType);
    if (HasFatalFailure())
        return;
    const std::optional<fs::path> cdFolder = getCDOutputFolder();
    ASSERT_TRUE(cdFolder);

    {
        SCOPED_TRACE("no burning program installed");
        vornX.answerAlert(1001, "OK", "operator-disc-no-burner");
        vornX.click(kToolbar, fourCC("prnt"));
        const std::vector<std::string> shown = vornX.alertsShown();
        ASSERT_FALSE(shown.empty());
        EXPECT_NE(shown.back().find(kDiscBurningProgramName), std::string::npos) << shown.back();
        EXPECT_NE(shown.back().find("The disc burning program is not installed: there is no "), std::string::npos)
            << shown.back();
        EXPECT_FALSE(filesIn(*cdFolder).empty()) << "the pages wait in the CD folder";
        EXPECT_FALSE(vornX.isShown(kBurnedDiscWindow)) << "no disc was touched: none is called bad";
    }
    {
        SCOPED_TRACE("the burning program installed");
        installScript(burner, "printf '%s\\n' \"$1\" > '" + handedOver.string() + "'\n");
        vornX.click(kToolbar, fourCC("prnt"));
        ASSERT_TRUE(fs::exists(handedOver)) << "the burning program ran";
        EXPECT_EQ(fs::path(firstLineOf(handedOver)), *cdFolder) << "it was given the CD folder";
        EXPECT_FALSE(filesIn(*cdFolder).empty());
        ASSERT_TRUE(vornX.waitForWindow(kBurnedDiscWindow));
        EXPECT_NE(vornX.textOf(kBurnedDiscWindow, fourCC("sta0")).find("READY"), std::string::npos)
            << vornX.textOf(kBurnedDiscWindow, fourCC("sta0"));
        vornX.screenshot(kBurnedDiscWindow, "operator-disc-ready");
    }
    {
        SCOPED_TRACE("the burning program busy with a disc");
        fs::remove(handedOver);
        fs::remove(burner);
        fs::create_symlink(fs::read_symlink("/proc/self/exe"), burner);
        // Should the station start it all the same, it runs no test and ends.
        environment.set("GTEST_FILTER", "NoTestRunsAsTheBurningProgram");
        vorn::CMessageServer burning([](const vorn::tMessage&, const vorn::tPeerCredentials&) {
            return std::optional<vorn::tMessage>();
        }, [](const std::string&) {});
        const std::optional<fs::path> socket = vorn::programSocketPath(kDiscBurningProgramName);
        ASSERT_TRUE(socket && burning.Listen(*socket));
        const std::vector<fs::path> pages = filesIn(*cdFolder);
        ASSERT_FALSE(pages.empty());
        const fs::file_time_type written = fs::last_write_time(pages.front());
        vornX.answerAlert(1001, "OK", "operator-disc-busy");
        vornX.click(kToolbar, fourCC("prnt"));
        const std::vector<std::string> shown = vornX.alertsShown();
        ASSERT_FALSE(shown.empty());
        EXPECT_NE(shown.back().find("A CD is Currently Being Burned!"), std::string::npos) << shown.back();
        EXPECT_EQ(filesIn(*cdFolder), pages) << "the disc being burned keeps its pages";
        EXPECT_EQ(fs::last_write_time(pages.front()), written) << "as they were written";
    }
}

} // namespace

#pragma once
// The session print queue as the operator fills it: the queue window opened from the Print menu,
// session printing switched on in it, and package 1 ("Single") printed from the print toolbar,
// which queues the image shown.

#include "support/Environment.h"
#include "support/OperatorSession.h"
#include "support/SinglePackage.h"
#include "support/TempDir.h"

#include "sittings/CompanionPrograms.h"

#include "platform/framework/Views.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vorn::test {

inline constexpr OSType kSessionWindow = fourCC("sssn");

inline TGridView* sessionQueueGrid(OSType window) {
    TWindow* shown = findWindowByIdentifier(window);
    return shown ? findSubViewAs<TGridView>(*shown, fourCC("queu")) : nullptr;
}

// From a review window holding captures; true once the queue holds the package print.
inline bool queueOnePackage(COperatorSession& vornX) {
    if (!writeSinglePackage(12.75f))
        return false;
    getMyPreviewPrefs()->currentPackage = 1;
    vornX.chooseMenu("Print", "Session Print Queue");
    if (!vornX.waitForWindow(kSessionWindow))
        return false;
    // Session printing stays on from a session before in the same program.
    if (vornX.textOf(kSessionWindow, fourCC("nwod")) == "Enable Session")
        vornX.click(kSessionWindow, fourCC("nwod"));
    if (!vornX.waitForWindow(station::kToolbar))
        return false;
    vornX.choose(station::kToolbar, fourCC("chse"), "Print Packages");
    vornX.click(station::kToolbar, fourCC("prnp"));
    return vornX.runUntil([] {
        const TGridView* grid = sessionQueueGrid(kSessionWindow);
        return grid && grid->GetNumberOfRows() == 1;
    });
}

// While it lives, the point-of-sale program the station starts is one that starts and leaves the
// sale to the operator. The programs of the folder it stands in for stay beside it (the session's
// stand-in spooler), so that a release's print still finds its spooler.
class CPointOfSaleStandIn {
public:
    CPointOfSaleStandIn() {
        if (const char* before = std::getenv("VORN_PROGRAM_DIR"))
            for (const auto& entry : std::filesystem::directory_iterator(before))
                if (entry.is_regular_file())
                    std::filesystem::copy_file(entry.path(), fPrograms.path() / entry.path().filename());
        const std::filesystem::path program = fPrograms.path() / kPointOfSaleProgramName;
        std::ofstream(program) << "#!/bin/sh\nexit 0\n";
        std::filesystem::permissions(program, std::filesystem::perms(0755));
        fProgramFolder.set("VORN_PROGRAM_DIR", fPrograms.path().c_str());
    }

private:
    TempDir fPrograms;
    Environment fProgramFolder;
};

} // namespace vorn::test

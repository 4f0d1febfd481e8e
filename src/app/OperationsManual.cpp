/*
 * Finds the manual beside the installed programs and hands it to the desktop, reporting a failure
 * to the operator itself, so a caller need not show a message of its own.
 */
#include "app/OperationsManual.h"

#include "app/DesktopOpening.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/InstalledProgramFolder.h"
#include "utilities/operator/UserMessages.h"

std::filesystem::path operationsManualPath() {
    return installedProgramFolder() / "VORN Operations Manual" / "VORN Manual.pdf";
}

bool LaunchVornOperationManual() {
    const std::filesystem::path manual = operationsManualPath();
    std::error_code error;
    // Stays null on success. The file is tested before the launch, so that a missing manual and a
    // refused opening get different messages.
    const char* trouble = nullptr;
    if (!std::filesystem::is_regular_file(manual, error))
        trouble = "Sorry - Unable To Find:\r'~\\VORN Operations Manual\\VORN Manual.pdf'!";
    else if (FinderLaunch({manual}) != noErr)
        trouble = "Sorry - Problem with Opening:\r'~\\VORN Operations Manual\\VORN Manual.pdf'!";
    if (!trouble)
        return true;
    SysBeep(1);
    SysBeep(1);
    DisplayFailureMessage(trouble);
    return false;
}

/*
 * Picks the command from its arguments alone: the run's dialog flag comes in as a parameter, not
 * from the global.
 */
#include "printing/output/SystemPrintCommand.h"

bool gDidSelectedChooser = false;

long systemPrintCommand(SystemPrintKind kind, const tChooserPreferences& prefs, bool didSelectedChooser) {
    if (!didSelectedChooser)
        return cSystemPrintWithDialog;
    const bool dialog = kind == SystemPrintKind::canvas ? prefs.printDialogOnce == 0 : prefs.packagePrintsCommand != 0;
    return dialog ? cSystemPrintWithDialog : cSystemPrintOne;
}

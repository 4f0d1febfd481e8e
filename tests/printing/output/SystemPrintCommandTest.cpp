/*
 * Checks the choice between showing the print dialog and printing at once, as a table over the
 * kind of print, two settings and whether a dialog has been accepted.
 */
#include "printing/output/SystemPrintCommand.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemPrintCommand, TheDialogShowsUntilChosenThenAsTheSettingsSay) {
    const struct {
        const char* name;
        SystemPrintKind kind;
        SInt16 dialogOnce, otherWithDialog;
        bool chosen;
        long command;
    } cases[] = {
        {"first canvas print of a run", SystemPrintKind::canvas, 1, 0, false, cSystemPrintWithDialog},
        {"first other print of a run, though set to print at once", SystemPrintKind::other, 0, 0, false,
         cSystemPrintWithDialog},
        {"canvas, dialog every time", SystemPrintKind::canvas, 0, 0, true, cSystemPrintWithDialog},
        {"canvas, dialog once and shown", SystemPrintKind::canvas, 1, 0, true, cSystemPrintOne},
        {"canvas ignores the other prints' switch", SystemPrintKind::canvas, 1, 1, true, cSystemPrintOne},
        {"other, at once", SystemPrintKind::other, 0, 0, true, cSystemPrintOne},
        {"other, with the dialog", SystemPrintKind::other, 0, 1, true, cSystemPrintWithDialog},
        {"other ignores the canvas switch", SystemPrintKind::other, 1, 0, true, cSystemPrintOne},
    };
    // Both rows with chosen false have settings that would otherwise print at once, yet expect the
    // dialog. The switches run opposite ways: 1 in printDialogOnce spares canvas prints the
    // dialog, while 1 in packagePrintsCommand asks for it on the others.
    for (const auto& c : cases) {
        tChooserPreferences prefs;
        prefs.printDialogOnce = c.dialogOnce;
        prefs.packagePrintsCommand = c.otherWithDialog;
        EXPECT_EQ(systemPrintCommand(c.kind, prefs, c.chosen), c.command) << c.name;
    }
}

} // namespace

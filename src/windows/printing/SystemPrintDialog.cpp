/*
 * Carries the caller's settings into a QPrinter, lets Qt's dialog edit that printer, and reads the
 * settings back once the operator accepts.
 */
#include "windows/printing/SystemPrintDialog.h"

#include "windows/framework/WindowWidgets.h"
#include "platform/print/PrintRecord.h"
#include "platform/print/SystemPrinter.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

bool poseSystemPrintDialog(tSystemPrintSettings& settings) {
    if (modalPosesRefused())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    applyPrintSettings(settings, printer);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // The page is one picture: ranges, collation and files are not ours to offer.
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Cancel returns before this assignment, so until the operator accepts, the caller's settings
    // stay as they were.
    settings = printSettingsOf(printer, settings);
    return true;
}

// The system print dialog over the private CUPS: the record's printer, orientation and copies
// come up in the dialog and come back when the operator prints; a cancel changes nothing.

#include "windows/printing/SystemPrintDialog.h"
#include "platform/print/PrintRecord.h"
#include "support/PrivateCups.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

class SystemPrintDialogOnCups : public TWithPrivateCups<> {
protected:
    static void SetUpTestSuite() {
        vorn::test::ensureWidgetApplication();
        TWithPrivateCups::SetUpTestSuite();
        if (cups->Running()) {
            cups->AddFilePrinter("studio");
            cups->AddFilePrinter("office");
        }
    }
};

// Answers the dialog as soon as it shows, after a screenshot of it.
void answerDialog(bool print, const char* screenshot = nullptr) {
    QTimer::singleShot(0, [print, screenshot] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no dialog shown";
        if (screenshot)
            dialog->grab().save(QString::fromStdString((vorn::test::screenshotFolder() / screenshot).string()));
        print ? dialog->accept() : dialog->reject();
    });
}

TEST_F(SystemPrintDialogOnCups, TheRecordComesBackAsTheOperatorLeftItOrNotAtAllOnCancel) {
    tSystemPrintSettings settings;
    settings.printer = "office";
    settings.paper = "A5";
    settings.landscape = true;
    settings.copies = 3;
    settings.resolution = 600;
    settings.jobName = "Vorn-2000 Composite Page";

    answerDialog(true, "system-print-dialog.png");
    tSystemPrintSettings chosen = settings;
    ASSERT_TRUE(poseSystemPrintDialog(chosen));
    EXPECT_EQ(chosen.printer, "office");
    EXPECT_EQ(chosen.copies, 3);
    EXPECT_TRUE(chosen.landscape);
    EXPECT_EQ(chosen.resolution, 600) << "the dialog does not choose the resolution";
    EXPECT_EQ(chosen.jobName, settings.jobName);
    // Qt's dialog starts from the printer's own paper: the paper is what the dialog showed.
    EXPECT_TRUE(isPaperName(chosen.paper)) << chosen.paper;

    answerDialog(false);
    tSystemPrintSettings cancelled = settings;
    cancelled.printer = "studio";
    const tSystemPrintSettings before = cancelled;
    EXPECT_FALSE(poseSystemPrintDialog(cancelled));
    EXPECT_EQ(cancelled, before);
}

} // namespace

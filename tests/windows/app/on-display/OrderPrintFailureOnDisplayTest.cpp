// An order of the order summary that cannot be printed, on a real display with a window manager
// and without one: Print This Order, clicked for the one order selected, says that this order
// could not be printed and why, titled as the button, with OK alone; Print All Orders asks
// whether to print the remaining orders. Real clicks on the summary's buttons and the alert's.

#include "StationOnDisplay.h"

#include "AlertAsShown.h"
#include "windows/app/PrintSittingKinds.h"

#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "school/OrderPrinting.h"
#include "school/StudentOrderFiles.h"
#include "settings/Packages.h"
#include "settings/PrinterTypes.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "support/KeptRecord.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/school/OrderSummaryWindow.h"

#include <QTableView>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace order_print_failure {

namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;

constexpr OSType kSchool = fourCC("spho");
constexpr OSType kSummary = fourCC("osum");
constexpr short kMessageAlert = 1001;

using OrderPrintFailureOnDisplay = StationWithOrWithoutAWindowManager;

TEST_P(OrderPrintFailureOnDisplay, AnOrderThatCannotBePrintedIsSaidAsTheButtonsOwn) {
    ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    ASSERT_GE(vornX().feedCaptures(), 2);
    vorn::test::CKeptRecord input(getMyInputPrefs());
    input->schoolPhotographyMode = 1;
    // Package 1 holds one item of a canvas the printer does not have: it is listed by the summary
    // and cannot print. Every image orders two of it, whichever student the summary is of.
    tPrintPackage broken;
    broken.name = Str31("Broken");
    broken.itemCount = 1;
    broken.items[0] = {getMyPrinterType(), 99, 1, {}};
    ASSERT_TRUE(writePackage(&broken, 1, true));
    TVORNFileHandler& sitting = *getCurrentInputHandler();
    for (long n = 1; n <= sitting.GetNumberOfFiles(); ++n) {
        std::filesystem::path file;
        const FSSpec spec = sitting.GetImage(n)->GetFileSpec();
        ASSERT_EQ(pathFromFSSpec(&spec, &file), noErr);
        tStudentOrder order;
        order.setQuantity(1, 2);
        ASSERT_EQ(writeStudentOrderFile(file, order), noErr);
    }
    const auto what = [](const std::filesystem::path& file) {
        return "the order of \"" + file.filename().string() + "\" (2 of package 1)";
    };

    vornX().activate(kReview);
    vornX().chooseMenu("Review", "School Photography Window");
    ASSERT_TRUE(vornX().waitForWindow(kSchool, kBound));
    vorn::test::print_paths::showImage(vornX(), 2);
    vorn::test::print_paths::showImage(vornX(), 1);
    vornX().answerEveryAlert(kMessageAlert, "Printed Images will not be removed", "OK");

    const struct {
        const char* name;
        OSType button;
        short alert;
        const char* title;
        const char* lead;     // the words before the order
        const char* question; // after the reason; empty: none
        std::vector<std::string> buttons;
        const char* answer;
    } rows[] = {
        {"Print This Order", fourCC("prnt"), kOneOrderFailedAlert, "Print This Order",
         "This order could not be printed: ", "", {"OK"}, "OK"},
        {"Print All Orders", fourCC("pral"), kOrderFailedAlert, "Print All Orders",
         "An order could not be printed: ", "\nPrint the remaining orders?", {"Go On", "Stop"}, "Stop"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<vorn::test::tAlertAsShown> shown;
        bool answeredByClick = false;
        vornX().whileAlertIsUp(
            row.alert, "could not be printed",
            [&] {
                shown = vorn::test::alertAsShown();
                vorn::test::screenshotOfVirtualDisplay(shot(std::string("order-not-printed-") + row.name));
                answeredByClick = vorn::test::clickAlertButton(row.answer) &&
                                  vornX().runUntil([] { return vorn::test::alertBoxShown() == nullptr; }, kBound);
            },
            row.answer);
        bool clicked = false;
        std::filesystem::path first; // the image of the summary's first row, selected
        std::string why = "the summary listed no order";
        vornX().whenPosed(kSummary, [&] {
            TWindow* summary = findWindowByIdentifier(kSummary);
            auto* grid = summary ? findSubViewAs<TGridView>(*summary, fourCC("grid")) : nullptr;
            QWidget* top = summary ? widgetOf(*summary) : nullptr;
            if (grid && top && vornX().runUntil([&] { return grid->GetNumberOfRows() > 0; }, kBound)) {
                why = untilFramed(*top) ? "the click brought no alert" : "the summary was never framed";
                if (auto* orders = dynamic_cast<TOrderSummaryWindow*>(summary))
                    first = orders->ImageOfRow(1);
                QWidget* viewport = grid->GetTable()->viewport();
                vornX().clickInWindow(kSummary, viewport->mapTo(top, grid->GetCellRect({1, 1}).center()));
                QWidget* button = shownWidget(kSummary, row.button);
                clicked = button && realInput::click(*button) &&
                          vornX().runUntil([&] { return shown.has_value(); }, kBound);
            }
            vornX().click(kSummary, fourCC("ok  "));
        });
        vornX().click(kSchool, fourCC("summ"));
        ASSERT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kSummary); }, kBound)) << "the summary stayed";
        ASSERT_TRUE(clicked) << row.name << ": " << why;
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->title, row.title);
        // The reason is the print's own; the order is named, and the question asked only of all.
        const std::string named = row.lead + what(first) + ".\n";
        EXPECT_TRUE(shown->message.starts_with(named)) << shown->message;
        EXPECT_TRUE(shown->message.ends_with(row.question)) << shown->message;
        EXPECT_GT(shown->message.size(), named.size() + std::string(row.question).size()) << "the reason is said";
        std::vector<std::string> buttons = shown->buttons, expected = row.buttons;
        std::sort(buttons.begin(), buttons.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected);
        EXPECT_TRUE(answeredByClick) << "a click on " << row.answer << " did not answer the alert";
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, OrderPrintFailureOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace order_print_failure

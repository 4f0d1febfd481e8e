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
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "support/KeptRecord.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"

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
    // The student's first image ordered a package the settings do not hold (the demo holds none).
    const TImageFileObject* image = getCurrentInputHandler()->GetImage(1);
    ASSERT_NE(image, nullptr);
    std::filesystem::path file;
    const FSSpec spec = image->GetFileSpec();
    ASSERT_EQ(pathFromFSSpec(&spec, &file), noErr);
    tStudentOrder order;
    order.setQuantity(3, 2);
    ASSERT_EQ(writeStudentOrderFile(file, order), noErr);
    const std::string what = "the order of \"" + file.filename().string() + "\" (2 of package 3)";
    const std::string why = "Package Number 3 does not exist\u2026";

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
        vorn::test::tAlertAsShown expected;
        const char* answer;
    } rows[] = {
        {"Print This Order", fourCC("prnt"), kOneOrderFailedAlert,
         {"Print This Order", "This order could not be printed: " + what + ".\n" + why, {"OK"}}, "OK"},
        {"Print All Orders", fourCC("pral"), kOrderFailedAlert,
         {"Print All Orders", "An order could not be printed: " + what + ".\n" + why + "\nPrint the remaining orders?",
          {"Go On", "Stop"}},
         "Stop"},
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
        vornX().whenPosed(kSummary, [&] {
            TWindow* summary = findWindowByIdentifier(kSummary);
            auto* grid = summary ? findSubViewAs<TGridView>(*summary, fourCC("grid")) : nullptr;
            QWidget* top = summary ? widgetOf(*summary) : nullptr;
            if (grid && top && grid->GetNumberOfRows() > 0 && untilFramed(*top)) {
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
        ASSERT_TRUE(clicked) << "the click on " << row.name << " brought no alert";
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->title, row.expected.title);
        EXPECT_EQ(shown->message, row.expected.message);
        std::vector<std::string> buttons = shown->buttons, expected = row.expected.buttons;
        std::sort(buttons.begin(), buttons.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected);
        EXPECT_TRUE(answeredByClick) << "a click on " << row.answer << " did not answer the alert";
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, OrderPrintFailureOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace order_print_failure

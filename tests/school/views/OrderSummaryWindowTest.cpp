// The order summary window: the student's ordered images with their lines and the totals, and an
// order changed from it written at once with the totals following.

#include "school/views/OrderSummaryWindow.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/Grids.h"
#include "platform/toolbox/FourCharCode.h"
#include "school/SchoolQuestions.h"
#include "support/WindowTestKit.h"
#include "SchoolWindowFixture.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

using vorn::test::CWindowKit;

class OrderSummaryWindowTest : public SchoolWindowFixture {
protected:
    void SetUp() override {
        SchoolWindowFixture::SetUp();
        fPackages.package(1, "Single 8x10", 9.99f, {{1, 1}});
        fPackages.package(2, "Family", 29.95f, {{1, 1}, {2, 2}});
    }
};

TEST_F(OrderSummaryWindowTest, TheOrdersAndTotalsAndAnOrderChangedFromThem) {
    const auto first = image("SMITH_0001.jpg");
    const auto second = image("SMITH_0002.jpg");
    ASSERT_EQ(writeStudentOrderFile(first, orderOf({{1, 2}})), noErr);
    ASSERT_EQ(writeStudentOrderFile(second, orderOf({{2, 1}})), noErr);
    tSummaryRequest request;
    request.images = {first, second};
    request.sittingStarted = true;
    request.salesTaxPercent = 8.25f;
    request.shippingAndHandling = 4.95f;

    CWindowKit kit(kOrderSummaryViewID);
    auto& window = dynamic_cast<TOrderSummaryWindow&>(kit.window());
    window.SetRequest(request);
    auto& grid = dynamic_cast<TTextGridView&>(kit.view(fourCC("grid")));
    ASSERT_EQ(grid.GetNumberOfRows(), 4);
    EXPECT_EQ(grid.GetText(1, 1), "SMITH_0001.jpg");
    EXPECT_EQ(grid.GetText(2, 1), "    Single 8x10");
    EXPECT_EQ(grid.GetText(2, 2), "2");
    EXPECT_EQ(grid.GetText(2, 4), "19.98");
    EXPECT_EQ(kit.textOf(fourCC("ttlp")), "49.93");
    EXPECT_EQ(kit.textOf(fourCC("taxs")), "Sales Tax 8.25%:");
    EXPECT_EQ(kit.textOf(fourCC("stax")), "4.12");
    EXPECT_EQ(kit.textOf(fourCC("tota")), "59.00");
    // Amounts line up by their last digit; the names read from the left.
    const QAbstractItemModel* cells = grid.GetTable()->model();
    const auto flushOf = [cells](int column) {
        return cells->data(cells->index(1, column), Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(flushOf(0), Qt::AlignLeft);
    for (int column : {1, 2, 3})
        EXPECT_EQ(flushOf(column), Qt::AlignRight) << "column " << column + 1;
    kit.screenshot("school-order-summary");

    fInstallations.Install(gPackageQuantityQuestion, [](const tQuantityQuestion& question) {
        EXPECT_EQ(question.fileName, "SMITH_0002.jpg");
        EXPECT_EQ(question.order.quantity(2), 1);
        tStudentOrder order = question.order;
        order.setQuantity(2, 2);
        return std::optional(order);
    });
    grid.SelectCell({4, 1});
    kit.click(fourCC("edit"));
    tStudentOrder saved;
    ASSERT_EQ(readStudentOrderFile(second, &saved), OrderRead::read);
    EXPECT_EQ(saved.quantity(2), 2);
    EXPECT_EQ(kit.textOf(fourCC("ttlp")), "79.88");
    fInstallations.Restore();
}

} // namespace

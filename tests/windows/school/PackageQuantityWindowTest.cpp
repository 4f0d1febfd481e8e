// The package quantity window: rows named after the packages and the rest unavailable, the
// buttons and function keys adding and (with Alt) taking away, never below 0, the window's
// answer on OK and none on Cancel.

#include "windows/school/PackageQuantityWindow.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "school/PackagesOnHand.h"
#include "windows/school/SchoolViewClasses.h"
#include "support/WindowTestKit.h"

#include <QTest>

namespace {

using vorn::test::CWindowKit;

// Adding n moves the last character of the code: button(1) is 'pck1' and button(13) is 'pck=', 13
// places after '0'. The highest row used here, 50, ends in 'b', so the sum stays within the last
// byte.
constexpr OSType button(short n) { return fourCC("pck0") + n; }
constexpr OSType field(short n) { return fourCC("qnt0") + n; }

class PackageQuantityWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before any widget is made, and the view classes have to
        // be registered before a kit builds a window from them.
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerSchoolViewClasses();
        // Twelve packages, "Package A" to "Package L", leave row 13 as the first without a
        // package.
        for (short n = 1; n <= 12; ++n)
            fPackages.package(n, ("Package " + std::string(1, char('A' + n - 1))).c_str(), 5.0f * n, {{1, 1}});
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        // Packages count from 1 and the vector from 0, so result[0] is the name of package 1.
        for (short n = 1; n <= GetNumberOfPackages(); ++n)
            result.push_back(GetMyPackageName(n).toUtf8());
        return result;
    }

    PackagesOnHand fPackages;
};

TEST_F(PackageQuantityWindowTest, RowsBeyondThePackagesAreUnavailableAndTheKeysCount) {
    CWindowKit kit(kPackageQuantityViewID);
    auto& window = dynamic_cast<TPackageQuantityWindow&>(kit.window());
    window.Setup(names());
    EXPECT_EQ(kit.textOf(button(1)), "Package A");
    EXPECT_EQ(kit.textOf(button(12)), "Package L");
    EXPECT_TRUE(kit.isShown(field(12)));
    EXPECT_FALSE(kit.isEnabled(button(13)));
    // A row without a package keeps its button, dimmed and labelled, but loses its quantity field.
    EXPECT_TRUE(kit.isShown(button(13)));
    EXPECT_EQ(kit.textOf(button(13)), "Unavailable");
    EXPECT_FALSE(kit.isShown(field(13)));
    EXPECT_FALSE(kit.isShown(field(50)));

    kit.click(button(2));
    kit.click(button(2));
    kit.click(button(2));
    // Alt has to be held during the click, so it goes to the widget through QTest, and the events
    // are run before the field is read. Three clicks up and this one down leave 2.
    QTest::mouseClick(&kit.widget(button(2)), Qt::LeftButton, Qt::AltModifier);
    vorn::test::processEvents();
    EXPECT_EQ(kit.textOf(field(2)), "2");

    // Package 3 is still at 0, so taking one away has to leave it there.
    kit.key(Qt::Key_F3, Qt::AltModifier);
    EXPECT_EQ(kit.textOf(field(3)), "0") << "never below 0";
    kit.key(Qt::Key_F1);
    kit.key(Qt::Key_F1);
    kit.key(Qt::Key_F13); // package 13 is not there
    // The field holds a 0 before the typing. If the 0 stayed, the field would read "07" or "70",
    // and 125 would need four places.
    kit.type(field(5), "7");
    kit.type(field(6), "125");
    const tStudentOrder order = window.GetQuantities();
    EXPECT_EQ(order.quantity(1), 2);
    EXPECT_EQ(order.quantity(2), 2);
    EXPECT_EQ(kit.textOf(field(5)), "7") << "the typed digit takes the 0's place";
    EXPECT_EQ(order.quantity(5), 7);
    EXPECT_EQ(order.quantity(6), 125) << "three digits fit once the 0 is gone";
    // F13 had no package to count for, so it must not leave a quantity behind in the order.
    EXPECT_EQ(order.quantity(13), 0);
    kit.screenshot("school-package-quantities");

    kit.click(fourCC("clea"));
    // A default order has no quantities, so the equality also covers the packages not checked
    // above.
    EXPECT_EQ(window.GetQuantities(), tStudentOrder{});
}

TEST_F(PackageQuantityWindowTest, TheQuestionAnswersTheQuantitiesOnOKAndNothingOnCancel) {
    tQuantityQuestion question;
    question.student = "1234";
    question.fileName = "???";
    question.order.setQuantity(4, 1);

    // The handler is set first, because askPackageQuantitiesOnScreen returns after the window has
    // been answered.
    vorn::test::whilePosed(fourCC("pqty"), [](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_EQ(kit.textOf(fourCC("stID")), "1234");
        EXPECT_EQ(kit.textOf(field(4)), "1");
        kit.click(button(4));
        // The count is reset after the click on the button, so that the 2 read below belongs to
        // the Return key alone.
        resetSysBeepCount();
        kit.key(Qt::Key_Return);
    });
    const std::optional<tStudentOrder> answer = askPackageQuantitiesOnScreen(question);
    ASSERT_TRUE(answer);
    // The question came with 1 of package 4 and the click added one.
    EXPECT_EQ(answer->quantity(4), 2);
    EXPECT_EQ(sysBeepCount(), 2) << "OK beeps twice";

    vorn::test::whilePosed(fourCC("pqty"), [](TWindow& window) {
        CWindowKit kit(window);
        // A quantity is changed before Escape, so the empty answer shows that the change is
        // dropped.
        kit.click(button(1));
        kit.key(Qt::Key_Escape);
    });
    EXPECT_FALSE(askPackageQuantitiesOnScreen(question));
}

} // namespace

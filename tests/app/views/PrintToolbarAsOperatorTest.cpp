// The print toolbar of the running station as an operator uses it (support/OperatorSession.h):
// its canvas-or-package choice.

#include "support/OperatorSession.h"

#include "platform/framework/Views.h"
#include "platform/toolbox/FourCharCode.h"
#include "review/views/PreviewImageWindow.h"

#include <gtest/gtest.h>

namespace {

using vorn::test::COperatorSession;

using namespace vorn::test::station;
// Runs one operator session on the print toolbar and flips its print choice, checking after each
// step both the text the popup shows and the package mode the review window holds, since one could
// change without the other. The steps build on each other: canvas to packages, back to canvas,
// then the drop page, where asking for packages leaves both on canvas.
const OSType kChoice = fourCC("chse");
const OSType kModePopup = fourCC("mode");

// Answers false also when the review window is absent or of another type; only the true answer
// after packages are chosen proves that the window was found.
bool printsPackages() {
    auto* review = dynamic_cast<TPreviewImageWindow*>(findWindowByIdentifier(kReview));
    return review && review->GetPackageMode();
}

TEST(PrintToolbarAsOperator, ThePrintChoiceSwitchesBetweenCanvasAndPackagesButTheDropPagePrintsItsPage) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kToolbar)) << "the demo sitting shows the print toolbar";
    ASSERT_EQ(vornX.textOf(kToolbar, kChoice), "Print Canvas");
    ASSERT_FALSE(printsPackages());

    vornX.choose(kToolbar, kChoice, "Print Packages");
    EXPECT_TRUE(printsPackages());
    EXPECT_EQ(vornX.textOf(kToolbar, kChoice), "Print Packages");
    EXPECT_FALSE(vornX.isShown(kToolbar, fourCC("prnt"))) << "the package tab is in front";
    EXPECT_TRUE(vornX.isShown(kToolbar, fourCC("prnp")));
    vornX.screenshot(kToolbar, "operator-print-toolbar-packages");

    vornX.choose(kToolbar, kChoice, "Print Canvas");
    EXPECT_FALSE(printsPackages());
    EXPECT_TRUE(vornX.isShown(kToolbar, fourCC("prnt"))) << "the canvas tab is in front again";

    // The drag and drop page prints the page it shows: packages are refused there.
    vornX.choose(kToolbar, kModePopup, "Drag & Drop Page");
    // The page has to be in force before packages are asked for, or the refusal below would be
    // tested on the wrong page.
    ASSERT_EQ(vornX.textOf(kToolbar, kModePopup), "Drag & Drop Page");
    vornX.choose(kToolbar, kChoice, "Print Packages");
    EXPECT_FALSE(printsPackages());
    EXPECT_EQ(vornX.textOf(kToolbar, kChoice), "Print Canvas");
    vornX.screenshot(kToolbar, "operator-print-toolbar-drop-page");
}

} // namespace

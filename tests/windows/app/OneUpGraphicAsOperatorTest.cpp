// The one-up view's Graphic… list as the operator meets it (support/OperatorSession.h): opened,
// a category chosen, a graphic applied and the list left with Done, Graphic… opens it again on
// that category with its graphics, Clear ready to take the graphic shown away and Apply waiting
// for a choice.

#include "support/KeptRecord.h"
#include "support/OperatorSession.h"

#include "layout/graphics/GraphicsFolder.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "settings/ReviewWindowModes.h"
#include "utilities/files/FolderGlobals.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/layout/OverlayLists.h"
#include "windows/review/OneUpPreviewView.h"
#include "windows/review/PreviewImageWindow.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTableView>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr OSType kGraphicsList = fourCC("ouol");
constexpr OSType kCategory = fourCC("fold");
constexpr OSType kApply = fourCC("appl");
constexpr OSType kClear = fourCC("clea");
constexpr const char* kFrames = "CLASS FRAMES";

TOneUpOverlayList* graphicsStrip() {
    TWindow* window = findWindowByIdentifier(kGraphicsList);
    return window ? findSubViewAs<TOneUpOverlayList>(*window, fourCC("smpc")) : nullptr;
}

std::vector<std::string> listedGraphics() {
    std::vector<std::string> names;
    if (const TOneUpOverlayList* strip = graphicsStrip())
        for (short column = 1; column <= short(strip->CountFiles()); ++column)
            names.push_back(strip->GetText(2, column));
    return names;
}

TOneUpPreviewView* oneUpView() {
    TPreviewImageWindow* review = findPreviewImageWindow();
    TView* main = review ? review->GetPreviewMainView(kOneUpReviewMode) : nullptr;
    return main ? findSubViewAs<TOneUpPreviewView>(*main, fourCC("cpic")) : nullptr;
}

// The last graphic chosen is the one a new one-up view starts with: forgotten after the case, as a
// new station starts without one.
struct CLastGraphicForgotten {
    ~CLastGraphicForgotten() {
        gMyCategory = Str31();
        gMyName = Str255();
    }
};

// The demo's graphics setting names no category, as the operator's below: the popup keeps the
// operator's choice, and the list is to list it.
TEST(OneUpGraphicAsOperator, TheGraphicListOpenedAgainListsTheGraphicsOfItsCategory) {
    const CLastGraphicForgotten forgotten;
    vorn::test::CKeptRecord graphicsSetting(getMySelectOverlayfolderPrefs());
    {
        COperatorSession vornX;
        graphicsSetting->defaultGraphicsCategory = Str31();
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        ASSERT_GE(vornX.feedCaptures(), 1);
        std::filesystem::path graphics;
        ASSERT_EQ(pathForFolder(gOverlayFilesFSSpec.vRefNum, gOverlayFilesFSSpec.parID, &graphics), noErr);
        std::filesystem::create_directories(graphics / kFrames);
        for (const char* name : {"BLUE FRAME.PNG", "GOLD FRAME.PNG"}) {
            QImage frame(80, 60, QImage::Format_ARGB32);
            frame.fill(QColor(20, 90, 200, 160));
            ASSERT_TRUE(frame.save(QString::fromStdString((graphics / kFrames / name).string()), "PNG"));
        }
        const std::vector<std::string> frames{"BLUE FRAME.PNG", "GOLD FRAME.PNG"};

        vornX.choose(kToolbar, fourCC("mode"), "One-Up");
        vornX.click(kReview, fourCC("addg"));
        ASSERT_TRUE(vornX.waitForWindow(kGraphicsList));
        vornX.choose(kGraphicsList, kCategory, kFrames);
        ASSERT_EQ(listedGraphics(), frames);
        TOneUpOverlayList* strip = graphicsStrip();
        ASSERT_NE(strip, nullptr);
        QTableView* table = strip->GetTable();
        QWidget* top = widgetOf(*findWindowByIdentifier(kGraphicsList));
        vornX.clickInWindow(kGraphicsList,
                            table->viewport()->mapTo(top, table->visualRect(table->model()->index(0, 0)).center()));
        vornX.click(kGraphicsList, kApply);
        TOneUpPreviewView* view = oneUpView();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(std::string(view->GetGraphicName().text()), "BLUE FRAME.PNG");
        vornX.click(kGraphicsList, fourCC("done"));
        ASSERT_FALSE(vornX.isShown(kGraphicsList));

        vornX.click(kReview, fourCC("addg"));
        ASSERT_TRUE(vornX.waitForWindow(kGraphicsList));
        vornX.screenshot(kGraphicsList, "operator-one-up-graphic-list-again");
        EXPECT_EQ(vornX.textOf(kGraphicsList, kCategory), kFrames);
        EXPECT_EQ(listedGraphics(), frames) << "the list opened again does not list its category";
        EXPECT_TRUE(vornX.isEnabled(kGraphicsList, kClear)) << "Clear cannot take the graphic shown away";
        EXPECT_FALSE(vornX.isEnabled(kGraphicsList, kApply)) << "Apply offered with nothing chosen";

        // The list is the one its popup names: a graphic chosen in it goes over the picture.
        vornX.clickInWindow(kGraphicsList,
                            table->viewport()->mapTo(top, table->visualRect(table->model()->index(0, 1)).center()));
        vornX.click(kGraphicsList, kApply);
        EXPECT_EQ(std::string(view->GetGraphicName().text()), "GOLD FRAME.PNG");
        EXPECT_EQ(std::string(view->GetGraphicCategory().text()), kFrames);
        vornX.click(kGraphicsList, kClear);
        EXPECT_TRUE(view->GetGraphicName().empty());
        EXPECT_FALSE(vornX.isEnabled(kGraphicsList, kClear)) << "Clear offered with no graphic shown";
    }
}

} // namespace

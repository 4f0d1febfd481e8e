// The station's own questions, posed as the operator meets them, open as alerts do: over the window
// they belong to, within its frame, and over none of the controls in use (the strip, the toolbar,
// the menu bar, a window's bar of buttons), at both screen sizes the station runs on.

#include "support/OperatorSession.h"

#include "demo/DemoDataFolder.h"
#include "platform/framework/Views.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/CustomerOrderSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/PreviewImageSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "settings/SettingsPassword.h"
#include "support/KeptRecord.h"
#include "support/PlacementChecks.h"
#include "AlertsAndProgressOverTheirWindows.h"
#include "support/TempDir.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/layout/DesignWindow.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "windows/school/PackageButtonsWindow.h"
#include "windows/school/SchoolPhotographyWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using vorn::test::COperatorSession;
using vorn::test::tSessionStart;
namespace station = vorn::test::station;

namespace posed_placement {

using namespace vorn::test::placement;

QWidget* shownWidget(OSType identifier) {
    TWindow* window = findWindowByIdentifier(identifier);
    QWidget* widget = window ? widgetOf(*window) : nullptr;
    return widget && widget->isVisible() ? widget : nullptr;
}

void expectOverItsWindow(OSType posed, OSType over, QSize display, const std::string& name) {
    const QWidget* window = shownWidget(posed);
    const QWidget* parent = shownWidget(over);
    ASSERT_TRUE(window && parent) << name << ": the window or the one it belongs to is not shown";
    expectOverWindow(*window, *parent, display, name);
}

// The middle of the grid's first row, in its window's coordinates.
QPoint firstRowOf(OSType window, OSType grid) {
    TWindow* shown = findWindowByIdentifier(window);
    auto* view = shown ? findSubViewAs<TGridView>(*shown, grid) : nullptr;
    QTableView* table = view ? view->GetTable() : nullptr;
    if (!table || table->model()->rowCount() == 0) {
        ADD_FAILURE() << "the grid has no row";
        return {};
    }
    return table->viewport()->mapTo(table->window(), table->visualRect(table->model()->index(0, 1)).center());
}

std::filesystem::path firstSampleOf(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> samples;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            samples.push_back(entry.path());
    EXPECT_FALSE(samples.empty()) << "no sample in " << folder;
    return samples.empty() ? std::filesystem::path() : *std::min_element(samples.begin(), samples.end());
}

std::string sizeName(QSize display) { return std::to_string(display.width()) + "x" + std::to_string(display.height()); }

// One posed window: how the operator opens it, the window it belongs to and how it is left.
struct tPosedCase {
    const char* name;
    OSType window;
    OSType over;
    OSType leave; // the button that answers it
    // Its window's own controls that it leaves free, marked or not (none named: every button);
    // where the window is mostly controls (the Utilities window) it may open beside it.
    std::optional<std::vector<OSType>> clearOfOwnControls = std::nullopt;
};

constexpr OSType kCancel = fourCC("canc");
constexpr OSType kOK = fourCC("ok  ");

class PosedWindowsPlacementAsOperator : public testing::TestWithParam<QSize> {
protected:
    COperatorSession& Start() {
        tSessionStart start;
        start.display = GetParam();
        fSession.emplace(start);
        return *fSession;
    }

    // Checks the window where it opens, then `after` (what the operator does next in it), then
    // answers it.
    void Check(const tPosedCase& c, std::function<void()> after = {}) {
        COperatorSession& vornX = *fSession;
        const QSize display = GetParam();
        vornX.whenPosed(c.window, [this, &vornX, c, display, after] {
            ++fChecked;
            if (c.clearOfOwnControls) {
                const QWidget* window = shownWidget(c.window);
                const QWidget* parent = shownWidget(c.over);
                ASSERT_TRUE(window && parent) << c.name << ": the window or the one it belongs to is not shown";
                expectOverWindow(*window, *parent, display, c.name, false, ownControlsOf(*parent, *c.clearOfOwnControls));
            } else {
                expectOverItsWindow(c.window, c.over, display, c.name);
            }
            vornX.screenshotOfDisplay(std::string("posed-") + fourCCToString(c.window) + "-" + sizeName(display));
            if (after)
                after();
            vornX.click(c.window, c.leave);
        });
    }

    // Each window posed by its opening, checked and answered.
    struct tOpening {
        tPosedCase posed;
        std::function<void()> open;
    };
    void CheckEach(const std::vector<tOpening>& openings, std::function<void()> after = {}) {
        for (const tOpening& opening : openings) {
            SCOPED_TRACE(opening.posed.name);
            const int before = fChecked;
            Check(opening.posed, after);
            opening.open();
            fSession->settle();
            EXPECT_EQ(fChecked, before + 1) << opening.posed.name << " was not posed";
        }
    }

    // Escape on the kiosk's start screen and the settings password typed give the main window
    // and its menus back (the next session in this program starts with them shown); `checked`:
    // the password question is checked where it opens.
    void leaveTheKiosk(bool checked) {
        COperatorSession& vornX = *fSession;
        constexpr OSType password = fourCC("pwrd");
        const auto typePassword = [&vornX] {
            vornX.click(password, fourCC("view"));
            vornX.type(kKioskPassword);
        };
        if (checked)
            CheckEach({{{"the settings password", password, fourCC("kios"), kOK}, [&] { vornX.key(Qt::Key_Escape); }}},
                      typePassword);
        else {
            vornX.whenPosed(password, [&vornX, typePassword] {
                typePassword();
                vornX.click(password, kOK);
            });
            vornX.key(Qt::Key_Escape);
        }
        EXPECT_TRUE(vornX.waitForWindow(station::kMain));
        resetSettingsPasswordToFactory();
    }

    static constexpr const char* kKioskPassword = "Kiosk-Pass 3";
    int fChecked = 0;
    // Before the session, so that the settings are put back after it ended.
    vorn::test::CKeptRecord<tDatabasePrefs> fDatabase{getMyDatabasePrefs()};
    vorn::test::CKeptRecord<tOutputPrefStruct> fOutput{getMyOutputPrefs()};
    vorn::test::CKeptRecord<tInputPrefs> fInput{getMyInputPrefs()};
    vorn::test::CKeptRecord<tStartSittingPrefStruct> fStartSitting{getMyStartSittingPrefs()};
    vorn::test::CKeptRecord<tBackupFilesStruct> fBackup{getMyBackUpPrefs(1)};
    vorn::test::CKeptRecord<tPreviewImagePrefStruct> fPreviewImage{getMyPreviewImagePrefs()};
    vorn::test::CKeptRecord<tInternetUploadPrefs> fUpload{getMyInternetUploadPrefs()};
    std::optional<COperatorSession> fSession;
};

// The review window's questions from its menus, its thumbnails' popup and the print queue, the
// camera's confirmation of a capture; then the return to the main window: the backup folder asked
// at the sitting's end, the end of the sitting with its two confirmations.
TEST_P(PosedWindowsPlacementAsOperator, QuestionsOpenOverTheirWindowClearOfItsControls) {
    COperatorSession& vornX = Start();
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    ASSERT_GE(vornX.feedCaptures(), 1);
    fDatabase->useDatabase = 1;
    fOutput->askBeforeSaving = 1;
    const std::filesystem::path saved = vornX.demo().folder / "saved";
    std::filesystem::create_directories(saved);
    const auto fromMenu = [&](const char* menu, const char* item) {
        return [&vornX, menu, item] {
            vornX.activate(station::kReview);
            vornX.chooseMenu(menu, item);
        };
    };
    const OSType queue = fourCC("pque");
    CheckEach({
        {{"Jump to Image", fourCC("jmpw"), station::kReview, kCancel}, fromMenu("Thumbnails", "Jump to Image")},
        // Its category's previews are taller than the room under the review's bar at 1366 x 768.
        {{"Graphics for the Print Spooler", fourCC("cpgr"), station::kReview, kOK},
         fromMenu("Tools", "Copy Graphics to the Spool Folder…")},
        {{"Sort by Database Fields", fourCC("sort"), station::kReview, kCancel},
         fromMenu("Images", "Sort by Database Fields")},
        // After the save dialog named the file.
        {{"Save Options", fourCC("save"), station::kReview, kCancel},
         [&] {
             vornX.answerFileDialog(saved / "Portrait.png");
             vornX.choose(kThumbnailStripWindowID, fourCC("popu"), "Save As");
         }},
        // A double click on a queued print's row asks its copies.
        {{"the print queue's copies", fourCC("nmbr"), queue, kCancel},
         [&] {
             vornX.activate(station::kReview);
             vornX.key(Qt::Key_A, Qt::ControlModifier);
             fromMenu("Print", "Add to Print Queue")();
             ASSERT_TRUE(vornX.waitForWindow(queue));
             vornX.clickInWindow(queue, firstRowOf(queue, fourCC("queu")), 0, 2);
         }},
    });
    vornX.closeBox(queue);

    // A capture the camera delivers while each is confirmed: at 1366 x 768 its picture gives way
    // to the room the review window has under the strip and the toolbar.
    fInput->confirmEachImage = 1;
    fInput->sourceKind = kCameraSourceKind;
    fStartSitting->copyImages.copyToSittingFolder = 1;
    CheckEach({{{"Keep This Picture?", fourCC("cnfs"), station::kReview, kCancel}, [&] {
                    const TempDir one;
                    const std::filesystem::path sample = firstSampleOf(vornX.demo().samples);
                    // A picture the sitting does not hold yet, named as the camera names them.
                    std::filesystem::copy_file(sample, one.path() / ("IMG_9001" + sample.extension().string()));
                    ASSERT_EQ(feedHotFolder(one.path(), vornX.demo().hotFolder), noErr);
                    const int before = fChecked;
                    EXPECT_TRUE(vornX.runUntil([&] { return fChecked > before; }));
                }}});

    // The backup asks for its folder as the sitting ends, then Delete, Delete, and Keep at the
    // last confirmation: all over the review window.
    setBackupDestinationOn(1, true);
    fBackup->shdfOption = 1;
    Check({"Backup Folder", fourCC("dstw"), station::kReview, kCancel});
    const tPosedCase keepAtLast{"the second confirmation", fourCC("cdl2"), station::kReview, fourCC("main")};
    const tPosedCase deleteFirst{"the first confirmation", fourCC("cdl1"), station::kReview, kOK};
    Check({"End of Sitting", station::kEndOfSittingWindow, station::kReview, fourCC("dele")},
          [&] { Check(deleteFirst, [&] { Check(keepAtLast); }); });
    const int before = fChecked;
    vornX.activate(station::kReview);
    vornX.key(Qt::Key_Escape);
    vornX.settle();
    EXPECT_EQ(fChecked, before + 4) << "the backup folder, the end of the sitting and its two confirmations were not all posed";
}

// What the main window's buttons ask: the memory card awaited as a sitting starts, the student's
// number as a review opens at a sitting folder, the settings password that leaves the kiosk's
// start screen.
TEST_P(PosedWindowsPlacementAsOperator, TheMainWindowsQuestionsOpenOverTheirWindowClearOfItsControls) {
    COperatorSession& vornX = Start();
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(station::kMain));
    Str255 secret(kKioskPassword);
    ASSERT_EQ(LSetPassword(secret.bytes), 0);
    const OSType customerStart = fourCC("kios");
    // A card looked for by a name no disk has: the window waits.
    fStartSitting->findCardAutomatically = 0;
    fStartSitting->cardVolumeName = Str31("NO SUCH CARD");
    CheckEach({
        {{"Waiting for the Memory Card", fourCC("srch"), station::kMain, kCancel},
         [&] { vornX.click(station::kMain, fourCC("stsi")); }},
        {{"Student Number", fourCC("bcnm"), station::kReview, fourCC("done")},
         [&] {
             vornX.answerFileDialog(vornX.demo().samples);
             vornX.choose(station::kMain, fourCC("pop1"), "Open Review Window at Sitting Folder");
             ASSERT_TRUE(vornX.runUntil([&] { return fChecked > 0; }));
         }},
    });
    vornX.activate(station::kReview);
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(station::kMain));
    fPreviewImage->previewImagesAction = 3;
    vornX.click(station::kMain, fourCC("drdr"));
    ASSERT_TRUE(vornX.waitForWindow(customerStart));
    leaveTheKiosk(true);
}

// A customer's touch on the kiosk's start screen: the folder and the image number typed (questions
// that cover the display), then the picture found to confirm, over the start screen.
TEST_P(PosedWindowsPlacementAsOperator, TheKiosksConfirmOpensOverItsStartScreen) {
    COperatorSession& vornX = Start();
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    ASSERT_GE(vornX.feedCaptures(), 1);
    const std::string folder = vornX.sittingFolder().filename().string();
    vornX.answerEveryAlert(1054, "The camera hot folder still holds images", "Keep");
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(station::kMain));
    fPreviewImage->previewImagesAction = 3;
    fUpload->customFolderName = 0; // the customer types the folder's name
    Str255 secret(kKioskPassword);
    ASSERT_EQ(LSetPassword(secret.bytes), 0);
    const OSType customerStart = fourCC("kios");
    vornX.click(station::kMain, fourCC("drdr"));
    ASSERT_TRUE(vornX.waitForWindow(customerStart));
    const auto typeAndGoOn = [&vornX](OSType question, const std::string& text) {
        vornX.whenPosed(question, [&vornX, question, text] {
            vornX.key(Qt::Key_A, Qt::ControlModifier);
            vornX.type(text);
            vornX.click(question, kOK);
        });
    };
    typeAndGoOn(fourCC("kfld"), folder);
    typeAndGoOn(fourCC("kimg"), "1");
    Check({"the kiosk's confirm", fourCC("kcnf"), customerStart, fourCC("no  ")});
    vornX.clickInWindow(customerStart, QPoint(200, 200));
    EXPECT_TRUE(vornX.runUntil([&] { return fChecked == 1; })) << "the kiosk's confirm was not posed";
    leaveTheKiosk(false);
}

// A school sitting's first student, then the package quantities for the student's empty folder
// (at 1366 x 768 its picture and package list give way to the review window's room).
TEST_P(PosedWindowsPlacementAsOperator, TheSchoolSittingsQuestionsOpenOverTheReviewWindow) {
    COperatorSession& vornX = Start();
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(station::kMain));
    fInput->schoolPhotographyMode = 1;
    fInput->askPackageQuantities = 1;
    const OSType student = fourCC("stnm");
    Check({"the student", student, station::kReview, kOK}, [&] {
        vornX.click(student, fourCC("barc"));
        vornX.type("FIRST");
    });
    Check({"the package quantities", fourCC("pqty"), station::kReview, kCancel});
    vornX.click(station::kMain, fourCC("stsi"));
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    EXPECT_TRUE(vornX.runUntil([&] { return fChecked == 2; })) << "the student and the package quantities were not both posed";

    // The package buttons, opened beside the school window, leave its order and the buttons that
    // change it free.
    if (!vornX.isShown(kSchoolPhotographyWindowID)) {
        vornX.activate(station::kReview);
        vornX.chooseMenu("Review", "School Photography Window");
    }
    ASSERT_TRUE(vornX.waitForWindow(kSchoolPhotographyWindowID));
    vornX.activate(station::kReview);
    vornX.chooseMenu("Review", "Package Buttons");
    ASSERT_TRUE(vornX.waitForWindow(kPackageButtonsWindowID));
    vornX.settle();
    const QWidget* buttons = shownWidget(kPackageButtonsWindowID);
    const QWidget* school = shownWidget(kSchoolPhotographyWindowID);
    ASSERT_TRUE(buttons && school);
    vornX.screenshotOfDisplay("package-buttons-beside-the-school-window-" + sizeName(GetParam()));
    expectOverWindow(*buttons, *school, GetParam(), "the package buttons", false,
                     ownControlsOf(*school, {fourCC("xxxx"), fourCC("edit"), fourCC("clea")}));
}

// A school sitting's order summary: Change Order… asks the quantities over the summary, clear of
// its totals and its buttons; at 1366 x 768, where the quantities (720 by 522 at their least) have
// no place clear of those and of the review window's controls too, they cover the least of the
// review window's controls and none of the summary's.
TEST_P(PosedWindowsPlacementAsOperator, ChangeOrderAsksOverTheOrderSummaryClearOfItsTotalsAndButtons) {
    COperatorSession& vornX = Start();
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(station::kMain));
    fInput->schoolPhotographyMode = 1;
    fInput->askPackageQuantities = 0;
    vorn::test::CKeptRecord orders(getMyCustomerOrderPrefs());
    orders->showImagesWithoutOrders = 1;
    constexpr OSType student = fourCC("stnm");
    vornX.whenPosed(student, [&vornX] {
        vornX.click(student, fourCC("barc"));
        vornX.type("FIRST");
        vornX.click(student, kOK);
    });
    vornX.click(station::kMain, fourCC("stsi"));
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    ASSERT_GE(vornX.feedCaptures(), 1);
    const OSType summary = fourCC("osum");
    const OSType quantities = fourCC("pqty");
    const QSize display = GetParam();
    const bool roomBesideTheReviewsControls = display.width() >= 1920;
    vornX.whenPosed(summary, [&] {
        vornX.whenPosed(quantities, [&] {
            ++fChecked;
            const QWidget* window = shownWidget(quantities);
            const QWidget* parent = shownWidget(summary);
            ASSERT_TRUE(window && parent) << "the quantities or the summary is not shown";
            const std::vector<tControlArea> totalsAndButtons =
                ownControlsOf(*parent, {fourCC("edit"), fourCC("prnt"), fourCC("pral"), fourCC("summ"), fourCC("uplo"),
                                        kOK, fourCC("ttlp"), fourCC("stax"), fourCC("shah"), fourCC("tota")});
            if (roomBesideTheReviewsControls) {
                expectOverWindow(*window, *parent, display, "the quantities of Change Order…", false, totalsAndButtons);
            } else {
                const QRect cover = coverOf(*window);
                EXPECT_TRUE(QRect(QPoint(0, 0), display).contains(cover)) << "the quantities are off the display";
                for (const tControlArea& control : totalsAndButtons)
                    EXPECT_FALSE(cover.intersects(control.area))
                        << "the quantities at " << inWords(cover) << " cover " << control.name;
            }
            vornX.screenshotOfDisplay("posed-pqty-over-the-order-summary-" + sizeName(display));
            vornX.click(quantities, kCancel);
        });
        vornX.clickInWindow(summary, firstRowOf(summary, fourCC("grid")));
        vornX.click(summary, fourCC("edit"));
        vornX.click(summary, kOK);
    });
    vornX.activate(station::kReview);
    vornX.chooseMenu("Review", "Order Summary");
    vornX.settle();
    EXPECT_EQ(fChecked, 1) << "Change Order… asked no quantities";
}

// The Utilities window's Packages list and the designer's questions: the page size of a new
// template (both clear of the Utilities window's buttons), the automatic node.
TEST_P(PosedWindowsPlacementAsOperator, TheDesignersQuestionsOpenOverTheirWindowClearOfItsControls) {
    COperatorSession& vornX = Start();
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(station::kMain));
    vornX.click(station::kMain, fourCC("util"));
    const OSType utilities = fourCC("utwn");
    ASSERT_TRUE(vornX.waitForWindow(utilities));
    const std::vector<OSType> everyButton;
    CheckEach({
        {{"the Packages list", fourCC("pkwn"), utilities, kOK, everyButton},
         [&] { vornX.click(utilities, fourCC("pckw")); }},
        {{"the page size", fourCC("lsiz"), utilities, kOK, everyButton},
         [&] { vornX.choose(utilities, fourCC("pop8"), "New Template"); }},
        {{"the automatic node", fourCC("autn"), kTemplateDesignerWindowID, kCancel},
         [&] {
             ASSERT_TRUE(vornX.waitForWindow(kTemplateDesignerWindowID));
             vornX.activate(kTemplateDesignerWindowID);
             vornX.chooseMenu("Layout", "Page of Nodes… (Alt: Automatic Node…)", Qt::AltModifier);
         }},
    });
}

// Alerts and progress windows open over the window that asked, as its questions do, clear of its
// bar and buttons.
TEST_P(PosedWindowsPlacementAsOperator, AlertsAndProgressWindowsOpenOverTheWindowThatAsked) {
    COperatorSession& vornX = Start();
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    ASSERT_GE(vornX.feedCaptures(), 1);
    expectAlertsAndProgressOverTheWindowThatAsked(vornX, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Displays, PosedWindowsPlacementAsOperator,
                         testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const testing::TestParamInfo<QSize>& info) { return sizeName(info.param); });

} // namespace posed_placement

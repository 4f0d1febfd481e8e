// The review window's floating windows as the operator opens them from the Review, Print and
// Camera menus (the school window in a school sitting), at the two screen sizes the station runs
// on: each lies wholly on the screen and covers neither the thumbnail strip, the print toolbar,
// the window's menu bar nor its bar of buttons; so after a restart on the other screen size with
// the places the first run remembered. Stepping through the images places none of them again.
// The Review menu is live as soon as the window is up, and Tab hides and shows the floating
// windows.

#include "platform/framework/Views.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "windows/droppage/DropPreviewImage.h"
#include "app/ScriptCommands.h"
#include "sittings/CompanionMessages.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/SlideShowSettings.h"
#include "windows/printing/SlideShowMainView.h"
#include "support/KeptRecord.h"
#include "windows/app/ChromaKeyPageSession.h"
#include "support/OperatorSession.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using vorn::test::COperatorSession;
using vorn::test::tSessionStart;
namespace station = vorn::test::station;

namespace {

constexpr OSType kStrip = fourCC("tnwd");

// A floating window of the review window and the menu item the operator opens it with.
struct tFloatingWindowItem {
    const char* menu;
    const char* item;
    OSType window;
};
const tFloatingWindowItem kFloatingWindowItems[] = {
    {"Review", "Colour Values", fourCC("rgbw")},        {"Review", "Colour Adjustment", fourCC("pclr")},
    {"Review", "File Information", fourCC("fiin")},     {"Review", "Slide Show", fourCC("slid")},
    {"Review", "Package Buttons", fourCC("pabu")},      {"Review", "Graphics Category", fourCC("slow")},
    {"Review", "Chroma-Key Orders", fourCC("nupc")},    {"Print", "Print Queue", fourCC("pque")},
    {"Print", "Session Print Queue", fourCC("sssn")},   {"Camera", "Camera Status", fourCC("cams")},
};

QWidget* shownWidget(OSType identifier) {
    TWindow* window = findWindowByIdentifier(identifier);
    QWidget* widget = window ? widgetOf(*window) : nullptr;
    return widget && widget->isVisible() ? widget : nullptr;
}

QRect areaOnScreen(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }

struct tControlArea {
    std::string name;
    QRect area;
};

// What the operator works with while reviewing: the strip, the toolbar, the review window's menu
// bar and the buttons along its top.
std::vector<tControlArea> controlsInUse() {
    std::vector<tControlArea> controls;
    if (const QWidget* strip = shownWidget(kStrip))
        controls.push_back({"the thumbnail strip", strip->geometry()});
    if (const QWidget* toolbar = shownWidget(station::kToolbar))
        controls.push_back({"the print toolbar", toolbar->geometry()});
    if (const QWidget* review = shownWidget(station::kReview)) {
        if (const auto* bar = review->findChild<QMenuBar*>(); bar && bar->isVisible())
            controls.push_back({"the menu bar", areaOnScreen(*bar)});
        // The bar along its top, and the page's working buttons in the page modes.
        for (const char* name : {"rtrn", "colr", "chtm", "bhld", "edit", "addg"})
            if (const auto* button = review->findChild<QWidget*>(name); button && button->isVisible())
                controls.push_back({std::string("the review window's '") + name + "'", areaOnScreen(*button)});
    }
    return controls;
}

// The window on the screen, over no control in use.
void expectWindowClear(const QWidget& top, QSize display, const std::string& when) {
    const std::string name = "'" + top.objectName().toStdString() + "' (" + when + ")";
    // Its inside and its title bar; the window system's thin side edges may touch a neighbour.
    const QRect frame(QPoint(top.geometry().left(), top.frameGeometry().top()), top.geometry().bottomRight());
    EXPECT_TRUE(QRect(QPoint(0, 0), display).contains(frame))
        << name << " lies off the screen: " << frame.x() << ", " << frame.y() << " " << frame.width() << " x "
        << frame.height();
    for (const tControlArea& control : controlsInUse())
        EXPECT_FALSE(frame.intersects(control.area)) << name << " covers " << control.name;
}

// Every shown floating window but the strip and the toolbar: on the screen, over no control.
void expectFloatingWindowsClear(QSize display, const std::string& when) {
    int checked = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->windowType() != Qt::Tool || top == shownWidget(kStrip) ||
            top == shownWidget(station::kToolbar))
            continue;
        ++checked;
        expectWindowClear(*top, display, when);
    }
    EXPECT_GT(checked, 0) << "no floating window was shown " << when;
}

// The names of the shown floating windows, for a failure's message.
std::string shownFloatingWindows() {
    std::string names;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() == Qt::Tool)
            names += " '" + top->objectName().toStdString() + "'";
    return names;
}

std::string sizeName(QSize display) { return std::to_string(display.width()) + "x" + std::to_string(display.height()); }

tSessionStart startAt(QSize display) {
    tSessionStart start;
    start.display = display;
    return start;
}

// Opens the review window's floating windows from the menu and checks them; Tab then hides them
// (which is also when their places are remembered) and shows them again.
void openAndCheckFloatingWindows(COperatorSession& vornX, QSize display, const std::string& run) {
    for (const tFloatingWindowItem& opening : kFloatingWindowItems) {
        const std::string item = std::string(opening.menu) + " > " + opening.item;
        vornX.chooseMenu(opening.menu, opening.item);
        vornX.settle();
        EXPECT_TRUE(shownWidget(opening.window)) << item << " showed no window; shown:" << shownFloatingWindows();
        EXPECT_TRUE(shownWidget(kStrip) && shownWidget(station::kToolbar))
            << "the strip or the toolbar went after " << item << "; shown:" << shownFloatingWindows();
        expectFloatingWindowsClear(display, run + ", after " + item);
    }
    vornX.screenshotOfDisplay("review-floating-windows-" + run);
}

TEST(ReviewFloatingWindowsAsOperator, OpenOnTheScreenClearOfTheControlsAtBothSizesAndAfterARestart) {
    const QSize sizes[][2] = {{QSize(1366, 768), QSize(1920, 1080)}, {QSize(1920, 1080), QSize(1366, 768)}};
    for (const auto& pair : sizes) {
        TempDir settings;
        for (int run = 0; run < 2; ++run) {
            const QSize display = pair[run];
            const std::string name = sizeName(display) + (run == 0 ? "" : "-after-" + sizeName(pair[0]));
            SCOPED_TRACE(name);
            tSessionStart start;
            start.display = display;
            start.settingsFolder = settings.path();
            COperatorSession vornX(start);
            ASSERT_TRUE(vornX.waitForWindow(station::kReview));
            vornX.feedCaptures();
            openAndCheckFloatingWindows(vornX, display, name);
            // Hidden, the windows' places are remembered for the next run.
            vornX.activate(station::kReview);
            vornX.key(Qt::Key_Tab);
        }
    }
}

// The page modes with their floating windows at both sizes: the drag-and-drop page and New One-Up,
// whose Chroma-Key Tools and Graphic buttons the capture status window used to cover.
TEST(ReviewFloatingWindowsAsOperator, ThePageModesToolWindowsOpenOnTheScreenClearOfTheControls) {
    for (const QSize display : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(display));
        COperatorSession vornX(startAt(display));
        ASSERT_TRUE(vornX.waitForWindow(station::kReview));
        vornX.feedCaptures();
        struct tMode {
            const char* name;
            const char* shot;
        };
        for (const tMode& mode : {tMode{"Drag & Drop Page", "mode-3"}, tMode{"New One-Up", "mode-5"}}) {
            SCOPED_TRACE(mode.name);
            vornX.choose(station::kToolbar, fourCC("mode"), mode.name);
            vornX.settle();
            expectFloatingWindowsClear(display, mode.name);
            vornX.screenshotOfDisplay("review-" + std::string(mode.shot) + "-tools-" + sizeName(display));
        }
    }
}

// A school sitting's window at both sizes: the school setting on (as the Input settings panel
// turns it on), a sitting started from the main window with its first student, asked over the
// review window, the school window opened from the Review menu. At 1366 x 768 the school window
// fits below the review window's bars only cut to its least height.
TEST(ReviewFloatingWindowsAsOperator, TheSchoolWindowOpensOnTheScreenClearOfTheControlsAtBothSizes) {
    for (const QSize display : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(display));
        COperatorSession vornX(startAt(display));
        vorn::test::CKeptRecord<tInputPrefs> input{getMyInputPrefs()};
        ASSERT_TRUE(vornX.waitForWindow(station::kReview));
        vornX.key(Qt::Key_Escape);
        ASSERT_TRUE(vornX.waitForWindow(station::kMain));
        input->schoolPhotographyMode = 1;
        const OSType studentDialog = fourCC("stnm");
        bool asked = false;
        vornX.whenPosed(studentDialog, [&] {
            asked = true;
            if (const QWidget* question = shownWidget(studentDialog))
                expectWindowClear(*question, display, "the student question");
            vornX.screenshotOfDisplay("review-school-student-" + sizeName(display));
            vornX.click(studentDialog, fourCC("barc"));
            vornX.type("Avery");
            vornX.click(studentDialog, fourCC("ok  "));
        });
        vornX.click(station::kMain, fourCC("stsi"));
        ASSERT_TRUE(vornX.waitForWindow(station::kReview));
        EXPECT_TRUE(asked) << "the first student was asked";
        vornX.chooseMenu("Review", "School Photography Window");
        vornX.settle();
        EXPECT_TRUE(shownWidget(fourCC("spho"))) << "no school window; shown:" << shownFloatingWindows();
        expectFloatingWindowsClear(display, "the school window");
        vornX.screenshotOfDisplay("review-school-window-" + sizeName(display));
    }
}

// Stepping through the sitting repaints the review window and moves no control: no key of it
// places the floating windows again, so none of that work lies on the way to the next picture.
TEST(ReviewFloatingWindowsAsOperator, SteppingThroughTheImagesPlacesNoFloatingWindowAgain) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    const long images = vornX.feedCaptures();
    ASSERT_GE(images, 3);
    vornX.chooseMenu("Review", "File Information");
    vornX.chooseMenu("Review", "Colour Values");
    vornX.activate(station::kReview);
    const auto shown = [] {
        const TPreviewImageWindow* review = findPreviewImageWindow();
        return review ? review->GetShownPosition() : 0;
    };
    const unsigned long before = placementPassesSoFar();
    for (const int key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Right}) {
        const long was = shown();
        vornX.key(key);
        ASSERT_TRUE(vornX.runUntil([&] { return shown() != was; })) << "the key showed no other image";
        vornX.settle();
    }
    EXPECT_EQ(placementPassesSoFar(), before) << "placement passes while stepping through four images";
}

// Right after the window opens, before any click, its menu is the window's: the commands that are
// always there are live.
TEST(ReviewFloatingWindowsAsOperator, TheReviewMenuIsLiveBeforeAnyClick) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    // Shown titles may end in "…" or "...": an item is named by how it begins.
    const auto live = [&](const char* title) {
        for (const auto& item : vornX.menuItems("Review"))
            if (item.text.rfind(title, 0) == 0)
                return item.enabled;
        ADD_FAILURE() << title << " is not on the Review menu";
        return false;
    };
    for (const char* always : {"Slide Show", "Colour Values", "Graphics Category", "Custom Rotation"})
        EXPECT_TRUE(live(always)) << always << " is dimmed";

    // A floating window opened and clicked leaves the menus the review window's.
    vornX.chooseMenu("Review", "Colour Values");
    vornX.activate(fourCC("rgbw"));
    EXPECT_TRUE(live("Graphics Category")) << "the Review menu went dim after a click in a floating window";
}

// Tab hides the floating windows and shows them again; it never moves the keys onto a button of
// the window, so the Space after it does not end the review.
TEST(ReviewFloatingWindowsAsOperator, TabHidesAndShowsTheFloatingWindowsAndSpaceKeepsTheReview) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    vornX.chooseMenu("Review", "Colour Values");
    vornX.chooseMenu("Review", "File Information");
    ASSERT_TRUE(vornX.isShown(fourCC("rgbw")));
    ASSERT_TRUE(vornX.isShown(fourCC("fiin")));
    vornX.activate(station::kReview);

    vornX.key(Qt::Key_Tab);
    EXPECT_FALSE(vornX.isShown(fourCC("rgbw")));
    EXPECT_FALSE(vornX.isShown(fourCC("fiin")));
    EXPECT_TRUE(vornX.isShown(kStrip)) << "the strip stays";
    vornX.key(Qt::Key_Space);
    EXPECT_TRUE(vornX.isShown(station::kReview)) << "Space ended the review";

    vornX.key(Qt::Key_Tab);
    EXPECT_TRUE(vornX.isShown(fourCC("rgbw")));
    EXPECT_TRUE(vornX.isShown(fourCC("fiin")));
    vornX.key(Qt::Key_Space);
    EXPECT_TRUE(vornX.isShown(station::kReview)) << "Space ended the review";
}

// Where each shown floating window stands against the review window on the display: every one
// in front of it, and the review window in front of its backdrop.
void expectFloatingWindowsInFrontOfTheReview(COperatorSession& vornX, const std::string& when) {
    const std::vector<OSType> stacked = vornX.stackedWindows();
    const auto place = [&](OSType window) { return std::find(stacked.begin(), stacked.end(), window) - stacked.begin(); };
    ASSERT_LT(place(station::kReview), std::ssize(stacked)) << "the review window is not shown " << when;
    int floating = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->windowType() != Qt::Tool)
            continue;
        ++floating;
        const OSType window = fourCCFromString(top->objectName().toStdString());
        EXPECT_LT(place(window), place(station::kReview))
            << "'" << top->objectName().toStdString() << "' lies under the review window " << when;
    }
    EXPECT_GT(floating, 0) << "no floating window was shown " << when;
    const OSType backdrop = fourCC("noto");
    if (place(backdrop) < std::ssize(stacked))
        EXPECT_LT(place(station::kReview), place(backdrop)) << "the backdrop covers the review window " << when;
}

// Tab hides the floating windows; the second Tab, and Print > Show or Hide Floating Windows, bring
// every one of them back in front of the review window, not under it.
TEST(ReviewFloatingWindowsAsOperator, TheSecondTabBringsEveryFloatingWindowBackInFrontOfTheReviewWindow) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    vornX.feedCaptures();
    for (const tFloatingWindowItem& opening : kFloatingWindowItems)
        vornX.chooseMenu(opening.menu, opening.item);
    vornX.activate(station::kReview);
    expectFloatingWindowsInFrontOfTheReview(vornX, "as they opened");

    vornX.key(Qt::Key_Tab);
    ASSERT_FALSE(vornX.isShown(fourCC("rgbw")));
    vornX.key(Qt::Key_Tab);
    ASSERT_TRUE(vornX.isShown(fourCC("rgbw")));
    expectFloatingWindowsInFrontOfTheReview(vornX, "after the second Tab");
    vornX.screenshotOfDisplay("review-floating-windows-after-second-tab");

    for (int time = 0; time < 2; ++time)
        vornX.chooseMenu("Print", "Show or Hide Floating Windows");
    ASSERT_TRUE(vornX.isShown(fourCC("rgbw")));
    expectFloatingWindowsInFrontOfTheReview(vornX, "after Show or Hide Floating Windows twice");
}

// What a shown floating window covers (its inside and title bar), by name.
std::vector<std::pair<std::string, QRect>> floatingWindowFrames() {
    std::vector<std::pair<std::string, QRect>> frames;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() == Qt::Tool && top != shownWidget(kStrip) &&
            top != shownWidget(station::kToolbar))
            frames.emplace_back(top->objectName().toStdString(),
                                QRect(QPoint(top->geometry().left(), top->frameGeometry().top()),
                                      top->geometry().bottomRight()));
    std::ranges::sort(frames, {}, &std::pair<std::string, QRect>::first);
    return frames;
}

// The pairs of shown floating windows that lie over one another, for a failure's message.
std::string overlappingFloatingWindows() {
    std::string pairs;
    const auto frames = floatingWindowFrames();
    for (auto one = frames.begin(); one != frames.end(); ++one)
        for (auto other = std::next(one); other != frames.end(); ++other)
            if (one->second.intersects(other->second))
                pairs += " '" + one->first + "' and '" + other->first + "'";
    return pairs;
}

// The room the display leaves the floating windows beside the controls in use, and what the shown
// ones need at the least sizes their layouts allow, their title bars included (pixels).
struct tFloatingRoom {
    long long free = 0;
    long long needed = 0;
};
tFloatingRoom floatingRoom(QSize display) {
    tFloatingRoom room;
    QRegion free(QRect(QPoint(0, 0), display));
    for (const tControlArea& control : controlsInUse())
        free -= control.area;
    for (const QRect& part : free)
        room.free += 1LL * part.width() * part.height();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() == Qt::Tool && top != shownWidget(kStrip) &&
            top != shownWidget(station::kToolbar)) {
            const QSize least = top->minimumSize().expandedTo(top->minimumSizeHint());
            const int title = top->geometry().top() - top->frameGeometry().top();
            room.needed += 1LL * least.width() * (least.height() + title);
        }
    return room;
}

// Floating windows open: Reset Floating Windows puts them back at their places with the same rule
// as they opened by (none over a control, none over another), and a second Tab shows each where it
// stood. At 1366 x 768 all ten need more room than the display leaves beside the controls even at
// their least sizes: they are placed covering the least of one another, over no control; seven
// fit.
TEST(ReviewFloatingWindowsAsOperator, ResetAndASecondTabLeaveEveryFloatingWindowClearAtBothSizes) {
    const std::vector<tFloatingWindowItem> all(std::begin(kFloatingWindowItems), std::end(kFloatingWindowItems));
    std::vector<tFloatingWindowItem> seven;
    for (const tFloatingWindowItem& item : all)
        if (std::string_view(item.item) != "Chroma-Key Orders" && std::string_view(item.item) != "Package Buttons" &&
            std::string_view(item.item) != "Session Print Queue")
            seven.push_back(item);
    struct tCase {
        const char* name;
        QSize display;
        const std::vector<tFloatingWindowItem>& opened;
        bool roomForAll;
    };
    for (const tCase& c : {tCase{"all", QSize(1920, 1080), all, true}, tCase{"seven", QSize(1366, 768), seven, true},
                           tCase{"all", QSize(1366, 768), all, false}}) {
        const std::string name = sizeName(c.display) + "-" + c.name;
        SCOPED_TRACE(name);
        COperatorSession vornX(startAt(c.display));
        ASSERT_TRUE(vornX.waitForWindow(station::kReview));
        vornX.feedCaptures();
        for (const tFloatingWindowItem& opening : c.opened)
            vornX.chooseMenu(opening.menu, opening.item);
        vornX.settle();

        vornX.chooseMenu("Print", "Reset Floating Windows");
        vornX.settle();
        vornX.screenshotOfDisplay("review-floating-windows-reset-" + name);
        expectFloatingWindowsClear(c.display, "after Reset Floating Windows");
        const tFloatingRoom room = floatingRoom(c.display);
        if (c.roomForAll)
            EXPECT_EQ(overlappingFloatingWindows(), "") << "floating windows over one another after Reset Floating Windows";
        else
            EXPECT_GT(room.needed, room.free) << "the display has room for every floating window";
        const auto afterReset = floatingWindowFrames();

        vornX.activate(station::kReview);
        vornX.key(Qt::Key_Tab);
        ASSERT_FALSE(vornX.isShown(fourCC("rgbw")));
        vornX.key(Qt::Key_Tab);
        vornX.settle();
        vornX.screenshotOfDisplay("review-floating-windows-reset-second-tab-" + name);
        EXPECT_EQ(floatingWindowFrames(), afterReset) << "the second Tab moved floating windows";
        expectFloatingWindowsClear(c.display, "after the second Tab");
        if (c.roomForAll)
            EXPECT_EQ(overlappingFloatingWindows(), "") << "floating windows over one another after the second Tab";
        std::printf("%s: the floating windows need %lld pixels at their least sizes, the display leaves %lld\n",
                    name.c_str(), room.needed, room.free);
    }
}

// The spooler window's Vorn-X button sends the station its message to come forward: the station
// comes up as the operator left it, the review window over its backdrop and its floating windows,
// the capture status among them, over it; the review window keeps the keys.
TEST(ReviewFloatingWindowsAsOperator, TheSpoolersVornXButtonBringsTheReviewForwardAsTheOperatorLeftIt) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    vornX.feedCaptures();
    vornX.chooseMenu("Camera", "Camera Status");
    vornX.chooseMenu("Review", "File Information");
    vornX.activate(station::kReview);
    vornX.messageFromCompanion(kStationEventClass, kBringStationToFrontID);
    expectFloatingWindowsInFrontOfTheReview(vornX, "after the Vorn-X button");
    EXPECT_EQ(vornX.activeWindow(), station::kReview) << "the review window no longer takes the keys";
    vornX.screenshotOfDisplay("review-after-spooler-vorn-x-button");

}

// A click on the thumbnail strip, on the print toolbar or in a floating window just opened leaves
// the operator in the review window: File > Quit and Return to Main Window stay live.
TEST(ReviewFloatingWindowsAsOperator, QuitAndReturnToMainStayLiveAfterAClickBesideThePicture) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    ASSERT_GE(vornX.feedCaptures(), 2);
    const auto expectLive = [&](const std::string& after) {
        for (const auto& item : vornX.menuItems("File"))
            if (item.text.rfind("Quit", 0) == 0 || item.text.rfind("Return to Main Window", 0) == 0)
                EXPECT_TRUE(item.enabled) << item.text << " is dimmed after " << after;
    };
    TThumbnailView* second = findThumbnailStrip() ? findThumbnailStrip()->FindThumbnail(2) : nullptr;
    ASSERT_NE(second, nullptr);
    QWidget* picture = widgetOf(*second);
    vornX.clickInWindow(kStrip, picture->mapTo(picture->window(), picture->rect().center()));
    expectLive("a click on the strip");
    vornX.activate(station::kToolbar);
    expectLive("a click on the print toolbar");
    vornX.chooseMenu("Review", "Colour Values");
    expectLive("Colour Values opened");
    vornX.activate(fourCC("rgbw"));
    expectLive("a click in Colour Values");
}

QRect frameOf(OSType window) {
    const QWidget* top = shownWidget(window);
    return top ? QRect(QPoint(top->geometry().left(), top->frameGeometry().top()), top->geometry().bottomRight())
               : QRect();
}

QRect reviewControlArea(OSType control) {
    const QWidget* review = shownWidget(station::kReview);
    const auto* widget = review ? review->findChild<QWidget*>(fourCCToString(control).c_str()) : nullptr;
    return widget && widget->isVisible() ? areaOnScreen(*widget) : QRect();
}

// What each mode opens stays off what the operator works on in it, at both sizes: the capture
// status off the picture's label and buttons in the one-up view, back at the one-up view's place
// after a visit to the chroma-key page (and after a restart); the Shift & Zoom bar over the strip
// and off the picture, the View popup showing its choice again after Done; on the chroma-key page
// the package buttons off the template's node, and every floating window off the controls and on
// the screen.
TEST(ReviewFloatingWindowsAsOperator, EachModesWindowsStayOffWhatTheOperatorWorksOnAtBothSizes) {
    using namespace vorn::test::chroma_page;
    for (const QSize display : {QSize(1366, 768), QSize(1920, 1080)}) {
        const std::string size = sizeName(display);
        SCOPED_TRACE(size);
        TempDir settings;
        tSessionStart start;
        start.display = display;
        start.settingsFolder = settings.path();
        QRect oneUpPlace;
        {
            COperatorSession vornX(start);
            ASSERT_TRUE(vornX.waitForWindow(station::kReview));
            vornX.feedCaptures();
            vornX.choose(station::kToolbar, fourCC("mode"), "One-Up");
            vornX.chooseMenu("Camera", "Camera Status");
            ASSERT_TRUE(vornX.isShown(fourCC("cams")));
            oneUpPlace = frameOf(fourCC("cams"));
            for (const OSType control : {fourCC("file"), fourCC("cadj"), fourCC("edit"), fourCC("addg")})
                EXPECT_FALSE(oneUpPlace.intersects(reviewControlArea(control)))
                    << "the capture status covers the one-up view's '" << fourCCToString(control) << "'";

            vornX.click(station::kReview, fourCC("edit"));
            ASSERT_TRUE(vornX.waitForWindow(fourCC("ckto")));
            // The bar lies along the top over the strip, whose clicks leave the picture being framed
            // as it is, and off the picture, the review window's bars and the print toolbar.
            const QRect bar = frameOf(fourCC("ckto"));
            EXPECT_TRUE(bar.intersects(frameOf(kStrip))) << "the Shift & Zoom bar is not over the strip";
            EXPECT_FALSE(bar.intersects(reviewControlArea(fourCC("cpic")))) << "the Shift & Zoom bar covers the picture";
            for (const tControlArea& control : controlsInUse())
                if (control.name != "the thumbnail strip")
                    EXPECT_FALSE(bar.intersects(control.area)) << "the Shift & Zoom bar covers " << control.name;
            vornX.screenshotOfDisplay("review-mode-4-shift-and-zoom-" + size);
            vornX.click(fourCC("ckto"), fourCC("done"));
            vornX.settle();
            EXPECT_FALSE(vornX.isShown(fourCC("ckto")));
            EXPECT_TRUE(vornX.isShown(station::kReview, fourCC("pmod"))) << "the View popup stays hidden after Done";
            EXPECT_EQ(vornX.textOf(station::kReview, fourCC("pmod")), "One-Up");

            vornX.choose(station::kToolbar, fourCC("mode"), "Chroma-Key Page");
            vornX.chooseMenu("Review", "Package Buttons");
            ASSERT_TRUE(vornX.isShown(fourCC("pabu")));
            TDropPreviewImage* node = chromaPageNode();
            ASSERT_NE(node, nullptr);
            const QRect nodeArea = node->AreaOnScreen();
            // At 1366 x 768 the five columns of buttons stand beside the node only narrowed.
            EXPECT_FALSE(frameOf(fourCC("pabu")).intersects(nodeArea)) << "the package buttons cover the template's node";
            expectFloatingWindowsClear(display, "on the chroma-key page");
            EXPECT_FALSE(frameOf(fourCC("cams")).intersects(nodeArea)) << "the capture status covers the template's node";
            vornX.screenshotOfDisplay("review-mode-6-package-buttons-" + size);

            vornX.choose(station::kToolbar, fourCC("mode"), "One-Up");
            vornX.settle();
            EXPECT_EQ(frameOf(fourCC("cams")), oneUpPlace) << "the capture status kept the chroma-key page's place";
            vornX.screenshotOfDisplay("review-mode-4-after-mode-6-" + size);
            // Hidden on the chroma-key page, then the station ends: the place remembered is its own.
            vornX.choose(station::kToolbar, fourCC("mode"), "Chroma-Key Page");
            vornX.activate(station::kReview);
            vornX.key(Qt::Key_Tab);
        }
        COperatorSession vornX(start);
        ASSERT_TRUE(vornX.waitForWindow(station::kReview));
        vornX.feedCaptures();
        vornX.choose(station::kToolbar, fourCC("mode"), "One-Up");
        vornX.chooseMenu("Camera", "Camera Status");
        EXPECT_EQ(frameOf(fourCC("cams")), oneUpPlace) << "after a restart the capture status took another place";
    }
}

// The chroma-key editor fits the smaller screen: its last row, with Done, is on it.
TEST(ReviewFloatingWindowsAsOperator, TheChromaKeyEditorFitsTheSmallerScreen) {
    tSessionStart start;
    start.display = QSize(1366, 768);
    COperatorSession vornX(start);
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    vornX.chooseMenu("Tools", "Chroma-Key Test");
    ASSERT_TRUE(vornX.waitForWindow(fourCC("cked")));
    const QWidget* editor = shownWidget(fourCC("cked"));
    ASSERT_NE(editor, nullptr);
    const QRect screen(0, 0, 1366, 768);
    EXPECT_TRUE(screen.contains(editor->frameGeometry()))
        << editor->frameGeometry().width() << " x " << editor->frameGeometry().height();
    const auto* done = editor->findChild<QWidget*>("okay");
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(screen.contains(areaOnScreen(*done))) << "Done lies off the screen";
    vornX.screenshotOfDisplay("chroma-key-editor-1366x768");
    vornX.click(fourCC("cked"), fourCC("okay"));
}


// The slide show in grid form, started from its controls with the strip, the print toolbar and
// floating windows open: the page covers its display, nothing but the show's own controls lies
// over a cell, at both sizes, and what the page hid comes back when the show ends.
TEST(ReviewFloatingWindowsAsOperator, TheGridSlideShowsCellsLieUnderNothingButItsControlsAtBothSizes) {
    const OSType page = fourCC("slwd"), controls = fourCC("slid");
    for (const QSize display : {QSize(1366, 768), QSize(1920, 1080)}) {
        const std::string size = sizeName(display);
        SCOPED_TRACE(size);
        COperatorSession vornX(startAt(display));
        vorn::test::CKeptRecord<tSlideShowPrefStruct> settings{getMySlideShowPrefs()};
        settings->expertMode = 1;
        settings->gridRows = 2;
        settings->gridColumns = 3;
        ASSERT_TRUE(vornX.waitForWindow(station::kReview));
        vornX.feedCaptures();
        vornX.chooseMenu("Review", "File Information");
        vornX.chooseMenu("Review", "Slide Show");
        ASSERT_TRUE(vornX.waitForWindow(controls));
        vornX.click(controls, fourCC("star"));
        ASSERT_TRUE(vornX.waitForWindow(page));
        TWindow* pageWindow = findWindowByIdentifier(page);
        auto* view = pageWindow ? findSubViewAs<TSlideShowMainView>(*pageWindow, fourCC("ssvw")) : nullptr;
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(vornX.runUntil([&] { return !view->SlideCells().empty() && !view->SlideCells().back().picture.isNull(); }))
            << "the page's cells were not filled";
        vornX.settle();
        vornX.screenshotOfDisplay("review-grid-slide-show-" + size);
        EXPECT_EQ(frameOf(page), QRect(QPoint(0, 0), display)) << "the page does not cover its display";

        const QWidget* pageWidget = widgetOf(*view);
        const std::vector<OSType> stacked = vornX.stackedWindows();
        for (const QRect& cell : view->Cells()) {
            const QRect onScreen(pageWidget->mapToGlobal(cell.topLeft()), cell.size());
            for (const OSType window : stacked) {
                if (window == page)
                    break;
                if (window != controls)
                    EXPECT_FALSE(frameOf(window).intersects(onScreen))
                        << "'" << fourCCToString(window) << "' lies over a cell of the page";
            }
        }
        vornX.key(Qt::Key_Escape);
        EXPECT_TRUE(vornX.runUntil([&] { return !vornX.isShown(page); })) << "Escape left the page up";
        for (const OSType back : {kStrip, station::kToolbar, fourCC("fiin")})
            EXPECT_TRUE(vornX.isShown(back)) << "'" << fourCCToString(back) << "' did not come back after the show";
    }
}

} // namespace

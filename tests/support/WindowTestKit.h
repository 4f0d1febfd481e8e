#pragma once
// Driving windows in tests, under QT_QPA_PLATFORM=offscreen: open a window by its view resource
// id (or from Designer text), find its views by identifier, click, type, press keys, choose a
// popup item or a menu command, drag, read what a control shows, and save a screenshot PNG under
// the build folder (screenshots/<name>.png) for a person to look at.
//
// A failed lookup fails the test where it happens (the identifier is in the message) and throws,
// so the rest of the test does not run on a null view.

#include "platform/framework/EventHandler.h"
#include "platform/framework/Views.h"

#include <QPoint>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace vorn::test {

// One widget application for the test program; safe to call again.
void ensureWidgetApplication();
// Lets Qt deliver what is pending (layouts, paints, queued signals).
void processEvents();
// The folder the screenshots go to (made when missing).
std::filesystem::path screenshotFolder();

class CWindowKit {
public:
    // Opens the window of the view resource and shows it.
    explicit CWindowKit(short viewResourceID);
    // Takes a window made by the test (NewWindowFromDesigner or a class's own maker) and shows it.
    explicit CWindowKit(std::unique_ptr<TWindow> window);
    // Drives a window made and kept by the program (the station's review window): the kit shows
    // it, never frees it, and must not outlive it.
    explicit CWindowKit(TWindow& window);
    ~CWindowKit();

    TWindow& window() { return *fWindow; }
    // The view with the identifier; fails the test when missing.
    TView& view(OSType identifier);
    template <class View> View& viewAs(OSType identifier) {
        auto* found = dynamic_cast<View*>(&view(identifier));
        if (!found)
            failLookup(identifier, "is not of the class the test expects");
        return *found;
    }
    QWidget& widget(OSType identifier);
    bool has(OSType identifier) { return fWindow->FindSubView(identifier) != nullptr; }

    // Operator actions through the widgets, as a mouse and keyboard would.
    void click(OSType identifier);
    void type(OSType identifier, std::string_view utf8);
    // A key to the focused widget of the window (or the window itself); Qt::Key_* and modifiers.
    void key(int qtKey, int modifiers = 0);
    // A key held down: its press, then `repeats` repeats as the keyboard sends them (a release
    // and a press, each marked as a repeat); releaseKey lets it go.
    void holdKey(int qtKey, int repeats);
    void releaseKey(int qtKey);
    // Opens the popup and chooses its item (from 1).
    void choose(OSType popup, short item);
    // Drags with the left button from the middle of one view to the middle of another.
    void drag(OSType from, OSType to);
    // Mouse actions at points of a view (its own coordinates); the application's posted commands
    // (a tracker the press made) run after the press, as the event loop would run them.
    void press(OSType identifier, QPoint at, int modifiers = 0);
    void doubleClick(OSType identifier, QPoint at);
    void moveMouse(OSType identifier, QPoint to);
    void release(OSType identifier, QPoint at);
    // Press, moves in `steps` even steps, release.
    void dragWithin(OSType identifier, QPoint from, QPoint to, int steps = 4);
    // Runs `whileShown` once the window is posing modally, and answers what the pose answered.
    OSType poseModally(const std::function<void(CWindowKit&)>& whileShown);

    // What the control shows: a label's or field's text, a button's title, a combo box's item.
    std::string textOf(OSType identifier);
    bool isEnabled(OSType identifier);
    bool isShown(OSType identifier);

    // Renders the window into screenshots/<name>.png; answers the path.
    std::filesystem::path screenshot(const std::string& name);

private:
    void showAndActivate();
    [[noreturn]] void failLookup(OSType identifier, const char* why);
    QPoint middleOf(QWidget& widget);

    std::unique_ptr<TWindow> fOwned;
    TWindow* fWindow = nullptr;
};

// Runs the application's posted commands and Qt's pending events.
void runPostedCommands();

// The widget-level acts the kit and the operator session (OperatorSession.h) share: a left click
// where a mouse clicks the control (a check box or radio on its mark); the text a control shows
// (a label's, field's, button's or combo box's; false for a widget that shows none); the widget
// rendered into screenshots/<name>.png (false when it could not be saved).
void clickWidget(QWidget& widget);
bool shownText(QWidget& widget, std::string* text);
bool saveScreenshot(QWidget& widget, const std::filesystem::path& path);

// The popup menu open now (one a popup command opened): its item texts, empty when none is open;
// choosing an item clicks it as the mouse would (false when there is no such item); closing it
// is Escape.
std::vector<std::string> openMenuTexts();
bool chooseInOpenMenu(short item);
void closeOpenMenu();

// A menu choice as the menu bar makes it: a set-up pass, then the command when it is enabled.
bool chooseMenuCommand(CommandNumber command);

// Acts in the window of that identifier once it poses modally (call before what poses it); a
// pose left running afterwards ends as a cancel. The act runs on a pose no other act works on, so
// an act registered inside another for the same window answers that window's next pose (a name
// refused and asked again), whatever the outer act does after registering it.
void whilePosed(OSType windowID, std::function<void(TWindow&)> act);
// Acts in the window of that identifier on each of its poses that no act of whilePosed waits for,
// once it is in front, until called again for it with no act: the answer an operator gives a
// question that comes by the way of what the test looks at.
void whileEverPosed(OSType windowID, std::function<void(TWindow&)> act);
// Drops the acts of whilePosed still waiting for their pose, so that none answers a pose of a
// later test or keeps an unanswered pose from failing; how many were waiting. A fixture calls
// it as it ends to leave the kit as it found it.
size_t forgetPosedActs();

// A window whose pose idles while no act of whilePosed or poseModally is to come fails the test
// after this long (naming the window) and ends as a cancel, instead of holding the test for ever.
// 30 seconds unless a test of the kit sets it.
void setUnansweredPoseLimit(std::chrono::milliseconds limit);

} // namespace vorn::test

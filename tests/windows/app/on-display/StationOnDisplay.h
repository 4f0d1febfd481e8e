#pragma once
// The station on the virtual display for one test, under a window manager where the case asks:
// skipped where no display (or no window manager) can be started, and a designer left open is
// closed, unsaved, while the station is still there (it outlives the session otherwise).

#include "support/OperatorSession.h"
#include "support/VirtualDisplay.h"

#include "demo/DemoCanvases.h"
#include "platform/toolbox/FourCharCode.h"

#include "windows/framework/Widgets.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSize>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class StationOnDisplay : public ::testing::Test {
protected:
    // What a real event causes comes back through the X server and the program's queue: generous
    // for a loaded machine, met at once at rest.
    static constexpr std::chrono::seconds kBound{30};

    void SetUp() override {
        std::string why;
        // One display for the whole program, as large as the largest a case asks for: each
        // session sees the size it is given.
        if (!vorn::test::startVirtualDisplay(&why, QSize(1920, 1080)))
            GTEST_SKIP() << why;
        if (withWindowManager()) {
            fWindowManager.emplace();
            if (!fWindowManager->up())
                GTEST_SKIP() << fWindowManager->why();
        }
        startTheStation();
    }
    // Quit and started again on the settings it left (`settingsFolder`), under a window manager
    // or without one now.
    void restartStation(bool underAWindowManager) {
        fSession.reset();
        fWindowManager.reset();
        if (underAWindowManager) {
            fWindowManager.emplace();
            ASSERT_TRUE(fWindowManager->up()) << fWindowManager->why();
        }
        startTheStation();
    }
    // The display the station sees (1366 x 768, 1920 x 1080), at the virtual display's top left.
    virtual QSize displaySize() const { return QSize(1366, 768); }
    // Where the station keeps its settings (the floating windows' places) from one start to the
    // next; empty: each session its own.
    virtual std::filesystem::path settingsFolder() const { return {}; }
    // Whether the station runs under a window manager (openbox) that frames and stacks its windows,
    // as on a desktop; none otherwise, as on a kiosk.
    virtual bool withWindowManager() const { return false; }
    void TearDown() override {
        closeTheDesigners();
        fSession.reset();
    }
    // Every designer shown closed, unsaved.
    void closeTheDesigners() {
        while (fSession) {
            TDesignWindow* designer = shownDesigner();
            if (!designer)
                break;
            if (TLayoutView* view = designer->GetLayoutView())
                view->SetChanged(false);
            designer->Close();
            fSession->settle();
        }
    }

    vorn::test::COperatorSession& vornX() { return *fSession; }
    // A screenshot's name, told apart by the window manager.
    std::string shot(const std::string& name) const {
        return (withWindowManager() ? "on-display-wm-" : "on-display-") + name;
    }
    // Under a window manager, runs until it has framed the shown window: framed, a floating window
    // is placed once more (its title bar counted), and a press sent before lands where it stood.
    // That placing is posted as the frame's news comes, so it has run once the posted events have.
    // At once without one.
    bool untilFramed(const QWidget& top) {
        if (!withWindowManager())
            return true;
        const bool framed = vornX().runUntil([&] { return top.frameGeometry().top() < top.geometry().top(); }, kBound);
        vornX().settle();
        return framed;
    }
    // The ways the operator holds the Option key for a click, as real presses (xdotool's names):
    // Alt, which a window manager takes for its own (a move), so tried without one only, and
    // Shift+Alt, which reaches the program on any desktop.
    struct tOptionPress {
        const char* name;
        const char* held;
    };
    std::vector<tOptionPress> optionPresses() const {
        if (withWindowManager())
            return {{"Shift+Alt", "shift+alt"}};
        return {{"Alt", "alt"}, {"Shift+Alt", "shift+alt"}};
    }
    // For a failure's message: the window manager's state, where one runs.
    std::string windowManagerState() const { return fWindowManager ? fWindowManager->state() : "no window manager"; }

    // From the demo's sitting to the main window, by its File menu.
    void toMainWindow() {
        if (vornX().isShown(vorn::test::station::kMain))
            return;
        ASSERT_TRUE(vornX().waitForWindow(vorn::test::station::kReview, kBound));
        vornX().chooseMenu("File", "Return to Main Window");
        ASSERT_TRUE(vornX().waitForWindow(vorn::test::station::kMain, kBound));
    }

    // The demo's two-up opened in the designer from Utilities, the main window reached from a
    // review by its File menu; the designer shown already is taken as it is: its page, or null.
    TLayoutView* openTheTwoUpInTheDesigner() {
        return openInTheDesigner(fourCC("pop8"), "Open Template",
                                 vornX().demo().templates / std::string(demoCanvases().front().templateName));
    }
    // The layout file opened in the designer by Utilities' layout popup (Nodes, Templates) and its
    // item, as openTheTwoUpInTheDesigner does; with no file a new one (no file dialog to answer).
    TLayoutView* openInTheDesigner(OSType popup, const char* item, const std::filesystem::path& file) {
        using namespace vorn::test::station;
        constexpr OSType utilities = fourCC("utwn");
        if (TDesignWindow* shown = shownDesigner())
            return shown->GetLayoutView();
        if (!vornX().isShown(utilities)) {
            if (!vornX().isShown(kMain)) {
                if (!vornX().waitForWindow(kReview))
                    return nullptr;
                vornX().chooseMenu("File", "Return to Main Window");
                if (!vornX().waitForWindow(kMain))
                    return nullptr;
            }
            vornX().click(kMain, fourCC("util"));
            if (!vornX().waitForWindow(utilities))
                return nullptr;
        }
        if (!file.empty())
            vornX().answerFileDialog(file);
        vornX().choose(utilities, popup, item);
        TDesignWindow* designer = nullptr;
        if (!vornX().runUntil([&] { return (designer = shownDesigner()) != nullptr; }, kBound))
            return nullptr;
        return designer->GetLayoutView();
    }
    // The designer shown (of a template, of a node), or null.
    static TDesignWindow* shownDesigner() {
        for (TWindow* window : windowsFrontToBack())
            if (auto* designer = dynamic_cast<TDesignWindow*>(window); designer && designer->IsShown())
                return designer;
        return nullptr;
    }

    // The shown window's widget, or its control's (0: the window itself); null when not shown.
    static QWidget* shownWidget(OSType window, OSType control = 0) {
        TWindow* found = findWindowByIdentifier(window);
        if (!found || !found->IsShown())
            return nullptr;
        if (control == 0)
            return widgetOf(*found);
        TView* view = found->FindSubView(control);
        return view ? widgetOf(*view) : nullptr;
    }

    // The shown window's button pressed by a hand: down, the program running on while it is held,
    // acting on the release.
    void pressByHand(OSType window, OSType control) {
        auto* button = qobject_cast<QAbstractButton*>(shownWidget(window, control));
        ASSERT_NE(button, nullptr) << "no button to press";
        ASSERT_TRUE(vorn::test::realInput::pressAndHold(*button));
        ASSERT_TRUE(vornX().runUntil([&] { return button->isDown(); }, kBound)) << "the press never came";
        vornX().settle();
        ASSERT_TRUE(vorn::test::realInput::letGo());
    }

    // Ctrl+Q pressed on the keyboard asks whether to quit (answered Cancel); from a window of the
    // review it comes back to the main window first.
    void expectCtrlQAsksToQuit(const std::string& screenshot) {
        constexpr short kQuitAlert = 1000;
        const size_t asked = vornX().alertsShown().size();
        vornX().answerAlert(kQuitAlert, "Cancel");
        ASSERT_TRUE(vorn::test::realInput::pressKeys("ctrl+q"));
        const bool came = vornX().runUntil([&] { return vornX().alertsShown().size() > asked; }, kBound);
        vorn::test::screenshotOfVirtualDisplay(screenshot);
        ASSERT_TRUE(came) << "Ctrl+Q went nowhere";
        EXPECT_EQ(vornX().alertsShown().back(), "Do you want to quit Vorn-X?");
        EXPECT_FALSE(vornX().hasQuit());
    }

private:
    void startTheStation() {
        vorn::test::tSessionStart start;
        start.display = displaySize();
        start.settingsFolder = settingsFolder();
        fSession.emplace(start);
    }

    // Ends after the session, whose windows it frames.
    std::optional<vorn::test::CWindowManagerOnDisplay> fWindowManager;
    std::optional<vorn::test::COperatorSession> fSession;
};

// A fixture of the station run under a window manager (the parameter true) and without one: each
// case of a suite made of it runs both ways.
template <class Station>
class WithOrWithoutAWindowManager : public Station, public ::testing::WithParamInterface<bool> {
protected:
    bool withWindowManager() const override { return this->GetParam(); }
};

using StationWithOrWithoutAWindowManager = WithOrWithoutAWindowManager<StationOnDisplay>;

// The cases' names: "WithOne" under a window manager, "WithoutOne" without.
inline std::string windowManagerCaseName(const ::testing::TestParamInfo<bool>& with) {
    return with.param ? "WithOne" : "WithoutOne";
}

/*
 * Checks how menu commands, key events, view events and menu set-up travel along a chain of
 * handlers. A view passes on to its superview, a window to its behaviours and then to the
 * application. Small subclasses write a line to a log held by the test and then call the base
 * class, because the base call is what sends the command or event further. The tests compare the
 * whole log, so a wrong order, a missing stop and an extra stop all show. Further tests cover the
 * target that menu set-up starts from, finding windows and subviews by identifier, and who owns a
 * subview or behaviour after its removal.
 */
#include "FrameworkTestSupport.h"

#include "platform/framework/CommandEnabling.h"
#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

namespace {

using namespace framework_test;

// The log is held by reference, so the test declares it before the handlers that write to it.
class TLoggingBehavior : public TBehavior {
public:
    // Instances share the identifier 'test', which is how a test finds one again through
    // GetBehaviorWithIdentifier.
    TLoggingBehavior(std::string name, CLog& log, CommandNumber takes = cNoCommand)
        : TBehavior(fourCC("test")), fName(std::move(name)), fLog(log), fTakes(takes) {}
    void DoMenuCommand(CommandNumber command) override {
        // Logged before the decision to take it, so a behaviour that ends the command's way still
        // leaves its entry.
        fLog.push_back(entry(fName, command));
        // Calling the base class passes the command on. Leaving the call out is what takes it:
        // with fTakes 1186, command 1186 stops here and 77 goes further.
        if (command != fTakes)
            TBehavior::DoMenuCommand(command);
    }

private:
    std::string fName;
    CLog& fLog;
    CommandNumber fTakes;
};

TEST(EventHandler, AMenuCommandClimbsTheChainThroughEachHandlersBehaviours) {
    CLog log;
    TRecordingApplication app(log);
    TRecordingWindow window("window", log);
    TRecordingView view("view", log);
    view.SetSuperView(&window);
    auto first = std::make_unique<TLoggingBehavior>("first", log);
    auto disabled = std::make_unique<TLoggingBehavior>("disabled", log);
    // Stays in the window's list between the other two, so a disabled behaviour has to be stepped
    // over without breaking the way from "first" to "second".
    disabled->SetEnable(false);
    window.AddBehavior(std::move(first));
    window.AddBehavior(std::move(disabled));
    window.AddBehavior(std::make_unique<TLoggingBehavior>("second", log));

    view.HandleMenuCommand(77);
    // The view has no behaviours and answers first. The window's behaviours come before the window
    // itself, in the order they were added, and the application is last.
    EXPECT_EQ(log, (CLog{"view:77", "first:77", "second:77", "window:77", "app:77"}));
}

TEST(EventHandler, ABehaviourThatTakesTheCommandEndsItsWay) {
    CLog log;
    TRecordingApplication app(log);
    TRecordingWindow window("window", log);
    window.AddBehavior(std::make_unique<TLoggingBehavior>("slides", log, 1186));
    window.HandleMenuCommand(1186);
    // Neither the window nor the application has an entry, as the behaviour did not call its base
    // class.
    EXPECT_EQ(log, CLog{"slides:1186"});

    // Removal hands the behaviour back to the caller, who now owns it. Its owner pointer must be
    // cleared, or it would still point at a window it no longer belongs to.
    std::unique_ptr<TBehavior> removed = window.RemoveBehavior(window.GetBehaviorWithIdentifier(fourCC("test")));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->GetOwner(), nullptr);
    log.clear();
    window.HandleMenuCommand(1186);
    // The same command now gets past the window, which shows that the removed behaviour has left
    // the chain.
    EXPECT_EQ(log, (CLog{"window:1186", "app:1186"}));
}

class TEnablingWindow : public TWindow {
public:
    void DoSetupMenus() override {
        TWindow::DoSetupMenus();
        Enable(1305, true);
        // Sets the check mark together with the enabling, which is why one call serves the
        // IsCommandChecked test below.
        EnableCheck(1180, true, true);
    }
};

class TEnablingApplication : public TApplication {
public:
    void DoSetupMenus() override {
        TApplication::DoSetupMenus();
        Enable(1000, true);
        // Set against the window's Enable of the same command: whichever of the two runs later
        // decides.
        Enable(1305, false);
    }
};

TEST(EventHandler, MenuSetupLetsTheChainEnableFromTheApplicationDownToTheTarget) {
    TEnablingApplication app;
    TEnablingWindow window;
    // Left over from before the pass, and enabled by neither class, so it can only go if
    // SetupTheMenus clears the old state first.
    Enable(9999, true);
    app.SetTarget(&window);
    app.SetupTheMenus();
    EXPECT_FALSE(IsCommandEnabled(9999)) << "a set-up pass starts from nothing enabled";
    EXPECT_TRUE(IsCommandEnabled(1000));
    EXPECT_TRUE(IsCommandEnabled(1305)) << "the target enables after the application, so it has the last word";
    EXPECT_TRUE(IsCommandChecked(1180));

    app.SetTarget(nullptr);
    app.SetupTheMenus();
    // With the window no longer the target its DoSetupMenus does not run, so the application's
    // false for 1305 stands.
    EXPECT_FALSE(IsCommandEnabled(1305));
    // The enabled commands are global state that outlives the application and window here, so they
    // are cleared for the tests that follow.
    DisableAllCommands();
}

TEST(EventHandler, ATargetThatIsGoneLeavesTheApplicationAsTarget) {
    TApplication app;
    auto window = std::make_unique<TWindow>();
    app.SetTarget(window.get());
    EXPECT_EQ(app.GetTarget(), window.get());
    // The window dies while it is still the target. The application must notice, or GetTarget
    // would return a dangling pointer.
    window.reset();
    EXPECT_EQ(app.GetTarget(), &app);
}

TEST(EventHandler, TheApplicationQuitsOnlyOnTheQuitCommand) {
    TApplication app;
    app.DoMenuCommand(1000);
    EXPECT_FALSE(app.IsClosed());
    // Goes in through HandleMenuCommand and not DoMenuCommand, so the quit command is also seen to
    // reach the application's own handling.
    app.HandleMenuCommand(cQuit);
    EXPECT_TRUE(app.IsClosed());
}

TEST(Views, WindowsAreFoundFrontToBackByIdentifier) {
    TApplication app;
    TWindow back(fourCC("prev"));
    TWindow middle(fourCC("main"));
    // A window made later lies in front of the earlier ones, so this is the first of the two
    // 'prev' windows that a search from the front meets.
    TWindow front(fourCC("prev"));
    EXPECT_EQ(frontWindow(), &front);
    EXPECT_EQ(findWindowByIdentifier(fourCC("prev")), &front);
    // Selecting brings the window to the front, and the same search now finds the other 'prev'.
    back.Select();
    EXPECT_EQ(findWindowByIdentifier(fourCC("prev")), &back);
    EXPECT_EQ(findWindowByIdentifier(fourCC("none")), nullptr);
    // Nothing linked the two by hand: a window made while an application exists has that
    // application as its next handler.
    EXPECT_EQ(middle.GetNextHandler(), &app);
}

// Records the events that reach it and passes them on.
class TEventLoggingView : public TView {
public:
    TEventLoggingView(OSType identifier, CLog& log) : TView(identifier), fLog(log) {}
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override {
        // The source is cast to TView without a check, so events sent to this class must come from
        // a view. It stays the same object while the event climbs, whereas the identifier before
        // the colon changes.
        fLog.push_back(fourCCToString(GetIdentifier()) + ":" + std::to_string(eventNumber) + " from " +
                       fourCCToString(static_cast<TView*>(source)->GetIdentifier()));
        TView::DoEvent(eventNumber, source);
    }

private:
    CLog& fLog;
};

TEST(Views, SubviewsAreFoundByIdentifierDepthFirstAndEventsClimbWithTheirSource) {
    TApplication app;
    CLog log;
    TWindow window(fourCC("wind"));
    // AddSubView takes ownership and returns a plain pointer, which is valid as long as the view
    // lives.
    TView* panel = window.AddSubView(std::make_unique<TEventLoggingView>(fourCC("panl"), log));
    TView* button = panel->AddSubView(std::make_unique<TEventLoggingView>(fourCC("butt"), log));
    // Carries the same identifier as the button but hangs directly under the window. The button is
    // found first because the search goes down into the panel before it moves on to the panel's
    // sibling.
    TView* twin = window.AddSubView(std::make_unique<TView>(fourCC("butt")));
    EXPECT_EQ(window.FindSubView(fourCC("butt")), button);
    // The search includes the view it starts from.
    EXPECT_EQ(window.FindSubView(fourCC("wind")), &window);
    EXPECT_EQ(window.FindSubView(fourCC("none")), nullptr);
    EXPECT_EQ(button->GetWindow(), &window);
    EXPECT_EQ(button->GetSuperView(), panel);

    button->DoEvent(11, button);
    EXPECT_EQ(log, (CLog{"butt:11 from butt", "panl:11 from butt"}));

    // The panel and the button inside it now belong to this pointer. Both stay alive for the
    // checks below, but the button no longer reaches a window through its superviews.
    std::unique_ptr<TView> removed = window.RemoveSubView(panel);
    EXPECT_EQ(removed.get(), panel);
    EXPECT_EQ(window.FindSubView(fourCC("butt")), twin);
    EXPECT_EQ(button->GetWindow(), nullptr);
    // A view that is no longer a subview gives null, so a repeated removal does no harm.
    EXPECT_EQ(window.RemoveSubView(panel), nullptr);
}

} // namespace

namespace {

// Records plain and command keys under its name, passing every key on.
class TKeyRecorder : public TView {
public:
    TKeyRecorder(std::string name, std::vector<std::string>& log) : fName(std::move(name)), fLog(log) {}
    void DoKeyEvent(const tKeyEvent& event) override {
        fLog.push_back(fName + " key " + char(event.character));
        TView::DoKeyEvent(event);
    }
    void DoCommandKeyEvent(const tKeyEvent& event) override {
        fLog.push_back(fName + " command " + char(event.character));
        TView::DoCommandKeyEvent(event);
    }

private:
    std::string fName;
    std::vector<std::string>& fLog;
};

} // namespace

TEST(EventHandler, CommandKeysClimbTheChainApartFromPlainKeys) {
    std::vector<std::string> log;
    TKeyRecorder outer("outer", log);
    // The outer view owns the inner one. The cast is sound because the object handed over was made
    // as a TKeyRecorder.
    auto* inner = static_cast<TKeyRecorder*>(outer.AddSubView(std::make_unique<TKeyRecorder>("inner", log)));
    inner->HandleKeyEvent({'x', 0});
    inner->HandleKeyEvent({'d', cmdKey});
    // Shift beside the command key does not turn it back into a plain key, and the character
    // arrives as the capital that was given.
    inner->HandleKeyEvent({'D', cmdKey | shiftKey});
    EXPECT_EQ(log, (std::vector<std::string>{"inner key x", "outer key x", "inner command d", "outer command d",
                                             "inner command D", "outer command D"}));
}

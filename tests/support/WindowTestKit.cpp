#include "support/WindowTestKit.h"
#include "support/InputDelivery.h"

#include "platform/framework/Application.h"
#include "platform/framework/WindowTargets.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>

namespace vorn::test {

namespace {

// Poses an act is working on now, innermost last. An act never runs on one of them: the kit's
// own steps let Qt deliver what is pending, and an act waiting for the next pose of a window
// (a name refused and asked again) ran on the pose its outer act was still working on, so the
// pose it was meant for found nobody and the test hung.
std::vector<unsigned long>& posesActedOn() {
    static std::vector<unsigned long> poses;
    return poses;
}

// Acts registered and not yet done; a pose is answered while one is.
int gActsToCome = 0;
// The acts of whilePosed still waiting for their pose, by number, with their window;
// forgetPosedActs drops them.
std::map<unsigned, OSType> gWaitingActs;
// The acts of whileEverPosed, by window.
std::map<OSType, std::function<void(TWindow&)>> gEveryPoseActs;
unsigned gLastWaitingAct = 0;

// QTest's double click on a widget ends on the press: the button stays held for QTest and for the
// application, and a pointer moved after it drags on in the widget pressed instead of leaving it
// (a balloon never goes). Each test starts with the buttons up, as a real run does: what is still
// held is let go through the window system, on a window of nobody's under the pointer.
class CMouseButtonsUpAtEachTest final : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        Qt::MouseButtons held = QTestPrivate::qtestMouseButtons;
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        held |= QGuiApplication::mouseButtons();
        QWindow nobodys;
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held.testFlag(button))
                QTest::mouseRelease(&nobodys, button, Qt::NoModifier, nobodys.mapFromGlobal(QCursor::pos()));
    }
};
[[maybe_unused]] const bool kMouseButtonsUpAtEachTest = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new CMouseButtonsUpAtEachTest);
    return true;
}();

bool actedOn(unsigned long pose) { return std::ranges::find(posesActedOn(), pose) != posesActedOn().end(); }

// Runs the act on the window's pose, then ends that pose as a cancel when the act left it running.
void actOn(TWindow& window, const std::function<void()>& act) {
    const unsigned long pose = modalPoseNumber(window);
    const CHandlerRef kept = window.Reference();
    posesActedOn().push_back(pose);
    try {
        act();
    } catch (const std::exception&) {
        // The failure is recorded; let the pose end below.
    }
    std::erase(posesActedOn(), pose);
    if (auto* still = static_cast<TWindow*>(kept.get()); still && modalPoseNumber(*still) == pose)
        if (QWidget* top = widgetOf(*still))
            top->close();
}

// Whether the window system has put the window in front yet: the operator acts on a window once
// it is, and the window's activation comes through the window system's queue after the pose began.
bool inFrontForTheOperator(TWindow& window) {
    QWidget* top = widgetOf(window);
    return !top || top->isActiveWindow() || top->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// Waits for a pose of the window no act works on (work off the event thread may come first) until
// `until`, a bound for a loaded machine, and for the window to come in front a few turns more.
void actOncePosed(unsigned number, OSType windowID, std::function<void(TWindow&)> act,
                  std::chrono::steady_clock::time_point until, int frontTriesLeft = 20) {
    if (!gWaitingActs.contains(number))
        return; // forgotten
    TWindow* window = findWindowByIdentifier(windowID);
    const unsigned long pose = window ? modalPoseNumber(*window) : 0;
    if (pose != 0 && !actedOn(pose) && !inFrontForTheOperator(*window) && frontTriesLeft > 0) {
        QTimer::singleShot(10, [number, windowID, act = std::move(act), until, frontTriesLeft]() mutable {
            actOncePosed(number, windowID, std::move(act), until, frontTriesLeft - 1);
        });
        return;
    }
    if (pose == 0 || actedOn(pose)) {
        if (std::chrono::steady_clock::now() < until) {
            QTimer::singleShot(10, [number, windowID, act = std::move(act), until]() mutable {
                actOncePosed(number, windowID, std::move(act), until);
            });
        } else {
            gWaitingActs.erase(number);
            --gActsToCome;
            ADD_FAILURE() << "window '" << fourCCToString(windowID) << "' did not pose within "
                          << kPatience.count() << " s" << (pose != 0 ? " (only its pose an outer act works on)" : "");
        }
        return;
    }
    gWaitingActs.erase(number);
    actOn(*window, [&] { act(*window); });
    --gActsToCome;
}

bool actWaitsFor(OSType windowID) {
    return std::ranges::any_of(gWaitingActs, [windowID](const auto& waiting) { return waiting.second == windowID; });
}

// Answers the poses of whileEverPosed's windows that no act of whilePosed waits for, once in front.
void actOnEveryPose() {
    for (const auto& [windowID, act] : gEveryPoseActs) {
        TWindow* window = findWindowByIdentifier(windowID);
        const unsigned long pose = window ? modalPoseNumber(*window) : 0;
        if (pose == 0 || actedOn(pose) || actWaitsFor(windowID) || !inFrontForTheOperator(*window))
            continue;
        const std::function<void(TWindow&)> kept = act; // the act may change the acts
        actOn(*window, [&] { kept(*window); });
        return;
    }
}

std::chrono::milliseconds gUnansweredPoseLimit{30000};

// How deep the deliveries of events are nested now: a pose's own loop delivers at one depth, the
// work of an act inside it deeper.
int gDeliveryDepth = 0;

class CKitApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        ++gDeliveryDepth;
        const struct Leave {
            ~Leave() { --gDeliveryDepth; }
        } leave;
        return QApplication::notify(receiver, event);
    }
};

// A modal pose whose own loop idles with no act to come would hold the test for ever: after the
// limit it fails the test, naming the window, and ends as a cancel. Work running inside the pose
// (an act, a test's own answer) or an act still to come keeps it alive.
void watchForUnansweredPoses() {
    struct tWatch {
        int depth;
        std::chrono::steady_clock::time_point since;
    };
    static std::map<unsigned long, tWatch> watched;
    const auto now = std::chrono::steady_clock::now();
    std::map<unsigned long, tWatch> posing;
    for (TWindow* window : windowsFrontToBack()) {
        const unsigned long pose = modalPoseNumber(*window);
        if (pose == 0)
            continue;
        const auto seen = watched.find(pose);
        if (seen == watched.end() || gActsToCome > 0 || gDeliveryDepth < seen->second.depth) {
            posing[pose] = {gDeliveryDepth, now};
            continue;
        }
        if (gDeliveryDepth > seen->second.depth || now - seen->second.since < gUnansweredPoseLimit) {
            posing[pose] = {seen->second.depth, gDeliveryDepth > seen->second.depth ? now : seen->second.since};
            continue;
        }
        ADD_FAILURE() << "window '" << fourCCToString(window->GetIdentifier())
                      << "' poses modally and nothing in the test answers it (whilePosed or poseModally "
                         "registered before what poses it); ended as a cancel";
        if (QWidget* top = widgetOf(*window))
            top->close();
    }
    watched = std::move(posing);
}

} // namespace

void ensureWidgetApplication() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Off screen: the program's own home (OwnHome.cpp) has set QT_QPA_PLATFORM already.
    static int argc = 1;
    static char name[] = "vorn_window_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a Qt GUI application torn down among the program's statics crashes.
    new CKitApplication(argc, argv);
    QApplication::setStyle("Fusion");
    // The menus follow the window in front, as the programs' wirings have them; for as long as the
    // application lives, so for good.
    gMenuTargetRule.install(&frontWindowTarget);
    auto* watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, [] {
        actOnEveryPose();
        watchForUnansweredPoses();
    });
    watch->start(100);
}

void processEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // What a command freed after its event (Views.h) goes now, as it would in the program's
    // loop; never from inside an event, where the freed widget's handler may still run.
    if (!gApplication || !gApplication->IsHandlingEvent())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::filesystem::path screenshotFolder() {
    const std::filesystem::path folder = std::filesystem::path(VORN_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    return folder;
}

CWindowKit::CWindowKit(short viewResourceID)
    : CWindowKit((ensureWidgetApplication(), NewTemplateWindow(viewResourceID))) {}

CWindowKit::CWindowKit(std::unique_ptr<TWindow> window) : fOwned(std::move(window)), fWindow(fOwned.get()) {
    ensureWidgetApplication();
    if (!fWindow)
        throw std::invalid_argument("no window");
    showAndActivate();
}

CWindowKit::CWindowKit(TWindow& window) : fWindow(&window) {
    ensureWidgetApplication();
    showAndActivate();
}

void CWindowKit::showAndActivate() {
    fWindow->Show(true);
    if (QWidget* top = widgetOf(*fWindow)) {
        if (!top->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            top->activateWindow();
        (void)QTest::qWaitForWindowExposed(top, 1000);
    }
    processEvents();
}

CWindowKit::~CWindowKit() = default;

void CWindowKit::failLookup(OSType identifier, const char* why) {
    const std::string message = "view '" + fourCCToString(identifier) + "' " + why;
    ADD_FAILURE() << message;
    throw std::runtime_error(message);
}

TView& CWindowKit::view(OSType identifier) {
    TView* found = fWindow->FindSubView(identifier);
    if (!found)
        failLookup(identifier, "is not in the window");
    return *found;
}

QWidget& CWindowKit::widget(OSType identifier) {
    QWidget* found = widgetOf(view(identifier));
    if (!found)
        failLookup(identifier, "has no widget");
    return *found;
}

QPoint CWindowKit::middleOf(QWidget& widget) { return widget.rect().center(); }

void CWindowKit::click(OSType identifier) { clickWidget(widget(identifier)); }

void CWindowKit::type(OSType identifier, std::string_view utf8) {
    QWidget& target = widget(identifier);
    target.setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(&target, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    processEvents();
}

void CWindowKit::key(int qtKey, int modifiers) {
    QWidget* top = widgetOf(*fWindow);
    QWidget* focus = top ? top->focusWidget() : nullptr;
    QWidget& receiver = focus ? *focus : *top;
    deliverInput(receiver, [&] { QTest::keyClick(&receiver, Qt::Key(qtKey), Qt::KeyboardModifiers(modifiers)); });
    processEvents();
}

namespace {

void sendKey(QWidget* to, QEvent::Type type, int qtKey, bool repeat) {
    const QString text = qtKey >= 0x20 && qtKey < 0x7F ? QString(QChar(qtKey)).toLower() : QString();
    QKeyEvent event(type, qtKey, Qt::NoModifier, text, repeat);
    QApplication::sendEvent(to, &event);
}

} // namespace

void CWindowKit::holdKey(int qtKey, int repeats) {
    QWidget* top = widgetOf(*fWindow);
    QWidget* focus = top ? top->focusWidget() : nullptr;
    QWidget* to = focus ? focus : top;
    sendKey(to, QEvent::KeyPress, qtKey, false);
    for (int i = 0; i < repeats; ++i) {
        sendKey(to, QEvent::KeyRelease, qtKey, true);
        sendKey(to, QEvent::KeyPress, qtKey, true);
    }
    processEvents();
}

void CWindowKit::releaseKey(int qtKey) {
    QWidget* top = widgetOf(*fWindow);
    QWidget* focus = top ? top->focusWidget() : nullptr;
    sendKey(focus ? focus : top, QEvent::KeyRelease, qtKey, false);
    processEvents();
}

void CWindowKit::choose(OSType popup, short item) {
    QWidget& target = widget(popup);
    if (auto* combo = qobject_cast<QComboBox*>(&target)) {
        if (item < 1 || item > combo->count())
            failLookup(popup, "has no such item");
        combo->setCurrentIndex(item - 1);
        Q_EMIT combo->activated(item - 1);
    } else if (auto* button = qobject_cast<QPushButton*>(&target); button && button->menu()) {
        const QList<QAction*> actions = button->menu()->actions();
        if (item < 1 || item > actions.size())
            failLookup(popup, "has no such item");
        actions.at(item - 1)->trigger();
    } else {
        failLookup(popup, "is no popup");
    }
    processEvents();
}

void CWindowKit::drag(OSType from, OSType to) {
    QWidget& source = widget(from);
    QWidget& target = widget(to);
    const QPoint start = middleOf(source);
    QTest::mousePress(&source, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(&source, start + QPoint(QApplication::startDragDistance() + 1, 0));
    const QPoint end = target.mapTo(target.window(), middleOf(target));
    QTest::mouseMove(target.window(), end);
    QTest::mouseRelease(&target, Qt::LeftButton, Qt::NoModifier, middleOf(target));
    processEvents();
}

void CWindowKit::press(OSType identifier, QPoint at, int modifiers) {
    QTest::mousePress(&widget(identifier), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), at);
    runPostedCommands();
}

void CWindowKit::doubleClick(OSType identifier, QPoint at) {
    QTest::mouseDClick(&widget(identifier), Qt::LeftButton, Qt::NoModifier, at);
    runPostedCommands();
}

void CWindowKit::moveMouse(OSType identifier, QPoint to) {
    QTest::mouseMove(&widget(identifier), to);
    processEvents();
}

void CWindowKit::release(OSType identifier, QPoint at) {
    QTest::mouseRelease(&widget(identifier), Qt::LeftButton, Qt::NoModifier, at);
    runPostedCommands();
}

void CWindowKit::dragWithin(OSType identifier, QPoint from, QPoint to, int steps) {
    press(identifier, from);
    for (int step = 1; step <= steps; ++step)
        moveMouse(identifier, from + (to - from) * step / steps);
    release(identifier, to);
}

OSType CWindowKit::poseModally(const std::function<void(CWindowKit&)>& whileShown) {
    ++gActsToCome;
    QTimer::singleShot(0, [this, whileShown] {
        actOn(*fWindow, [&] { whileShown(*this); });
        --gActsToCome;
    });
    return PoseModally(*fWindow);
}

std::string CWindowKit::textOf(OSType identifier) {
    std::string text;
    if (!shownText(widget(identifier), &text))
        failLookup(identifier, "shows no text");
    return text;
}

bool CWindowKit::isEnabled(OSType identifier) { return widget(identifier).isEnabled(); }

bool CWindowKit::isShown(OSType identifier) { return widget(identifier).isVisible(); }

std::filesystem::path CWindowKit::screenshot(const std::string& name) {
    processEvents();
    const std::filesystem::path path = screenshotFolder() / (name + ".png");
    QWidget* top = widgetOf(*fWindow);
    if (!top || !saveScreenshot(*top, path))
        ADD_FAILURE() << "cannot save the screenshot " << path;
    return path;
}

void runPostedCommands() {
    processEvents();
    if (gApplication && !gApplication->IsHandlingEvent())
        gApplication->RunUntilIdle();
}

void deliverInput(QWidget& target, const std::function<void()>& deliver) {
    std::vector<std::string> destroyed;
    std::vector<QMetaObject::Connection> watches;
    for (QObject* holder = &target; holder; holder = holder->parent()) {
        const std::string name = std::string(holder->metaObject()->className()) + " \"" +
                                 holder->objectName().toStdString() + "\"";
        // Freed from the loop once the event is over (Qt's deferred delete, between a key's press
        // and its release) is sound; freed by the handler itself is not.
        watches.push_back(QObject::connect(holder, &QObject::destroyed, [&destroyed, name] {
            if (gApplication && gApplication->IsHandlingEvent())
                destroyed.push_back(name);
        }));
    }
    deliver();
    for (const QMetaObject::Connection& watch : watches)
        QObject::disconnect(watch);
    for (const std::string& name : destroyed)
        ADD_FAILURE() << "the " << name << " was destroyed while the input sent to it (or to a widget in it) was "
                      << "still being delivered, by the handler of an event: the command it chose must run after "
                      << "its event, or free it later";
}

void clickWidget(QWidget& widget) {
    // A check box or radio takes a click on its mark, at its left, whatever its width.
    const bool markAtLeft = qobject_cast<QCheckBox*>(&widget) || qobject_cast<QRadioButton*>(&widget);
    const QPoint where =
        markAtLeft ? QPoint(std::min(8, widget.width() / 2), widget.height() / 2) : widget.rect().center();
    deliverInput(widget, [&] { QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, where); });
    processEvents();
}

bool shownText(QWidget& widget, std::string* text) {
    if (auto* label = qobject_cast<QLabel*>(&widget))
        *text = label->text().toStdString();
    else if (auto* edit = qobject_cast<QLineEdit*>(&widget))
        *text = edit->text().toStdString();
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        *text = button->text().toStdString();
    else if (auto* combo = qobject_cast<QComboBox*>(&widget))
        *text = combo->currentText().toStdString();
    else
        return false;
    return true;
}

bool saveScreenshot(QWidget& widget, const std::filesystem::path& path) {
    processEvents();
    return widget.grab().save(QString::fromStdString(path.string()));
}

namespace {

QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

} // namespace

std::vector<std::string> openMenuTexts() {
    std::vector<std::string> texts;
    if (QMenu* menu = openMenu())
        for (QAction* action : menu->actions())
            texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
}

bool chooseInOpenMenu(short item) {
    QMenu* menu = openMenu();
    if (!menu || item < 1 || item > menu->actions().size())
        return false;
    QAction* action = menu->actions().at(item - 1);
    if (!action->isEnabled() || action->isSeparator())
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    processEvents();
    return true;
}

void closeOpenMenu() {
    if (QMenu* menu = openMenu())
        QTest::keyClick(menu, Qt::Key_Escape);
    processEvents();
}

bool chooseMenuCommand(CommandNumber command) {
    if (!gApplication)
        return false;
    const bool chosen = gApplication->MenuChoice(command);
    processEvents();
    return chosen;
}


void whilePosed(OSType windowID, std::function<void(TWindow&)> act) {
    ++gActsToCome;
    const unsigned number = ++gLastWaitingAct;
    gWaitingActs.emplace(number, windowID);
    QTimer::singleShot(0, [number, windowID, act = std::move(act)]() mutable {
        actOncePosed(number, windowID, std::move(act), std::chrono::steady_clock::now() + kPatience);
    });
}

void whileEverPosed(OSType windowID, std::function<void(TWindow&)> act) {
    if (act)
        gEveryPoseActs[windowID] = std::move(act);
    else
        gEveryPoseActs.erase(windowID);
}

size_t forgetPosedActs() {
    const size_t waiting = gWaitingActs.size();
    gActsToCome -= int(waiting);
    gWaitingActs.clear();
    return waiting;
}

void setUnansweredPoseLimit(std::chrono::milliseconds limit) { gUnansweredPoseLimit = limit; }

} // namespace vorn::test

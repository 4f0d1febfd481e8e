#include "windows/framework/WindowWidgets.h"

#include "platform/framework/Application.h"
#include "platform/framework/WindowTargets.h"
#include "windows/framework/ButtonKeys.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/DisplayFocus.h"
#include "windows/framework/FrontMenuWindow.h"
#include "windows/framework/FieldValidation.h"
#include "windows/framework/KeyTranslation.h"
#include "windows/framework/KeysLeftWithNoWindow.h"
#include "windows/framework/OperatorPlaces.h"
#include "windows/framework/ToolWindowsOverTheProgram.h"
#include "windows/framework/Tracker.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowStacking.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

struct CModalPose {
    explicit CModalPose(const TWindow* posing) : window(posing), number(++gLastPoseNumber) {}
    const TWindow* window;
    unsigned long number;
    OSType answer = 0;
    QEventLoop loop;

    static inline unsigned long gLastPoseNumber = 0;
};

bool gPosesRefused = false;

std::vector<CModalPose*>& poses() {
    static std::vector<CModalPose*> active;
    return active;
}

// Idle time for the window that poses: the application's idle passes wait while the event that
// posed it is handled, so a window that idles (one that follows the keys held) gets its passes
// from its own pose, at its own frequency, while its pose is the innermost. Nothing else idles
// inside the command.
class CPoseIdle {
public:
    CPoseIdle(CModalPose& pose, TWindow& window) : fPose(pose), fWindow(window.Reference()) {
        fTimer.setSingleShot(true);
        QObject::connect(&fTimer, &QTimer::timeout, [this] { Pass(); });
        Plan();
    }

private:
    void Pass() {
        TEventHandler* window = fWindow.get();
        if (!window || !gApplication)
            return;
        if (!poses().empty() && poses().back() == &fPose && gApplication->GetIdleScheduler().IsInstalled(window))
            window->HandleIdle(idleContinue, gApplication->Now());
        Plan();
    }
    void Plan() {
        TEventHandler* window = fWindow.get();
        if (!window || !gApplication)
            return;
        // At least a tick apart, and looked at again within a second when it never idles (its
        // frequency may change meanwhile).
        const UInt32 ticks = std::clamp<UInt32>(window->TicksUntilNextIdle(gApplication->Now()), 1, 60);
        fTimer.start(int(ticks * 1000 / 60));
    }

    CModalPose& fPose;
    CHandlerRef fWindow;
    QTimer fTimer;
};

CModalPose* poseOf(const TWindow* window) {
    for (CModalPose* pose : poses())
        if (pose->window == window)
            return pose;
    return nullptr;
}

// The pose is over from here on, though its loop returns only when control comes back to it.
void endPose(CModalPose& pose, OSType answer) {
    pose.answer = answer;
    std::erase(poses(), &pose);
    pose.loop.exit(0);
}

// Presses the window's button with the identifier, or its default push button; false when there
// is none that is enabled.
bool pressButton(TWindow& window, OSType identifier) {
    QAbstractButton* button = nullptr;
    if (TView* view = window.FindSubView(identifier))
        button = widgetOf<QAbstractButton>(*view);
    if (!button && identifier == kOKIdentifier)
        if (QWidget* top = widgetOf(window))
            for (QPushButton* push : top->findChildren<QPushButton*>())
                if (push->isDefault())
                    button = push;
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}

bool isTextField(const QWidget& widget) {
    return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget) ||
           widget.property("takesKeys").toBool();
}

// A window that poses opens with the keys in its first field (in tab order) unless its own set-up
// chose where they go.
void focusFirstField(QWidget& top) {
    if (top.focusWidget())
        return;
    for (QWidget* next = top.nextInFocusChain(); next && next != &top; next = next->nextInFocusChain()) {
        if (next->window() == &top && next->isEnabledTo(&top) && next->isVisibleTo(&top) &&
            (next->focusPolicy() & Qt::TabFocus) && isTextField(*next)) {
            next->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

QMenuBar* shownMenuBarOf(const QWidget& top) {
    auto* bar = top.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    return bar && bar->isVisible() ? bar : nullptr;
}

// A command key pressed in a window without a menu bar of its own (a tool window, the print
// toolbar, a palette's field): Qt matches a menu item's shortcut only within the item's window, so
// the chord is the item's of the bar the front window shows, as the menus serve that window.
bool chooseMenuItemOfFrontBar(const QWidget& top, const QKeyEvent& key) {
    if (!(key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) || shownMenuBarOf(top))
        return false;
    // Close Window's chord in a floating window that holds the keys closes it, as its close box
    // does: the front window's own Close Window (the designer's) would close that window, behind
    // this one. In a window posed modally it is its Cancel. Posted, so that the key is over before
    // the window goes.
    if (key.matches(QKeySequence::Close) && (top.isModal() || top.windowType() == Qt::Tool)) {
        QTimer::singleShot(0, [holder = QPointer<QWidget>(const_cast<QWidget*>(&top))] {
            if (holder && holder->isVisible())
                holder->close();
        });
        return true;
    }
    // A window posed modally, its OK or Cancel pending, is served by no menu beneath it: Quit waits
    // for the pose to end.
    if (top.isModal())
        return false;
    TWindow* front = frontMenuWindow();
    QWidget* frontTop = front ? widgetOf(*front) : nullptr;
    QMenuBar* bar = frontTop && frontTop != &top ? shownMenuBarOf(*frontTop) : nullptr;
    if (!bar)
        return false;
    const QKeySequence chord(key.keyCombination());
    for (QAction* action : bar->findChildren<QAction*>())
        if (!action->shortcut().isEmpty() && action->shortcut().matches(chord) == QKeySequence::ExactMatch &&
            action->isEnabled()) {
            action->trigger();
            return true;
        }
    return false;
}

class CWindowFilter : public QObject {
public:
    CWindowFilter(TWindow& window, QObject* parent) : QObject(parent), fWindow(window.Reference()) {}

    bool eventFilter(QObject*, QEvent* event) override {
        // A window being torn down is no longer a TWindow (its base destructor is running) and
        // takes no events, though its widget still sends some (children leaving it).
        auto* window = dynamic_cast<TWindow*>(fWindow.get());
        if (!window)
            return false;
        switch (event->type()) {
        case QEvent::Close:
            event->ignore();
            if (CModalPose* pose = poseOf(window))
                endPose(*pose, kCancelIdentifier);
            else
                runAsEvent([&] { window->Close(); });
            return true;
        case QEvent::KeyPress:
            return keyPressed(*window, static_cast<QKeyEvent&>(*event));
        case QEvent::WindowActivate:
            window->NoteActivated();
            if (gApplication)
                gApplication->SetTarget(window);
            return false;
        case QEvent::ZOrderChange:
            if (QWidget* top = widgetOf(*window))
                noteWindowRaised(*top);
            return false;
        case QEvent::Show:
            // Shown, a window comes to the front of its layer, as a window manager maps it.
            if (QWidget* top = widgetOf(*window); top && !event->spontaneous()) {
                top->raise();
                if (top->windowType() == Qt::Tool)
                    keepToolWindowOverTheProgram(*top);
            }
            noteWindowPlacementEvent(*window, event->type());
            return false;
        case QEvent::Move:
            // A report of the program's own move, late (one of a burst, after the later ones were
            // asked) or not, places nothing again: the others were placed knowing where it goes.
            if (QWidget* top = widgetOf(*window);
                top && top->windowType() == Qt::Tool && noteFloatingWindowMove(*top, static_cast<QMoveEvent&>(*event)))
                return false;
            noteWindowPlacementEvent(*window, event->type());
            return false;
        case QEvent::Resize:
            noteWindowPlacementEvent(*window, event->type());
            return false;
        default:
            return false;
        }
    }

private:
    bool keyPressed(TWindow& window, const QKeyEvent& key) {
        // Tab and Backtab stay Qt's: keyboard navigation between the controls.
        if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
            return false;
        const tKeyEvent event = keyEventOf(key);
        if (CModalPose* pose = poseOf(&window)) {
            if (event.character == 13 || event.character == 3)
                return pressButton(window, kOKIdentifier);
            if (event.character == 27) {
                if (!pressButton(window, kCancelIdentifier))
                    endPose(*pose, kCancelIdentifier);
                return true;
            }
        }
        if (QWidget* top = widgetOf(window); top && chooseMenuItemOfFrontBar(*top, key))
            return true;
        if (event.character == 0)
            return false;
        runAsEvent([&] { chainStartOf(&window)->HandleKeyEvent(event); });
        return true;
    }

    CHandlerRef fWindow;
};

// A window that takes the activation as a window manager gives it to a window it maps: not a
// popup or a tool-tip, nor one shown without activation (a palette, a status window) or never
// taking the focus (a backdrop). A floating window the operator works in (the slide show's
// controls) takes it.
bool takesTheActivation(const QWidget& top) {
    return top.windowType() != Qt::Popup && top.windowType() != Qt::ToolTip &&
           !top.testAttribute(Qt::WA_ShowWithoutActivating) &&
           !top.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// A window the menus may serve: shown, one that takes the activation, and no floating window,
// which has no menu bar of its own: the menus stay with the window behind it.
bool takesTheMenus(const QWidget& top) {
    return top.isVisible() && top.windowType() != Qt::Tool && takesTheActivation(top);
}

// The window the keys belong to when no shown window holds them: the modal one in front, else the
// front window that takes the menus.
QWidget* windowOwedTheKeys() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    TWindow* front = frontMenuWindow();
    return front ? widgetOf(*front) : nullptr;
}

// Keeps the keyboard with a window on a display that has no window manager to do it (a kiosk, a
// booth), for every top-level widget of the program, the framework's windows and Qt's own dialogs
// alike: a window that shows takes the keys; one that goes, or a modal pose or dialog that ends,
// hands them to the window owed them, so they never go nowhere until a click. Where a window
// manager runs it asks for no more than it does itself.
class CKeyboardKeeper : public QObject {
public:
    explicit CKeyboardKeeper(QObject* parent) : QObject(parent) {
        // Qt asks the window manager for a window's activation and hears its own request back as
        // the activation itself: a window hidden before the manager got to it (a progress window
        // shown for a moment, as Settings saves) takes Qt's focus after the manager gave the keys
        // to the window behind, and the keys typed then go to the hidden window.
        if (auto* gui = qobject_cast<QGuiApplication*>(parent))
            connect(gui, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
                if (focus && !focus->isVisible())
                    handTheKeysOnLater();
            });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto* top = static_cast<QWidget*>(watched);
        if (!top->isWindow() || top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)
            return false;
        if (type == QEvent::Show) {
            const QWidget* modal = QApplication::activeModalWidget();
            // A modal window registers as such only after its Show event.
            if (takesTheActivation(*top) && (!modal || top->isModal()))
                top->activateWindow();
            return false;
        }
        closePopupsOf(*top);
        // The display learns of the window gone only later: the hand-over waits for the hide to end.
        handTheKeysOnLater();
        return false;
    }

private:
    void handTheKeysOnLater() {
        QTimer::singleShot(0, this, [] {
            if (aShownWindowHoldsTheKeys())
                return;
            QWidget* owed = windowOwedTheKeys();
            if (owed && owed->isVisible())
                owed->activateWindow();
        });
    }

    // As Qt has it, unless the display says no window holds the keyboard: a window hidden by the
    // very click that activated it (Done pressed in a window that opened without the keys) leaves
    // Qt with the window before, and Qt hears of the activation and its loss only after the hide.
    static bool aShownWindowHoldsTheKeys() {
        const QWidget* active = QApplication::activeWindow();
        return active && active->isVisible() && !theDisplaysKeyboardIsWithNoWindow();
    }

    // The field a popup serves: its parent, or for a completion list (a window of its own) the
    // field it passes the focus to.
    static const QWidget* ownerOf(const QWidget& popup) {
        return popup.parentWidget() ? popup.parentWidget() : popup.focusProxy();
    }

    // Qt leaves a popup of a window that goes open (a file dialog's name completion list when its
    // Open button is pressed): while one is open Qt drops every activation, and the keys go nowhere.
    static void closePopupsOf(const QWidget& gone) {
        while (QWidget* popup = QApplication::activePopupWidget()) {
            const QWidget* owner = ownerOf(*popup);
            while (owner && owner->window() != &gone && owner->window()->windowType() == Qt::Popup)
                owner = ownerOf(*owner->window());
            if (!owner || owner->window() != &gone || !popup->close())
                return;
        }
    }
};

// Marks the top-level widgets of the framework's windows.
constexpr const char* kFrameworkWindowProperty = "vornWindow";

// A command key pressed on a control of a window without a menu bar (a floating window's popup, a
// tool window's slider) chooses the front window's menu item, unless the control takes that key
// itself, which Qt asks it as it would for a shortcut of the control's own window
// (ShortcutOverride): left to the control, a popup's type-ahead search takes Ctrl+Q and Ctrl+W.
class CCommandKeysOfControls : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* control = static_cast<QWidget*>(watched);
        QWidget* top = control->window();
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (control == top || !top->property(kFrameworkWindowProperty).toBool() ||
            !(key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        QKeyEvent asked(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                        ushort(key.count()));
        asked.setAccepted(false);
        QCoreApplication::sendEvent(control, &asked);
        return !asked.isAccepted() && chooseMenuItemOfFrontBar(*top, key);
    }
};

// One filter of the class on the whole application, made with the first window.
template <class Filter> void filterTheApplicationOnce() {
    static Filter* filter = nullptr;
    if (!filter && QCoreApplication::instance()) {
        filter = new Filter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

} // namespace

void showLeavingTheKeys(TWindow& window) {
    QWidget* top = widgetOf(window);
    const bool withoutActivating = top && top->testAttribute(Qt::WA_ShowWithoutActivating);
    if (top)
        top->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window.Show(true);
    if (top)
        top->setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
}

void keepOffTheKeyboard(QWidget& top) {
    // Changing a window's flags forgets its place.
    const QRect area = top.geometry();
    top.setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    top.setGeometry(area);
    top.setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : top.findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
}

TEventHandler* frontWindowTarget(TEventHandler* target) {
    auto* view = dynamic_cast<TView*>(target);
    if (TWindow* window = view ? view->GetWindow() : nullptr)
        if (const QWidget* top = widgetOf(*window); top && top->isVisible() && (view != window || takesTheMenus(*top)))
            return target;
    if (TWindow* front = frontMenuWindow())
        return front;
    return target;
}

TWindow* frontMenuWindow() {
    for (TWindow* window : windowsFrontToBack())
        if (const QWidget* top = widgetOf(*window); top && takesTheMenus(*top))
            return window;
    return nullptr;
}

TWindow* activeWindow() {
    const std::vector<TWindow*> shown = shownWindowsFrontToBack();
    // A floating window the operator clicked into holds the keys and is the one worked in, though
    // it opened without them (the print queue).
    for (TWindow* window : shown)
        if (const QWidget* top = widgetOf(*window); top == QApplication::activeWindow() && top->windowType() == Qt::Tool)
            return window;
    // Else as the windows lie on the display, not as they were last activated: a click on the
    // menu bar of the window behind activates that window, and the floating window in front that
    // takes the keys as it opens is still the one the operator works in.
    TWindow* menus = frontMenuWindow();
    for (TWindow* window : shown) {
        if (window == menus)
            break;
        if (const QWidget* top = widgetOf(*window); top->windowType() == Qt::Tool && takesTheActivation(*top))
            return window;
    }
    return menus;
}

bool onEventThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void deleteWindowWidgetsLeftOpen() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // A window deleted takes its child windows with it: only those still there are deleted.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows.emplace_back(widget);
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

bool lostItsWidget(const TView& window) {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && !window.GetWidgetObject();
}

void runAsEvent(const std::function<void()>& work) {
    if (gApplication && !gApplication->IsHandlingEvent())
        gApplication->HandleEvent(work);
    else
        work();
}

void attachWindowWidget(TWindow& window, QWidget* widget) {
    window.SetWidgetObject(widget);
    if (!widget)
        return;
    widget->installEventFilter(new CWindowFilter(window, widget));
    widget->setProperty(kFrameworkWindowProperty, true);
    filterTheApplicationOnce<CKeyboardKeeper>();
    keepPosedWindowsOverWhatOpenedThem();
    takeTheKeysLeftWithNoWindow(windowOwedTheKeys);
    filterTheApplicationOnce<CCommandKeysOfControls>();
    filterTheApplicationOnce<CButtonKeys>();
    // Help balloons show over every window, as they do over the active one: the strip and the
    // toolbars never take the activation, and the operator points at them while working elsewhere.
    widget->setAttribute(Qt::WA_AlwaysShowToolTips);
    watchKeepClearControls(*widget);
    watchMouseButtons();
    if (!window.GetTitle().empty())
        window.SetTitle(window.GetTitle());
    else
        window.SetTitle(widget->windowTitle().toStdString());
}

OSType PoseModally(TWindow& window) {
    QWidget* widget = widgetOf(window);
    if (!widget || poseOf(&window))
        return 0;
    if (gPosesRefused)
        return kCancelIdentifier;
    CModalPose pose(&window);
    poses().push_back(&pose);
    const CHandlerRef targetBefore = gApplication ? gApplication->GetTarget()->Reference() : CHandlerRef();
    const Qt::WindowModality modality = widget->windowModality();
    widget->hide(); // modality takes effect when the window is shown
    widget->setWindowModality(Qt::ApplicationModal);
    window.Show(true);
    window.Select();
    focusFirstField(*widget);
    // Shown is not active: without a window manager, or with one that keeps the focus where it
    // was, the keys would stay with the window behind, which the pose blocks.
    if (!widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        widget->activateWindow();
    CPoseIdle idle(pose, window);
    pose.loop.exec();
    std::erase(poses(), &pose);
    window.Show(false);
    widget->setWindowModality(modality);
    // The page behind is the one the pose opened over: the floating windows that stand clear stay,
    // those the pose left over a control or the work are placed again once the code that posed is
    // done. A pose that changes the page (another mode) has that re-arrange them.
    keepShownFloatingWindowsClearLater();
    // The menus go back to the window they served before: a window that posed is mostly freed at
    // once, and a target gone would leave only the application's commands enabled.
    if (gApplication && gApplication->GetTarget() == &window)
        gApplication->SetTarget(targetBefore.get());
    return pose.answer;
}

void refuseModalPoses(bool refuse) {
    gPosesRefused = refuse;
    if (!refuse)
        return;
    for (CModalPose* pose : std::vector<CModalPose*>(poses()))
        endPose(*pose, kCancelIdentifier);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
            dialog->reject();
}

bool modalPosesRefused() { return gPosesRefused; }

bool isPosingModally(const TWindow& window) { return poseOf(&window) != nullptr; }

unsigned long modalPoseNumber(const TWindow& window) {
    const CModalPose* pose = poseOf(&window);
    return pose ? pose->number : 0;
}

void noteButtonPress(TView& view) {
    TWindow* window = view.GetWindow();
    CModalPose* pose = window ? poseOf(window) : nullptr;
    if (!pose)
        return;
    const OSType identifier = view.GetIdentifier();
    const QWidget* widget = widgetOf(view);
    const bool dismisses = identifier == kOKIdentifier || identifier == kCancelIdentifier ||
                           (widget && widget->property("dismisses").toBool());
    // OK accepts the window only when its fields accept their texts.
    if (identifier == kOKIdentifier) {
        if (auto* checks = dynamic_cast<MChecksBeforeOK*>(window);
            checks ? !checks->CheckBeforeOK() : !validateWindowFields(*window))
            return;
    }
    if (dismisses)
        endPose(*pose, identifier);
}

namespace {

class CResizeWatch : public QObject {
public:
    explicit CResizeWatch(std::function<void()> resized) : fResized(std::move(resized)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fResized();
        return false;
    }

private:
    std::function<void()> fResized;
};

} // namespace

std::unique_ptr<QObject> watchResize(QWidget& widget, std::function<void()> resized) {
    auto watch = std::make_unique<CResizeWatch>(std::move(resized));
    widget.installEventFilter(watch.get());
    return watch;
}

void paintWindowsThatNeedIt() {
    // An invalidated widget posts one update request to its window; sending those paints.
    if (QCoreApplication* application = QCoreApplication::instance();
        application && QThread::currentThread() == application->thread())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

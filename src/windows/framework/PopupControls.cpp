/*
 * Watches a widget's mouse and keys and tells its view when to open a popup. The event filter
 * starts a tick pulse on a left press and calls PopupHeld once the press has lasted the view's
 * HoldTicks with the mouse still near; the keys and the right click get there without waiting.
 * Each control then settles its pending press in its own way and posts a command from
 * PopupCommands. Watching begins in ConnectWidget, after the base class's version where that is
 * called. Two popup variants and the registration of the control classes by name follow.
 */
#include "windows/framework/PopupControls.h"

#include "platform/framework/Application.h"
#include "platform/framework/TickSource.h"
#include "windows/framework/HoldButtons.h"
#include "windows/framework/IconCluster.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/TickPulse.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <cstdlib>

namespace {

// How far the mouse may stray from the press and still count as held.
constexpr int kHoldSlop = 3;

// Watches one widget's presses for a hold, and its keys for the popup.
class CHeldPressFilter : public QObject {
public:
    // The parent is the watched widget, which therefore owns the filter; the view is held by
    // reference because either may go first.
    CHeldPressFilter(TView& view, QObject* parent)
        : QObject(parent), fView(view.Reference()), fPulse([this] { Pulse(); }) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Once the view is gone, or if it is no MHeldPopup, events pass through untouched.
        if (!widget || !Popup())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto& press = static_cast<QMouseEvent&>(*event);
            if (press.button() == Qt::LeftButton) {
                // Both points start at the press, so a press without any move counts as not
                // strayed. Global coordinates are kept because the popup opens in them.
                fPress = fMouse = press.globalPosition().toPoint();
                fStart = currentTicks();
                fPulse.Start();
            }
            // Passing the press on lets the widget start its ordinary click; the control cancels
            // it later if the hold succeeds.
            return false;
        }
        case QEvent::MouseMove:
            fMouse = static_cast<QMouseEvent&>(*event).globalPosition().toPoint();
            return false;
        case QEvent::MouseButtonRelease:
            // Released before the hold was reached: the pulse stops and the click takes its normal
            // course.
            if (static_cast<QMouseEvent&>(*event).button() == Qt::LeftButton)
                fPulse.Stop();
            return false;
        case QEvent::KeyPress: {
            const auto& key = static_cast<QKeyEvent&>(*event);
            // F10 counts with Shift alone; Ctrl+Shift+F10, for one, goes on to the widget.
            const bool menuKey =
                key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
            if (!menuKey)
                return false;
            Open(widget->mapToGlobal(widget->rect().bottomLeft()));
            return true;
        }
        case QEvent::ContextMenu: {
            const auto& context = static_cast<QContextMenuEvent&>(*event);
            // A request from the keyboard has no useful mouse position, so the popup opens at the
            // widget's lower left corner.
            Open(context.reason() == QContextMenuEvent::Mouse ? context.globalPos()
                                                              : widget->mapToGlobal(widget->rect().bottomLeft()));
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Casts across from the handler to the MHeldPopup side of the same object, giving null when
    // either is missing.
    MHeldPopup* Popup() const { return dynamic_cast<MHeldPopup*>(fView.get()); }

    void Open(QPoint where) {
        // Stops a hold still being timed, which would otherwise open the popup a second time.
        fPulse.Stop();
        runAsEvent([&] {
            if (MHeldPopup* popup = Popup())
                popup->PopupHeld(where);
        });
    }

    // Runs as an event already (the pulse's).
    void Pulse() {
        MHeldPopup* popup = Popup();
        if (!popup) {
            fPulse.Stop();
            return;
        }
        // With a hold of 43 ticks begun at tick 100, the pulse at 142 still waits and the one at
        // 143 goes on.
        if (ticksSince(fStart, currentTicks()) < popup->HoldTicks())
            return;
        fPulse.Stop();
        // Only where the mouse is now matters, not its path: having strayed and come back still
        // counts. Each axis is tested alone, so (3, -3) is held and (4, 0) is not. The pulse has
        // stopped by now, so a strayed press gets no second chance.
        const QPoint strayed = fMouse - fPress;
        if (std::abs(strayed.x()) <= kHoldSlop && std::abs(strayed.y()) <= kHoldSlop)
            popup->PopupHeld(fMouse);
    }

    CHandlerRef fView;
    CTickPulse fPulse;
    // fPress, fMouse and fStart describe the press being timed and are set anew by each left
    // press.
    QPoint fPress;
    QPoint fMouse;
    UInt32 fStart = 0;
};

// The search for a popup starts at the window, as the hidden popups lie elsewhere in its tree than
// the control. Callers must allow for null.
TView* popupRoot(TView& view) { return view.GetWindow(); }

} // namespace

void watchHeldPresses(TView& view) {
    // Each call adds another filter with its own pulse, so call it once for a widget; twice would
    // open the popup twice for one hold.
    if (QWidget* widget = widgetOf(view))
        widget->installEventFilter(new CHeldPressFilter(view, widget));
}

// --- controls ---

void TPopupControl::ConnectWidget() {
    // Strong focus lets Tab reach the widget, without which it would not receive the popup keys.
    if (QWidget* widget = widgetOf(*this))
        widget->setFocusPolicy(Qt::StrongFocus);
    watchHeldPresses(*this);
}

void TPopupControl::PopupHeld(QPoint where) { ShowPopupIfAvailable(popupRoot(*this), GetIdentifier(), where); }

void TPopupTargetControl::ConnectWidget() {
    TTargetControl::ConnectWidget();
    watchHeldPresses(*this);
}

void TPopupTargetControl::PopupHeld(QPoint where) {
    // If nothing could be posted, the press is left alone and may still end as a click. Otherwise
    // it is cancelled here, so that the release does not click as well.
    if (!ShowPopupIfAvailable(popupRoot(*this), GetIdentifier(), where))
        return;
    CancelPress();
    HiliteState(false, true);
}

void TPopupStaysTargetControl::ConnectWidget() {
    TStaysTargetControl::ConnectWidget();
    watchHeldPresses(*this);
}

void TPopupStaysTargetControl::PopupHeld(QPoint where) {
    // Handling the click may destroy this control, so the reference is tested before any member is
    // used again.
    const CHandlerRef self = Reference();
    // A held press is still a click: it is reported before the menu opens.
    if (IsPressed()) {
        // Cancelled before the event is sent, so the later release does not report the click
        // again. Opened by key or right click, the control is not pressed and no click is sent.
        CancelPress();
        if (GetEventNumber() != 0)
            SendEvent();
    }
    if (self.get())
        ShowPopupIfAvailable(popupRoot(*this), GetIdentifier(), where);
}

void TPopupButton::ConnectWidget() {
    TButton::ConnectWidget();
    watchHeldPresses(*this);
}

void TPopupButton::PopupHeld(QPoint where) {
    // Up again without a click: its release then reports nothing.
    if (auto* button = widgetOf<QAbstractButton>(*this))
        button->setDown(false);
    ShowPopupIfAvailable(popupRoot(*this), GetIdentifier(), where);
}

void TClickStaticText::ConnectWidget() {
    if (QWidget* widget = widgetOf(*this))
        widget->setFocusPolicy(Qt::StrongFocus);
    watchHeldPresses(*this);
}

void TClickStaticText::PopupHeld(QPoint where) {
    // The label's identifier names the popup directly, without the table in choosePopupFor. The
    // label itself is not mistaken for it, as findPopupIn accepts only a TPopup.
    if (TView* root = popupRoot(*this); root && gApplication)
        gApplication->PostCommand(
            new TStaticTextPopupCommand(root, GetIdentifier(), GetIdentifier() == fourCC("clic"), where));
}

void TPathClickStaticText::ConnectWidget() {
    if (QWidget* widget = widgetOf(*this))
        widget->setFocusPolicy(Qt::StrongFocus);
    watchHeldPresses(*this);
}

void TPathClickStaticText::PopupHeld(QPoint where) {
    TView* root = popupRoot(*this);
    if (!root || !gApplication || GetText() == "---")
        return;
    // The items are filled in before the command is posted, so they are in place when its menu
    // opens. For "/a/b/c.txt" they are c.txt, b, a.
    if (!fFile.empty())
        if (TPopup* path = findPopupIn(*root, kPathPopupID))
            setPopupItems(*path, pathMenuItems(fFile));
    gApplication->PostCommand(new TPathPopupCommand(root, where));
}

// --- popup variants ---

void TFloatingPopup::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // Worked out before the base class handles the event, which may destroy the popup; hence the
    // reference as well. Only the popup's own event hides it, and only after the base class has
    // passed the choice on.
    const bool chosen = source == this && eventNumber == GetEventNumber();
    const CHandlerRef self = Reference();
    TPopup::DoEvent(eventNumber, source);
    if (chosen && self.get())
        Show(false);
}

void TIncreaseFontSizePopup::ConnectWidget() {
    // Comes first so that a menu made while connecting is there to take the font.
    TPopup::ConnectWidget();
    QFont font = QApplication::font("QMenu");
    font.setPointSize(12);
    if (auto* push = widgetOf<QPushButton>(*this); push && push->menu())
        push->menu()->setFont(font);
    else if (auto* tool = widgetOf<QToolButton>(*this); tool && tool->menu())
        tool->menu()->setFont(font);
    else if (auto* combo = widgetOf<QComboBox>(*this))
        combo->view()->setFont(font);
}

// --- registry ---

void registerControlClasses() {
    // The string is the name a class is looked up by and need not match the C++ name: TIconView
    // goes by "TIcon". Renaming a class must leave its string alone.
    registerViewClass<TTargetControl>("TTargetControl");
    registerViewClass<TStaysTargetControl>("TStaysTargetControl");
    registerViewClass<THoldMouseDownButton>("THoldMouseDownButton");
    registerViewClass<TPictureButton>("TPictureButton");
    registerViewClass<TIconView>("TIcon");
    registerViewClass<TFolderIcon>("TFolderIcon");
    registerViewClass<TIconSelect>("TIconSelect");
    registerViewClass<TNoBoxCluster>("TNoBoxCluster");
    registerViewClass<TPopupControl>("TPopupControl");
    registerViewClass<TPopupTargetControl>("TPopupTargetControl");
    registerViewClass<TPopupStaysTargetControl>("TPopupStaysTargetControl");
    registerViewClass<TPopupButton>("TPopupButton");
    registerViewClass<TIconPopupButton>("TIconPopupButton");
    registerViewClass<TClickStaticText>("TClickStaticText");
    registerViewClass<TPathClickStaticText>("TPathClickStaticText");
    registerViewClass<TFloatingPopup>("TFloatingPopup");
    registerViewClass<TIncreaseFontSizePopup>("TIncreaseFontSizePopup");
}

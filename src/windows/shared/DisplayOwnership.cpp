#include "windows/shared/DisplayOwnership.h"

#include "platform/framework/Views.h"
#include "windows/framework/DisplayFocus.h"
#include "windows/framework/DisplayKeyboardHold.h"
#include "windows/framework/HiddenFloatWindows.h"
#include "windows/framework/KeptOverOtherPrograms.h"
#include "windows/framework/Widgets.h"
#include "windows/shared/SharedWindows.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class COwnedDisplay : public QObject {
public:
    COwnedDisplay(TWindow& window, QWidget& widget)
        : QObject(&widget), fWidget(&widget), fWindow(window.Reference()), fIdentifier(window.GetIdentifier()) {
        widget.installEventFilter(this);
    }
    // The window goes with the program: nothing is shown again.
    ~COwnedDisplay() override { fHidden.Forget(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != fWidget || event->spontaneous())
            return false;
        if (event->type() == QEvent::Show) {
            // The whole display, its own or the one it was moved to since.
            if (auto* window = static_cast<TWindow*>(fWindow.get()))
                placeOnItsDisplay(*window);
            // Mapped once the show is over.
            QTimer::singleShot(0, this, [this] { Own(); });
        } else if (event->type() == QEvent::Hide) {
            // A window being freed (its view's destructor hides it: no window any more) goes with
            // the program, which shows nothing again.
            if (!dynamic_cast<TWindow*>(fWindow.get()))
                fHidden.Forget();
            GiveBack();
        }
        return false;
    }

private:
    void Own() {
        if (!fWidget || !fWidget->isVisible() || fKeyboard)
            return;
        fWidget->raise();
        takeTheDisplaysKeyboard(*fWidget);
        fHidden.HideEveryWindowBut(fIdentifier);
        fKeyboard = std::make_unique<CDisplayKeyboardHold>(*fWidget);
        fKeptOver = std::make_unique<CKeptOverOtherPrograms>(*fWidget, [this] { return StandingOver(); });
    }

    void GiveBack() {
        fKeptOver.reset();
        fKeyboard.reset();
        fHidden.ShowAgain();
    }

    // What the program shows while it owns the display (a question, a chooser, an alert, a popup's
    // list) stands over it; a window it hid that was shown again meanwhile does not.
    std::vector<QWidget*> StandingOver() const {
        std::vector<QWidget*> over;
        const std::vector<OSType>& hidden = fHidden.Identifiers();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top == fWidget || !top->isVisible())
                continue;
            const auto held = std::find_if(hidden.begin(), hidden.end(), [top](OSType identifier) {
                const TWindow* window = findWindowByIdentifier(identifier);
                return window && widgetOf(*window) == top;
            });
            if (held == hidden.end())
                over.push_back(top);
        }
        return over;
    }

    QPointer<QWidget> fWidget;
    CHandlerRef fWindow;
    OSType fIdentifier;
    CHiddenFloatWindows fHidden;
    std::unique_ptr<CDisplayKeyboardHold> fKeyboard;
    std::unique_ptr<CKeptOverOtherPrograms> fKeptOver;
};

} // namespace

void ownTheDisplayWhileShown(TWindow& window) {
    QWidget* widget = widgetOf(window);
    if (!widget)
        return;
    widget->setWindowFlags(widget->windowFlags() | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint);
    new COwnedDisplay(window, *widget);
}

#include "windows/app/ProgressWindow.h"

#include "windows/framework/ClearPlacement.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <string>

namespace {

constexpr OSType kStop = fourCC("stop");
constexpr OSType kPause = fourCC("paus");

void setText(TView& window, OSType identifier, const std::string& text) {
    if (auto* view = findSubViewAs<TStaticText>(window, identifier))
        view->SetText(text);
}

// A text line shows only while it says something, so a run with two lines is a small window.
void setLine(TView& window, OSType identifier, const std::string& text) {
    if (auto* view = findSubViewAs<TStaticText>(window, identifier)) {
        view->SetText(text);
        view->Show(!text.empty());
    }
}

// A line shown or gone resizes the shown window: it is placed over its window again at its new
// size. So it stays clear of that window's bar and buttons, and a growth that carried the place
// Qt last heard (a window manager framing the window reports the display's corner for a moment)
// does not leave it there.
class CPlacedAgainWhenResized final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && !event->spontaneous() && watched->isWidgetType())
            if (auto* top = static_cast<QWidget*>(watched); top->isVisible())
                placeOverTheWindowAsking(*top);
        return false;
    }
};

} // namespace

void TProgressWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    if (QWidget* top = widgetOf(*this)) {
        top->setProperty(kOverItsWindowProperty, true);
        top->installEventFilter(new CPlacedAgainWhenResized(top));
    }
}

void TProgressWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    const OSType from = view ? view->GetIdentifier() : 0;
    if (from == kStop)
        getTMyProgressIndicator()->PressStop();
    else if (from == kPause)
        getTMyProgressIndicator()->PressPause();
    TWindow::DoEvent(eventNumber, source);
}

void TProgressWindow::DoKeyEvent(const tKeyEvent& event) {
    if (event.character == 27)
        getTMyProgressIndicator()->RequestStop();
    TWindow::DoKeyEvent(event);
}

void TProgressWindow::Close() { getTMyProgressIndicator()->RequestStop(); }

void TProgressWindow::ShowIndicator(const TMyProgressIndicator& indicator) {
    Str255 action;
    indicator.GetStatusActionString(action);
    SetTitle(pascalToUtf8(action).empty() ? "Vorn-X" : pascalToUtf8(action));
    setText(*this, fourCC("titl"), pascalToUtf8(indicator.Title()));
    static constexpr OSType kLines[TMyProgressIndicator::kTextLines] = {fourCC("txt1"), fourCC("txt2"), fourCC("txt3"),
                                                                        fourCC("txt4"), fourCC("txt5"), fourCC("txt6")};
    for (short line = 1; line <= TMyProgressIndicator::kTextLines; ++line)
        setLine(*this, kLines[line - 1], pascalToUtf8(indicator.Text(line)));
    // The picture place takes room only when the window has a picture to show.
    if (auto* picture = findSubViewAs<TPictureView>(*this, fourCC("pict")))
        picture->Show(picture->HasPicture());
    setText(*this, fourCC("val1"), indicator.Value1() ? std::to_string(indicator.Value1()) : std::string());
    setText(*this, fourCC("val2"), indicator.Value2() ? std::to_string(indicator.Value2()) : std::string());
    if (auto* bar = findSubViewAs<TProgressBar>(*this, fourCC("pbar"))) {
        // An indeterminate run shows a busy bar (maximum 0).
        const bool determinate = indicator.IsDeterminate() && indicator.Maximum() > 0;
        bar->SetMaximum(determinate ? indicator.Maximum() : 0);
        bar->SetValue(determinate ? indicator.Value() : 0);
    }
}

TProgressWindows::~TProgressWindows() = default;

// Windows belong to the event thread: a run reported from another thread shows nothing.
void TProgressWindows::ProgressShown(const TMyProgressIndicator& indicator) {
    if (!onEventThread())
        return;
    if (!fWindow || fWindowID != indicator.WindowResourceID()) {
        fWindow.reset();
        std::unique_ptr<TWindow> made = NewTemplateWindow(indicator.WindowResourceID());
        if (auto* window = dynamic_cast<TProgressWindow*>(made.get())) {
            made.release();
            fWindow.reset(window);
            fWindowID = indicator.WindowResourceID();
        }
    }
    if (!fWindow)
        return;
    fWindow->ShowIndicator(indicator);
    fWindow->Show(true);
    fWindow->Select();
}

void TProgressWindows::ProgressContinued(const TMyProgressIndicator& indicator) {
    update(indicator);
    // The operation runs on the event thread: the window takes the operator's clicks here.
    if (fWindow && fWindow->IsShown() && onEventThread())
        QCoreApplication::processEvents();
}

void TProgressWindows::ProgressChanged(const TMyProgressIndicator& indicator) { update(indicator); }

void TProgressWindows::ProgressRedraw(const TMyProgressIndicator& indicator) { update(indicator); }

void TProgressWindows::ProgressStopped(const TMyProgressIndicator&) {
    if (fWindow && onEventThread())
        fWindow->Show(false);
}

void TProgressWindows::update(const TMyProgressIndicator& indicator) {
    if (fWindow && fWindow->IsShown() && onEventThread())
        fWindow->ShowIndicator(indicator);
}

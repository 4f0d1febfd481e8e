#pragma once
// The widget of a view, and how the widgets' signals enter the framework: each reaches its view
// as one event of the application, so idle time ends before it and the commands it posts run
// after it, as for any other event.

#include "platform/framework/Views.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

inline QWidget* widgetOf(const TView& view) { return qobject_cast<QWidget*>(view.GetWidgetObject()); }
template <class W> W* widgetOf(const TView& view) { return qobject_cast<W*>(view.GetWidgetObject()); }

// Whether the caller runs on the thread of the program's event loop, the only one that may make or
// touch widgets; false when there is no Qt application.
bool onEventThread();

// Deletes the widget of every window still there, for a program about to free its Qt application.
// Windows a module keeps for itself (an editor, a palette) are freed only among the program's
// statics, after the application, where deleting a widget crashes; their views then find their
// widgets gone. Does nothing without a widget application.
void deleteWindowWidgetsLeftOpen();

// Whether a widget application runs and `window` has no widget: it went with the end of an earlier
// run of the program in this process (deleteWindowWidgetsLeftOpen).
bool lostItsWidget(const TView& window);

// A window a module keeps for itself between uses: its holder's accessor returns the holder
// through here, which drops a window that lost its widget, so that the next use makes it again.
template <class W> std::unique_ptr<W>& keptWindow(std::unique_ptr<W>& held) {
    if (held && lostItsWidget(*held))
        held.reset();
    return held;
}
template <class W> std::vector<std::unique_ptr<W>>& keptWindows(std::vector<std::unique_ptr<W>>& held) {
    std::erase_if(held, [](const std::unique_ptr<W>& window) { return window && lostItsWidget(*window); });
    return held;
}

// Runs `work` as one event of the application; straight away inside another event or when the
// program has no application object.
void runAsEvent(const std::function<void()>& work);

// Calls `work` with the view when the signal arrives, as one event, unless the view is gone.
template <class View, class Work> auto forView(View* view, Work work) {
    return [ref = view->Reference(), work](auto&&...) {
        runAsEvent([&] {
            if (auto* alive = static_cast<View*>(ref.get()))
                work(*alive);
        });
    };
}

#pragma once
// The widget of a view, and how the widgets' signals enter the framework: each reaches its view
// as one event of the application, so idle time ends before it and the commands it posts run
// after it, as for any other event.

#include "platform/framework/Views.h"

#include <QWidget>

#include <functional>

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

#pragma once
// The registry of view classes: a class name that a view resource names ("TMainWindow",
// "TPopupButton") and the factory that makes a default instance. A view resource's widget names
// its class in the dynamic property `vornClass`; without one the class follows the widget's Qt
// class (defaultViewClassFor). Registering a name twice has no further effect. Event thread only.

#include "platform/framework/Views.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

using ViewFactory = std::function<std::unique_ptr<TView>()>;

// Answers false, and keeps the first factory, when the name is registered already.
bool registerViewClass(const std::string& className, ViewFactory factory);
template <class T> bool registerViewClass(const std::string& className) {
    return registerViewClass(className, [] { return std::make_unique<T>(); });
}
bool isViewClassRegistered(std::string_view className);
// A new view of the class; null when the name is not registered.
std::unique_ptr<TView> newViewOfClass(std::string_view className);

// The framework's class for a widget of the Qt class that names no class of its own: a button
// for a push button, a static text for a label, a window for a top-level widget, a plain view
// for any other.
std::string defaultViewClassFor(std::string_view qtClassName, bool topLevel);

#pragma once
// View resources: one Qt Designer file per view resource id (resources/views/<id>.ui, compiled
// into the program), loaded at run time. A widget whose object name has four characters, or that
// names a class in its dynamic property `vornClass`, becomes a view with that identifier, of the
// class named or of its Qt class's default (ViewClasses.h); other widgets are only layout. The
// views nest as their widgets do, each owning its widget; a class reads its own fields from the
// widget's dynamic properties in DoPostCreate, which runs for the subviews before their
// superview, once the whole tree is built.

#include "platform/framework/Views.h"

#include <memory>
#include <string_view>
#include <vector>

bool hasViewResource(short viewResourceID);
// The ids of every view resource of the program, ascending.
std::vector<short> viewResourceIDs();

// Makes the window of the view resource, hidden. A missing resource, one that does not load, a
// class name nobody registered or a top-level class that is no window fails with resNotFound
// (TFailure): the caller's window is not made.
std::unique_ptr<TWindow> NewTemplateWindow(short viewResourceID);
// The same, answering null where NewTemplateWindow fails: for callers that beep or say so.
std::unique_ptr<TWindow> NewTemplateWindowOrNull(short viewResourceID);
// The same from the text of a Designer file; `viewResourceID` only names it in reports.
std::unique_ptr<TWindow> NewWindowFromDesigner(std::string_view uiText, short viewResourceID = 0);

// Makes the views of the view resource as a subview of `superView` (a panel inside a window): the
// resource's top widget goes into the superview's widget, filling it (its layout, or a new one).
// Fails as NewTemplateWindow does; answers the view added (owned by the superview).
TView* NewTemplateView(short viewResourceID, TView& superView);

// The subview with the identifier, cast to the class the caller expects; null when it is
// missing or of another class, for the views a caller may go without.
template <class View> View* findSubViewAs(TView& view, OSType identifier) {
    return dynamic_cast<View*>(view.FindSubView(identifier));
}

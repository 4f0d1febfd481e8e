/*
 * Sends the layout view its own duplicate command, then reads the outcome back from it.
 */
#include "windows/app/DesignerEdits.h"

#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutView.h"

size_t duplicateFirstObject(TDesignWindow& designer) {
    TLayoutView& layout = *designer.GetLayoutView();
    layout.SelectAll(false);
    // The layout must not be empty, since front() needs an object.
    layout.SelectObject(layout.GetLayoutObjects().front().get(), true);
    layout.DoMenuCommand(cDuplicateObject);
    return layout.IsChanged() ? layout.GetLayoutObjects().size() : 0;
}

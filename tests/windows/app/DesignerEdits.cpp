#include "app/views/DesignerEdits.h"

#include "layout/views/DesignWindow.h"
#include "layout/views/LayoutView.h"

size_t duplicateFirstObject(TDesignWindow& designer) {
    TLayoutView& layout = *designer.GetLayoutView();
    layout.SelectAll(false);
    layout.SelectObject(layout.GetLayoutObjects().front().get(), true);
    layout.DoMenuCommand(cDuplicateObject);
    return layout.IsChanged() ? layout.GetLayoutObjects().size() : 0;
}

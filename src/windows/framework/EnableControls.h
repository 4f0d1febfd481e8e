#pragma once
// Enabling, dimming and showing a control in one call. A disabled widget is drawn dimmed, so
// enabling and dimming are one step here. Every function does nothing for a null view.

#include "platform/framework/Views.h"

class TButton;

void EnableControl(TView* view, bool enable);
void EnableButton(TButton* button, bool enable);
// Shows or hides the view, then enables or disables it.
void EnableControl(TView* view, bool enable, bool show);
// EnableControl on each direct subview.
void EnableSubViews(TView* view, bool enable);
// A field: disabling first leaves it, as the operator leaving it would (so what was typed is
// checked), then makes it read-only without dimming it and out of the Tab order; enabling
// undoes that.
void EnableText(TView* field, bool enable);

#pragma once
// The customer start screen of a kiosk (view resource 1256, a TEmailStartupWindow): the main
// window's 'drdr' opens it when the preview-images setting says so. It covers the display with
// the menu bar and the station's other windows hidden, and owns the display while it stands
// (windows/shared/DisplayOwnership.h); a touch starts the customer's image search, and only the
// settings password gives the station back to the operator.

inline constexpr short kCustomerStartViewID = 1256;

// Hides the menu bar and shows the screen (made once, kept while it is hidden).
void openCustomerStartScreen();
// The screen, shown; null when it is not.
class TWindow;
TWindow* shownCustomerStartScreen();
// Frees the screen; the station's windows call it as they go.
void closeCustomerStartScreen();

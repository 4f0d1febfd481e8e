#pragma once
// The keyboard of the display taken by a window of this program when the other program asked it
// forward (the spooler's Vorn-X button, the print toolbar's Spooler button). Qt asks the X server
// for the focus with the time of the last event this program saw; the other program's own
// activations since (the click on its button) are later, and the server drops such a request, so
// the keys would stay in the program that asked. The window asks with the server's present time
// instead, which a window manager honours as well. Elsewhere (no X display) Qt's activation
// alone. Event thread only; the window must be shown.

class QWidget;

void takeTheDisplaysKeyboard(QWidget& top);

// Whether the display's keyboard is with no window now (none, or the root window it falls back to
// when the window holding it goes), as the X server has it: Qt hears of a focus change only later,
// and a window hidden while the click that activated it is still on its way leaves Qt sure the
// window before still holds the keys. False elsewhere (no X display). Event thread only.
bool theDisplaysKeyboardIsWithNoWindow();

// Waits until the X server has carried out every request this program made (a window shown is
// mapped there), so that another program told of it next acts after it. Elsewhere nothing.
void waitForTheDisplay();

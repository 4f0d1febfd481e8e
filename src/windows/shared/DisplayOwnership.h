#pragma once
// A window that owns the display while it is shown (the kiosk's customer start screen; see
// docs/WINDOWS.md, "A window that owns the display"). No window manager manages it
// (override-redirect): none frames, moves, rolls up, lowers or sends it to another desktop, and it
// stands on every desktop. It covers the whole display, its contents to the edges, and stands
// over every other program's window and under only what the program opens over it
// (windows/framework/KeptOverOtherPrograms.h). The program's other windows are hidden, not only
// covered, and shown again as they stood when it goes. The display's keyboard is the program's
// (windows/framework/DisplayKeyboardHold.h): the window manager's key bindings do nothing, and
// the keys go to the window, or to a question over it, and come back to it when the display gives
// them to no window of the program.

class TWindow;

// Set up once, as the window is made (before it first shows): from then on each time it shows it
// owns the display, until it hides.
void ownTheDisplayWhileShown(TWindow& window);

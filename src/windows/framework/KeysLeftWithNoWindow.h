#pragma once
// The keyboard taken back when another program's window that held it ends, on a display without a
// window manager (a kiosk, a booth): the X server then gives the keys to the root window, where
// they reach nothing until a click (the spooler quit by its keys, a refused second copy's alert
// closed). The keyboard keeper (WindowWidgets.cpp) hands the keys on when one of this program's
// windows goes; of another program's, only the display tells. The program whose window stands in
// front on the display takes them, to the window `owed` names (null: none), as a window manager
// would give them to the window in front; a program behind leaves them to it. Under a window
// manager the windows in front are its frames, and it gives the keys itself. Nothing without an X
// display. Event thread only; called again, it does nothing.

#include <functional>

class QWidget;

void takeTheKeysLeftWithNoWindow(std::function<QWidget*()> owed);

#pragma once
// A tool window (a floating window, the strip, the print toolbar) stands over every window of the
// program, as the framework stacks it without a window manager. Qt names the program's hidden
// leader window as the tool window's owner (WM_TRANSIENT_FOR); a window manager manages no such
// window, so it stacks the tool window as a window of its own, and puts it under the window that
// holds the keys as it shows (Tab showing the floating windows again behind the review). Owned by
// the display's root instead, the tool window belongs to the program's whole group: the window
// manager keeps it over all of its windows, not over other programs'. Called as the window shows,
// before Qt maps it. Elsewhere (no X display) nothing.

class QWidget;

void keepToolWindowOverTheProgram(QWidget& top);

// A window posed modally (Settings, an editor opened from a floating window, a file chooser
// opened from Settings, an alert) is owned by the root too: Qt names an ordinary window no owner
// and a dialog without a parent the program's hidden leader, which no window manager manages, so
// the window manager would keep every tool window over the first, and every window owned by the
// root over the second. Of the group's own windows, each stands in front as it shows last, so a
// window stands in front of the one it was opened from. Named as the window shows, before Qt maps
// it. Installed once for the application, for every top-level widget; nothing without an X
// display.
void keepPosedWindowsOverWhatOpenedThem();

#pragma once
// A window manager frames a window (its title bar and edges) only once it has mapped it, after the
// program placed the window by its inside: until then Qt knows no frame. The window manager says
// which frame it gave in the window's _NET_FRAME_EXTENTS; each time that changes on a shown window
// of the program, `framed` runs with the window's widget, once Qt has taken the new frame in (its
// frameGeometry). Without an X display, or with no window manager, it never runs.

#include <functional>

class QWidget;

void watchWindowFrames(std::function<void(QWidget&)> framed);

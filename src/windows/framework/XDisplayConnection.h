#pragma once
// The X server connection Qt's windows use, for the few requests Qt has no call for (the keyboard
// focus, frame extents, a window's owner). Null without an X display (the offscreen platform).

#include <xcb/xcb.h>

xcb_connection_t* theXDisplayConnection();

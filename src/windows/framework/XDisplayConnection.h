#pragma once
// The X server connection Qt's windows use, for the few requests Qt has no call for (the keyboard
// focus, frame extents, a window's owner). Null without an X display (the offscreen platform).

#include <xcb/xcb.h>

xcb_connection_t* theXDisplayConnection();

class QByteArray;

bool isXEventOfType(const QByteArray& type, void* message, uint8_t responseType);
// The X event a native event filter was given, when it is of `responseType`; null otherwise.
template <typename Event>
const Event* xEventOfType(const QByteArray& type, void* message, uint8_t responseType) {
    return isXEventOfType(type, message, responseType) ? static_cast<const Event*>(message) : nullptr;
}

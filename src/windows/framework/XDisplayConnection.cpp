/*
 * Hands out Qt's xcb connection, or null when Qt runs on another platform, and checks events given
 * to native filters.
 */
#include "windows/framework/XDisplayConnection.h"

#include <QByteArray>
#include <QGuiApplication>

xcb_connection_t* theXDisplayConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool isXEventOfType(const QByteArray& type, void* message, uint8_t responseType) {
    // The mask drops the bit that marks a SendEvent: 0xA1 matches 33 as 0x21 does.
    return type == "xcb_generic_event_t" &&
           (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) == responseType;
}

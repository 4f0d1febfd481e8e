/*
 * Turns a cursor record into a Qt cursor and shows it as the application's override cursor.
 * gOverriding remembers whether an entry of ours is on Qt's stack, so at most one is pushed.
 */
#include "windows/framework/CursorWidgets.h"

#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>

#include <array>

namespace {

// Whether the override cursor on Qt's stack is ours.
bool gOverriding = false;

QBitmap bitmapOf(const Bits16& rows) {
    // Format_Mono takes the highest bit as the leftmost pixel, so the high byte goes first: row
    // 0x8001 becomes 0x80, 0x01.
    std::array<uchar, 32> bytes{};
    for (size_t row = 0; row < 16; ++row) {
        bytes[row * 2] = uchar(rows[row] >> 8);
        bytes[row * 2 + 1] = uchar(rows[row] & 0xFF);
    }
    return QBitmap::fromData(QSize(16, 16), bytes.data(), QImage::Format_Mono);
}

} // namespace

QCursor qtCursorOf(const Cursor& cursor) {
    return QCursor(bitmapOf(cursor.data), bitmapOf(cursor.mask), cursor.hotSpot.h, cursor.hotSpot.v);
}

void showCursorOverWindows(const Cursor& cursor, bool isArrow) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (isArrow) {
        if (gOverriding)
            QGuiApplication::restoreOverrideCursor();
        gOverriding = false;
        return;
    }
    if (gOverriding)
        QGuiApplication::changeOverrideCursor(qtCursorOf(cursor));
    else
        QGuiApplication::setOverrideCursor(qtCursorOf(cursor));
    gOverriding = true;
}

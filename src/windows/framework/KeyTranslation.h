#pragma once
// Qt's keyboard and mouse modifiers as the handlers know them: the toolbox's modifier flags (the
// Control key plays the command key's part on this platform) and the key's character (Escape
// 27, Return 13, Enter 3, the arrows 28 to 31, Backspace 8, Delete 127, others as Mac OS Roman).

#include "platform/framework/KeyEvents.h"

#include <Qt>

class QKeyEvent;

UInt16 modifiersOf(Qt::KeyboardModifiers modifiers);
// 0 for a key the handlers have no character for.
unsigned char characterOf(const QKeyEvent& event);
tKeyEvent keyEventOf(const QKeyEvent& event);

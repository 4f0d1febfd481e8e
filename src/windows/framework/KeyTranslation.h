#pragma once
// Qt's keyboard and mouse modifiers as the handlers know them: the toolbox's modifier flags (the
// Control key plays the command key's part on this platform) and the key's character (Escape
// 27, Return 13, Enter 3, the arrows 28 to 31, Backspace 8, Delete 127, others as Mac OS Roman).

#include "platform/framework/KeyEvents.h"

#include <Qt>

class QKeyEvent;

UInt16 modifiersOf(Qt::KeyboardModifiers modifiers);
// A click's modifiers. The Option key is Alt; a desktop takes an Alt-press on a window for its own
// (a move), so Shift+Alt is the Option key too: with Alt held, Shift is not reported. A control
// that asks the keyboard for Alt at its click (a button) takes Shift+Alt alike.
UInt16 clickModifiersOf(Qt::KeyboardModifiers modifiers);
// 0 for a key the handlers have no character for.
unsigned char characterOf(const QKeyEvent& event);
tKeyEvent keyEventOf(const QKeyEvent& event);

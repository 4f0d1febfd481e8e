#pragma once
// Pending key presses, in the order they came: the event loop (or a test) posts them, their
// owner takes them, and long loops look for a cancel key among them. Also the system beep.

#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <cstddef>
#include <functional>

// Modifier flags of a key event, with the toolbox's bit values.
enum : UInt16 {
    cmdKey = 0x0100,
    shiftKey = 0x0200,
    alphaLock = 0x0400,
    optionKey = 0x0800,
    controlKey = 0x1000,
};

struct tKeyEvent {
    unsigned char character = 0; // Mac OS Roman character code
    UInt16 modifiers = 0;
};

void postKeyEvent(unsigned char character, UInt16 modifiers = 0);
// The oldest pending key press, left in the queue; false when none is pending.
bool peekKeyEvent(tKeyEvent& event);
// Takes the oldest pending key press out of the queue; false when none is pending.
bool takeKeyEvent(tKeyEvent& event);
// Takes the oldest pending key press that `matches` accepts, leaving the others in their order.
bool takeKeyEventIf(const std::function<bool(const tKeyEvent&)>& matches, tKeyEvent& event);
size_t pendingKeyEventCount();
void flushKeyEvents();

// Counts the beep and sounds it through the installed hook; headless there is none.
void SysBeep(short duration);
using SysBeepHook = void (*)(short duration);
extern vorn::Installed<SysBeepHook> gSysBeepHook;
// The beeps sounded since the start or the last reset.
long sysBeepCount();
void resetSysBeepCount();

/*
 * Computes where aligned windows open and keeps the last frame of floating windows in a table of
 * slots mirrored to the user defaults. The constructor fills the table with defaults and lays the
 * stored slots over them; after that a change goes to memory first and the changed slot is written
 * at once. The encode and decode pair defines the stored bytes, and FloatWindowDisplays.cpp uses
 * it too, so a new layout would affect its records as well.
 */
#include "platform/framework/FloatWindows.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/framework/Views.h"
#include "platform/toolbox/Endian.h"
#include "platform/toolbox/FourCharCode.h"

#include <cstdio>

constinit vorn::Installed<TFloatWindowHandler*> gFloatWindowHandler;

namespace {

// Five fields of four bytes: the identifier and the four edges.
constexpr size_t kStoredSlotSize = 20;

} // namespace

std::optional<tGlobalRect> alignedFrame(short choice, const tGlobalRect& display, SInt32 width, SInt32 height,
                                        tFrameOffset offset) {
    const SInt32 middle = display.top + display.height() / 2;
    tGlobalRect frame;
    switch (choice) {
    case kAlignUpperLeft:
    case kAlignUpperRight:
        frame.top = display.top + 10;
        frame.bottom = frame.top + height;
        break;
    case kAlignMiddleLeft:
    case kAlignMiddleRight:
        // Both edges are measured from the middle: a middle of 400 and a height of 101 give
        // 350..450.
        frame.top = middle - height / 2;
        frame.bottom = middle + height / 2;
        break;
    case kAlignLowerLeft:
    case kAlignLowerRight:
        // One pixel stays free below the window: a display bottom of 800 and a height of 200 give
        // 599..799.
        frame.top = display.bottom - height - 1;
        frame.bottom = display.bottom - 1;
        break;
    case kAlignWholeDisplay:
        frame = display;
        break;
    default:
        return std::nullopt;
    }
    // These range tests depend on the enum's order, left choices 1 to 3 and right choices 4 to 6.
    // The whole-display choice, 10, matches neither and keeps the left and right edges copied
    // above.
    if (choice >= kAlignUpperLeft && choice <= kAlignLowerLeft) {
        frame.left = display.left;
        frame.right = display.left + width;
    } else if (choice >= kAlignUpperRight && choice <= kAlignLowerRight) {
        frame.left = display.right - width;
        frame.right = display.right;
    }
    frame.left += offset.h;
    frame.right += offset.h;
    frame.top += offset.v;
    frame.bottom += offset.v;
    return frame;
}

std::string floatWindowKey(int slot) {
    char key[32];
    std::snprintf(key, sizeof key, "floatWindow  %02i", slot);
    return key;
}

std::vector<unsigned char> encodeFloatWindow(const tFloatWindows& slot) {
    std::vector<unsigned char> value(kStoredSlotSize);
    // The stored order starts with left, while tGlobalRect is initialised top first, so the edges
    // are named one by one here and in decodeFloatWindow. Reordering them would misread places
    // already saved.
    const SInt32 fields[] = {SInt32(slot.identifier), slot.frame.left, slot.frame.top, slot.frame.right,
                             slot.frame.bottom};
    for (size_t i = 0; i < std::size(fields); ++i)
        storeNumber(value.data() + 4 * i, fields[i], ByteOrder::little);
    return value;
}

std::optional<tFloatWindows> decodeFloatWindow(const std::vector<unsigned char>& value) {
    // A longer value is accepted and its extra bytes are ignored.
    if (value.size() < kStoredSlotSize)
        return std::nullopt;
    const auto field = [&](size_t i) { return loadNumber<SInt32>(value.data() + 4 * i, ByteOrder::little); };
    tFloatWindows slot;
    slot.identifier = OSType(field(0));
    slot.frame.left = field(1);
    slot.frame.top = field(2);
    slot.frame.right = field(3);
    slot.frame.bottom = field(4);
    return slot;
}

TFloatWindowHandler::TFloatWindowHandler() {
    for (tFloatWindows& slot : fSlots)
        InitializeFloatWindowToDefault(slot);
    const OSType always[] = {fourCC("wind"), fourCC("swmd"), fourCC("rgbw"),
                             fourCC("ddtw"), fourCC("cams"), fourCC("prpv")};
    for (size_t i = 0; i < std::size(always); ++i)
        fSlots[i].identifier = always[i];
    // Loading comes last because a stored slot replaces the whole entry, identifier included; the
    // six assigned above remain where nothing usable is stored.
    ReadFloatWindowsFromResource();
}

void TFloatWindowHandler::ReadFloatWindowsFromResource() {
    for (int slot = 0; slot < kFloatWindowSlots; ++slot)
        if (const auto value = defaultsData(ReadFromMyUserDefaults(floatWindowKey(slot))))
            if (const auto stored = decodeFloatWindow(*value))
                fSlots[size_t(slot)] = *stored;
}

void TFloatWindowHandler::WriteSlot(int slot) const {
    WriteToMyUserDefaults(encodeFloatWindow(fSlots[size_t(slot)]), floatWindowKey(slot), false);
}

void TFloatWindowHandler::SetFrame4Window(OSType identifier, const tGlobalRect& frame) {
    for (int i = 0; i < kFloatWindowSlots; ++i) {
        tFloatWindows& slot = fSlots[size_t(i)];
        // The scan stops at the first slot that carries the identifier or is free, so a window's
        // own slot must come before any free one. Filling from the front and keeping identifiers
        // on reset preserve that order.
        if (slot.identifier != identifier && slot.identifier != kFreeFloatWindowSlot)
            continue;
        if (slot.identifier != identifier || slot.frame != frame) {
            slot = tFloatWindows{identifier, frame};
            WriteSlot(i);
        }
        return;
    }
}

bool TFloatWindowHandler::GetFrame4Window(OSType identifier, tGlobalRect& frame) const {
    for (const tFloatWindows& slot : fSlots)
        if (slot.identifier == identifier) {
            frame = slot.frame;
            return true;
        }
    return false;
}

void TFloatWindowHandler::ResetAllFloatWindowLocations() {
    // Frames are cleared before any window is placed again, so a frame recorded during placing is
    // not wiped by this loop.
    for (int i = 0; i < kFloatWindowSlots; ++i) {
        tFloatWindows& slot = fSlots[size_t(i)];
        if (!slot.frame.isZero()) {
            slot.frame = {};
            WriteSlot(i);
        }
    }
    // Placed again, a window may free another: a kept window made again for one whose widget went.
    for (const CHandlerRef& window : windowReferencesFrontToBack())
        if (auto* aligned = dynamic_cast<MAlignedWindow*>(window.get()))
            if (aligned->IsFloating() && aligned->AlignmentChoice() != kAlignNone)
                aligned->AlignForChoice();
}

#pragma once
// Where the floating windows open. An aligned window is placed at one of six places along the
// left or right edge of its display, or over the whole display, shifted by its class's offset
// (alignedFrame); once it has been hidden it reopens where it was last seen. The places are kept
// by the floating-window handler: 25 slots keyed by window identifier, each stored in the user
// defaults under its own key so that they survive a restart. Event thread only.

#include "platform/framework/Displays.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The alignment choices (a window's user-area number in its view resource); 0 is not aligned.
enum : short {
    kAlignNone = 0,
    kAlignUpperLeft = 1,
    kAlignMiddleLeft,
    kAlignLowerLeft,
    kAlignUpperRight,
    kAlignMiddleRight,
    kAlignLowerRight,
    kAlignWholeDisplay = 10,
};

// What a window class adds to its aligned frame.
struct tFrameOffset {
    SInt32 h = 0;
    SInt32 v = 0;
};

// The frame of a window `width` by `height` aligned by `choice` on `display`, plus the offset;
// nothing for a choice that has no place. Places are taken from the display's own rectangle, so
// a display at any origin works: the left edge is the display's, the middle is the display's
// middle. The middle places keep the height to twice its half (one pixel less when odd).
std::optional<tGlobalRect> alignedFrame(short choice, const tGlobalRect& display, SInt32 width, SInt32 height,
                                        tFrameOffset offset = {});

struct tFloatWindows {
    OSType identifier = 0x30303030; // '0000', a free slot
    tGlobalRect frame;              // all zero: no frame stored
};

inline constexpr OSType kFreeFloatWindowSlot = 0x30303030; // '0000'
inline constexpr int kFloatWindowSlots = 25;

// The key of a slot in the user defaults: "floatWindow  " (two spaces) and the slot as two digits.
std::string floatWindowKey(int slot);
// A slot's stored value: identifier, left, top, right, bottom, each 32-bit little-endian.
std::vector<unsigned char> encodeFloatWindow(const tFloatWindows& slot);
// Nothing for a value shorter than 20 bytes: such an entry is ignored.
std::optional<tFloatWindows> decodeFloatWindow(const std::vector<unsigned char>& value);

// A window that places itself by its choice (the aligned windows): the handler's reset places
// every open one again.
class MAlignedWindow {
public:
    virtual ~MAlignedWindow() = default;
    virtual short AlignmentChoice() const = 0;
    // Whether the window floats; only floating windows keep a frame and are placed again.
    virtual bool IsFloating() const = 0;
    // The frame the window would have at its choice, found without moving it (a window on
    // screen moved only to be tried there would be seen there); nothing where it has no place.
    virtual std::optional<tGlobalRect> AlignedFrame() const = 0;
    virtual void AlignForChoice() = 0;
};

class TFloatWindowHandler {
public:
    // Frees every slot, gives the six windows that always have one their slots 0 to 5 ('wind',
    // 'swmd', 'rgbw', 'ddtw', 'cams', 'prpv'), then loads what the user defaults hold.
    TFloatWindowHandler();

    static void InitializeFloatWindowToDefault(tFloatWindows& slot) { slot = tFloatWindows{}; }
    // Loads every stored slot; a missing or short entry leaves its slot as it is.
    void ReadFloatWindowsFromResource();
    // Records the frame of the window: in its slot, else in the first free slot; nothing when the
    // 25 slots are taken. Only a slot that changed is written, under its own key.
    void SetFrame4Window(OSType identifier, const tGlobalRect& frame);
    // True and the frame (perhaps empty) when the identifier has a slot; false and `frame`
    // untouched otherwise.
    bool GetFrame4Window(OSType identifier, tGlobalRect& frame) const;
    // Forgets every frame (identifiers keep their slots), writes the slots that changed, and
    // places every open floating aligned window with a choice by its choice again.
    void ResetAllFloatWindowLocations();

    const std::array<tFloatWindows, kFloatWindowSlots>& Slots() const { return fSlots; }

private:
    void WriteSlot(int slot) const;

    std::array<tFloatWindows, kFloatWindowSlots> fSlots;
};

// The application's handler (borrowed; the photo station creates it once its settings are
// read), or null before it exists.
extern vorn::Installed<TFloatWindowHandler*> gFloatWindowHandler;
inline TFloatWindowHandler* getFloatWindowHandler() { return gFloatWindowHandler.get(); }

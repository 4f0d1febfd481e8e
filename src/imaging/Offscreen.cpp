/*
 * Makes offscreen worlds, manages the lock and purge state of their pixels, and fills, clears or
 * draws into them. Most creators go through one helper that erases the new world. Direct access
 * runs through GetPixMapAndLockIt, which hands out the earlier state, and ends with
 * mySetPixelsState, which puts it back; code that returns between the two must restore the state
 * itself. Messages pass through a per-thread switch that can silence them.
 */
#include "imaging/Offscreen.h"

#include "platform/graphics/PortStateGuard.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/MemoryChecks.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/PlatformHooks.h"

#include <algorithm>
#include <cstring>

const RGBColor gRGBWhiteColor{0xFFFF, 0xFFFF, 0xFFFF};
const RGBColor gRGBBlackColor{0, 0, 0};
const RGBColor gRGBGrayColor{0xD6D8, 0xD6D8, 0xD6D8};

namespace {

// Kept per thread, so that silence on one thread does not hide messages on another. It covers each
// entry shown through showOffscreenMessage here, lock failures as well as failed creation.
thread_local bool tQuietFailures = false;

void showOffscreenMessage(short entry) {
    if (!tQuietFailures)
        DisplayNormalMessage(kOffscreenMessages, entry);
}

// Erases a new world with a background colour, leaving foreground black and background white
// when `setColors`, else the port's own colours.
GWorldPtr makeErasedWorld(const Rect* bounds, short depth, const RGBColor* background, bool setColors) {
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, depth, bounds, nullptr, nullptr, 0) != noErr || !world) {
        showOffscreenMessage(10);
        return nullptr;
    }
    // EraseRect and the colour calls act on the current port, so the new world must be current
    // here; the guard ends with the function and gives the caller's port back.
    CPortStateGuard scope(world);
    if (setColors)
        RGBForeColor(&gRGBBlackColor);
    if (background)
        RGBBackColor(background);
    else if (setColors)
        RGBBackColor(&gRGBWhiteColor);
    // EraseRect paints with the background colour, so that colour has to be set before it. A
    // special background goes back to white afterwards, because CopyBits tints its result with the
    // port's colours.
    EraseRect(bounds);
    if (background)
        RGBBackColor(&gRGBWhiteColor);
    return world;
}

} // namespace

GWorldPtr myNewGWorld(const Rect* bounds) { return makeErasedWorld(bounds, 32, nullptr, true); }

// Leaves the port's colours alone, so the erase uses whatever background the new port starts with.
GWorldPtr myNewGWorld(const Rect* bounds, short depth) { return makeErasedWorld(bounds, depth, nullptr, false); }

GWorldPtr myNewColoredGWorld(const Rect* bounds, const RGBColor& color) {
    return makeErasedWorld(bounds, 32, &color, true);
}

GWorldPtr myNewPreviewGWorld(const Rect* bounds) { return myNewGWorld(bounds); }

// The earlier value is kept so that these objects can nest: when an inner one ends, messages stay
// silent while the outer one lives.
CQuietOffscreenFailures::CQuietOffscreenFailures() : fOuter(tQuietFailures) { tQuietFailures = true; }

CQuietOffscreenFailures::~CQuietOffscreenFailures() { tQuietFailures = fOuter; }

GWorldPtr myNewGWorldToCover(const Rect* bounds) {
    // A new world already has every pixel white with alpha 0 and the colours black on white,
    // which is all the erase gives; a second pass over a large picture is pure cost.
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, bounds, nullptr, nullptr, 0) != noErr || !world) {
        showOffscreenMessage(10);
        return nullptr;
    }
    return world;
}

GWorldPtr myDisposeGWorld(GWorldPtr world, bool forceMemory) {
    if (!world)
        return nullptr;
    DisposeGWorld(world);
    // Disposing a world never fails here, so there is no memory error to report.
    if (forceMemory)
        forceMemoryMovement();
    return nullptr;
}

GWorldPtr myDuplicateGWorld(GWorldPtr world) {
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!pm)
        return nullptr;
    Rect bounds;
    GetPortBounds(world, &bounds);
    // The copy takes the source's depth, not a fixed 32 bits.
    GWorldPtr copy = myNewGWorld(&bounds, GetPixDepth(pm));
    if (!copy)
        return nullptr;
    // A failed copy disposes the new world, so the caller gets either a finished duplicate or
    // null.
    if (!copyGWorldToGWorld(world, copy, &bounds, &bounds))
        return myDisposeGWorld(copy);
    protectTheGworld(copy);
    // The source also ends unlocked and unpurgeable, whatever its state was; a caller that held it
    // locked must lock it again before using its pixel address.
    protectTheGworld(world);
    return copy;
}

PixMapHandle GetPixMapAndLockIt(GWorldPtr world, GWorldFlags* oldState) {
    if (oldState)
        *oldState = 0;
    if (!world) {
        showOffscreenMessage(5);
        return nullptr;
    }
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!pm) {
        showOffscreenMessage(6);
        return nullptr;
    }
    // The state is read before NoPurgePixels and LockPixels change it, so that mySetPixelsState
    // can undo both. If the lock fails, it is put back here and the caller's oldState stays 0.
    const GWorldFlags state = GetPixelsState(pm);
    NoPurgePixels(pm);
    if (!LockPixels(pm)) {
        SetPixelsState(pm, state);
        return nullptr;
    }
    if (oldState)
        *oldState = state;
    return pm;
}

void mySetPixelsState(PixMapHandle pixMap, GWorldFlags state) {
    if (pixMap)
        SetPixelsState(pixMap, state);
}

PixMapHandle GetPixMapAndUnLockIt(GWorldPtr world, GWorldFlags* state) {
    PixMapHandle pm = GetPixMapAndLockIt(world, state);
    if (!pm)
        return nullptr;
    // Read while the pixels are locked, this replaces the state from before the call. It is
    // therefore not the value for undoing the call.
    if (state)
        *state = GetPixelsState(pm);
    // However the pixels began, they end unlocked and unpurgeable.
    NoPurgePixels(pm);
    UnlockPixels(pm);
    return pm;
}

bool protectTheGworld(GWorldPtr world) {
    GWorldFlags state = 0;
    return GetPixMapAndUnLockIt(world, &state) != nullptr;
}

bool protectAndLockGworld(GWorldPtr world) {
    // A null world shows entry 8 here and then entry 5 from the lock attempt, and the answer is
    // false. For other worlds the pixels end unlocked, as after protectTheGworld.
    if (!world)
        showOffscreenMessage(8);
    return protectTheGworld(world);
}

bool protectThisGWorld(GWorldPtr world) { return !protectTheGworld(world); }

bool ForceLockGWorld(GWorldPtr world) {
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!pm)
        return false;
    // No earlier state is saved, so the pixels stay locked and unpurgeable until the caller
    // changes that.
    NoPurgePixels(pm);
    return LockPixels(pm);
}

void getPixelsPerRowInPixMap(PixMapHandle pixMap, UInt32* pixelsPerRow, UInt32* rowBytes) {
    // A null pixel map gives 0 for both results. The division by 4 below holds for 32-bit pixels.
    const UInt32 bytes = pixMap ? UInt32(GetPixRowBytes(pixMap)) : 0;
    if (pixelsPerRow)
        *pixelsPerRow = bytes / 4;
    if (rowBytes)
        *rowBytes = bytes;
}

void initializeMyGworldInfo(theGworldInfoStruct* info) {
    if (info)
        *info = theGworldInfoStruct{};
}

bool getMyGworldInfo(theGworldInfoStruct* info) {
    if (!info || !info->gworld)
        return false;
    Rect bounds;
    GetPortBounds(info->gworld, &bounds);
    GWorldFlags state = 0;
    PixMapHandle pm = GetPixMapAndLockIt(info->gworld, &state);
    if (!pm) {
        showOffscreenMessage(3);
        return false;
    }
    Ptr base = GetPixBaseAddr(pm);
    if (!base) {
        showOffscreenMessage(4);
        // The lock was already taken, so this exit has to give the state back. The record's fields
        // are filled after the last check, and a failure leaves them as they were.
        mySetPixelsState(pm, state);
        return false;
    }
    info->pixState = state;
    info->pixMap = pm;
    info->baseAddr = base;
    info->rowBytes = GetPixRowBytes(pm);
    // This is the step from row to row and can exceed width when rows are padded; loops over the
    // picture must stop at width.
    info->pixelsPerRow = info->rowBytes / 4;
    info->height = bounds.height();
    info->width = bounds.width();
    return true;
}

UInt32 get4ByteRGBValue(const theGworldInfoStruct* info, SInt32 x, SInt32 y) {
    if (!info || !info->baseAddr)
        return 0;
    UInt32 word;
    // With 104 pixels per row, column 3 of row 2 is at byte (2 * 104 + 3) * 4 = 844. The row
    // product is taken in ptrdiff_t so that large pages do not overflow 32 bits.
    std::memcpy(&word, info->baseAddr + (std::ptrdiff_t(y) * info->pixelsPerRow + x) * 4, 4);
    return word;
}

bool fillPixelMap(GWorldPtr world, long color) {
    if (!world)
        return false;
    theGworldInfoStruct info;
    info.gworld = world;
    if (!getMyGworldInfo(&info))
        return false;
    // The top byte is dropped, so filled pixels get alpha 0. A 50 percent mask passes level 127 as
    // 0x7F7F7F and stores the word 0x007F7F7F.
    const UInt32 word = UInt32(color) & 0x00FFFFFFu;
    auto* row = reinterpret_cast<UInt8*>(info.baseAddr);
    for (SInt32 y = 0; y < info.height; ++y, row += info.rowBytes)
        for (SInt32 x = 0; x < info.width; ++x)
            storePixelARGB(row + std::ptrdiff_t(x) * 4, word);
    mySetPixelsState(info.pixMap, info.pixState);
    return true;
}

bool clearOutGWorld(GWorldPtr world, Rect r) {
    if (!world) {
        showOffscreenMessage(7);
        return false;
    }
    GWorldFlags state = 0;
    PixMapHandle pm = GetPixMapAndLockIt(world, &state);
    if (!pm) {
        showOffscreenMessage(3);
        return false;
    }
    {
        CPortStateGuard scope(world, CPortStateGuard::tColors::kKept);
        RGBForeColor(&gRGBBlackColor);
        RGBBackColor(&gRGBGrayColor);
        EraseRect(&r);
        // Drawing must be finished before the earlier state returns, since that may unlock the
        // pixels.
        waitForQDDone();
    }
    mySetPixelsState(pm, state);
    return true;
}

short myDrawPicture(GWorldPtr world, PicHandle picture, const Rect* dstRect) {
    if (!world || !picture || !dstRect)
        return -1;
    GWorldFlags state = 0;
    PixMapHandle pm = GetPixMapAndLockIt(world, &state);
    if (!pm)
        return -1;
    {
        // The inner block ends the guard, and with it the port change, before the pixel state is
        // restored.
        CPortStateGuard scope(world);
        DrawPicture(picture, dstRect);
    }
    mySetPixelsState(pm, state);
    return 0;
}

GWorldPtr PicHandleToOffscreen(PicHandle picture) {
    if (!picture)
        return nullptr;
    Rect frame;
    GetPictureFrame(picture, &frame);
    // The world takes the picture's own frame as its bounds, so drawing into that frame does not
    // scale it.
    GWorldPtr world = myNewGWorld(&frame);
    if (!world)
        return nullptr;
    myDrawPicture(world, picture, &frame);
    return world;
}

void SetIfBkColor(const RGBColor& color) { RGBBackColor(&color); }

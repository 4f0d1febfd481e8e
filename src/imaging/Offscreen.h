#pragma once
// Offscreen images: creation, disposal, pixel states, the direct pixel access record, rectangle
// copies, filling and pictures. Failures are shown as entries of string list 4101 and answered
// with null, false, 0 or -1. A routine that returns a new offscreen hands it to the caller.

#include "platform/graphics/Pictures.h"
#include "platform/graphics/QuickDraw.h"

inline constexpr short kOffscreenMessages = 4101;

// White, black and the grey of cleared images (0xD6D8 each, 0xD6 in an 8-bit channel).
extern const RGBColor gRGBWhiteColor;
extern const RGBColor gRGBBlackColor;
extern const RGBColor gRGBGrayColor;

// Creation and disposal. Every creator leaves the caller's current port as it was and shows
// 4101/10 when the offscreen cannot be made.
GWorldPtr myNewGWorld(const Rect* bounds);
GWorldPtr myNewGWorld(const Rect* bounds, short depth);
GWorldPtr myNewColoredGWorld(const Rect* bounds, const RGBColor& color);
GWorldPtr myNewPreviewGWorld(const Rect* bounds);
// A 32-bit offscreen as NewGWorld makes it (white, alpha 0, the colours myNewGWorld sets) but
// without myNewGWorld's erase: for a caller about to write every pixel, such as a decode.
GWorldPtr myNewGWorldToCover(const Rect* bounds);
// While one lives on a thread, an offscreen that cannot be made there is answered with null
// but not shown: for reads made ahead on the job pool, whose failures the event thread meets
// again and shows.
class CQuietOffscreenFailures {
public:
    CQuietOffscreenFailures();
    ~CQuietOffscreenFailures();
    CQuietOffscreenFailures(const CQuietOffscreenFailures&) = delete;
    CQuietOffscreenFailures& operator=(const CQuietOffscreenFailures&) = delete;

private:
    bool fOuter;
};
// Always null, for the caller to store in place of the reference it disposed.
GWorldPtr myDisposeGWorld(GWorldPtr world, bool forceMemory = false);
GWorldPtr myDuplicateGWorld(GWorldPtr world);

// Pixel states.
PixMapHandle GetPixMapAndLockIt(GWorldPtr world, GWorldFlags* oldState);
void mySetPixelsState(PixMapHandle pixMap, GWorldFlags state);
PixMapHandle GetPixMapAndUnLockIt(GWorldPtr world, GWorldFlags* state);
bool protectTheGworld(GWorldPtr world);
bool protectAndLockGworld(GWorldPtr world);
bool protectThisGWorld(GWorldPtr world); // true when it failed
bool ForceLockGWorld(GWorldPtr world);
void getPixelsPerRowInPixMap(PixMapHandle pixMap, UInt32* pixelsPerRow, UInt32* rowBytes);

// The direct pixel access record. The sizes are 32-bit so that print pages wider than 32767
// bytes per row fit; the record lives in memory only.
struct theGworldInfoStruct {
    GWorldPtr gworld = nullptr;
    GWorldFlags pixState = 0;
    PixMapHandle pixMap = nullptr;
    Ptr baseAddr = nullptr;
    SInt32 rowBytes = 0;
    SInt32 pixelsPerRow = 0;
    SInt32 height = 0;
    SInt32 width = 0;
};
void initializeMyGworldInfo(theGworldInfoStruct* info);
// Locks the pixels of info->gworld and fills the record; the caller restores info->pixState.
bool getMyGworldInfo(theGworldInfoStruct* info);
// The pixel word as stored (memory order, alpha first) at column x, row y; no bounds check.
UInt32 get4ByteRGBValue(const theGworldInfoStruct* info, SInt32 x, SInt32 y);

// Copies. `dst` may be any port (an offscreen or a window's). False, with nothing copied, for a
// missing offscreen or rectangle or pixels that cannot be locked.
[[nodiscard]] bool myCopyBits(GWorldPtr src, CGrafPtr dst, const Rect* srcRect, const Rect* dstRect, short mode,
                              RgnHandle maskRgn);
bool copyGWorldToGWorld(GWorldPtr src, GWorldPtr dst, const Rect* srcRect, const Rect* dstRect);
// The whole offscreen into dstRect of a window's port.
void CopyWorldBits(GWorldPtr world, CGrafPtr windowPort, const Rect* dstRect);
// Into the current port; the pixels stay locked.
void simpleDraw(GWorldPtr world, const Rect& srcRect, const Rect& dstRect);
void copyGWorldToScreenNoResize(GWorldPtr world, const Rect& srcRect, const Rect& dstRect, short mode);
// As copyGWorldToGWorld, resampling enlargements of rectangles larger than 10 pixels.
bool myNewCopyGWorldToGWorld(GWorldPtr src, GWorldPtr dst, const Rect& srcRect, const Rect& dstRect);
// Draws into the current port, resampling enlargements (or always, when forced) through a new
// offscreen that replaces `world`. Returns the offscreen the caller keeps from now on: `world`
// itself, or the new one (then `world` is disposed). When the new offscreen cannot be made,
// `world` is kept, drawn with the plain scaling copy and returned; null only for a null
// `world` or a failed lock.
GWorldPtr copyGWorldToScreen(GWorldPtr world, const Rect& srcRect, const Rect& dstRect, bool forceResample);
// Copies every pixel word (alpha included) between offscreens of one size.
bool myCopyGWorldToGWorldPixelByPixel(GWorldPtr src, GWorldPtr dst);

// Filling, clearing and pictures.
bool fillPixelMap(GWorldPtr world, long color);
bool clearOutGWorld(GWorldPtr world, Rect r);
short myDrawPicture(GWorldPtr world, PicHandle picture, const Rect* dstRect);
GWorldPtr PicHandleToOffscreen(PicHandle picture);
void SetIfBkColor(const RGBColor& color);

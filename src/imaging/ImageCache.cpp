/*
 * Caches a single offscreen together with the keys it was stored under: an image number or a file,
 * plus rotation, colours and size code. Storing replaces the held offscreen, and a lookup returns
 * it only when its keys match. A lookup that misses disposes it, so pointers from earlier lookups
 * are dead after a miss and the caller has to render and store again.
 */
#include "imaging/ImageCache.h"

#include "imaging/Offscreen.h"

#include <cstring>

GWorldPtr gCurrentGWorld = nullptr;
short gCurrentImageNum = 0;
float gCurrentRotation = 0.0f;
myImageColorAdjustInfo gColorSettings;
short gImageSize = 0;
FSSpec gCurrentImageFSSpec;

namespace {

Point gNaturalSize{};

// Every byte 0x9D: values no setting can have.
myImageColorAdjustInfo unknownColors() {
    myImageColorAdjustInfo colors;
    std::memset(static_cast<void*>(&colors), 0x9D, sizeof colors);
    return colors;
}

bool sameColors(const myImageColorAdjustInfo& a, const myImageColorAdjustInfo& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.dark == b.dark && a.light == b.light &&
           a.gamma == b.gamma;
}

bool noFile(const FSSpec& file) { return file.vRefNum == 0 && file.parID == 0 && file.name.empty(); }

void store(GWorldPtr world) {
    // Storing the offscreen already held only refreshes its keys; disposing it here would leave
    // the cache pointing at freed memory.
    if (world != gCurrentGWorld)
        myDisposeGWorld(gCurrentGWorld);
    gCurrentGWorld = world;
    Rect bounds{};
    if (world)
        GetPortBounds(world, &bounds);
    gNaturalSize = Point{SInt16(bounds.bottom - bounds.top), SInt16(bounds.right - bounds.left)};
}

// Disposes the offscreen and forgets every key that could find it again.
void empty() {
    // Rotation, colours and size code may stay stale, because every lookup first requires an
    // offscreen.
    gCurrentGWorld = myDisposeGWorld(gCurrentGWorld);
    gNaturalSize = Point{};
    gCurrentImageNum = kNoCurrentImage;
    gCurrentImageFSSpec = FSSpec{};
}

bool holdsNumber(short imageNumber, float rotation, short sizeCode) {
    // An image stored by file carries kNoCurrentImage, so a request with that number must not
    // match it. Rotation is compared exactly, so even a tiny difference is a miss.
    return gCurrentGWorld && gCurrentImageNum != kNoCurrentImage && gCurrentImageNum == imageNumber &&
           gCurrentRotation == rotation && gImageSize == sizeCode;
}

} // namespace

void SetCurrentImageGWorldPtr(GWorldPtr world, short imageNumber, float rotation, short sizeCode) {
    // With these colours, a later lookup that names real colours misses, while the one without
    // colours can still find the image.
    SetCurrentImageGWorldPtr(world, imageNumber, rotation, unknownColors(), sizeCode);
}

void SetCurrentImageGWorldPtr(GWorldPtr world, short imageNumber, float rotation, myImageColorAdjustInfo colors,
                              short sizeCode) {
    store(world);
    gCurrentImageNum = imageNumber;
    gCurrentRotation = rotation;
    gColorSettings = colors;
    gImageSize = sizeCode;
    // Clears the file key, so an earlier file cannot match the image now stored by number.
    gCurrentImageFSSpec = FSSpec{};
}

void SetCurrentImageGWorldPtr(GWorldPtr world, const FSSpec& file, float rotation, myImageColorAdjustInfo colors,
                              short sizeCode) {
    store(world);
    gCurrentImageNum = kNoCurrentImage;
    gCurrentRotation = rotation;
    gColorSettings = colors;
    gImageSize = sizeCode;
    gCurrentImageFSSpec = file;
}

GWorldPtr GetCurrentImageGWorldPtr(short imageNumber, float rotation, short sizeCode) {
    // Colours are not compared here, so the result may carry any colour settings.
    if (holdsNumber(imageNumber, rotation, sizeCode))
        return gCurrentGWorld;
    empty();
    gImageSize = sizeCode;
    return nullptr;
}

GWorldPtr GetCurrentImageGWorldPtr(short imageNumber, float rotation, myImageColorAdjustInfo colors, short sizeCode) {
    if (holdsNumber(imageNumber, rotation, sizeCode) && sameColors(gColorSettings, colors))
        return gCurrentGWorld;
    empty();
    gColorSettings = unknownColors();
    return nullptr;
}

GWorldPtr GetCurrentImageGWorldPtr(const FSSpec& file, float rotation, myImageColorAdjustInfo colors, short sizeCode) {
    // An empty stored file means the image was stored by number, so two empty specifications do
    // not count as a match.
    if (gCurrentGWorld && !noFile(gCurrentImageFSSpec) && sameFileSpec(file, gCurrentImageFSSpec) &&
        gCurrentRotation == rotation && sameColors(gColorSettings, colors) && gImageSize == sizeCode)
        return gCurrentGWorld;
    empty();
    return nullptr;
}

void DisposeCurrentImageGWorldPtr() { empty(); }

Point GetCurrentImageNaturalSize() { return gNaturalSize; }

void SetCurrentImageNaturalSize(Point size) {
    // Overrides the size taken from the port bounds; the next store sets it from the bounds again.
    // Ignored when nothing is cached.
    if (gCurrentGWorld)
        gNaturalSize = size;
}

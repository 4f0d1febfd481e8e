/*
 * Connects libtiff to a block of memory through client procedures, and sets up the options that
 * reading and writing share. An open file in memory is a small heap record of pointer, size and
 * position, which the procedures receive as their handle and the close procedure deletes. Errors
 * go into the caller's messages object, so that object must outlive the TIFF. The data is not
 * copied either and must stay in place until TIFFClose.
 */
#include "platform/codecs/TiffSupport.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace vorn {

namespace {

// The largest single block libtiff may allocate for one strip, tile or tag.
constexpr tmsize_t kMostTiffAllocation = tmsize_t(256) << 20;

struct tMemoryFile {
    const unsigned char* data;
    std::size_t size;
    std::size_t position = 0;
};

// Each error replaces the one before, and text beyond 255 characters is cut. Returning 1 tells
// libtiff the error is dealt with, so its global handler is not called.
int keepError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* messages = static_cast<tTiffMessages*>(user);
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    messages->lastError = std::string(module ? module : "TIFF") + ": " + text;
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

tmsize_t readMemory(thandle_t handle, void* out, tmsize_t count) {
    auto* file = static_cast<tMemoryFile*>(handle);
    if (count < 0)
        return -1;
    // This cannot wrap, because seekMemory never lets the position pass the size. At the end of
    // the data the result is 0 bytes, a short read.
    const std::size_t left = file->size - file->position;
    const std::size_t n = std::size_t(count) < left ? std::size_t(count) : left;
    std::memcpy(out, file->data + file->position, n);
    file->position += n;
    return tmsize_t(n);
}
tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return -1; }
toff_t seekMemory(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<tMemoryFile*>(handle);
    toff_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->size : 0;
    // The offset is unsigned, so a backward seek arrives as a huge number and the addition wraps
    // to the right place: size 100 with SEEK_END and -8 gives 92. A target outside the data fails
    // and leaves the position as it was.
    const toff_t target = base + offset;
    if (target > file->size)
        return toff_t(-1);
    file->position = std::size_t(target);
    return target;
}
int closeMemory(thandle_t handle) {
    delete static_cast<tMemoryFile*>(handle);
    return 0;
}
toff_t sizeOfMemory(thandle_t handle) { return static_cast<tMemoryFile*>(handle)->size; }
int noMap(thandle_t, void**, toff_t*) { return 0; }
void noUnmap(thandle_t, void*, toff_t) {}

TIFFOpenOptions* makeOptions(tTiffMessages& messages) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMostTiffAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, &messages);
    return options;
}

} // namespace

TIFF* openTiffInMemory(const unsigned char* data, std::size_t size, tTiffMessages& messages) {
    TIFFOpenOptions* options = makeOptions(messages);
    if (!options)
        return nullptr;
    auto* file = new tMemoryFile{data, size};
    // "m": no memory mapping; the client procedures are the only way in.
    TIFF* tiff = TIFFClientOpenExt("memory", "rm", file, readMemory, writeNothing, seekMemory, closeMemory,
                                   sizeOfMemory, noMap, noUnmap, options);
    // The options are needed only during the open call, so they are freed whether or not it
    // succeeded.
    TIFFOpenOptionsFree(options);
    if (!tiff)
        delete file; // libtiff closes the handle only once it has opened
    return tiff;
}

TIFF* createTiffFile(const char* path, tTiffMessages& messages) {
    TIFFOpenOptions* options = makeOptions(messages);
    if (!options)
        return nullptr;
    TIFF* tiff = TIFFOpenExt(path, "w", options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

} // namespace vorn

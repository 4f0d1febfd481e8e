#pragma once
// Private to the codec layer: libtiff opened over memory or a file with our own error and
// warning handlers, so that the library never prints and every error text is kept.

#include <tiffio.h>

#include <cstddef>
#include <string>

namespace vorn {

struct tTiffMessages {
    std::string lastError;
};

// A TIFF in memory, read only; null (with the reason in messages) when it cannot be opened.
TIFF* openTiffInMemory(const unsigned char* data, std::size_t size, tTiffMessages& messages);
// A new TIFF file to write at `path`; null when it cannot be created.
TIFF* createTiffFile(const char* path, tTiffMessages& messages);

} // namespace vorn

#pragma once
// Private to the codec layer: the error manager given to libjpeg. The library's own one prints
// to standard error and ends the program on a fatal error; ours keeps the text and jumps back
// to the call that set `jump` (each such call keeps only plain data on its frame across it).

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace vorn {

struct tJpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char text[JMSG_LENGTH_MAX] = {};
    bool truncated = false; // the data ended before the image did
};

// Installs the manager; the caller sets the jump before any library call.
jpeg_error_mgr* installJpegErrors(tJpegErrors& errors);

} // namespace vorn

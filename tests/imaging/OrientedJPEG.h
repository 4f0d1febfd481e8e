/*
 * Writes a world through the program's own JPEG writer, then reads the bytes back, splices an EXIF
 * segment in after the first two and writes the file again. The pixels stay as the writer left
 * them, so the tag alone tells a reader to turn the picture. The checks are fatal gtest assertions
 * inside a void function: a failure ends this helper but not the calling test, which goes on with
 * whatever file is there.
 */
#pragma once
// A JPEG written with an EXIF block that holds only its orientation, as cameras store pictures
// taken turned.

#include "imaging/ImageFileWriting.h"
#include "platform/files/FileSpecs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The offscreen as a JPEG with the EXIF orientation put right after SOI.
inline void writeJPEGWithOrientation(const std::filesystem::path& file, GWorldPtr world, int orientation) {
    // Append mode creates the file when it is not there and leaves the bytes of an existing one
    // alone, so a file exists before its FSSpec is made.
    std::ofstream(file, std::ios::app).close();
    FSSpec spec;
    ASSERT_EQ(myMakeFSSpecFromPath(file, &spec), noErr);
    ASSERT_EQ(writeGWorldToImageFile(world, &spec, kFileTypeJPEG, 72), noErr);
    std::ifstream in(file, std::ios::binary);
    std::vector<UInt8> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // APP1 "Exif", a little-endian TIFF header and one IFD entry: 0x0112, SHORT, 1, the value.
    const std::vector<UInt8> app1 = {0xFF,
                                     0xE1,
                                     0,
                                     34,
                                     'E',
                                     'x',
                                     'i',
                                     'f',
                                     0,
                                     0,
                                     'I',
                                     'I',
                                     42,
                                     0,
                                     8,
                                     0,
                                     0,
                                     0,
                                     1,
                                     0,
                                     0x12,
                                     1,
                                     3,
                                     0,
                                     1,
                                     0,
                                     0,
                                     0,
                                     UInt8(orientation),
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0};
    // The two bytes skipped are the SOI marker, FF D8. The segment is 36 bytes, and its length
    // field says 34 because it counts itself but not the FF E1 marker.
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    // Opening without append truncates, so the longer byte sequence replaces the whole file.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
}

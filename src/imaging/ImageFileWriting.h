#pragma once
// Writing offscreens as image files, by the file type code used everywhere (output settings,
// save commands, conversions, backups): 2 TIFF, 3 and 10 JPEG, 4 PICT, 5 raw RGB, 6 the
// system's own uncompressed TIFF, 7 Targa, 8 Photoshop, 9 PNG; every file gets the creator
// '8BIM'. Every file is written under a temporary name and renamed into place only when
// complete: a failed write never destroys the file it was to replace, leaves no partial file,
// and reports failure.

#include "imaging/Offscreen.h"
#include "platform/files/FileTypes.h"

#include <filesystem>

enum : short {
    kFileTypeTIFF = 2,
    kFileTypeJPEG = 3,
    kFileTypePICT = 4,
    kFileTypeRaw = 5,
    kFileTypeOwnTIFF = 6,
    kFileTypeTarga = 7,
    kFileTypePhotoshop = 8,
    kFileTypePNG = 9,
    kFileTypeJPEGToo = 10,
};

// The exporter quality (0 to 1024) of a JPEG quality percent: trunc(p / 100 * 1024), clamped.
unsigned long jpegExporterQuality(long percent);

// 0 when written; paramErr for a null offscreen or a code that names no format (nothing is
// written), ioErr when writing failed (the old file stays). The JPEG quality comes from the
// output settings; the short form without it is the spooler's and passes 75.
OSErr writeGWorldToImageFile(GWorldPtr world, const FSSpec* target, short typeCode, short resolution);
OSErr writeGWorldToImageFile(GWorldPtr world, const FSSpec* target, short typeCode, short resolution,
                             short jpegQualityPercent);
// The same by path, for a file that need not exist yet (the spooler's output temporaries).
OSErr writeGWorldToImageFile(GWorldPtr world, const std::filesystem::path& target, short typeCode, short resolution);

// Saves under the target's name (replace) or a free name with "copy" before the extension;
// `target` names the file written. The resolution is the current canvas's. True only when the
// file was written.
bool NewSaveOffscreenToFile(short typeCode, GWorldPtr world, FSSpec& target, bool replace);
// A JPEG of that name in the target's folder, at 72 dpi; replace or a free numbered name.
bool SaveAsJPEGFile(ConstStr255Param name, GWorldPtr world, FSSpec* target, bool replace);
// True when the file begins with the JPEG signature.
bool CheckIfJPEGFile(FSSpec* file);

// Our own writers; false for a null offscreen or when the file cannot be written.
bool SaveAsPICTFile(FSSpec target, GWorldPtr world, short resolution);
bool SaveAsRawFile(FSSpec target, GWorldPtr world);
bool SaveAsTIFFFile(FSSpec target, GWorldPtr world, long resolution);

#pragma once
// Copies of image files that keep what their source says: saves that carry the colour profile
// the pixels are in (a TIFF stores it whole, so a converted copy keeps its source's colours),
// the image-export dialog, and what a copy asks of its source.

#include "imaging/Offscreen.h"
#include "platform/files/FileTypes.h"

#include <span>
#include <vector>

class CFileObject;

namespace vorn {
struct tImageRows;
}

// The rows of a 32-bit offscreen as the encoders take them; false for any other.
bool imageRowsOf(GWorldPtr world, vorn::tImageRows& rows);

// NewSaveOffscreenToFile (ImageFileWriting.h) for pixels in the space of `iccProfile`: a TIFF
// carries the profile, other formats are written without it.
bool saveOffscreenWithProfile(short typeCode, GWorldPtr world, FSSpec& target, bool replace,
                              std::span<const UInt8> iccProfile);

// The image-export dialog for a file: the operator chooses the place and the format (the type
// popup: TIFF, JPEG, PNG, Targa, Photoshop, PICT); the file is read at full size and written in
// that format, a TIFF with the source's embedded profile (the pixels are left in its space). A
// chosen file that exists is replaced only once the new one is complete. False when cancelled,
// unreadable or not written (the last two are told).
bool saveFileWithQT(FSSpec source);

// The colour profile embedded in the file, as stored; empty when it has none or cannot be read.
std::vector<UInt8> embeddedProfileOfFile(FSSpec file);
// Whether the decoders take an open file object's file (isValidQTFile); false for none.
bool isValidFile(const CFileObject* file);

// "Applying ColorSync…" in the status line of the progress window of a run going on, from the
// main event thread (the indicator is that thread's; a read on a worker says nothing).
void showApplyingColorSync();

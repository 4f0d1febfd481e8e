#pragma once
// Filling a job header from the settings in force and from what the print view knows of the
// page (the photo station's WriteHeader). Only copies of the settings go into the header; the
// settings themselves are not changed.

#include "printing/jobs/JobFileFormat.h"
#include "settings/CanvasModel.h"

// What the print view and the print request tell the header.
struct tJobHeaderInputs {
    // The canvas being printed (name, layout code, mirror, colour, resolution).
    const tNewCanvasSizesVersion14* canvas = nullptr;
    SInt16 printerType = 0;
    SInt16 canvasNumber = 0;
    // Byte 1 of the print settings (0 unless the print handler set it).
    UInt8 variantFlag = 0;
    // The page's size in points.
    SInt32 pageHeight = 0;
    SInt32 pageWidth = 0;
    // The review window's mode, 1 to 6; 0 while it is closed.
    short reviewMode = 0;
    // The page's job information (makeJobInfo).
    tJobInfo jobInfo;
    // The package being printed and the drop page's graphic (the input handler's).
    Str255 packageName;
    Str255 graphicsName;
    // The customer record of the page's first image for field 22; null: all empty.
    const tRecordStruct* customerRecord = nullptr;
};

// Fields 1 to 37: the colour block of the printer's current settings; the canvas's media entry
// (entry 0 when the canvas name is in no slot of the type's table); the quantity of the current
// print settings; ColorSync, print-to-file, predefined labels, preview, sepia, old-time photo,
// resize and output settings.
tJobFileHeader makeJobHeader(const tJobHeaderInputs& inputs);

// The job information of a page: "Current" in fill mode 1 unless the review window is open in
// mode 3, 5 or 6; in fill modes 2 and 3 the page number and total of the run.
tJobInfo makeJobInfo(short fillMode, short reviewMode, SInt16 pageNumber, SInt16 totalPages);

// Cuts a length-prefixed text to 31 characters.
Str31 cutToStr31(const Str255& text);

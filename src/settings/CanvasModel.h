#pragma once
// The canvas model: the canvas record, the 40-slot canvas table of every printer type, the two
// numberings of its slots, the current canvas and the copy used by operating-system printing.
//
// A slot number (1 to 40) counts every slot of a table; a canvas number counts only the slots
// in use, from slot 1. Menus and the current canvas number use canvas numbers; packages, media
// settings and stored records use slot numbers.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

inline constexpr int kCanvasSlotCount = 40;

// How a canvas's template takes its images (its `imageSource`).
inline constexpr SInt16 kFillChosenImage = 1;  // the image chosen by hand
inline constexpr SInt16 kFillMarkedImages = 2; // the marked images
inline constexpr SInt16 kFillAllImages = 3;    // all images, page by page

// One print size of one printer type.
struct tNewCanvasSizesVersion14 {
    UInt8 inUse = 0; // 1: offered and counted in canvas numbers
    UInt8 padding1 = 0;
    Str31 name;            // beginning with "-": a separator line in canvas menus
    SInt16 layoutCode = 0; // 98 old-time toning, 99 sepia toning
    UInt8 mirror = 0;
    UInt8 color = 0; // 1 colour, 0 greys
    Str31 spareString;
    SInt16 spareWord70 = 0;
    SInt16 imageSource = 0; // 1 current image, 2 marked images, 3 all images
    SInt16 spareWord74 = 0;
    SInt16 minimumMarkedImages = 0;
    SInt16 pageIndex = 0; // zero-based template page
    SInt16 spareWord80 = 0;
    SInt16 spareWords82[3] = {};
    float spareReals88[2] = {};
    SInt16 spareWord96 = 0;
    SInt16 resolution = 0; // dots per inch
    SInt16 spareWords100[3] = {};
    SInt16 templateVolume = 0;
    SInt32 templateFolderID = 0;
    Str63 templateFileName;
    UInt8 wrapAround = 0; // start again at the first image when they run out
    UInt8 padding177 = 0;
};

// The raw 178-byte form (older settings file): the folder id stays in the writer's order.
template <> struct RecordDefinition<tNewCanvasSizesVersion14> {
    using R = tNewCanvasSizesVersion14;
    using Layout =
        RecordLayout<R, 178, Field<0, &R::inUse>, Field<1, &R::padding1>, Field<2, &R::name>, Field<34, &R::layoutCode>,
                     Field<36, &R::mirror>, Field<37, &R::color>, Field<38, &R::spareString>,
                     Field<70, &R::spareWord70>, Field<72, &R::imageSource>, Field<74, &R::spareWord74>,
                     Field<76, &R::minimumMarkedImages>, Field<78, &R::pageIndex>, Field<80, &R::spareWord80>,
                     Field<82, &R::spareWords82>, Field<88, &R::spareReals88>, Field<96, &R::spareWord96>,
                     Field<98, &R::resolution>, Field<100, &R::spareWords100>, Field<106, &R::templateVolume>,
                     Field<108, &R::templateFolderID, Unswapped>, Field<112, &R::templateFileName>,
                     Field<176, &R::wrapAround>, Field<177, &R::padding177>>;
};

// Field by field, with the bytes behind each string's text taken into account.
bool operator==(const tNewCanvasSizesVersion14& a, const tNewCanvasSizesVersion14& b);

// The generic values: not in use, layout 1, colour, image source 1, minimum 1, spare words 2
// and 1, empty spare string and template, the given resolution. Name and the spare words at
// 74, 80, 96 and 100 to 104 and the reals stay. A null record is ignored.
void InitializeCanvasStructVersion14(tNewCanvasSizesVersion14* canvas, SInt16 resolution = 300);

// Older-form conversion in place, reading direction; a null record is ignored.
void swapCanvasPrefs(tNewCanvasSizesVersion14* canvas);

// The type's 40 slots, or null for 14 and types outside 0 to 44. Type 0 answers the table of
// type 1 and makes 1 the current printer type.
tNewCanvasSizesVersion14* getThePrinterCanvas(SInt16 printerType);
// The same without the side effect of type 0.
tNewCanvasSizesVersion14* canvasTableOf(SInt16 printerType);

// The number of slots in use; 0 for a type without table.
SInt16 countUsedCanvases(SInt16 printerType);
// The slot (1 to 40) of canvas number n, 0 when n is below 1, above the used count or the
// type has no table.
SInt16 slotOfCanvasNumber(SInt16 printerType, SInt16 canvasNumber);
// The canvas number of a slot in use, 0 for an empty slot, a slot outside 1 to 40 or no table.
SInt16 canvasNumberOfSlot(SInt16 printerType, SInt16 slot);

tNewCanvasSizesVersion14* getCurrentCanvas();
void SetCurrentCanvas(tNewCanvasSizesVersion14* canvas);
SInt16 getCurrentCanvasNumber();
void setCurrentCanvasNumber(SInt16 canvasNumber);

// The canvas number chosen in the review window's canvas pop-up (stored with the printer type).
extern SInt16 gCanvasSize;
extern SInt16 gChooserCanvasNumber;

// Makes canvas number n of the type the current canvas. False, with nothing changed, when the
// type has no table or no canvas has that number.
bool GetCurrentCanvas(SInt16 printerType, SInt16 canvasNumber);
// Copies canvas number n of the type into the record; type 0 copies slot 1 of type 1 whatever
// n is. False, with the record untouched, when there is no such canvas or record.
bool GetCanvas(SInt16 printerType, SInt16 canvasNumber, tNewCanvasSizesVersion14* canvas);
// Copies slot 1 to 40 of the type into the record; type 0 copies slot 1 of type 1. False, with
// the record untouched, for any other slot, no table or no record.
bool getMyCanvas(SInt16 printerType, SInt16 slot, tNewCanvasSizesVersion14* canvas);
bool GetCanvasDravo(SInt16 printerType, SInt16 slot, tNewCanvasSizesVersion14* canvas);

tNewCanvasSizesVersion14* getChooserCanvas();
// Clears the copy to zero, then copies the canvas into it when one is given.
void setChooserCanvas(const tNewCanvasSizesVersion14* canvas);

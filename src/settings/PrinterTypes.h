#pragma once
// Printer types: the 16-bit numbers 0 to 44 that choose a printer's canvas table, handler and
// settings; their names (string list 4002, menu 1008), the use-printer and changed flags, and
// the current printer type. Event-thread state.

#include "platform/framework/Menus.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

inline constexpr SInt16 kNoPrinterChosen = 0; // uses the table of type 1
inline constexpr SInt16 kFirstPrinterType = 1;
inline constexpr SInt16 kLastPrinterType = 44;
inline constexpr SInt16 kNoPrinterType = 14; // names no printer and has no table
inline constexpr int kPrinterTypeCount = 45; // types 0 to 44
// The types that are no printer but an output of the photo station's own.
inline constexpr SInt16 kRemovableDiskPrinterType = 4;  // "Floppy-Write": files on a removable disk
inline constexpr SInt16 kSystemPrintingPrinterType = 8; // the operating system's printing
inline constexpr SInt16 kPrintToFilePrinterType = 17;
inline constexpr SInt16 kCDWritePrinterType = 22;
// The print-to-file sets A to D.
inline constexpr SInt16 kFirstPrintToFileSetPrinterType = 25;
inline constexpr SInt16 kLastPrintToFileSetPrinterType = 28;
inline constexpr bool isPrintToFileSetPrinterType(SInt16 printerType) {
    return printerType >= kFirstPrintToFileSetPrinterType && printerType <= kLastPrintToFileSetPrinterType;
}
// The answer of the name look-ups for a text that names no printer type.
inline constexpr SInt16 kUnknownPrinterType = -1;

// The stored form keeps 100 use-printer flags, one byte per type.
inline constexpr int kUsePrinterFlagCount = 100;

inline constexpr SInt16 kPrinterNamesListID = 4002;
inline constexpr SInt16 kInputNamesListID = 4003;
inline constexpr SInt16 kPrinterMenuID = 1008;

// True for 0 to 44.
bool isPrinterTypeNumber(SInt16 printerType);
// True for the types that own a canvas table: 0 to 44 except 14 (0 shares the table of 1).
bool hasCanvasTable(SInt16 printerType);

SInt16 getMyPrinterType();
void setMyPrinterType(SInt16 printerType);

// 1 = the printer is offered in the printer menus. Stored as these 100 bytes; use the
// accessors, which ignore types outside the array.
extern UInt8 gUsePrinter[kUsePrinterFlagCount];
UInt8 getUsePrinter(SInt16 printerType);
void setUsePrinter(SInt16 printerType, UInt8 use);
// 1 for types 0 to 44, 0 for the rest.
void setUsePrinterFactoryValues();

// 1 = the type's canvas table was shown or edited since the older settings file was written.
extern UInt8 gCanvasChanged[kPrinterTypeCount];
UInt8 getCanvasChanged(SInt16 printerType);
void setCanvasChanged(SInt16 printerType, UInt8 changed);
void clearAllCanvasChanged();

// The name of a type (entry of list 4002) and of an input type (list 4003); empty for a
// number without entry.
void GetStringFromPrinterType(SInt16 printerType, Str255& name);
void GetStringFromInputType(SInt16 inputType, Str255& name);

// The type 1 to 44 whose name equals the text, or kUnknownPrinterType (also for an empty text).
SInt16 GetPrinterTypeFromMenu(ConstStr255Param name);
// The same for the text of an item of a menu; a missing menu throws TFailure(resNotFound).
SInt16 GetPrinterTypeFromMenu(SInt16 menuID, SInt16 item);

// The 1-based number of the first item of the menu whose text equals the text, 0 for none; a
// missing menu throws TFailure(resNotFound).
SInt16 FindStringInResourceMenu(ConstStr255Param text, SInt16 menuID);

// Makes menu 1008 anew: the names of the types 1 to 44 that own a canvas table, in type order.
MenuRef NewPrinterMenu();

// Clears the use flag of every type 1 to 44 whose name is no item of menu 1008; a missing
// menu throws TFailure(resNotFound).
void initializePrinterPopupSettings();

// Beeps, then shows alert 1001 with the entry of the string list as its first text.
void MessageAlert(SInt16 listID, SInt16 index);

// The print quantity of the current print settings. The reader answers 0, or -1 for a null
// pointer.
void setPrintImageInfoDoPrintQuantity(SInt16 quantity);
SInt16 getPrintImageInfoDoPrintQuantity(SInt16* quantity);

#pragma once
// Factory canvases of the printer types: the generic slot values, the built-in canvas lists,
// each type's factory operation, and the factory reset that prefers the factory property list.

#include "settings/CanvasFactoryLists.h"
#include "settings/CanvasModel.h"

#include <span>

// How a type's factory operation prepares all 40 slots before its list.
enum class tFactoryPreparation : UInt8 {
    none,              // nothing at all
    resolution,        // the resolution alone
    common,            // resolution, mirror 0, colour 1
    genericThenCommon, // initializePrinterCanvases, then common
};

struct tFactoryOperation {
    tFactoryPreparation preparation = tFactoryPreparation::none;
    SInt16 resolution = 0;
    std::span<const tFactoryCanvasEntry> list;
    std::span<const tFactoryCanvasEntry> secondList; // laid over the first from slot 1
};

// The operation of a type; none for types without one (14, 39, 42, 44 and outside 0 to 44).
tFactoryOperation factoryOperationOf(SInt16 printerType);

// The template folder the factory links name (the templates folder's volume and directory id).
void setFactoryTemplateFolder(SInt16 vRefNum, SInt32 dirID);

void initializeCanvasStruct(tNewCanvasSizesVersion14* canvas);
// Names every slot "<printer name> print <n>" and gives it the generic values; types without
// table are ignored.
void initializePrinterCanvases(SInt16 printerType);
void setupDefaultCommonPrefs(tNewCanvasSizesVersion14* table, SInt16 dpi);
void FillInTemplateLinks(tNewCanvasSizesVersion14* canvas, ConstStr255Param templateName, SInt16 imageSource,
                         unsigned char wrapAround, SInt16 pageIndex);
void setupDefaultSony8x10CanvasList(tNewCanvasSizesVersion14* table, SInt16 dpi);
void setupDefaultKodakCanvasList(tNewCanvasSizesVersion14* table, SInt16 dpi);
void setupDefaultSonyUPD75CanvasList(tNewCanvasSizesVersion14* table, SInt16 dpi);
void setupDefaultSonyUPD8800CanvasList(tNewCanvasSizesVersion14* table, SInt16 dpi);

// Lays the list over the slots from slot 1; slots behind its last entry are not touched.
void applyFactoryCanvasList(tNewCanvasSizesVersion14* table, std::span<const tFactoryCanvasEntry> list);

// Runs the type's factory operation over its table as it stands.
void doPrinterFactorySettings(SInt16 printerType);

// The table the start-up pass gives a type: every slot named and generic with resolution 150,
// then the type's operation. Built once per template folder and copied after that.
const tNewCanvasSizesVersion14* startupFactoryCanvases(SInt16 printerType);
// Copies it into the type's table; false for a type without table.
bool resetCanvasesToStartupFactory(SInt16 printerType);
// Every type 1 to 44 with a table.
void resetAllCanvasesToStartupFactory();

// Whether the canvas panel's factory reset of the type also gives the media settings their
// factory values (41 does so inside its own operation).
bool factoryResetAlsoResetsMedia(SInt16 printerType);

// The factory property list's canvases of one type.
class MFactoryCanvasSource {
public:
    enum class tResult { listUnavailable, noCanvasesForType, copied };
    virtual ~MFactoryCanvasSource() = default;
    // Copies the type's canvases and media settings from the list into the store and reads
    // them into the tables.
    virtual tResult copyPrinterCanvases(SInt16 printerType) = 0;
};

// No factory property list yet: always unavailable.
class CNullFactoryCanvasSource final : public MFactoryCanvasSource {
public:
    tResult copyPrinterCanvases(SInt16) override { return tResult::listUnavailable; }
};

// True only when the list held the type's canvases and they were read.
bool CopyPrinterCanvasesFromDefaultPrefFile(SInt16 printerType, MFactoryCanvasSource& source);

// The model side of the canvas panel's factory settings: the list's canvases when it has them,
// else (types below 44) the built-in operation; then the printer is marked as used. Answers
// whether the built-in operation ran.
bool resetPrinterCanvasesToFactory(SInt16 printerType, MFactoryCanvasSource& source);

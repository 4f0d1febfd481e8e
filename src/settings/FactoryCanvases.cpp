/*
 * Builds the factory canvases of each printer type and puts them into the live tables or a cached
 * copy. factoryOperationOf maps a type to a preparation, a resolution and up to two lists;
 * runOperation prepares the 40 slots and lays the lists over them. doPrinterFactorySettings does
 * this on the live table, while startupFactoryCanvases does it once for all types in a cache that
 * the start-up resets copy from. Linked entries take the template folder held here, so
 * setFactoryTemplateFolder has to run before canvases are built.
 */
#include "settings/FactoryCanvases.h"

#include "settings/PrinterTypes.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using tCanvasTable = std::array<tNewCanvasSizesVersion14, kCanvasSlotCount>;
using P = tFactoryPreparation;

// The folder that FillInTemplateLinks writes into each canvas it links; both stay 0 until
// setFactoryTemplateFolder is called.
SInt16 gTemplateVRefNum = 0;
SInt32 gTemplateDirID = 0;

// The tables are indexed by the printer type itself, not by type minus one. Entries of types
// without a canvas table are never filled.
struct tStartupCache {
    bool built = false;
    std::array<tCanvasTable, kPrinterTypeCount> tables{};
};

tStartupCache& startupCache() {
    static tStartupCache cache;
    return cache;
}

// The name is set before the generic values, so InitializeCanvasStructVersion14 has to leave it
// alone. Slot 3 of a printer gets the printer's name followed by " print 3".
void nameAndInitialize(tNewCanvasSizesVersion14* table, SInt16 printerType, SInt16 resolution) {
    Str255 printerName;
    GetStringFromPrinterType(printerType, printerName);
    for (int n = 1; n <= kCanvasSlotCount; ++n) {
        const std::string name = std::string(printerName.text()) + " print " + std::to_string(n);
        table[n - 1].name = Str31(name);
        InitializeCanvasStructVersion14(&table[n - 1], resolution);
    }
}

void setResolution(tNewCanvasSizesVersion14* table, SInt16 dpi) {
    for (int i = 0; i < kCanvasSlotCount; ++i)
        table[i].resolution = dpi;
}

void runOperation(tNewCanvasSizesVersion14* table, SInt16 printerType) {
    const tFactoryOperation operation = factoryOperationOf(printerType);
    switch (operation.preparation) {
    case P::none:
        // Returns before the lists, so a type without an operation keeps its table exactly as it
        // was.
        return;
    case P::resolution:
        setResolution(table, operation.resolution);
        break;
    // The generic pass must come first: it sets 300 in every slot, and the common step then
    // replaces that with the type's own value, such as 267 for type 20. It also renames all slots,
    // so those behind the list lose their earlier contents.
    case P::genericThenCommon:
        nameAndInitialize(table, printerType, 300);
        setupDefaultCommonPrefs(table, operation.resolution);
        break;
    // Slots behind the list keep their names, layout codes and links; only resolution, mirror and
    // colour change there.
    case P::common:
        setupDefaultCommonPrefs(table, operation.resolution);
        break;
    }
    applyFactoryCanvasList(table, operation.list);
    // The second list starts at slot 1 again and wins wherever it has an entry. For most types it
    // is empty and changes nothing.
    applyFactoryCanvasList(table, operation.secondList);
}

tFactoryOperation op(P preparation, SInt16 resolution, tFactoryCanvasList list, tFactoryCanvasList second = {}) {
    tFactoryOperation operation;
    operation.preparation = preparation;
    operation.resolution = resolution;
    operation.list = list;
    operation.secondList = second;
    return operation;
}

} // namespace

// Types often share a list and differ in resolution or preparation: the Kodak list runs at 72 for
// type 4, 200 for type 12 and 300 for type 5. Types 1 and 8 share both list and resolution, but 8
// makes all slots generic first.
tFactoryOperation factoryOperationOf(SInt16 printerType) {
    switch (printerType) {
    case 1:
        return op(P::common, 150, sony8x10CanvasList());
    case 2:
        return op(P::common, 300, sony5500CanvasList());
    case 3:
        return op(P::common, 144, sony1500CanvasList());
    case 4:
        return op(P::common, 72, kodakCanvasList());
    case 5:
    case 6:
        return op(P::common, 300, kodakCanvasList());
    case 7:
        // With the resolution preparation, here and for type 19, mirror and colour keep the values
        // the table already has.
        return op(P::resolution, 300, kodakDS8657CanvasList());
    case 8:
        return op(P::genericThenCommon, 150, sony8x10CanvasList());
    case 9:
        return op(P::common, 334, sonyDR100CanvasList());
    case 10:
        return op(P::common, 300, sony8x10CanvasList());
    case 11:
        return op(P::common, 346, mitsubishi9500CanvasList());
    case 12:
    case 13:
        return op(P::common, 200, kodakCanvasList());
    case 15:
        return op(P::common, 300, shinkoS1245CanvasList());
    case 16:
        return op(P::common, 300, shinkoS9045CanvasList());
    case 17:
        return op(P::common, 300, kodakCanvasList());
    case 18:
        return op(P::common, 282, sonyD50CanvasList());
    case 19:
        return op(P::resolution, 320, fujiNC600CanvasList());
    case 20:
        return op(P::genericThenCommon, 267, kodakCanvasList());
    case 21:
        return op(P::common, 334, sonyDR100CanvasList());
    case 22:
        return op(P::common, 300, kodakCanvasList());
    case 23:
        return op(P::common, 304, sonyDR100CanvasList());
    case 24:
        return op(P::common, 300, kodak6800CanvasList());
    case 25:
    case 26:
    case 27:
    case 28:
        return op(P::genericThenCommon, 300, sony8x10CanvasList());
    case 29:
    case 30:
        return op(P::genericThenCommon, 314, sony8x10CanvasList());
    case 31:
        return op(P::common, 346, mitsubishi9500CanvasList());
    case 32:
        return op(P::genericThenCommon, 314, sony8x10CanvasList());
    case 33:
        return op(P::genericThenCommon, 300, sony8x10CanvasList());
    case 34:
        // The only type with two lists.
        return op(P::common, 300, sony8x10CanvasList(), sonyUPD75CanvasList());
    case 35:
        return op(P::genericThenCommon, 300, sony8x10CanvasList());
    case 36:
        return op(P::genericThenCommon, 314, sony8x10CanvasList());
    case 37:
        return op(P::common, 300, sonyCX1CanvasList());
    case 38:
        return op(P::common, 300, portrait8x10CanvasList());
    case 40:
        return op(P::common, 300, shinkoS2145CanvasList());
    case 41:
        return op(P::common, 300, portrait8x10CanvasList());
    default:
        return {};
    }
}

void setFactoryTemplateFolder(SInt16 vRefNum, SInt32 dirID) {
    // Setting the same folder again keeps the cache, so repeated calls do not cause a rebuild.
    if (vRefNum == gTemplateVRefNum && dirID == gTemplateDirID)
        return;
    gTemplateVRefNum = vRefNum;
    gTemplateDirID = dirID;
    // The cached canvases carry the old folder in their links and must be built again. Live tables
    // are not touched; they keep the old folder until their next reset.
    startupCache().built = false;
}

void initializeCanvasStruct(tNewCanvasSizesVersion14* canvas) { InitializeCanvasStructVersion14(canvas, 300); }

void initializePrinterCanvases(SInt16 printerType) {
    if (printerType == kNoPrinterChosen || !hasCanvasTable(printerType))
        return;
    nameAndInitialize(canvasTableOf(printerType), printerType, 300);
}

void setupDefaultCommonPrefs(tNewCanvasSizesVersion14* table, SInt16 dpi) {
    if (table == nullptr)
        return;
    for (int i = 0; i < kCanvasSlotCount; ++i) {
        table[i].resolution = dpi;
        table[i].mirror = 0;
        table[i].color = 1;
    }
}

void FillInTemplateLinks(tNewCanvasSizesVersion14* canvas, ConstStr255Param templateName, SInt16 imageSource,
                         unsigned char wrapAround, SInt16 pageIndex) {
    if (canvas == nullptr)
        return;
    // The name passes through Str31 first, so the file name and the canvas name start out equal
    // and hold at most 31 characters, although the file name field has room for 63.
    const Str31 name = Str31::fromPascal(templateName);
    canvas->templateVolume = gTemplateVRefNum;
    canvas->templateFolderID = gTemplateDirID;
    canvas->templateFileName = Str63(name.text());
    canvas->name = name;
    canvas->imageSource = imageSource;
    canvas->pageIndex = pageIndex;
    canvas->wrapAround = wrapAround != 0 ? 1 : 0;
}

void applyFactoryCanvasList(tNewCanvasSizesVersion14* table, std::span<const tFactoryCanvasEntry> list) {
    if (table == nullptr)
        return;
    // Entries past slot 40 are ignored; a list of 12 changes slots 1 to 12.
    const size_t count = std::min(list.size(), size_t(kCanvasSlotCount));
    for (size_t i = 0; i < count; ++i) {
        const tFactoryCanvasEntry& entry = list[i];
        tNewCanvasSizesVersion14& canvas = table[i];
        switch (entry.kind) {
        case tFactoryCanvasEntry::linked: {
            // An entry without its own template name uses its canvas name as the file name.
            const Str255 templateName(entry.templateName != nullptr ? entry.templateName : entry.name);
            FillInTemplateLinks(&canvas, templateName, entry.imageSource, entry.wrapAround ? 1 : 0, entry.pageIndex);
            canvas.layoutCode = entry.layoutCode;
            break;
        }
        // Only the layout code is set, so any template link from before stays in the slot.
        case tFactoryCanvasEntry::separator:
            canvas.layoutCode = 1;
            break;
        case tFactoryCanvasEntry::unlinked:
            canvas.layoutCode = entry.layoutCode;
            break;
        }
        canvas.inUse = entry.inUse;
        // Has to follow FillInTemplateLinks, which sets the canvas name to the template name. When
        // the two differ, the file name keeps the template name and the canvas shows the entry's
        // name.
        canvas.name = Str31(entry.name);
        // Zero in the list means no opinion: the slot keeps the minimum it had.
        if (entry.minimumMarkedImages != 0)
            canvas.minimumMarkedImages = entry.minimumMarkedImages;
    }
}

void setupDefaultSony8x10CanvasList(tNewCanvasSizesVersion14* table, SInt16 dpi) {
    if (table == nullptr)
        return;
    // Mirror and colour are left alone here, whereas the operations of the types that use this
    // list go through the common preparation.
    setResolution(table, dpi);
    applyFactoryCanvasList(table, sony8x10CanvasList());
}

// Needs no null check of its own, because both calls ignore a null table.
void setupDefaultKodakCanvasList(tNewCanvasSizesVersion14* table, SInt16 dpi) {
    setupDefaultCommonPrefs(table, dpi);
    applyFactoryCanvasList(table, kodakCanvasList());
}

void setupDefaultSonyUPD75CanvasList(tNewCanvasSizesVersion14* table, SInt16 dpi) {
    if (table == nullptr)
        return;
    setResolution(table, dpi);
    applyFactoryCanvasList(table, sonyUPD75CanvasList());
}

void setupDefaultSonyUPD8800CanvasList(tNewCanvasSizesVersion14* table, SInt16 dpi) {
    setupDefaultSonyUPD75CanvasList(table, dpi);
}

// Works on the live table, so for types without the generic preparation the result depends on what
// the slots held before. resetCanvasesToStartupFactory replaces all 40 slots instead.
void doPrinterFactorySettings(SInt16 printerType) {
    if (printerType == kNoPrinterChosen)
        return;
    if (tNewCanvasSizesVersion14* table = canvasTableOf(printerType))
        runOperation(table, printerType);
}

// The pointer refers to the shared cache. After a change of template folder, the next call
// rebuilds the tables in place, so copy the canvases rather than hold on to it.
const tNewCanvasSizesVersion14* startupFactoryCanvases(SInt16 printerType) {
    if (!hasCanvasTable(printerType))
        return nullptr;
    // With no printer chosen, the first type's canvases are given.
    if (printerType == kNoPrinterChosen)
        printerType = kFirstPrinterType;
    tStartupCache& cache = startupCache();
    if (!cache.built) {
        for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
            if (!hasCanvasTable(type))
                continue;
            tCanvasTable& table = cache.tables[size_t(type)];
            // Clears what an earlier build left, so that a rebuild does not start from canvases
            // with old links.
            table = tCanvasTable{};
            // The 150 survives only for types whose operation is none; every other preparation
            // sets its own resolution.
            nameAndInitialize(table.data(), type, 150);
            runOperation(table.data(), type);
        }
        // Set only after the whole loop, so a build broken off by an exception is repeated on the
        // next call.
        cache.built = true;
    }
    return cache.tables[size_t(printerType)].data();
}

bool resetCanvasesToStartupFactory(SInt16 printerType) {
    const tNewCanvasSizesVersion14* factory = startupFactoryCanvases(printerType);
    tNewCanvasSizesVersion14* table = canvasTableOf(printerType);
    if (factory == nullptr || table == nullptr)
        return false;
    std::copy_n(factory, kCanvasSlotCount, table);
    return true;
}

void resetAllCanvasesToStartupFactory() {
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type)
        resetCanvasesToStartupFactory(type);
}

// The list goes type by type, not by range or shared operation: 29 is in it and 30 is not,
// although both use the same canvas operation.
bool factoryResetAlsoResetsMedia(SInt16 printerType) {
    switch (printerType) {
    case 9:
    case 11:
    case 21:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 31:
    case 32:
    case 36:
    case 41:
    case 43:
        return true;
    default:
        return false;
    }
}

bool CopyPrinterCanvasesFromDefaultPrefFile(SInt16 printerType, MFactoryCanvasSource& source) {
    // A missing list and a list without this type both give false, and the caller falls back the
    // same way for either.
    return source.copyPrinterCanvases(printerType) == MFactoryCanvasSource::tResult::copied;
}

bool resetPrinterCanvasesToFactory(SInt16 printerType, MFactoryCanvasSource& source) {
    bool builtIn = false;
    // The copy is tried for every type, because its call comes first in the condition. For the
    // last type a failed copy leaves the table unchanged.
    if (!CopyPrinterCanvasesFromDefaultPrefFile(printerType, source) && printerType < kLastPrinterType) {
        doPrinterFactorySettings(printerType);
        builtIn = true;
    }
    // Runs on every path, even when neither source changed a canvas. A false answer therefore does
    // not prove that the list was copied.
    setUsePrinter(printerType, 1);
    return builtIn;
}

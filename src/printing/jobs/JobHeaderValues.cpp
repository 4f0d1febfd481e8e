/*
 * Collects the settings in force and the caller's description of the page into one job header.
 * makeJobHeader does the work from top to bottom: the printer type selects which colour block and
 * which media record get filled, then page, canvas, resize, crop and tone values follow. Settings
 * are taken by value, so the header holds no pointer into them, and a record that is absent
 * contributes an empty one. makeJobInfo runs beforehand, since its result arrives as one of the
 * inputs.
 */
#include "printing/jobs/JobHeaderValues.h"

#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/ResizeSettings.h"
#include "preferences/printers/FujiSettings.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "preferences/printers/KodakSettingsRecord.h"
#include "preferences/printers/MediaSettingsLookup.h"
#include "preferences/printers/MitsubishiMediaSettings.h"
#include "preferences/printers/MitsubishiSettings.h"
#include "preferences/printers/NoritsuOlmecSettings.h"
#include "preferences/printers/PrintToFileNames.h"
#include "preferences/printers/PrintToFileSets.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/ShinkoSettings.h"
#include "preferences/printers/SonySettings.h"
#include "settings/MediaSettingsStream.h"
#include "settings/PredefinedTexts.h"
#include "settings/PrinterTypes.h"
#include "settings/ReviewWindowModes.h"

namespace {

// A null record becomes a value-initialised one, so the callers below need no null checks and an
// unavailable setting leaves its field at the record's defaults.
template <typename R> R copyOf(const R* record) { return record ? *record : R{}; }

// Fills just the members that the type's block kind calls for; the rest of the block stays as
// constructed. A type with no block, or an unknown one, is no error here and leaves the whole
// block untouched.
void fillColorBlock(SInt16 type, tJobColorBlock& block) {
    switch (jobPrinterBlocks(type).color) {
    case EJobColorBlock::sony:
        block.sony = copyOf(getSonyColorAdjustSettings(type));
        break;
    case EJobColorBlock::kodak86xx:
        // This kind needs two records, the general Kodak settings and the 86xx colour values; the
        // kodakColor case below fills the second member alone, from a different source.
        block.kodak = copyOf(getMyKodakPrinterPrefs());
        block.kodakColor = copyOf(getMyKodak86xxPrinterPrefs());
        break;
    case EJobColorBlock::kodakColor:
        block.kodakColor = copyOf(getKodakColorAdjustSettings(type));
        break;
    case EJobColorBlock::mitsubishi:
        block.mitsubishi = copyOf(getMyMitsubishiPrinterPrefs(mitsubishiModelOfPrinterType(type)));
        break;
    case EJobColorBlock::fuji:
        block.fuji = copyOf(getMyFujiPrinterPrefs(type));
        break;
    case EJobColorBlock::shinko:
        block.shinko = copyOf(getShinkoSettingsOfPrinterType(type));
        break;
    case EJobColorBlock::noritsu:
        block.noritsu = copyOf(getMyNoritsuPrinterPrefs());
        break;
    case EJobColorBlock::olmec:
        block.olmec = copyOf(getMyOlmecOP800PrinterPrefs());
        break;
    case EJobColorBlock::none:
    case EJobColorBlock::unknown:
        break;
    }
}

// The canvas's entry of the type's media table, by the slot it was printed from; entry 0 when
// that is not found.
void fillMediaRecord(SInt16 type, SInt16 canvasNumber, const Str31& canvasName, tJobMediaRecord& media) {
    switch (jobPrinterBlocks(type).media) {
    case EJobMediaRecord::mediaEntry:
        // Without a table for the type, the media entry stays as constructed.
        if (const tDefaultMediaTypePref* table = getMediaPrefsOfPrinter(type))
            media.media = table->entries[printedCanvasSlot(type, canvasNumber, canvasName.bytes)];
        break;
    case EJobMediaRecord::mitsubishiMedia:
        media.mitsubishi = mitsubishiMediaEntryForCanvas(canvasName.bytes);
        break;
    case EJobMediaRecord::printToFileItem:
        // Types that keep a print-to-file set are looked up by the slot the canvas was printed
        // from; other types pass 0.
        media.printToFile = copyOf(print2FileItemForCanvas(
            type, isPrintToFileSetPrinterType(type) ? printedCanvasSlot(type, canvasNumber, canvasName.bytes) : 0));
        break;
    case EJobMediaRecord::none:
        break;
    }
}

} // namespace

// Byte 0 holds the length and the characters start at byte 1. A text of 40 characters gives length
// 31 and copies bytes 1 to 31; one of 5 is copied whole. The cut counts bytes and adds no mark to
// show that something was dropped.
Str31 cutToStr31(const Str255& text) {
    Str31 cut;
    const size_t length = std::min<size_t>(text.length(), 31);
    cut.bytes[0] = UInt8(length);
    std::copy_n(text.bytes + 1, length, cut.bytes + 1);
    return cut;
}

// Whatever matches neither branch, such as fill mode 1 on the drop page, returns the information
// as constructed, with neither name nor page numbers set here.
tJobInfo makeJobInfo(short fillMode, short reviewMode, SInt16 pageNumber, SInt16 totalPages) {
    tJobInfo info;
    if (fillMode == 2 || fillMode == 3) {
        info.pageNumber = pageNumber;
        info.totalPages = totalPages;
    } else if (fillMode == 1 && reviewMode != kDropPageReviewMode && !isComposedPageReviewMode(reviewMode)) {
        info.jobName = Str31::fromUtf8("Current");
    }
    return info;
}

// The printer type and the canvas copy come first because the colour and media blocks are chosen
// from them. A null canvas counts as an empty one for the fields copied from it.
tJobFileHeader makeJobHeader(const tJobHeaderInputs& in) {
    tJobFileHeader h;
    const tNewCanvasSizesVersion14 canvas = copyOf(in.canvas);
    h.printerType = in.printerType;
    h.canvasNumber = in.canvasNumber;
    h.printingPreference = copyOf(getMyPrintingPrefs()).printSettingsByte;
    h.variantFlag = in.variantFlag;
    fillColorBlock(in.printerType, h.color);
    fillMediaRecord(in.printerType, in.canvasNumber, canvas.name, h.media);

    SInt16 quantity = 0;
    getPrintImageInfoDoPrintQuantity(&quantity);
    h.quantity = quantity;
    h.canvasName = canvas.name;
    h.pageHeight = in.pageHeight;
    h.pageWidth = in.pageWidth;
    // Points become inches at 72 to the inch: a width of 300 gives about 4.17. The conversion to
    // float comes before the division, which would otherwise drop the fraction and give 4.
    h.inchWidth = float(in.pageWidth) / 72.0f;
    h.inchHeight = float(in.pageHeight) / 72.0f;
    h.resolution = canvas.resolution;
    h.mirror = canvas.mirror;
    h.inColor = canvas.color;
    const tResizePrefStruct resize = copyOf(getMyResizePrefs());
    h.resizeWord1 = resize.reduceResampling;
    h.resizeWord2 = resize.enlargeResampling;
    h.colorSync = copyOf(getMyColorSyncPrefs());
    h.packageName = cutToStr31(in.packageName);
    getMySpecialPrintToFilePrefs(&h.printToFile, in.canvas);

    // The test gets the header as filled so far, so a field it depends on must be set above this
    // point.
    if (jobCarriesPredefinedStrings(h)) {
        // Labels are numbered from 1 and stored under the same index, 1 to 20. Each copy takes the
        // length byte along with the text, so a label of 4 characters moves 5 bytes.
        for (short n = 1; n <= 20; ++n) {
            Str255 label;
            getPredefinedLabel(n, label);
            const Str31 cut = cutToStr31(label);
            std::copy_n(cut.bytes, cut.length() + 1, h.predefinedLabels.fields[size_t(n)].bytes);
        }
        // Without a customer record the labels still go out, with the values left as constructed.
        if (in.customerRecord)
            h.predefinedValues = *in.customerRecord;
    }

    h.jobInfo = in.jobInfo;
    const tPreviewPrefStruct preview = copyOf(getMyPreviewPrefs());
    const bool composed = isComposedPageReviewMode(in.reviewMode);
    // On the drop page the preview's orientation matching is switched off, whatever the setting
    // says.
    h.matchRotationForPrint = in.reviewMode == kDropPageReviewMode ? 0 : preview.matchOrientation;
    h.rotationForPrint = preview.matchRotation;
    h.cropWhere = preview.cropPosition;
    // A mode outside this range is written as the single-image mode; that includes 0, which stands
    // for a closed review window.
    h.printMode = in.reviewMode >= kSingleImageReviewMode && in.reviewMode <= kChromaKeyTemplateReviewMode
                      ? in.reviewMode
                      : kSingleImageReviewMode;
    h.cropMode = preview.cropMarkMode;
    h.cropHSize = float(preview.cropRatioWidth);
    h.cropVSize = float(preview.cropRatioHeight);
    h.finalCropWhere = preview.printCropPosition;
    h.layoutCode = canvas.layoutCode;
    h.sepiaColor = copyOf(getMySepiatonePrefs()).sepiaColor;
    // The naming method is reduced to a flag: 1 for method 3, 0 for the others.
    h.printToFileMethod3 = copyOf(getMyPrintToFilePrefs()).namingMethod == 3 ? 1 : 0;
    h.outputWord = copyOf(getMyOutputPrefs()).jpegQuality;
    if (composed)
        h.graphicsName = in.graphicsName;
    h.oldTimeColor = copyOf(getMyOldTimePhotoPrefs());
    return h;
}

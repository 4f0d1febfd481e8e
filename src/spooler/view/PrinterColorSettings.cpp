/*
 * Finds which block of the job's colour data belongs to a printer type, converts that block's
 * adjustment record to the common form and runs it over the page. One table decides the block, so
 * a type that is missing there ends as an empty optional, which the applying function counts as
 * success. Nothing is kept between calls.
 */
#include "spooler/view/PrinterColorSettings.h"

#include "imaging/ColorAdjust.h"
#include "spooler/files/SpoolerImageUtils.h"

namespace {

enum class tColorRecord { none, kodakColor, sonyColor, mitsubishi, shinko, noritsu, olmec };

struct tColorRow {
    short printerType;
    tColorRecord record;
};

// Searched from the top, and the first match wins. Type 44 gives mitsubishi, for example, while
// type 12 is in no row and gives none.
constexpr tColorRow kColorRecords[] = {
    {5, tColorRecord::kodakColor},  {6, tColorRecord::kodakColor},  {7, tColorRecord::kodakColor},
    {24, tColorRecord::kodakColor}, {29, tColorRecord::kodakColor}, {33, tColorRecord::kodakColor},
    {9, tColorRecord::sonyColor},   {37, tColorRecord::sonyColor},  {39, tColorRecord::sonyColor},
    {41, tColorRecord::sonyColor},  {42, tColorRecord::sonyColor},  {11, tColorRecord::mitsubishi},
    {23, tColorRecord::mitsubishi}, {31, tColorRecord::mitsubishi}, {32, tColorRecord::mitsubishi},
    {36, tColorRecord::mitsubishi}, {43, tColorRecord::mitsubishi}, {44, tColorRecord::mitsubishi},
    {15, tColorRecord::shinko},     {16, tColorRecord::shinko},     {40, tColorRecord::shinko},
    {30, tColorRecord::noritsu},    {38, tColorRecord::olmec},
};

tColorRecord colorRecordFor(short printerType) {
    for (const tColorRow& row : kColorRecords)
        if (row.printerType == printerType)
            return row.record;
    return tColorRecord::none;
}

} // namespace

std::optional<myImageColorAdjustInfo> printerColorSettingsFor(short printerType, const tJobColorBlock& records) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a record kind added without its case.
    switch (colorRecordFor(printerType)) {
    case tColorRecord::kodakColor:
        return imageColorFromUpdateRecord(records.kodakColor.colorAdjust);
    case tColorRecord::sonyColor:
        return imageColorFromUpdateRecord(records.sony.colorAdjust);
    case tColorRecord::mitsubishi:
        return imageColorFromUpdateRecord(records.mitsubishi.colorAdjust);
    case tColorRecord::shinko:
        return imageColorFromUpdateRecord(records.shinko.colorAdjust);
    case tColorRecord::noritsu:
        return imageColorFromUpdateRecord(records.noritsu.colorAdjust);
    case tColorRecord::olmec:
        return imageColorFromUpdateRecord(records.olmec.colorAdjust);
    case tColorRecord::none:
        break;
    }
    return std::nullopt;
}

bool applyPrinterColorSettings(GWorldPtr page, short printerType, const tJobColorBlock& records) {
    const std::optional<myImageColorAdjustInfo> values = printerColorSettingsFor(printerType, records);
    // Tested before the page, so a type without a record succeeds even when the page is null.
    if (!values)
        return true;
    // The page is both the source and the destination of the adjustment.
    return page && ApplyColorSettingsToOffscreen(page, *values, page);
}

/*
 * Finds the settings record that belongs to a printer type and returns its copy count through the
 * matching printQuantityOf overload.
 */
#include "preferences/printers/PrinterQuantitySettings.h"

#include "preferences/printers/FujiSettings.h"
#include "preferences/printers/KodakSettingsRecord.h"
#include "preferences/printers/MitsubishiSettings.h"
#include "preferences/printers/NoritsuOlmecSettings.h"
#include "preferences/printers/ShinkoSettings.h"
#include "preferences/printers/SonySettings.h"

SInt32 getPrinterPrintQuantity(SInt16 printerType) {
    switch (printerType) {
    // These types take the count from KodakSettings, not from their 86xx colour record; the three
    // below use their colour records.
    case 5:
    case 6:
    case 7:
        return printQuantityOf(*getMyKodakPrinterPrefs());
    case 24:
    case 29:
    case 33:
        return printQuantityOf(getKodakColorAdjustSettings(printerType)->colorAdjust);
    case 12:
    case 13:
    case 19:
    case 20:
        return printQuantityOf(*getMyFujiPrinterPrefs(printerType));
    case 11:
    case 23:
    case 31:
    case 32:
    case 36:
    case 43:
    case 44:
        return printQuantityOf(*getMyMitsubishiPrinterPrefs(mitsubishiModelOfPrinterType(printerType)));
    case 15:
    // The cases are spelled out because the Shinko lookup answers with the 1245 record for any
    // type it does not know.
    case 16:
    case 40:
        return printQuantityOf(getShinkoSettingsOfPrinterType(printerType)->colorAdjust);
    case 30:
        return printQuantityOf(getMyNoritsuPrinterPrefs()->colorAdjust);
    case 38:
        return printQuantityOf(getMyOlmecOP800PrinterPrefs()->colorAdjust);
    default:
        // A null pointer means the type has no Sony record either, so one copy is reported.
        if (const myUpdColorAdjustInfo2* sony = getSonyColorAdjustSettings(printerType))
            return printQuantityOf(sony->colorAdjust);
        return 1;
    }
}

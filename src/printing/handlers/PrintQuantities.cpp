/*
 * Settles how many copies a print makes, from the operator, the Kodak record or the printer type's
 * settings, and stores the number in the current print-image settings. A cancelled question leaves
 * the stored number as it was.
 */
#include "printing/handlers/PrintQuantities.h"

#include "preferences/printers/KodakSettingsRecord.h"
#include "preferences/printers/PrinterQuantitySettings.h"
#include "printing/host/PrintRequestHost.h"
#include "settings/PrinterTypes.h"

#include <algorithm>
#include <climits>

bool DoPromptForPrintQuantity(short printerType, SInt32& quantity) {
    if (printerType == kSystemPrintingPrinterType)
        return true;
    // The question works on a copy, so a cancel leaves the caller's quantity alone.
    SInt32 asked = std::max<SInt32>(quantity, 1);
    if (!printRequestHost().AskNumber("Enter Print Quantity", asked))
        return false;
    quantity = std::max<SInt32>(asked, 1);
    return true;
}

bool GetPrintQuantityFromPrefs(short printerType, SInt32& quantity) {
    quantity = getPrinterPrintQuantity(printerType);
    return true;
}

bool SetPrintQuantity(bool ask, short printerType) {
    SInt32 quantity = 1;
    if (ask && printerType != kSystemPrintingPrinterType) {
        if (!DoPromptForPrintQuantity(printerType, quantity))
            return false;
    } else if (printerType >= 5 && printerType <= 7) {
        quantity = std::max<SInt32>(getMyKodak86xxPrinterPrefs()->colorAdjust.values[9].value, 1);
    } else if (printerType != 29) {
        // Type 29 skips the settings and keeps the starting 1.
        GetPrintQuantityFromPrefs(printerType, quantity);
    }
    // The stored number has 16 bits: 40000 is written as 32767 instead of wrapping to a negative
    // value.
    setPrintImageInfoDoPrintQuantity(SInt16(std::min<SInt32>(quantity, SHRT_MAX)));
    return true;
}

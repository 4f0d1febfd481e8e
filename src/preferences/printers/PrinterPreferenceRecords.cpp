/*
 * Registers the print output records first, then the records of the printer families.
 */
#include "preferences/printers/PrinterPreferenceRecords.h"

#include "preferences/printers/PrintOutputRecords.h"
#include "preferences/printers/PrinterFamilyRecords.h"

void registerPrinterPreferenceRecords() {
    registerPrintOutputRecords();
    registerPrinterFamilyRecords();
}

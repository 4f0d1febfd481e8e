/*
 * Holds one shared record each for print settings and print-image switches, created on first use.
 */
#include "printing/handlers/PrintSettings.h"

tPrintSettings* getMyPrintSettings() {
    static tPrintSettings settings;
    return &settings;
}

tPrintImageSwitches& getPrintImageSwitches() {
    static tPrintImageSwitches switches;
    return switches;
}

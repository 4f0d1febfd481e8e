/*
 * Applies the spooler's two words after the shared factory function, so that they win.
 */
#include "spooler/settings/SpoolerPrintServerPrefs.h"

bool setMySpoolerPrintServerPrefToFactoryDefaults(tPrintServerPrefs* record) {
    if (!setMyPrintServerPrefToFactoryDefaults(record))
        return false;
    record->backgroundPrinting = 1;
    record->spoolerWord222 = 0;
    return true;
}

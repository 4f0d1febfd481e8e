#pragma once
// Turning a page to the orientation a print-to-file record wants before it is saved.

#include "imaging/OwnedOffscreen.h"
#include "settings/PrintToFileRecords.h"

// A turned copy of the page when the record's rotate-to-orientation switch is on and the page
// is landscape while portrait (2) is wanted, or not landscape while landscape (1) is wanted;
// turned in the record's rotation direction. Null when no turn is wanted or the copy cannot be
// made: the page is then saved as it is. The page itself is never changed.
vorn::tOwnedOffscreen turnedForPrintToFile(GWorldPtr page, const tSpecialPrintToFilePref& record);

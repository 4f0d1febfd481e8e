#pragma once
// The print settings that go with one print: the printing-preference word, the printer family's
// variant byte and its colour-adjust record. One global record, filled by the print handler
// (GetPrintSettings) and read by the job writer.

#include "platform/toolbox/MacTypes.h"

struct tPrintSettings {
    UInt8 printingPreference = 0; // the general printing settings' job-header word
    UInt8 variant = 0;            // the job header carries it as a boolean
    // The printer family's colour-adjust record (a global settings record), or null.
    void* colorSettings = nullptr;
};

tPrintSettings* getMyPrintSettings();

// The print-image switches of the current print beside its quantity (settings/PrinterTypes.h):
// set by the handlers from the canvas and the printer family's settings.
struct tPrintImageSwitches {
    SInt16 mirror = 0;
    SInt16 printAsGrayscale = 0;
    SInt16 laminate = 0;
    SInt16 laminationType = 0;
};

tPrintImageSwitches& getPrintImageSwitches();

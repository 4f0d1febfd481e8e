#pragma once
// Printing the order the point-of-sale program released: each queue item as a package print,
// or, when negative quantities take prints back (the barcode settings' option) and some item
// has one, grouped by image, printer type and canvas so that returned prints cancel ordered ones.
// A print that fails stops the run and keeps what was not printed in the queue.

#include "platform/toolbox/MacTypes.h"
#include "school/SessionQueue.h"

#include <string>
#include <vector>

// The print requests the release makes; results as the print request's (0 printed).
class MSessionPrinter {
public:
    virtual ~MSessionPrinter() = default;
    virtual short PrintPackage(SInt32 image, SInt16 package, SInt16 quantity) = 0;
    virtual short PrintCanvas(SInt32 image, SInt16 printerType, SInt16 canvasSlot, SInt16 quantity) = 0;
};
// Spooled print requests (TGeneralPrintHandler).
MSessionPrinter& spooledSessionPrinter();

struct tPrintDataObject {
    std::string key; // image file name, printer type and canvas slot ("%s%03i%03i")
    SInt32 imageNumber = 0;
    SInt16 printerType = 0;
    SInt16 canvasSlot = 0;
    long quantity = 0;
};
// The groups of the queue in order of first appearance; a key matches regardless of ASCII case.
std::vector<tPrintDataObject> printDataListOf(const std::vector<tSessionPrintStruct>& items,
                                              const MSessionImages& images);

struct tReleaseRun {
    int printed = 0;      // print requests that printed
    int notPrintable = 0; // items of a package but without an image of the sitting, dropped
    bool failed = false;  // a print failed: the queue keeps what was not printed
    std::string message;  // for the operator; empty when all went well
};
tReleaseRun releaseSessionQueue(CSessionQueue& queue, const MSessionImages& images, MSessionPrinter& printer,
                                bool negativeQuantities);

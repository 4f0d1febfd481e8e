#pragma once
// The current canvas printed for every customer of a folder in turn: the customer files made and
// dated first, then, in customer mode, each customer's images (the customers changed after a
// date, or all) printed one after another; outside it one pass over every image of the folder.
// Each image of a pass is printed once (a canvas of all images prints the pass at once). The
// preview mode and school-photography mode the run changes are put back on every way out.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <functional>
#include <optional>

class TVORNFileHandler;
struct tNewCanvasSizesVersion14;

enum : short { kCustomerCanvasWindow = 1189 };

struct tCustomerCanvasChoice {
    bool customerMode = false; // 'grou': one customer at a time
    bool allCustomers = true;  // 'rad1'; otherwise only customers whose file changed after:
    UInt32 changedAfter = 0;   // classic seconds, local time
};

// Window 1189; nothing when cancelled. Without windows: cancelled.
using tAskCustomerCanvas = std::optional<tCustomerCanvasChoice> (*)();
extern vorn::Installed<tAskCustomerCanvas> gAskCustomerCanvas;

// Prints image `position` of the handler's list on the canvas; 0 when printed.
using tPrintCanvasImage =
    std::function<short(const tNewCanvasSizesVersion14& canvas, short printerType, short position)>;

// The run over the handler's current folder (its current file specification). False when the
// operator cancelled or no canvas could be had.
bool printCanvasForCustomers(TVORNFileHandler& handler, const tPrintCanvasImage& print);
// The same printing through the print request.
bool printCanvasForCustomers(TVORNFileHandler& handler);

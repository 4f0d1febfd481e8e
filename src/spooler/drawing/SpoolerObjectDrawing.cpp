#include "spooler/drawing/SpoolerObjectDrawing.h"

#include "layout/objects/LayoutObject.h"
#include "printing/jobs/JobFileReader.h"
#include "spooler/view/BGPrintView.h"

// Placeholder until the spooler's own drawing of every kind is in: the object's shared drawing.
bool spoolerDraw4Printing(const tJobObject& entry, GWorldPtr page, short dpi, TBGPrintView& view) {
    return entry.object && entry.object->Draw4Printing(page, dpi, &view);
}

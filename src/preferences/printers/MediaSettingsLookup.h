#pragma once
// Which media entry a printed canvas carries: the canvas is looked up by name in its printer's
// canvas table, and the slot found chooses the entry of the printer's media table.

#include "platform/toolbox/PascalString.h"
#include "settings/MediaRecords.h"

// The slot (1 to 40) of the first canvas of the type's table whose name equals `name` exactly
// (same length and bytes; canvases not in use count as well); 0 when none has it or the type has
// no canvas table.
short findCanvasNameInMediaList(SInt16 printerType, ConstStr255Param name);

// The slot of the canvas printed as canvas number `canvasNumber` (the number among the used
// canvases, as the chooser counts them): its own slot when that slot still has the canvas's name,
// else the first slot of the name. A name shared with an earlier slot, even an unused one, must
// not give the print that slot's media settings. 0 when neither finds it.
short printedCanvasSlot(SInt16 printerType, SInt16 canvasNumber, ConstStr255Param name);

// The media entry a print job of the canvas carries, for the types of the media block stream;
// null when the name is in no slot (the job then carries no media entry) or the type has no block.
const tMediaTypePref* mediaEntryForCanvas(SInt16 printerType, ConstStr255Param name);

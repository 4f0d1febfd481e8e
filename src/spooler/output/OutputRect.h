#pragma once
// The exact pixel size a print-centre printer prints for its media choice: the rectangle the
// page is turned, centred or fitted into before it goes into the printer data file. Printers
// without fixed media sizes keep the page's size and only get their orientation.

#include "platform/toolbox/Geometry.h"
#include "settings/MediaRecords.h"

// What selects the size. `media` is the job's media record for the printer type (for the Kodak
// 6800, 8500 and 9810 the record the job carries for them); `mitsubishiMedia` that of the
// generic Mitsubishi type.
struct tOutputRectSelectors {
    short printerType = 0;
    short resolution = 0;
    tMediaTypePref media;
    tMitsubishiMediaPref mitsubishiMedia;
};

// The output rectangle (left and top 0) for a page of `page`'s size.
Rect GetOutputRect(const Rect& page, const tOutputRectSelectors& selectors);

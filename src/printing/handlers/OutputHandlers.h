#pragma once
// The handlers of the outputs that make files instead of paper: the CD folder (printer type
// 22), the removable disk (4) and print to file (17, 25 to 28). Each either copies the
// sitting's image files as they are (PrepareForPrint does the whole job and returns no page) or
// saves the rendered page (DoPrint). The file work is printing/output/FileOutput.h's.

#include "printing/handlers/PrintHandler.h"

struct tSaveFilePref;

class TCDPrintHandler : public TVornPrintHandler {
public:
    GWorldPtr PrepareForPrint(short imageNumber, bool preview) override;
    short DoPrint(GWorldPtr page, bool preview) override;
};

class TFloppyPrintHandler : public TVornPrintHandler {
public:
    GWorldPtr PrepareForPrint(short imageNumber, bool preview) override;
    short DoPrint(GWorldPtr page, bool preview) override;
};

class TPrintToFileHandler : public TVornPrintHandler {
public:
    GWorldPtr PrepareForPrint(short imageNumber, bool preview) override;
    short DoPrint(GWorldPtr page, bool preview) override;
};

// The save-file entry of the current canvas number in the CD-write or removable-disk settings.
const tSaveFilePref& cdWriteEntryOfCurrentCanvas();
const tSaveFilePref& floppyWriteEntryOfCurrentCanvas();

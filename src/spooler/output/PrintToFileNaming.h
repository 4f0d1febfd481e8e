#pragma once
// The names the spooler gives saved pages: the base name by naming method and the current
// image name that the page's image objects report while they are drawn.

#include "platform/toolbox/Clock.h"
#include "settings/PrintToFileRecords.h"

#include <string>
#include <string_view>

// What the naming methods take from the job.
struct tPrintToFileNameInputs {
    std::string canvasName;
    std::string currentImageName;
    std::string graphicsName;
    DateTimeRec now;
};

// By the record's naming method: 1 base name, 2 canvas, 3 current image, 4 canvas "_" image,
// 5 "YYYYMMDD_HHMMSS", 6 image "_" graphics name; empty for any other method. The result is
// made safe as one file name component, since every part is operator or job text.
std::string GetNewBaseNameForPrintToFile(const tSpecialPrintToFilePref& record, const tPrintToFileNameInputs& inputs);

// The current image name after an image file of this name was drawn: unchanged for "No File"
// (an empty slot), else the name cut before its first "_t" (the thumbnail mark), else before its
// last ".", else the whole name.
std::string currentImageNameAfter(std::string_view current, std::string_view fileName);

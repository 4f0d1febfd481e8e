/*
 * Builds the names under which pages are saved: one function picks the base name by naming method,
 * the other works out the image name after a file was drawn. Neither keeps state, so the caller
 * carries the current image name from one call to the next.
 */
#include "spooler/output/PrintToFileNaming.h"

#include "utilities/naming/FileNameComponents.h"

#include <cstdio>

std::string GetNewBaseNameForPrintToFile(const tSpecialPrintToFilePref& record, const tPrintToFileNameInputs& inputs) {
    std::string name;
    switch (record.method) {
    case 1:
        name = record.baseName.text();
        break;
    case 2:
        name = inputs.canvasName;
        break;
    case 3:
        name = inputs.currentImageName;
        break;
    case 4:
        name = inputs.canvasName + "_" + inputs.currentImageName;
        break;
    case 5: {
        const DateTimeRec& t = inputs.now;
        // The remainders keep an overlarge value from widening its column: a year of 12024 prints
        // as 2024.
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d", t.year % 10000, t.month % 100, t.day % 100,
                      t.hour % 100, t.minute % 100, t.second % 100);
        name = stamp;
        break;
    }
    case 6:
        name = inputs.currentImageName + "_" + inputs.graphicsName;
        break;
    default:
        return {};
    }
    return safeFileNameComponent(name);
}

std::string currentImageNameAfter(std::string_view current, std::string_view fileName) {
    if (fileName == "No File")
        return std::string(current);
    // Tested before the dot, so the thumbnail mark goes together with the extension: "0012_t.jpg"
    // gives "0012", while "a.b.jpg" reaches the last dot and gives "a.b".
    if (const size_t thumb = fileName.find("_t"); thumb != std::string_view::npos)
        return std::string(fileName.substr(0, thumb));
    if (const size_t dot = fileName.rfind('.'); dot != std::string_view::npos)
        return std::string(fileName.substr(0, dot));
    return std::string(fileName);
}

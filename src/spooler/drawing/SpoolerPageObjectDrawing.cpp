#include "spooler/drawing/SpoolerPageObjectDrawing.h"

#include "imaging/Masks.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/TextDrawing.h"
#include "layout/graphics/GraphicDecoding.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/PageObjects.h"
#include "layout/objects/TextObjects.h"
#include "platform/files/FileSpecs.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "spooler/drawing/SpoolerObjectDrawing.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/operator/LogFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fs = std::filesystem;

namespace {

SInt16 toCoordinate(double value) {
    return SInt16(
        std::clamp(value, double(std::numeric_limits<SInt16>::min()), double(std::numeric_limits<SInt16>::max())));
}

enum class tSpoolGraphic { found, missing, noGraphicsFolder, refused };

// The graphic's file in the category folder of the spool folder's graphics folder (names
// compared in upper case: a template may keep them upper-cased, the copies keep their own).
// Names that are not single file names are refused: the station never writes them.
tSpoolGraphic findSpoolGraphic(const fs::path& spoolFolder, const Str31& category, const Str63& fileName,
                               FSSpec* found) {
    if (!isUsableGraphicName(category.text()) || !isUsableGraphicName(fileName.text()))
        return tSpoolGraphic::refused;
    fs::path graphicsFolder;
    if (spoolFolder.empty())
        return tSpoolGraphic::missing;
    if (pathForChild(spoolFolder, kGraphicsFolderName, &graphicsFolder) != noErr)
        return tSpoolGraphic::noGraphicsFolder;
    const std::optional<FSSpec> file = findGraphicInFolder(graphicsFolder, category.text(), fileName.text());
    if (!file)
        return tSpoolGraphic::missing;
    *found = *file;
    return tSpoolGraphic::found;
}

} // namespace

bool spoolerDrawText(TBaseTextObject& text, GWorldPtr page, short dpi) {
    const OSType kind = text.GetTypeCode();
    Rect box;
    std::string reason;
    if (!spoolerPrintRect(text, dpi, &box, &reason))
        return spoolerDrawFailed(kind, reason);
    if (box.isEmpty() || text.fText.empty())
        return true;
    if (!text.IsRotated()) {
        drawStyledText(page, text.fText.text(), box, text.fStyle, textSizeAt(text.fStyle.size, dpi));
        return true;
    }
    text.fTextOffscreen.reset();
    text.DrawTextOnOffscreen(text.fText, box, turnedTextScale(dpi), dpi);
    GWorldPtr rendered = text.fTextOffscreen.get();
    if (!rendered)
        return spoolerDrawFailed(kind, "the offscreen of the turned text could not be made");
    Rect from;
    GetPortBounds(rendered, &from);
    const bool copied = myCopyBits(rendered, page, &from, &box, transparent, nullptr);
    text.fTextOffscreen.reset();
    return copied ? true : spoolerDrawFailed(kind, "the turned text could not be copied onto the page");
}

bool spoolerDrawFileGraphic(TFileOverlayObject& graphic, GWorldPtr page, short dpi, const fs::path& spoolFolder) {
    const OSType kind = graphic.GetTypeCode();
    graphic.fGraphic.reset();
    const Str63& fileName = graphic.fGraphicFile.name;
    if (graphic.fCategory.empty() || graphic.fCategory.text() == kNoGraphicCategory || fileName.empty())
        return true;
    Rect box;
    std::string reason;
    if (!spoolerPrintRect(graphic, dpi, &box, &reason))
        return spoolerDrawFailed(kind, reason);
    if (box.isEmpty())
        return true;
    FSSpec file;
    const std::string what =
        "the graphic \"" + fileName.toUtf8() + "\" of the category \"" + graphic.fCategory.toUtf8() + "\"";
    // A graphic the spool folder lacks or cannot read is left out, as the station's screen left
    // it out; the page prints and the loop names what it lacks.
    switch (findSpoolGraphic(spoolFolder, graphic.fCategory, fileName, &file)) {
    case tSpoolGraphic::found:
        break;
    case tSpoolGraphic::refused:
        return spoolerDrawFailed(kind, what + " is not a single file name");
    case tSpoolGraphic::noGraphicsFolder: {
        // The spool tree lost its graphics folder (emptied or made anew): it is made again, and
        // the job, whose graphic cannot be there, prints without it.
        std::error_code error;
        fs::create_directory(
            spoolFolder / fs::path(std::u8string(kSpoolGraphicsFolderName.begin(), kSpoolGraphicsFolderName.end())),
            error);
        if (error)
            return spoolerDrawFailed(kind, "the spool folder's graphics folder is missing and could not be made: " +
                                               error.message());
        writeToLogFileOskel("The spool folder's graphics folder was missing and has been made.");
        [[fallthrough]];
    }
    case tSpoolGraphic::missing:
        spoolerLeftOut(what + ", which is not in the spool folder's graphics folder");
        return true;
    }
    graphic.fGraphicFile = file;
    short resolution = 72;
    vorn::tOwnedOffscreen loaded(decodeGraphicFile(file, resolution));
    if (!loaded) {
        spoolerLeftOut(what + ", which could not be read");
        return true;
    }
    Rect from;
    GetPortBounds(loaded.get(), &from);
    if (!myCopyOverlayWithMask(1, loaded.get(), page, from, box))
        return spoolerDrawFailed(kind, "the graphic could not be drawn onto the page");
    return true;
}

bool spoolerDrawBackground(const TBackColorObject& background, GWorldPtr page, short dpi) {
    const float left = background.InchLeft(), top = background.InchTop();
    const float right = left + background.InchWidth(), bottom = top + background.InchHeight();
    const auto product = [dpi](float inches) { return double(float(dpi) * inches); };
    for (const float edge : {left, top, right, bottom})
        if (!std::isfinite(product(edge)))
            return spoolerDrawFailed(background.GetTypeCode(), "its place or size is not a number");
    // Halves away from zero; painting is clipped to the page, so edges beyond 16 bits are held
    // at its limits.
    const auto near = [&](float inches) { return toCoordinate(std::round(product(inches))); };
    const auto farEdge = [&](float inches) { return toCoordinate(std::round(product(inches) + 0.5)); };
    const Rect rect{near(top), near(left), farEdge(bottom), farEdge(right)};
    background.DrawBackground(rect, page);
    return true;
}

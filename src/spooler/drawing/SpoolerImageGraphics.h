#pragma once
// The pictures an image slot or group photo of a job takes from the spool folder's graphics
// folder ("VORN GRAPHICS FOLDER ƒ"/category/name, copied there with the job): found by the
// exact names the job carries, each one plain name inside its folder.

#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/PascalString.h"

#include <filesystem>

class TImageObject;
class TBGPrintView;

enum class ESpoolGraphic {
    missing, // not in the spool folder
    found,
    refused, // a category or name that would leave its folder: the job is bad
};

ESpoolGraphic spoolGraphicFile(const TBGPrintView& view, std::string_view category, std::string_view name,
                               std::filesystem::path* file);

// The slot's overlay graphic laid over the slot through its mask, turned a quarter in
// `direction` when `match` is set and the orientations differ. Unlike the photo station,
// "CUT-OUT FILES" is drawn like any other category. True when drawn or when the slot names
// no graphic; false, logged, when the graphic is not in the spool folder, cannot be read or
// turned.
bool spoolerDrawGraphics(const TImageObject& slot, const TBGPrintView& view, GWorldPtr page, const Rect& slotRect,
                         short match, short direction);

#pragma once
// The picture of a spooler image slot: the job names it by a bare name in the spool folder's
// images folder; it is read whole, turned by the slot's quarter turns, colour-adjusted and
// masked once, and kept in the current-image cache (keyed by file, turn, colour and size code)
// so that further slots and copies of the same image read nothing again.

#include "layout/drawing/SlotRenderer.h"
#include "platform/files/FileTypes.h"
#include "platform/graphics/QuickDraw.h"
#include "settings/ColorAdjustRecords.h"

#include <filesystem>

class TImageObject;
class TBGPrintView;
struct tJunkMaskStructure;

// The name an image slot without a picture carries.
inline constexpr const char* kNoFileImageName = "No File";

enum class ESpoolerSlotImage {
    none,    // "No File" or no name: the slot draws nothing and succeeds
    file,    // a file inside the images folder
    refused, // a name that is not one plain name inside the images folder: the job is bad
};

// Where the slot's image lies. Nothing is read, and nothing is registered for deletion: the
// job's own list of image files does that.
ESpoolerSlotImage spoolerSlotImageFile(const TImageObject& slot, const TBGPrintView& view, std::filesystem::path* file);

// The slot's picture from the cache or read from `file` (an existing file in the images
// folder): turned by the slot's rotation, with the colour values applied and, when selection
// mask 1 (of `selectionMasks`, may be null) is not empty, the selection as its alpha. With a
// `need` (and no selection, whose masks are in the natural size's pixels) it may be read
// reduced by the decoder, never below the need; else at the natural size. The picture belongs
// to the cache: draw from it, never dispose it, and take it as gone once a slot is keyed. Null,
// logged, when it cannot be read or turned. `turnedNatural`, when given, gets the file's natural
// size turned as the picture is.
GWorldPtr spoolerSlotPicture(const TImageObject& slot, const std::filesystem::path& file,
                             const myImageColorAdjustInfo& color, const tJunkMaskStructure* selectionMasks,
                             const tSlotPictureNeed& need = {}, Point* turnedNatural = nullptr);

/*
 * Hands the image a node shows, together with the current input handler, to the functions that
 * spread its shift and zoom or its colour settings. Both start from the same lookup and do nothing
 * when it finds no image.
 */
#include "droppage/views/DropNodeSettings.h"

#include "droppage/views/DropPreviewImage.h"
#include "sittings/ImageFileObject.h"
#include "sittings/SettingsToMany.h"
#include "sittings/VORNFileHandler.h"

namespace {

// Sets `handler` even when it returns null, and `handler` may then be null itself. A returned
// image proves there is a handler, so callers dereference it only after testing the image. A
// position of 0 or less counts as no image.
TImageFileObject* imageOf(TDropPreviewImage& node, TVORNFileHandler*& handler) {
    handler = getCurrentInputHandler();
    const short position = node.GetNode().ImagePosition();
    return handler && position > 0 ? handler->GetImage(position) : nullptr;
}

} // namespace

// The node's keying keeps its records; until it does, nothing is kept and the callers hear so.
bool saveAllSettingsToImage(TDropPreviewImage&) { return false; }

void setSettingsAsDefault(TDropPreviewImage&) {}

void applyShiftZoomToAllImages(TDropPreviewImage& node) {
    TVORNFileHandler* handler = nullptr;
    if (TImageFileObject* image = imageOf(node, handler))
        (void)ApplyShiftZoomSettingsToAllImages(*handler, *image);
}

void applyColourToImages(TDropPreviewImage& node, bool markedOnly) {
    TVORNFileHandler* handler = nullptr;
    if (TImageFileObject* image = imageOf(node, handler))
        (void)ApplyColorAdjustSettingsToAllImages(*handler, *image, markedOnly);
}

void goToZoomChromaKeyMode(TDropPreviewImage&) {}

void takeKeyingRefinements(TDropPreviewImage&, TWindow&) {}

void showKeyingRefinements(const TDropPreviewImage&, TWindow&) {}

bool saveCKPropertiesWithCKFile(TDropPreviewImage&, bool) { return false; }

void saveCKPropertiesToFile(TDropPreviewImage&) {}

bool loadCKPropertiesFromTemplateFile(TDropPreviewImage&) { return false; }

void setNodesInSetupMode(bool) {}

/*
 * Answers the readers' and writers' settings; the two installable ones are asked of their source
 * at every call, so a newly installed source counts at once.
 */
#include "imaging/ImageFileSettings.h"

#include "settings/CanvasModel.h"

#include <algorithm>

namespace {

bool factoryEmbeddedProfileSwitch() { return true; }
Point factoryThumbnailSize() { return Point{120, 160}; }

} // namespace

// constinit sets the factory sources before any start-up code runs, so an installation made there
// is not overwritten later.
constinit vorn::Installed<EmbeddedProfileSwitchSource> gEmbeddedProfileSwitchSource{factoryEmbeddedProfileSwitch};
constinit vorn::Installed<ThumbnailSizeSource> gThumbnailSizeSource{factoryThumbnailSize};

bool embeddedProfileSwitchIsOn() { return gEmbeddedProfileSwitchSource.get()(); }

SInt16 outputJPEGQualityPercent() { return 75; }

Point getThumbnailSize() {
    Point size = gThumbnailSizeSource.get()();
    size.v = std::max<SInt16>(1, size.v);
    size.h = std::max<SInt16>(1, size.h);
    return size;
}

SInt16 currentCanvasResolution() {
    const tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    return canvas && canvas->resolution > 0 ? canvas->resolution : SInt16(72);
}

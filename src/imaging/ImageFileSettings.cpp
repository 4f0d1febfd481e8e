#include "imaging/ImageFileSettings.h"

#include "settings/CanvasModel.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<EmbeddedProfileSwitchSource> gSwitchSource{nullptr};
std::atomic<JPEGQualitySource> gQualitySource{nullptr};
std::atomic<ThumbnailSizeSource> gThumbnailSource{nullptr};
std::atomic<CanvasResolutionSource> gResolutionSource{nullptr};

} // namespace

EmbeddedProfileSwitchSource setEmbeddedProfileSwitchSource(EmbeddedProfileSwitchSource source) {
    return gSwitchSource.exchange(source);
}
JPEGQualitySource setJPEGQualitySource(JPEGQualitySource source) { return gQualitySource.exchange(source); }
ThumbnailSizeSource setThumbnailSizeSource(ThumbnailSizeSource source) { return gThumbnailSource.exchange(source); }
CanvasResolutionSource setCanvasResolutionSource(CanvasResolutionSource source) {
    return gResolutionSource.exchange(source);
}

bool embeddedProfileSwitchIsOn() {
    const auto source = gSwitchSource.load();
    return source ? source() : true;
}

SInt16 outputJPEGQualityPercent() {
    const auto source = gQualitySource.load();
    return std::max<SInt16>(1, source ? source() : SInt16(75));
}

Point getThumbnailSize() {
    const auto source = gThumbnailSource.load();
    Point size = source ? source() : Point{120, 160};
    size.v = std::max<SInt16>(1, size.v);
    size.h = std::max<SInt16>(1, size.h);
    return size;
}

SInt16 currentCanvasResolution() {
    if (const auto source = gResolutionSource.load())
        return source();
    const tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    return canvas && canvas->resolution > 0 ? canvas->resolution : SInt16(72);
}

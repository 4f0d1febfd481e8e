#include "app/CurrentInputHandler.h"

#include "app/StationWindows.h"
#include "capture/InputHandlerSelection.h"
#include "capture/kodak/KodakCameraHandler.h"
#include "capture/tethered/TetheredCameraHandler.h"
#include "layout/drawing/ImageCacheWatch.h"
#include "layout/drawing/SlotPictureSource.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"

#include <memory>

namespace {

// The print path's view of the sitting: the handler's images, and its current image rather
// than one of the source's own, so a print and the handler agree on which image is current.
class TSittingPictureSource : public TImageListPictureSource {
public:
    explicit TSittingPictureSource(TVORNFileHandler* handler)
        : TImageListPictureSource(handler->GetFileList()), fHandler(handler) {}

    long GetCurrentImageNumber() override { return fHandler->GetCurrentFile(); }
    void SetCurrentImage(long position) override {
        TImageListPictureSource::SetCurrentImage(position);
        fHandler->SetCurrentFile(short(position));
    }
    bool DrawsPreview() override { return fHandler->IsPrintPreview(); }
    // The open review window's mode, else the mode it opens in.
    short GetAppMode() override {
        MStationWindows& windows = stationWindows();
        return windows.ReviewWindowExists() ? windows.ReviewWindowMode() : getMyPreviewPrefs()->previewMode;
    }
    // What the review window shows of the image is what prints.
    bool GetOneUpGraphic(tOneUpGraphic& graphic) override { return stationWindows().ReviewOneUpGraphic(graphic); }

private:
    TVORNFileHandler* fHandler;
};

// What follows the handler's image list; made and dropped with the handler.
struct tHandlerCompanions {
    TImageFileList* list = nullptr;
    std::unique_ptr<TSittingPictureSource> pictures;
    MSlotPictureSource* previousPictures = nullptr;
    TImageCacheWatch watch;
};

std::unique_ptr<tHandlerCompanions> gCompanions;
unsigned gGeneration = 0;
// The input type the current handler was made for.
SInt16 gHandlerInputType = 0;

void attachCompanions(TVORNFileHandler* handler) {
    TImageFileList* list = handler->GetFileList();
    if (!list)
        return;
    gCompanions = std::make_unique<tHandlerCompanions>();
    gCompanions->list = list;
    gCompanions->pictures = std::make_unique<TSittingPictureSource>(handler);
    gCompanions->previousPictures = gSlotPictureSource.install(gCompanions->pictures.get());
    list->AddDependent(&gCompanions->watch);
}

void detachCompanions() {
    if (!gCompanions)
        return;
    gCompanions->list->RemoveDependent(&gCompanions->watch);
    if (gSlotPictureSource.get() == gCompanions->pictures.get())
        gSlotPictureSource.install(gCompanions->previousPictures);
    gCompanions.reset();
}

} // namespace

unsigned inputHandlerGeneration() { return gGeneration; }

TVORNFileHandler* initializeInputHandler() {
    detachCompanions();
    ++gGeneration;
    registerTetheredHandlerMakers();
    registerKodakHandlerMaker();
    gHandlerInputType = getMyInputPrefs()->inputType;
    TVORNFileHandler* handler = recreateCurrentInputHandler();
    if (!handler)
        return nullptr;
    handler->SetRotation(getMyInputPrefs()->defaultRotation);
    attachCompanions(handler);
    return handler;
}

bool inputHandlerServesInputSettings() {
    return getCurrentInputHandler() && gHandlerInputType == getMyInputPrefs()->inputType;
}

void destroyFileHandler(short) {
    detachCompanions();
    ++gGeneration;
    disposeCurrentInputHandler();
}

#pragma once
// The preview-window settings: how the review window starts and what it and its neighbours
// (crop marks, one-up defaults, drag-and-drop page, thumbnails, sitting clean-up) work with.

#include "platform/streams/MStreamable_AC.h"
#include "platform/streams/ToolboxRecords.h"
#include "platform/toolbox/Geometry.h"
#include "settings/ColorAdjustRecords.h"

struct tPreviewPrefStruct {
    SInt16 previewMode = 0; // 1 single, 2 two side by side, 3 drop page, 4 one-up, 5 new one-up, 6 CK page
    SInt16 useSetPrintResolution = 0;
    SInt16 zoomToFullResolution = 0;
    SInt16 cropMarkMode = 0; // 1 off, 2 eight by ten, 4 five by seven, 6 the ratio below
    SInt16 printMode = 0;
    SInt16 currentPackage = 0;
    RGBColor cropMarkColor;
    SInt16 printToolbarKind = 0;
    SInt16 memoOption = 0;
    SInt16 kioskMode = 0;
    SInt16 dropPageAutoFill = 0;
    SInt16 spare26 = 0;
    SInt16 dropPageFillEmptyOnly = 0;
    SInt16 dropPageClearAfterPrint = 0;
    SInt16 spare32 = 0;
    SInt16 scrollToNewest = 0;
    SInt16 thumbnailSize = 0;
    double cropRatioWidth = 0;
    double cropRatioHeight = 0;
    SInt16 thumbnailsInPreviewWindow = 0;
    Point defaultOffset;
    SInt16 defaultZoom = 0;
    SInt16 warnPackageButtons = 0;
    SInt16 noDeleteAllQuestion = 0; // stored inverted from its check box
    SInt16 startSittingChoice = 0;
    SInt16 noShowNewImage = 0; // stored inverted from its check box
    SInt16 zoomAfterSelecting = 0;
    SInt16 keepThumbnailPage = 0; // stored inverted from its check box
    SInt16 cropPosition = 0;      // 1 centred, 2 top, 3 bottom
    SInt16 matchOrientation = 0;
    SInt16 matchRotation = 0; // rotation code 2 (90 degrees) or 1 (270 degrees)
    SInt16 printCropPosition = 0;
    SInt16 deleteOldSittingFolders = 0;
    SInt16 daysToDeleteSittingFolders = 0;
    SInt16 showFileNames = 0;
    SInt16 hideFileExtensions = 0;
    SInt16 previewImagesChoice = 0;
    SInt16 removeImagesFirst = 0;
    SInt16 defaultOffsetResolution = 0;
    myImageColorAdjustInfo defaultColorAdjust;
    SInt16 askBeforeRemoving = 0;
    SInt16 systemPrintResolution = 0;
    unsigned char reserved[58] = {};
};

// The big-endian form of the older settings file. The words at 90, 108 and 110 were never
// converted there, so they keep the little-endian order of the program that wrote them.
template <> struct RecordDefinition<tPreviewPrefStruct> {
    using R = tPreviewPrefStruct;
    using Layout = RecordLayout<
        R, 170, Field<0, &R::previewMode>, Field<2, &R::useSetPrintResolution>, Field<4, &R::zoomToFullResolution>,
        Field<6, &R::cropMarkMode>, Field<8, &R::printMode>, Field<10, &R::currentPackage>,
        Field<12, &R::cropMarkColor>, Field<18, &R::printToolbarKind>, Field<20, &R::memoOption>,
        Field<22, &R::kioskMode>, Field<24, &R::dropPageAutoFill>, Field<26, &R::spare26>,
        Field<28, &R::dropPageFillEmptyOnly>, Field<30, &R::dropPageClearAfterPrint>, Field<32, &R::spare32>,
        Field<34, &R::scrollToNewest>, Field<36, &R::thumbnailSize>, Field<38, &R::cropRatioWidth>,
        Field<46, &R::cropRatioHeight>, Field<54, &R::thumbnailsInPreviewWindow>, Field<56, &R::defaultOffset>,
        Field<60, &R::defaultZoom>, Field<62, &R::warnPackageButtons>, Field<64, &R::noDeleteAllQuestion>,
        Field<66, &R::startSittingChoice>, Field<68, &R::noShowNewImage>, Field<70, &R::zoomAfterSelecting>,
        Field<72, &R::keepThumbnailPage>, Field<74, &R::cropPosition>, Field<76, &R::matchOrientation>,
        Field<78, &R::matchRotation>, Field<80, &R::printCropPosition>, Field<82, &R::deleteOldSittingFolders>,
        Field<84, &R::daysToDeleteSittingFolders>, Field<86, &R::showFileNames>, Field<88, &R::hideFileExtensions>,
        Field<90, &R::previewImagesChoice, Unswapped>, Field<92, &R::removeImagesFirst>,
        Field<94, &R::defaultOffsetResolution>, Field<96, &R::defaultColorAdjust>,
        Field<108, &R::askBeforeRemoving, Unswapped>, Field<110, &R::systemPrintResolution, Unswapped>,
        Field<112, &R::reserved>>;
};

inline constexpr short kPreviewWindowPrefResID = 5024;

tPreviewPrefStruct* getMyPreviewPrefs();
bool setMyPreviewPrefToFactoryDefaults(tPreviewPrefStruct* prefs);
void validatePreviewPrefs(tPreviewPrefStruct* prefs);
// Converts between host order and the stored order of the older settings file (both ways).
void swapFromHost_MyPreviewPrefStruct(tPreviewPrefStruct& prefs, bool flag);

// The stored order of "previewWindowPref" on the global record. A read that runs out keeps the
// fields read so far and leaves the later ones as they were.
class TPreviewWindowPrefClass : public MStreamable_AC {
public:
    void ReadFrom(CStream_AC* stream) override;
    void WriteTo(CStream_AC* stream) const override;
};

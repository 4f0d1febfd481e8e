#include "review/ReviewCommands.h"

#include "review/ReviewModes.h"

std::optional<bool> reviewCommandEnabled(long command, const tReviewCommandState& state) {
    const bool oneUp = state.mode == kOneUpReviewMode;
    const bool composedPage = isComposedPageReviewMode(state.mode);
    switch (command) {
    case cEnterEmailForShown:
        return isSingleImageReviewMode(state.mode);
    case cFullScreenPreview:
    case cHighResolutionFullScreen:
        return isSingleImageReviewMode(state.mode) && state.shownImage;
    case cCustomRotation:
    case cSlideShowControls:
    case cCameraControls:
    case cFileInformation:
    case cDeleteAllAndRestart:
    case cReviewNothing:
        return true;
    case cEnterEmailForMarked:
        return state.sittingRunning && state.markedCount > 0;
    case cOneUpPassedOn:
    case cResetShownProperties:
    case cResetAllProperties:
    case cResetMarkedProperties:
        return oneUp && state.keepImageProperties;
    case cMarkRange:
    case cChromaKeyOrderWindow:
        return state.fileCount > 0;
    case cApplyToAll:
        return (oneUp && state.shownImage && state.keepImageProperties) || (composedPage && state.ckPropertyRecords);
    case cApplyColourToAll:
        // Two images side by side name no one image to give; every other mode has its image.
        return state.colourAdjustRecords && state.mode != kTwoImagesReviewMode;
    case cSchoolNothing:
        return state.schoolMode;
    case cNewSchoolSitting:
        return (state.schoolMode && (state.sittingRunning || state.specialDatabaseMode)) || state.barcodeMode;
    case cLoadSchoolInfo:
    case cSchoolWindow:
    case cMarkOrderedImages:
        return state.schoolMode;
    case cPackageButtonsWindow:
    case cGraphicsCategoryWindow:
        return true;
    case cThumbnailsFirstPage:
    case cThumbnailsPreviousPage:
    case cThumbnailsNextPage:
    case cThumbnailsLastPage:
    case cThumbnailsJump:
        return state.thumbnailStripOpen && state.fileCount > 0;
    case cThumbnailsRepeatAdd:
        return state.thumbnailStripOpen;
    // With every file listed, a student is jumped to among them rather than stepped to or found.
    case cNextCustomer:
    case cPreviousCustomer:
        return state.schoolMode && !state.sittingRunning && state.specialDatabaseMode && !state.acceptAllFiles;
    case cSaveCurrentWithNewName:
        return state.shownImage;
    case cFindCustomer:
        return state.schoolMode && !state.acceptAllFiles;
    case cEditCustomer:
        return state.schoolMode;
    case cChromaKeyPassedOn:
        return composedPage;
    case cRemoveEverything:
        return false;
    case cSaveMarkedAsChromaKey:
        return composedPage && state.markedCount > 0;
    case cRGBValuesWindow:
        return true;
    // The colour window of the shown image's view; opened only when that view has a picture.
    case cColourAdjustWindow:
        return isSingleImageReviewMode(state.mode);
    // The window this opens comes later.
    case cTestImportFile:
        return false;
    case cSelectImageWindow:
        return true;
    // 1250 stays the program's Student Database, which the Tools menu offers in review too.
    default:
        if (command >= cSaveMaskFirst && command <= cSaveMaskLast)
            return composedPage && state.pageImageKeyed;
        return std::nullopt;
    }
}

tColourPanelStep colourPanelStep(bool adjustmentTurnedOn, bool imageFileFound) {
    if (!adjustmentTurnedOn)
        return tColourPanelStep::notTurnedOn;
    // The panel opened without a file before and worked on whatever image was left from earlier.
    return imageFileFound ? tColourPanelStep::open : tColourPanelStep::noImage;
}

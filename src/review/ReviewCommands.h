#pragma once
// Which of the review window's own menu commands are enabled, decided from the window's state; the
// window carries the commands out. Commands whose windows are not built yet stay disabled, so the
// menus never offer what cannot happen.

#include "platform/toolbox/MacTypes.h"

#include <optional>

// The review window's commands.
enum : long {
    cPrintCanvas = 177,
    cPrintCanvasOnce = 178,
    cRGBValuesWindow = 1165,
    cFullScreenPreview = 1167,
    cColourAdjustWindow = 1184,
    cHighResolutionFullScreen = 1185,
    cEnterEmailForShown = 1196,
    cNewSchoolSitting = 1197,
    cCustomRotation = 1198,
    cSlideShowControls = 1199,
    cFileInformation = 1211,
    cEnterEmailForMarked = 1212,
    cPackageButtonsWindow = 1213,
    cGraphicsCategoryWindow = 1215,
    cLoadSchoolInfo = 1219,
    cMarkOrderedImages = 1221,
    cOneUpPassedOn = 1222,
    cResetShownProperties = 1223,
    cResetAllProperties = 1224,
    cResetMarkedProperties = 1225,
    cTestImportFile = 1226,
    cMarkRange = 1227,
    cSchoolWindow = 1228,
    cSchoolNothing = 1230,
    cNextCustomer = 1231,
    cPreviousCustomer = 1232,
    cFindCustomer = 1233,
    cEditCustomer = 1234,
    cChromaKeyOrderWindow = 1239,
    cDeleteAllAndRestart = 1240,
    cApplyToAll = 1241,
    cSaveMarkedAsChromaKey = 1244,
    cChromaKeyPassedOn = 1245,
    cCameraControls = 1246,
    cSaveMaskFirst = 1247,
    cSaveMaskLast = 1249,
    cCheckStudentDatabase = 1316, // once, as the window is built
    cSaveCurrentWithNewName = 1318,
    cRemoveEverything = 1338,
    cReviewNothing = 1358,
    cThumbnailsFirstPage = 1370, // the thumbnail strip's paging and jump, from the keyboard
    cThumbnailsPreviousPage = 1371,
    cThumbnailsNextPage = 1372,
    cThumbnailsLastPage = 1373,
    cThumbnailsJump = 1374,
    cThumbnailsRepeatAdd = 1375, // the strip's add button: the start-sitting or preview-images action
    cApplyColourToAll = 2222,
    cSelectImageWindow = 3333,
};

// Every command the review window sets up.
inline constexpr long kReviewWindowCommands[] = {
    cRGBValuesWindow,       cFullScreenPreview,     cColourAdjustWindow,   cHighResolutionFullScreen,
    cEnterEmailForShown,    cNewSchoolSitting,      cCustomRotation,       cSlideShowControls,
    cFileInformation,       cEnterEmailForMarked,   cPackageButtonsWindow, cGraphicsCategoryWindow,
    cLoadSchoolInfo,        cMarkOrderedImages,     cOneUpPassedOn,        cResetShownProperties,
    cResetAllProperties,    cResetMarkedProperties, cTestImportFile,       cMarkRange,
    cSchoolWindow,          cSchoolNothing,         cNextCustomer,         cPreviousCustomer,
    cFindCustomer,          cEditCustomer,          cDeleteAllAndRestart,  cApplyToAll,
    cSaveMarkedAsChromaKey, cChromaKeyPassedOn,     cCameraControls,       cSaveMaskFirst,
    cSaveMaskFirst + 1,     cSaveMaskLast,          cRemoveEverything,     cReviewNothing,
    cApplyColourToAll,      cSelectImageWindow,     cThumbnailsFirstPage,  cThumbnailsPreviousPage,
    cThumbnailsNextPage,    cThumbnailsLastPage,    cThumbnailsJump,       cSaveCurrentWithNewName,
    cThumbnailsRepeatAdd,   cChromaKeyOrderWindow,
};

struct tReviewCommandState {
    SInt16 mode = 0;
    bool schoolMode = false;
    bool sittingRunning = false;
    long fileCount = 0;
    long markedCount = 0;
    bool shownImage = false;          // modes 1 and 4: an image is shown
    bool keepImageProperties = false; // the input settings keep a property record in every image
    bool colourAdjustRecords = false; // every image keeps an image-adjustment record
    bool specialDatabaseMode = false; // the list holds one customer's images outside a sitting
    bool acceptAllFiles = false;      // school photography lists every file: a student is jumped to
    bool barcodeMode = false;         // the window was opened for barcode use
    bool thumbnailStripOpen = false;
    bool ckPropertyRecords = false;   // every image keeps a chroma-key record ('atlo')
    bool pageImageKeyed = false;      // modes 5 and 6: the page's image is keyed (its mask can be saved)
};

// Whether the review window enables `command`; none for a command it leaves as the other handlers
// set it.
std::optional<bool> reviewCommandEnabled(long command, const tReviewCommandState& state);

// The image adjustment button 'colr'.
enum class tColourPanelStep {
    notTurnedOn, // "Preference NOT Turned ON!"
    noImage,     // "Please Select an Image to Edit…": no image file was found (mode 2 has none)
    open,        // the panel works on the image's file
};
tColourPanelStep colourPanelStep(bool adjustmentTurnedOn, bool imageFileFound);

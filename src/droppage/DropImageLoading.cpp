#include "droppage/DropImageLoading.h"

#include "droppage/DropNode.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ImageFileList.h"

namespace vorn {

tDropLoadPrints dropPrintsOnLoad(short windowMode, bool commandOptionHeld, const tBarcodeAppPrefs& barcode,
                                 bool landscape) {
    tDropLoadPrints prints;
    if (commandOptionHeld)
        ++prints.canvasPrints;
    if (!isComposedPageReviewMode(windowMode))
        return prints;
    if (barcode.autoPrintCanvas != 0)
        ++prints.canvasPrints;
    if (barcode.autoPrintPackage != 0)
        prints.package = landscape ? barcode.landscapePackage : barcode.portraitPackage;
    return prints;
}

bool dropPictureIsLandscape(const TDropNode& node) {
    const tDropPicture& picture = node.Picture();
    if (!picture)
        return false;
    const Rect bounds = portBounds(picture.get());
    return bounds.right - bounds.left > bounds.bottom - bounds.top;
}

void runDropLoadSteps(MDropImageLoading& loading, const TDropNode& node, const Str255& fileName, short windowMode) {
    if (!node.HasImage())
        return;
    loading.BeginSchoolPreview(node.ImagePosition(), node.IsSelected());
    // The look-up fills the student's record for the texts that show it; the texts are read
    // again whether one was found or not.
    if (getMyDatabasePrefs()->useDatabase != 0 && !fileName.empty())
        if (const StudentRecordLookup lookup = gStudentRecordLookup.get(); lookup) {
            tRecordStruct record;
            (void)lookup(&record, fileName.text());
        }
    loading.ResetEditTexts();
    const tDropLoadPrints prints =
        dropPrintsOnLoad(windowMode, loading.CommandOptionHeld(), *getMyBarcodeAppPrefs(), dropPictureIsLandscape(node));
    for (short n = 0; n < prints.canvasPrints; ++n)
        loading.PrintCanvas();
    if (prints.package > 0)
        loading.PrintPackage(prints.package);
}

} // namespace vorn

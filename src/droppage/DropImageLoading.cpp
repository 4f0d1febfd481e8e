/*
 * Runs what follows when a node of the drop page takes an image. `runLoadSteps` leads: it begins
 * the window side's preview, looks up the image's database record, refills the page's texts from
 * that record and asks for the prints last. The print decision depends on its arguments alone, so
 * it needs neither a page nor a window.
 */
#include "droppage/DropImageLoading.h"

#include "droppage/DropPage.h"
#include "layout/objects/TextObjects.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "school/StudentLookups.h"
#include "settings/PredefinedTexts.h"
#include "settings/ReviewWindowModes.h"

namespace vorn {

tDropLoadPrints dropPrintsOnLoad(short windowMode, bool commandOptionHeld, const tBarcodeAppPrefs& barcode,
                                 bool landscape) {
    tDropLoadPrints prints;
    // The canvas requests add up: in a composed-page mode with the keys held and `autoPrintCanvas`
    // on, the count ends at 2; in another mode the keys alone can give 1.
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
    // The comparison is strict, so a square picture of 600 by 600 takes the portrait package, as a
    // node without a picture does.
    const Rect bounds = portBounds(picture.get());
    return bounds.right - bounds.left > bounds.bottom - bounds.top;
}

bool lookUpDropDatabaseRecord(const Str255& fileName, tRecordStruct& record) {
    if (getMyDatabasePrefs()->useDatabase == 0)
        return false;
    return findStringAndCopyToDatabaseStructure(fileName.text(), &record);
}

void TDropPage::runLoadSteps(const TDropNode& node) {
    if (!node.HasImage())
        return;
    if (fLoading)
        fLoading->BeginSchoolPreview(node.ImagePosition(), node.IsSelected());
    // The texts are read again whether the student was found or not.
    (void)lookUpDropDatabaseRecord(fSitting.FileName(node.ImagePosition()), fDatabaseRecord);
    // Must follow the lookup, because the database texts are filled from `fDatabaseRecord`, and
    // must precede the prints, so that they carry the new image's texts.
    ResetEditTexts();
    if (!fLoading)
        return;
    fLoading->ResetEditTexts();
    const tDropLoadPrints prints = dropPrintsOnLoad(fWindowMode, fLoading->CommandOptionHeld(),
                                                    *getMyBarcodeAppPrefs(), dropPictureIsLandscape(node));
    for (short n = 0; n < prints.canvasPrints; ++n)
        fLoading->PrintCanvas();
    if (prints.package > 0)
        fLoading->PrintPackage(prints.package);
}

void TDropPage::ResetEditTexts() {
    const auto reset = [this](TLayoutObject* object) {
        if (auto* edited = dynamic_cast<TEditTextObject*>(object)) {
            edited->fText = getPredefinedString(edited->fStringNumber);
        } else if (auto* database = dynamic_cast<TDatabaseObject*>(object)) {
            // The field number indexes the record directly; 0, a negative number or one past the
            // end gives an empty text.
            const short field = database->fFieldNumber;
            database->fText =
                field >= 1 && size_t(field) < fDatabaseRecord.fields.size() ? fDatabaseRecord.fields[size_t(field)] : Str255();
        }
    };
    // A node's own page too: its job record carries its texts.
    for (const std::unique_ptr<TLayoutObject>& object : fObjects) {
        reset(object.get());
        if (const tLayoutObjectList* nodePage = NodePageOf(*object))
            for (const std::unique_ptr<TLayoutObject>& inner : *nodePage)
                reset(inner.get());
    }
}

} // namespace vorn

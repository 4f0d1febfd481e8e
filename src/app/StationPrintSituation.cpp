/*
 * Answers what printing asks about the sitting by reading the current input handler, canvas,
 * settings and customer data anew at each call; nothing is cached here. Without a handler the
 * answers are empty texts or zeros, so callers need no check of their own. The two field lookups
 * instead return false when they have no value.
 */
#include "app/StationPrintSituation.h"

#include "platform/files/FileSpecs.h"
#include "preferences/general/SepiaToneSettings.h"
#include "school/StudentLookups.h"
#include "settings/CanvasModel.h"
#include "settings/Packages.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/SittingFolders.h"
#include "sittings/VORNFileHandler.h"

Str255 TStationPrintSituation::CurrentImageFileName() const {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    return handler ? handler->GetFileName() : Str255();
}

std::string TStationPrintSituation::CurrentImageKey() const {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    FSSpec spec;
    std::filesystem::path path;
    // The steps depend on each other: the handler gives the file's spec, and the spec gives the
    // path. If one fails, the key is empty.
    if (!handler || handler->GetCurrentFile(&spec) != 0 || pathFromFSSpec(&spec, &path) != noErr)
        return {};
    return path.string();
}

Str255 TStationPrintSituation::CurrentFolderName() const {
    TVORNFileHandler* handler = getCurrentInputHandler();
    Str255 folder;
    Str63 volume;
    // The volume name is required by the call but not used.
    if (!handler || handler->GetFolderInfo(folder, volume) != noErr)
        return {};
    return folder;
}

Str255 TStationPrintSituation::PackageName() const {
    Str255 name;
    if (const TVORNFileHandler* handler = getCurrentInputHandler())
        handler->GetPackageName(name);
    return name;
}

long TStationPrintSituation::PackageQuantity() const {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    return handler ? handler->GetPackageQuantity() : 0;
}

long TStationPrintSituation::PackageItemCount() const {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    // Counts the items of the package chosen for printing, not its quantity, which PackageQuantity
    // gives.
    return handler ? getNumberOfItemsInPackage(handler->GetPackageNoToPrint()) : 0;
}

long TStationPrintSituation::TotalNumberOfSheets() const {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    return handler ? handler->GetTotalNumberOfSheets() : 0;
}

void TStationPrintSituation::SittingDateAndTime(Str255& date, Str255& time) const {
    Str32 sittingDate, sittingTime;
    Str255 folder;
    // The folder text is filled in by the same call and dropped; only the date and time are passed
    // on, widened to Str255.
    getSittingFolders().GetStartSittingFolderCreationStrings(sittingDate, sittingTime, folder, 0);
    date = Str255(sittingDate.text());
    time = Str255(sittingTime.text());
}

short TStationPrintSituation::CurrentFillMode() const {
    const tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    // Without a canvas the mode is 0.
    return canvas ? canvas->imageSource : short(0);
}

myImageColorAdjustInfo TStationPrintSituation::SepiaToneValues() const { return getMySepiatonePrefs()->sepiaColor; }

bool TStationPrintSituation::DatabaseField(const Str255& imageFileName, short field, Str255& result) const {
    // An empty file name is turned away before the database is searched.
    return !imageFileName.empty() && findInDatabaseAndReturnString(imageFileName.text(), field, result);
}

bool TStationPrintSituation::CustomerOrderField(const Str255& imageFileName, short field, Str255& result) const {
    // Fields are numbered from 1, while the array starts at 0: field 1 reads textFields[0], and
    // the highest number allowed equals the field count. This test keeps the index below within
    // the array.
    if (imageFileName.empty() || field < 1 || field > kCustOrderTextFieldCount)
        return false;
    FSSpec spec;
    tCustOrder customer;
    // The image's file name leads to the customer's name, and that to the order file. If the file
    // is not found or cannot be read, result keeps what the caller had in it.
    if (GetValidCustomerInfoFileFSSpec(getCustomerNameFromFileName(imageFileName), &spec) != noErr ||
        readCustomerInfoDoNotCreate(spec, &customer) != noErr)
        return false;
    result = customer.textFields[field - 1];
    return true;
}

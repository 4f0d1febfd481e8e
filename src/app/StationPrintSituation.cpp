#include "app/StationPrintSituation.h"

#include "platform/files/FileSpecs.h"
#include "school/StudentLookups.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/VORNFileHandler.h"

Str255 TStationPrintSituation::CurrentImageFileName() const {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    return handler ? handler->GetFileName() : Str255();
}

std::string TStationPrintSituation::CurrentImageKey() const {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    FSSpec spec;
    std::filesystem::path path;
    if (!handler || handler->GetCurrentFile(&spec) != 0 || pathFromFSSpec(&spec, &path) != noErr)
        return {};
    return path.string();
}

bool TStationPrintSituation::DatabaseField(const Str255& imageFileName, short field, Str255& result) const {
    return !imageFileName.empty() && findInDatabaseAndReturnString(imageFileName.text(), field, result);
}

bool TStationPrintSituation::CustomerOrderField(const Str255& imageFileName, short field, Str255& result) const {
    if (imageFileName.empty() || field < 1 || field > kCustOrderTextFieldCount)
        return false;
    FSSpec spec;
    tCustOrder customer;
    if (GetValidCustomerInfoFileFSSpec(getCustomerNameFromFileName(imageFileName), &spec) != noErr ||
        readCustomerInfoDoNotCreate(spec, &customer) != noErr)
        return false;
    result = customer.textFields[field - 1];
    return true;
}

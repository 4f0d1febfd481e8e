/*
 * Keeps the customer-order settings in one global record, with one field list that serves both
 * loading and saving, and converts the record's byte order through the shared record routines.
 */
#include "preferences/general/CustomerOrderSettings.h"

#include "settings/ByteOrder.h"
#include "settings/StoredFields.h"

#include <utility>

namespace {

tCustomerOrderPref gCustomerOrderPrefs;

// The graphic's name goes as its whole 64-byte field, the two texts as counted strings.
template <typename R, typename F> void storedFields(R& p, F&& field) {
    auto& graphic = p.orderSummaryGraphic;
    field(p.showImagesWithoutOrders, graphic.vRefNum, graphic.parID, graphic.name.bytes);
    field(p.spareText1, p.spareText2, p.autoMarkOrderedImages, p.salesTaxPercent, p.shippingAndHandling, p.reserved);
}

} // namespace

tCustomerOrderPref* getMyCustomerOrderPrefs() { return &gCustomerOrderPrefs; }

bool setMyCustomerOrderPrefsToFactoryDefaults(tCustomerOrderPref* prefs) {
    if (prefs == nullptr)
        return false;
    // The fields are set one by one because assigning a fresh record would also wipe the chosen
    // graphic and the two texts.
    prefs->showImagesWithoutOrders = 0;
    prefs->autoMarkOrderedImages = 0;
    prefs->salesTaxPercent = 0;
    prefs->shippingAndHandling = 0;
    return true;
}

bool validateMyCustomerOrderPrefs(tCustomerOrderPref* prefs) { return prefs != nullptr; }

void swap_MyCustomerOrderPref(tCustomerOrderPref& prefs, bool flag) { swapRecordToHost(prefs, flag); }
void swapFromHost_MyCustomerOrderPref(tCustomerOrderPref& prefs, bool flag) { swapRecordFromHost(prefs, flag); }

void TCustomerOrderPrefObject::ReadFrom(CStream_AC* stream) {
    // The record is not reset first, so a read that throws leaves the later fields with their
    // earlier values and passes the exception to the caller.
    storedFields(gCustomerOrderPrefs, tStoredFieldReader(*stream));
}

void TCustomerOrderPrefObject::WriteTo(CStream_AC* stream) const {
    storedFields(std::as_const(gCustomerOrderPrefs), tStoredFieldWriter(*stream));
}

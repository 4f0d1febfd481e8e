#pragma once
// The customer-order settings of the order summary: sales tax, shipping and handling, whether
// images without orders are listed, automatic marking of ordered images, and the graphic
// printed on the summary.

#include "platform/files/FileTypes.h"
#include "platform/streams/MStreamable_AC.h"

struct tCustomerOrderPref {
    SInt16 showImagesWithoutOrders = 0;
    FSSpec orderSummaryGraphic; // a graphic in a category folder of the graphics folder
    Str63 spareText1;           // never shown; stored and copied
    Str63 spareText2;
    SInt16 autoMarkOrderedImages = 0;
    float salesTaxPercent = 0;
    float shippingAndHandling = 0;
    unsigned char reserved[126] = {};
};

template <> struct RecordDefinition<tCustomerOrderPref> {
    using R = tCustomerOrderPref;
    using Layout = RecordLayout<R, 336, Field<0, &R::showImagesWithoutOrders>, Field<2, &R::orderSummaryGraphic>,
                                Field<72, &R::spareText1>, Field<136, &R::spareText2>,
                                Field<200, &R::autoMarkOrderedImages>, Field<202, &R::salesTaxPercent>,
                                Field<206, &R::shippingAndHandling>, Field<210, &R::reserved>>;
};

inline constexpr short kCustomerOrderPrefResID = 5050;

tCustomerOrderPref* getMyCustomerOrderPrefs();
// Resets the two check boxes and the two amounts only: the chosen graphic, the texts and the
// reserved block keep what they hold.
bool setMyCustomerOrderPrefsToFactoryDefaults(tCustomerOrderPref* prefs);
// Nothing to repair; false for null.
bool validateMyCustomerOrderPrefs(tCustomerOrderPref* prefs);
void swap_MyCustomerOrderPref(tCustomerOrderPref& prefs, bool flag);
void swapFromHost_MyCustomerOrderPref(tCustomerOrderPref& prefs, bool flag);

// "customerOrderPrefs" on the global record.
class TCustomerOrderPrefObject : public MStreamable_AC {
public:
    void ReadFrom(CStream_AC* stream) override;
    void WriteTo(CStream_AC* stream) const override;
};

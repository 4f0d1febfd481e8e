/*
 * Ties the number fields of a printer panel to the value block of one settings record through a
 * table of field and slot. The values go to the fields on opening and after a factory reset; arrow
 * steps change the field texts, and StoreSettings takes them back into the record.
 */
#include "windows/preferences/printers/ColorBlockPanel.h"

#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/PreferenceControls.h"
#include "windows/preferences/printers/ColorValueFields.h"

#include <array>

namespace {

// The digits are no slot numbers: slot 5 is passed over, so 'num6' stands for slot 6 and 'num8'
// for slot 9.
constexpr std::array<tValueField, 7> kBlockFields{{{fourCC("num1"), 0},
                                                   {fourCC("num2"), 1},
                                                   {fourCC("num3"), 2},
                                                   {fourCC("num4"), 3},
                                                   {fourCC("num5"), 4},
                                                   {fourCC("num6"), 6},
                                                   {fourCC("num8"), 9}}};

} // namespace

std::span<const tValueField> colourBlockFields() { return kBlockFields; }

template <class R> void TColorBlockPanel<R>::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    showValueFields(*this, Record().colorAdjust.values, kBlockFields);
}

template <class R> void TColorBlockPanel<R>::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TPreferencesView::DoEvent(eventNumber, source);
    if (stepValueField(*this, eventNumber, source))
        CheckIfChanged();
}

template <class R> void TColorBlockPanel<R>::SetFactorySettings() {
    SetFactoryValues(Record());
    showValueFields(*this, Record().colorAdjust.values, kBlockFields);
}

template <class R> void TColorBlockPanel<R>::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    enableValueFields(*this, kBlockFields, enable);
}

template <class R> void TColorBlockPanel<R>::StoreSettings() {
    takeValueFields(*this, Record().colorAdjust.values, kBlockFields);
}

// The members are defined in this source file, so each record type must be instantiated here for
// its panel to link.
template class TColorBlockPanel<tNoritsuPrinterSettings>;
template class TColorBlockPanel<tOlmecOP800PrinterSettings>;

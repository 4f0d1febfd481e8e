/*
 * Edits the colour records of four printer types in one panel; the popup item kept in fModel picks
 * both the record and the controls that show. SetSettings fills the controls and remembers which
 * popup items they ended up on, and GetSettings writes such a popup back only if its item has
 * moved since. For the first item, quantity, sharpening, laminate and rotation also go into the
 * general Kodak record. Revert and IsChanged work from a copy of that general record taken on
 * opening.
 */
#include "windows/preferences/printers/KodakPanel.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/KodakSettingsRecord.h"
#include "preferences/printers/PrinterFamilyRecords.h"
#include "windows/preferences/PreferenceControls.h"
#include "windows/preferences/printers/ColorValueFields.h"
#include "windows/preferences/printers/PrinterModelPopup.h"
#include "windows/preferences/canvas/CanvasValueViews.h"

#include <array>
#include <span>

namespace {

constexpr OSType kPrinterPopup = fourCC("prtr");
constexpr OSType kQuantityField = fourCC("num8");
constexpr OSType kSharpeningPopup = fourCC("shrp");
constexpr OSType kLaminatePopup = fourCC("lami");
constexpr OSType kLaminationChoicePopup = fourCC("lamn");
constexpr OSType kRotateBox = fourCC("rota");
constexpr OSType k8500View = fourCC("shla");
constexpr OSType kSharpeningView = fourCC("shl2");
constexpr short k86xx = 1;
constexpr short k8500 = 3;
constexpr short k9810 = 4;
constexpr short kLaminateItem = 2;
constexpr short kLaminationSlot = 7;
constexpr short kSharpnessSlot = 5;
// Indexed by popup item less one, so the order must follow the popup: item 3, the 8500, is type
// 29.
constexpr std::array<SInt16, 4> kModelPrinterTypes{7, 24, 29, 33};

// The colour values every model shows: red, green, blue, dark, light and gamma.
constexpr std::array<tValueField, 6> kColourFields{{{fourCC("num1"), 0},
                                                    {fourCC("num2"), 1},
                                                    {fourCC("num3"), 2},
                                                    {fourCC("num4"), 3},
                                                    {fourCC("num5"), 4},
                                                    {fourCC("num6"), 6}}};
// Slot 9 is also read by number in GetSettings, for the general record's quantity.
constexpr std::array<tValueField, 1> kQuantity{{{kQuantityField, 9}}};
// The 8500's own: its sharpness and its extra value.
constexpr std::array<tValueField, 2> k8500Fields{{{fourCC("num7"), 5}, {fourCC("num9"), 8}}};

void showItem(TView& panel, OSType identifier, SInt16 item) {
    if (auto* popup = findSubViewAs<TPopup>(panel, identifier))
        showPopupChoice(*popup, item);
}
// A missing popup reads as 0, which the tests for item >= 1 in GetSettings keep out of the
// records.
SInt16 itemOf(TView& panel, OSType identifier) {
    const auto* popup = findSubViewAs<TPopup>(panel, identifier);
    return popup ? popup->GetChosenItem() : 0;
}

} // namespace

myUpdColorAdjustInfo2& TKodakPrinterPrefs::Record() {
    // The clamp keeps the index inside the table: an fModel of 0 gives the first type and 9 would
    // give the last.
    return *getKodakColorAdjustSettings(kModelPrinterTypes[size_t(std::clamp<short>(fModel, 1, 4) - 1)]);
}

void TKodakPrinterPrefs::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    KodakSettings& general = *getMyKodakPrinterPrefs();
    // Raised before the copy is taken, so that Revert and IsChanged also work with a quantity of
    // at least 1.
    if (general.printQuantity < 1)
        general.printQuantity = 1;
    fSavedKodakSettings = general;
    fModel = k86xx;
    if (auto* printers = findSubViewAs<TPopup>(*this, kPrinterPopup))
        printers->SetChosenItem(fModel);
    SetSettings();
}

void TKodakPrinterPrefs::SetSettings() {
    myUpdColorAdjustInfo2& record = Record();
    // Item 3 shows its own view, items 1 and 4 the sharpening view, and item 2 neither.
    showView(FindSubView(k8500View), fModel == k8500);
    showView(FindSubView(kSharpeningView), fModel == k86xx || fModel == k9810);
    showValueFields(*this, record.colorAdjust.values, kColourFields);
    showValueFields(*this, record.colorAdjust.values, kQuantity);
    if (fModel == k8500) {
        showValueFields(*this, record.colorAdjust.values, k8500Fields);
        showItem(*this, kLaminationChoicePopup, SInt16(record.colorAdjust.values[kLaminationSlot].value));
        // Read back from the popup, not taken from the record, because GetSettings has to compare
        // with the item really shown.
        fShownLaminationChoice = itemOf(*this, kLaminationChoicePopup);
    }
    if (fModel == k86xx || fModel == k9810) {
        // The items the model offers first, so that the choice shown is one of them.
        if (auto* sharpening = findSubViewAs<TPopup>(*this, kSharpeningPopup))
            sharpening->SetItemEnabled(1, fModel == k86xx);
        // A cleared 86xx record (its factory values) holds no sharpening: the general choice shows.
        const SInt16 sharpening = SInt16(record.colorAdjust.values[kSharpnessSlot].value);
        // On the 86xx a stored 0 with a general choice of 3 asks for item 3; on the 9810 the
        // stored value is used as it is.
        showItem(*this, kSharpeningPopup,
                 fModel == k86xx && sharpening < 1 ? getMyKodakPrinterPrefs()->sharpeningChoice : sharpening);
        // The slot is a yes or no while the items count from 1: 0 shows item 1, anything else item
        // 2.
        showItem(*this, kLaminatePopup, record.colorAdjust.values[kLaminationSlot].value != 0 ? kLaminateItem : 1);
        fShownSharpening = itemOf(*this, kSharpeningPopup);
        fShownLaminate = itemOf(*this, kLaminatePopup);
    }
    if (auto* rotate = findSubViewAs<TCheckBox>(*this, kRotateBox)) {
        // Shown as stored, so that storing the panel keeps it.
        rotate->SetOn(getMyKodakPrinterPrefs()->rotateFlag != 0);
        // Hidden for the other models, for which GetSettings leaves rotateFlag alone.
        rotate->Show(fModel == k86xx);
    }
}

// Must run while fModel still names the model whose controls are filled, as Record() follows
// fModel.
void TKodakPrinterPrefs::GetSettings() {
    myUpdColorAdjustInfo2& record = Record();
    takeValueFields(*this, record.colorAdjust.values, kColourFields);
    takeValueFields(*this, record.colorAdjust.values, kQuantity);
    if (fModel == k8500) {
        takeValueFields(*this, record.colorAdjust.values, k8500Fields);
        // An unmoved popup stores nothing, so a value it has no item for is not overwritten just
        // by storing the panel.
        if (const SInt16 item = itemOf(*this, kLaminationChoicePopup); item >= 1 && item != fShownLaminationChoice)
            record.colorAdjust.values[kLaminationSlot].value = item;
    }
    const SInt16 sharpening = itemOf(*this, kSharpeningPopup);
    if (fModel == k86xx || fModel == k9810) {
        // An 86xx record without sharpening keeps its 0 while the general choice is merely
        // displayed, and so goes on following that choice.
        if (sharpening >= 1 && sharpening != fShownSharpening)
            record.colorAdjust.values[kSharpnessSlot].value = sharpening;
        if (const SInt16 laminate = itemOf(*this, kLaminatePopup); laminate != fShownLaminate)
            record.colorAdjust.values[kLaminationSlot].value = laminate == kLaminateItem ? 1 : 0;
    }
    // The rest goes into the general record, which is kept in step with the 86xx alone.
    if (fModel != k86xx)
        return;
    KodakSettings& general = *getMyKodakPrinterPrefs();
    if (sharpening >= 1 && sharpening != fShownSharpening)
        general.sharpeningChoice = sharpening;
    if (auto* rotate = findSubViewAs<TCheckBox>(*this, kRotateBox))
        general.rotateFlag = rotate->IsOn() ? 1 : 0;
    // Taken from the slot that takeValueFields has just filled, so an unreadable field falls back
    // on the stored quantity; a slot of 0 gives 1.
    general.printQuantity = SInt16(std::max<SInt32>(record.colorAdjust.values[9].value, 1));
    if (const SInt16 laminate = itemOf(*this, kLaminatePopup); laminate != fShownLaminate)
        general.laminateFlag = laminate == kLaminateItem ? 1 : 0;
}

// Puts the opening values into the controls alone; the records follow when GetSettings next runs.
// The colour fields are not part of the copy and stay as they are.
void TKodakPrinterPrefs::Revert() {
    showItem(*this, kSharpeningPopup, fSavedKodakSettings.sharpeningChoice);
    showItem(*this, kLaminatePopup, fSavedKodakSettings.laminateFlag == 0 ? 1 : kLaminateItem);
    if (auto* rotate = findSubViewAs<TCheckBox>(*this, kRotateBox))
        rotate->SetOn(fSavedKodakSettings.rotateFlag != 0);
    if (auto* quantity = findSubViewAs<TCheckNumberText>(*this, kQuantityField))
        quantity->SetText(std::to_string(fSavedKodakSettings.printQuantity));
}

bool TKodakPrinterPrefs::IsChanged() {
    // The saved copy describes the 86xx settings, so there is nothing to compare for the other
    // models.
    if (fModel != k86xx)
        return false;
    if (auto* quantity = findSubViewAs<TCheckNumberText>(*this, kQuantityField);
        quantity && quantity->GetText() != std::to_string(fSavedKodakSettings.printQuantity))
        return true;
    // Both sides are reduced to yes or no, so any laminateFlag other than 0 matches item 2.
    if ((itemOf(*this, kLaminatePopup) == kLaminateItem) != (fSavedKodakSettings.laminateFlag != 0))
        return true;
    if (auto* rotate = findSubViewAs<TCheckBox>(*this, kRotateBox);
        rotate && rotate->IsOn() != (fSavedKodakSettings.rotateFlag != 0))
        return true;
    return itemOf(*this, kSharpeningPopup) != fSavedKodakSettings.sharpeningChoice;
}

void TKodakPrinterPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TPreferencesView::DoEvent(eventNumber, source);
    if (stepValueField(*this, eventNumber, source)) {
        CheckIfChanged();
        return;
    }
    // GetSettings has to come first: it finds its record through fModel, which the second callback
    // changes. SetSettings then shows the new model's record.
    switchPrinterModel(*this, source, SInt16(kModelPrinterTypes.size()),
                       {[this] { GetSettings(); },
                        [this](short item) {
                            fModel = item;
                            return true;
                        },
                        [this] { SetSettings(); }});
}

void TKodakPrinterPrefs::SetFactorySettings() {
    // Item 1 is reset through the general Kodak record, the others by printer type: item 4 passes
    // type 33.
    if (fModel == k86xx)
        setMyKodakPrinterPrefToFactoryDefaults(getMyKodakPrinterPrefs());
    else
        myReadSonyPrinterPref(kModelPrinterTypes[size_t(fModel - 1)], true);
    // Showing the values again also renews the remembered popup items, so a later GetSettings
    // compares with the factory choices.
    SetSettings();
}

void TKodakPrinterPrefs::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    enableValueFields(*this, kColourFields, enable);
    enableValueFields(*this, kQuantity, enable);
    // The controls of every model are covered, hidden ones too, so changing the model needs no
    // further enabling.
    enableValueFields(*this, k8500Fields, enable);
    EnablePanelControls({kSharpeningPopup, kLaminatePopup, kLaminationChoicePopup, kRotateBox}, enable);
}

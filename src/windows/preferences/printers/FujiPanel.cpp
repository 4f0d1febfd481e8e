/*
 * Edits one Fuji colour record at a time, swapping in a controls view for the chosen printer type.
 * ShowModel sets the view, the type and the record together; SetSettings and GetSettings then move
 * values between that record and whatever controls the view has. A change of model must store
 * before it swaps, because the swap destroys the controls that hold the old values.
 */
#include "windows/preferences/printers/FujiPanel.h"

#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/FujiSettings.h"
#include "windows/preferences/printers/ColorValueFields.h"
#include "windows/preferences/printers/PrinterModelPopup.h"
#include "settings/PrinterTypes.h"

#include <array>

namespace {

constexpr OSType kModelHost = fourCC("fmod");
constexpr SInt16 kPictrography3000 = 12;

// Every value a model view may hold; each view holds those of its model.
constexpr std::array<tValueField, 10> kFujiFields{{{fourCC("num1"), 0},
                                                   {fourCC("num2"), 1},
                                                   {fourCC("num3"), 2},
                                                   {fourCC("num4"), 3},
                                                   {fourCC("num5"), 4},
                                                   {fourCC("num6"), 5},
                                                   {fourCC("num7"), 6},
                                                   {fourCC("num8"), 7},
                                                   {fourCC("num9"), kFujiQuantitySlot},
                                                   {fourCC("num0"), 11}}};

// Pairs a checkbox with the record word it mirrors, as a pointer to member, so that the same short
// loop can show, store, compare or enable the flags.
struct tFlagBox {
    OSType box;
    SInt16 myFujiColorAdjustInfo::*word;
};
constexpr std::array<tFlagBox, 3> kFlagBoxes{{{fourCC("uses"), &myFujiColorAdjustInfo::useFlag},
                                              {fourCC("nois"), &myFujiColorAdjustInfo::noiseFlag},
                                              {fourCC("imap"), &myFujiColorAdjustInfo::imapFlag}}};

// Printer type first, controls view second. The order is also that of the popup items: item 3 is
// type 19 with view 1502.
constexpr std::array<std::pair<SInt16, short>, 4> kModelViews{{{12, 1500}, {13, 1501}, {19, 1502}, {20, 1503}}};

short modelViewOf(SInt16 printerType) {
    for (const auto& [type, view] : kModelViews)
        if (type == printerType)
            return view;
    // 0 means no view for this type, and ShowModel then changes nothing.
    return 0;
}

} // namespace

bool isFujiModelView(short viewResourceID) {
    for (const auto& [type, view] : kModelViews)
        if (view == viewResourceID)
            return true;
    return false;
}

void TFujiPrinterPrefs::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    fPrinterTypes.clear();
    for (const auto& [type, view] : kModelViews)
        fPrinterTypes.push_back(type);
    fillPrinterModelPopup(*this, fPrinterTypes);
    // ShowModel comes before SetSettings, which returns at once while fRecord is null and can fill
    // only the controls of a view already in place.
    ShowModel(kPictrography3000);
    SetSettings();
}

void TFujiPrinterPrefs::ShowModel(SInt16 printerType) {
    TView* host = FindSubView(kModelHost);
    const short view = modelViewOf(printerType);
    // Returning before anything is removed keeps the view, the type and the record matching each
    // other.
    if (!host || view == 0)
        return;
    if (fModelView)
        host->RemoveSubView(fModelView); // destroyed here
    // Cleared before the load, which may throw, so that the pointer never outlasts the destroyed
    // view.
    fModelView = nullptr;
    try {
        fModelView = NewTemplateView(view, *host);
    } catch (const TFailure&) {
        // The type and record still change without a view; showing and storing then skip the
        // controls they do not find.
        fModelView = nullptr;
    }
    fPrinterType = printerType;
    fRecord = getMyFujiPrinterPrefs(printerType);
}

void TFujiPrinterPrefs::SetSettings() {
    if (!fRecord)
        return;
    showValueFields(*this, fRecord->values, kFujiFields);
    for (const tFlagBox& flag : kFlagBoxes)
        if (auto* box = findSubViewAs<TCheckBox>(*this, flag.box))
            box->SetOn(fRecord->*flag.word != 0);
}

void TFujiPrinterPrefs::GetSettings() {
    if (!fRecord)
        return;
    takeValueFields(*this, fRecord->values, kFujiFields);
    // A flag whose box is absent from this model's view keeps its stored word.
    for (const tFlagBox& flag : kFlagBoxes)
        if (auto* box = findSubViewAs<TCheckBox>(*this, flag.box))
            fRecord->*flag.word = box->IsOn() ? 1 : 0;
}

bool TFujiPrinterPrefs::IsChanged() {
    if (!fRecord)
        return false;
    if (valueFieldsDiffer(*this, fRecord->values, kFujiFields))
        return true;
    // Any word other than 0 counts as ticked, so a stored 5 equals a ticked box.
    for (const tFlagBox& flag : kFlagBoxes)
        if (auto* box = findSubViewAs<TCheckBox>(*this, flag.box); box && box->IsOn() != (fRecord->*flag.word != 0))
            return true;
    return false;
}

void TFujiPrinterPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TPreferencesView::DoEvent(eventNumber, source);
    if (stepValueField(*this, eventNumber, source)) {
        CheckIfChanged();
        return;
    }
    switchPrinterModel(*this, source, SInt16(fPrinterTypes.size()),
                       {[this] { GetSettings(); },
                        [this](short item) {
                            // Popup items count from 1 and the vector from 0: item 2 gives
                            // fPrinterTypes[1], which is type 13.
                            ShowModel(fPrinterTypes[size_t(item - 1)]);
                            return true;
                        },
                        [this] {
                            SetSettings();
                            // The model's controls are new.
                            ViewsEnable(!IsLocked());
                        }});
}

void TFujiPrinterPrefs::SetFactorySettings() {
    // Resets the record of the shown type, and SetSettings then refreshes the controls from it;
    // the other models keep their values.
    setFujiPrinterPrefToFactoryDefaults(fPrinterType);
    SetSettings();
}

void TFujiPrinterPrefs::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    enableValueFields(*this, kFujiFields, enable);
    for (const tFlagBox& flag : kFlagBoxes)
        EnablePanelControls({flag.box}, enable);
}

/*
 * Edits the colour values, use flag and lamination type of one Sony printer at a time, with a
 * table of setups deciding what each model offers. ChoosePrinter finds the record, and
 * SetupForModel sets bounds, enabled controls and the references that IsChanged compares with.
 * SetSettings then shows the record, and GetSettings writes the controls back. gSonyLaminationType
 * carries one lamination choice across the models that do not keep their own, so switching models
 * can change it.
 */
#include "windows/preferences/printers/SonyPanel.h"

#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/PrinterFamilyRecords.h"
#include "preferences/printers/SonySettings.h"
#include "windows/preferences/printers/ColorValueFields.h"
#include "windows/preferences/printers/PrinterModelPopup.h"
#include "settings/PrinterTypes.h"
#include "windows/preferences/canvas/CanvasValueViews.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>

// SetupForModel loads this from the record for models marked `follows`; GetSettings updates it for
// the types other than 37, 39 and 41.
SInt16 gSonyLaminationType = 1;

namespace {

constexpr OSType kPrinterPopup = fourCC("prtr");
constexpr OSType kUseBox = fourCC("uses");
constexpr OSType kLaminationPopup = fourCC("type");
constexpr short kNoLaminationItem = 1;
constexpr short kThirdLaminationItem = 3;

// num1 … num5 red, green, blue, dark, light; num6 gamma; num7 sharpness; num8 quantity.
constexpr std::array<tValueField, 8> kSonyFields{{{fourCC("num1"), 0},
                                                  {fourCC("num2"), 1},
                                                  {fourCC("num3"), 2},
                                                  {fourCC("num4"), 3},
                                                  {fourCC("num5"), 4},
                                                  {fourCC("num6"), 6},
                                                  {fourCC("num7"), 5},
                                                  {fourCC("num8"), 9}}};

// What a model offers. A colour field that a model does not offer is dimmed, its arrows off and
// its bounds as they were.
enum class tLamination { offered, offeredShownAgain, hidden, none };
// `follows` copies the record's lamination into the shared choice and the reference, `kept` sets
// only the reference, and `untouched` changes neither.
enum class tSharedLamination { follows, kept, untouched };
struct tSonySetup {
    std::vector<SInt16> printerTypes;
    bool colours;     // num1 to num5
    long colourLimit; // ± for num1 to num5
    bool gamma;       // num6 undimmed
    bool gammaArrows;
    long gammaMinimum, gammaMaximum; // 0, 0 with gamma off and its arrows on: the D50's 0 to 0
    bool gammaBounds;
    long sharpnessMinimum, sharpnessMaximum;
    bool showsUseFlag;
    tLamination lamination;
    bool thirdLamination;
    tSharedLamination shared;
};

// clang-format off
const std::vector<tSonySetup>& sonySetups() {
    // The order of rows and of types within them is the order of the popup: 1, 18, 2, 3, 21, 9,
    // 42, 37, 39, 41. Item 5 is therefore type 21, and the first type is the one shown when the
    // panel opens.
    static const std::vector<tSonySetup> setups{
        {{1}, true, 32, true, true, -32, 32, true, 0, 3, true, tLamination::offered, true, tSharedLamination::follows},
        {{18}, true, 32, false, true, 0, 0, true, 0, 14, true, tLamination::offered, false, tSharedLamination::follows},
        {{2}, true, 7, false, false, 0, 0, false, 0, 7, false, tLamination::none, false, tSharedLamination::untouched},
        {{3}, false, 0, false, false, 0, 0, false, -7, 7, true, tLamination::none, false, tSharedLamination::untouched},
        {{21, 9, 42}, true, 32, true, true, -32, 32, true, 0, 3, true, tLamination::offered, false, tSharedLamination::follows},
        {{37, 39}, true, 32, true, true, -32, 32, true, 0, 3, true, tLamination::offeredShownAgain, false, tSharedLamination::kept},
        {{41}, true, 32, true, true, -32, 32, true, 0, 3, true, tLamination::hidden, false, tSharedLamination::kept},
    };
    return setups;
}
// clang-format on

const tSonySetup* setupOf(SInt16 printerType) {
    for (const tSonySetup& setup : sonySetups())
        if (std::ranges::find(setup.printerTypes, printerType) != setup.printerTypes.end())
            return &setup;
    return nullptr;
}

// The types whose lamination type is their own record's, not the shared choice.
bool keepsOwnLamination(SInt16 printerType) { return printerType == 37 || printerType == 39 || printerType == 41; }

} // namespace

void TSonyPrinterPrefs::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    fPrinterTypes.clear();
    for (const tSonySetup& setup : sonySetups())
        fPrinterTypes.insert(fPrinterTypes.end(), setup.printerTypes.begin(), setup.printerTypes.end());
    fillPrinterModelPopup(*this, fPrinterTypes);
    // These are starting bounds for fields whose setup gives none. The quantity, at index 7, gets
    // 1 to 100 below, and no setup changes it.
    for (size_t index = 0; index < kSonyFields.size(); ++index)
        fBounds[index] = {-32, 32};
    fBounds[7] = {1, 100};
    // The first type matches item 1, which fillPrinterModelPopup has just chosen.
    ChoosePrinter(fPrinterTypes.front());
    SetSettings();
    // Bounding the fields reports their validation to the window, which asked IsChanged while
    // they still showed the view resource's numbers: ask again now that they show the record.
    CheckIfChanged();
}

bool TSonyPrinterPrefs::ChoosePrinter(SInt16 printerType) {
    fPrinterType = printerType;
    myUpdColorAdjustInfo2* record = getSonyColorAdjustSettings(printerType);
    // A type needs both a record and a setup row. The false result stops switchPrinterModel before
    // it shows anything.
    if (!record || !setupOf(printerType)) {
        DisplayFailureMessage("Unable to Find Corresponding Sony Printer in List!");
        return false;
    }
    fRecord = record;
    // IsChanged compares the use box with this copy, not with the record.
    fUseReference = record->useFlag != 0;
    SetupForModel(printerType);
    return true;
}

// A control is live only when the model offers it and the caller enables the panel. For type 3,
// num1 to num5 stay off even with `enable` true, while sharpness and quantity come on.
void TSonyPrinterPrefs::EnableForModel(bool enable) {
    const tSonySetup* setup = setupOf(fPrinterType);
    if (!setup)
        return;
    for (size_t index = 0; index < 5; ++index)
        EnablePanelControls({kSonyFields[index].field, arrowsOfField(kSonyFields[index].field)},
                            setup->colours && enable);
    EnablePanelControls({fourCC("num6")}, setup->gamma && enable);
    EnablePanelControls({fourCC("arr6")}, setup->gammaArrows && enable);
    EnablePanelControls({fourCC("num7"), fourCC("arr7"), fourCC("num8"), fourCC("arr8"), kUseBox}, enable);
    if (auto* lamination = findSubViewAs<TPopup>(*this, kLaminationPopup))
        lamination->SetEnabled(setup->lamination != tLamination::none && enable);
}

void TSonyPrinterPrefs::SetupForModel(SInt16 printerType) {
    // ChoosePrinter has already found the setup and set fRecord, and both are used here without a
    // further check.
    const tSonySetup& setup = *setupOf(printerType);
    // A model without colours inherits the bounds of the one before: going from type 2 to type 3
    // leaves -7 to 7, from type 1 it leaves -32 to 32.
    for (size_t index = 0; index < 5; ++index)
        if (setup.colours)
            fBounds[index] = {-setup.colourLimit, setup.colourLimit};
    // fBounds follows the position in kSonyFields, not the index of the value. Gamma is num6, so
    // its bounds are at 5 though its value is at 6; sharpness has its bounds at 6 and its value at
    // 5.
    if (setup.gammaBounds)
        fBounds[5] = {setup.gammaMinimum, setup.gammaMaximum};
    fBounds[6] = {setup.sharpnessMinimum, setup.sharpnessMaximum};
    ApplyBounds();
    EnableForModel(!IsLocked());

    if (setup.showsUseFlag)
        if (auto* use = findSubViewAs<TCheckBox>(*this, kUseBox))
            use->SetOn(fUseReference);
    if (auto* lamination = findSubViewAs<TPopup>(*this, kLaminationPopup)) {
        switch (setup.lamination) {
        case tLamination::none:
            lamination->SetChosenItem(kNoLaminationItem);
            break;
        case tLamination::hidden:
            lamination->Show(false);
            break;
        // After showing the popup this falls through, because the third item must be set for these
        // models as well.
        case tLamination::offeredShownAgain:
            lamination->Show(true);
            [[fallthrough]];
        case tLamination::offered:
            lamination->SetItemEnabled(kThirdLaminationItem, setup.thirdLamination);
            break;
        }
    }
    switch (setup.shared) {
    case tSharedLamination::follows:
        // SetSettings shows the shared choice for these models, so loading it from the record
        // first makes the popup start equal to the reference.
        gSonyLaminationType = fRecord->colorAdjust.laminationType;
        fLaminationReference = gSonyLaminationType;
        break;
    case tSharedLamination::kept:
        fLaminationReference = fRecord->colorAdjust.laminationType;
        break;
    case tSharedLamination::untouched:
        break;
    }
}

void TSonyPrinterPrefs::ApplyBounds() {
    for (size_t index = 0; index < kSonyFields.size(); ++index)
        setValueFieldBounds(*this, kSonyFields[index].field, fBounds[index].minimum, fBounds[index].maximum);
}

void TSonyPrinterPrefs::SetSettings() {
    if (!fRecord)
        return;
    showValueFields(*this, fRecord->colorAdjust.values, kSonyFields);
    ApplyBounds(); // each field keeps its value within its bounds
    if (auto* use = findSubViewAs<TCheckBox>(*this, kUseBox))
        use->SetOn(fRecord->useFlag != 0);
    // Types 37, 39 and 41 show their own record's lamination; the others show the shared choice,
    // whichever model set it last.
    if (auto* lamination = findSubViewAs<TPopup>(*this, kLaminationPopup))
        lamination->SetChosenItem(keepsOwnLamination(fPrinterType) ? fRecord->colorAdjust.laminationType
                                                                   : gSonyLaminationType);
}

void TSonyPrinterPrefs::GetSettings() {
    if (!fRecord)
        return;
    takeValueFields(*this, fRecord->colorAdjust.values, kSonyFields);
    if (auto* lamination = findSubViewAs<TPopup>(*this, kLaminationPopup);
        lamination && lamination->GetChosenItem() >= 1) {
        // The shared choice is updated along with the record, except for the types that keep their
        // own. With no item chosen, neither is written.
        if (!keepsOwnLamination(fPrinterType))
            gSonyLaminationType = lamination->GetChosenItem();
        fRecord->colorAdjust.laminationType = lamination->GetChosenItem();
    }
    if (auto* use = findSubViewAs<TCheckBox>(*this, kUseBox))
        fRecord->useFlag = use->IsOn() ? 1 : 0;
}

// The number fields are compared with the record, but the use box and the lamination with the
// references taken when the model was chosen.
bool TSonyPrinterPrefs::IsChanged() {
    if (!fRecord)
        return false;
    if (valueFieldsDiffer(*this, fRecord->colorAdjust.values, kSonyFields))
        return true;
    if (auto* use = findSubViewAs<TCheckBox>(*this, kUseBox); use && use->IsOn() != fUseReference)
        return true;
    const auto* lamination = findSubViewAs<TPopup>(*this, kLaminationPopup);
    return lamination && lamination->GetChosenItem() != fLaminationReference;
}

void TSonyPrinterPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TPreferencesView::DoEvent(eventNumber, source);
    // The base class handled the event before the step altered the field, so the check for changes
    // is asked for again.
    if (stepValueField(*this, eventNumber, source)) {
        CheckIfChanged();
        return;
    }
    // Popup items count from 1 and fPrinterTypes from 0, hence the item less one. Storing runs
    // while fRecord is still the old model's.
    switchPrinterModel(*this, source, SInt16(fPrinterTypes.size()),
                       {[this] { GetSettings(); },
                        [this](short item) { return ChoosePrinter(fPrinterTypes[size_t(item - 1)]); },
                        [this] { SetSettings(); }});
}

void TSonyPrinterPrefs::SetFactorySettings() {
    if (findSubViewAs<TPopup>(*this, kPrinterPopup) && getSonyColorAdjustSettings(fPrinterType)) {
        // The record must be refilled before the shared lamination is copied from it, since
        // SetSettings shows that copy. The references stay as they were, so a factory use flag or
        // lamination that differs from them counts as a change.
        myReadSonyPrinterPref(fPrinterType, true);
        // A model that shows the shared lamination shows its factory one too.
        if (const tSonySetup* setup = setupOf(fPrinterType); setup && setup->shared == tSharedLamination::follows)
            gSonyLaminationType = fRecord->colorAdjust.laminationType;
    }
    SetSettings();
}

void TSonyPrinterPrefs::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    // This comes after the base class so that the model's own limits have the last word on which
    // controls are live.
    EnableForModel(enable);
}

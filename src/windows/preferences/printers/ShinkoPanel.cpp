/*
 * Shows and stores the settings of one Shinko printer at a time. fPrinterIndex selects the record,
 * and SetSettings, GetSettings and the factory reset all reach it through Record(), so they work
 * on the model shown. A new choice in the popup stores the old model, changes the index and shows
 * the new record.
 */
#include "windows/preferences/printers/ShinkoPanel.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/ShinkoSettings.h"
#include "windows/preferences/printers/ColorBlockPanel.h"
#include "windows/preferences/printers/ColorValueFields.h"
#include "windows/preferences/printers/PrinterModelPopup.h"
#include "windows/preferences/canvas/CanvasValueViews.h"

namespace {

constexpr OSType kPrinterPopup = fourCC("prtr");
constexpr OSType kPrintModePopup = fourCC("prmd");
constexpr OSType kMatteField = fourCC("matt");
constexpr OSType kPrintModeView = fourCC("1245");
constexpr OSType kMatteView = fourCC("wuma");
constexpr short k1245 = 1;
constexpr short k9045 = 2;
constexpr short kShinkoModelCount = 3; // the 1245, 9045 and 2145
constexpr long kMatteLimit = 25;

} // namespace

// An index other than 2 or 3 gives the 1245's record.
tShinkoPrinterSettings& TShinkoPrinterPrefs::Record() {
    switch (fPrinterIndex) {
    case k9045:
        return *getMyShinko9045PrinterPrefs();
    case 3:
        return *getMyShinko2145PrinterPrefs();
    default:
        return *getMyShinko1245PrinterPrefs();
    }
}

void TShinkoPrinterPrefs::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    // The matte field accepts -25 to 25; the bounds are set before SetSettings puts the record's
    // number in.
    setValueFieldBounds(*this, kMatteField, -kMatteLimit, kMatteLimit);
    fPrinterIndex = k1245;
    if (auto* printers = findSubViewAs<TPopup>(*this, kPrinterPopup))
        printers->SetChosenItem(fPrinterIndex);
    SetSettings();
}

void TShinkoPrinterPrefs::SetSettings() {
    const tShinkoPrinterSettings& record = Record();
    // The 1245 shows both groups, the 2145 only the print mode, and the 9045 neither.
    showView(FindSubView(kPrintModeView), fPrinterIndex != k9045);
    showView(FindSubView(kMatteView), fPrinterIndex == k1245);
    if (auto* mode = findSubViewAs<TPopup>(*this, kPrintModePopup))
        mode->SetChosenItem(record.printModeChoice);
    if (auto* matte = findSubViewAs<TCheckNumberText>(*this, kMatteField))
        matte->SetText(std::to_string(record.matteValue));
    showValueFields(*this, record.colorAdjust.values, colourBlockFields());
}

void TShinkoPrinterPrefs::GetSettings() {
    tShinkoPrinterSettings& record = Record();
    takeValueFields(*this, record.colorAdjust.values, colourBlockFields());
    // The 9045 shows no print mode or matte value, so its record keeps both as they were.
    if (fPrinterIndex == k9045)
        return;
    if (auto* mode = findSubViewAs<TPopup>(*this, kPrintModePopup); mode && mode->GetChosenItem() >= 1)
        record.printModeChoice = mode->GetChosenItem();
    // Text that fails the field's validation leaves the old matte value in the record.
    if (auto* matte = findSubViewAs<TCheckNumberText>(*this, kMatteField);
        matte && fPrinterIndex == k1245 && matte->GetValidationError() == 0)
        record.matteValue = SInt16(matte->GetValue());
}

void TShinkoPrinterPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TPreferencesView::DoEvent(eventNumber, source);
    if (stepValueField(*this, eventNumber, source)) {
        CheckIfChanged();
        return;
    }
    switchPrinterModel(*this, source, kShinkoModelCount,
                       {[this] { GetSettings(); },
                        [this](short item) {
                            // GetSettings has already run with the old index, and SetSettings runs
                            // next with this one. Each item from 1 to 3 has a record, so the
                            // choice cannot be refused.
                            fPrinterIndex = item;
                            return true;
                        },
                        [this] { SetSettings(); }});
}

// Only the record of the model shown is reset; the other two keep their values.
void TShinkoPrinterPrefs::SetFactorySettings() {
    setMyShinkoPrinterPrefToFactoryDefaults(&Record());
    SetSettings();
}

void TShinkoPrinterPrefs::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    enableValueFields(*this, colourBlockFields(), enable);
    EnablePanelControls({kPrintModePopup, kMatteField, fourCC("arr9")}, enable);
}

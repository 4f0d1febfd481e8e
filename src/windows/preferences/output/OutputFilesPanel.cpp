/*
 * Shows the output-file record and reads it back. The tables give the base class the switches and
 * the type popups; the quality slider and the save size are handled here. A slider move writes the
 * quality to the live record at once from DoEvent, and StoreSettings takes both slider and size
 * from the controls. IsChanged compares with fOpening, not with the live record.
 */
#include "windows/preferences/output/OutputFilesPanel.h"

#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/output/SaveOptionsWindow.h"
#include "windows/preferences/output/Slider.h"

#include <array>
#include <string>

namespace {

using R = tOutputPrefStruct;
constexpr OSType kQualitySlider = fourCC("scqu");
constexpr OSType kQualityText = fourCC("qual");
constexpr OSType kFileTypePopup = fourCC("type");

constexpr std::array<tSwitchWord<R>, 3> kSwitches{{
    {fourCC("siqd"), &R::siqdOption},
    {fourCC("show"), &R::askBeforeSaving},
    {fourCC("crop"), &R::cropToSize},
}};
constexpr std::array<tPopupWord<R>, 4> kPopups{{
    {kFileTypePopup, &R::fileTypeChoice},
    {fourCC("typ1"), &R::saveMarkedType},
    {fourCC("typ2"), &R::saveAsType},
    {fourCC("typ3"), &R::printToFileType},
}};

} // namespace

std::span<const tSwitchWord<R>> TOutputPreferences::Switches() const { return kSwitches; }
std::span<const tPopupWord<R>> TOutputPreferences::Popups() const { return kPopups; }

void TOutputPreferences::DoPostCreate() {
    // The range comes before the base call so that it is in place when SetSettings puts the stored
    // quality on the slider.
    if (auto* slider = findSubViewAs<TSlider>(*this, kQualitySlider))
        slider->SetRange(1, 100);
    TSwitchPanel::DoPostCreate();
    // The panel protocol holds a subview 'type' still; here it is an ordinary popup.
    if (TPopup* type = Popup(kFileTypePopup))
        type->SetEnabled(!IsLocked());
    if (TPopup* printToFile = Popup(fourCC("typ3")))
        printToFile->SetItemEnabled(kSaveAsCopyOfFile, false);
}

void TOutputPreferences::ShowQuality(long quality) {
    if (auto* text = findSubViewAs<TStaticText>(*this, kQualityText))
        text->SetText(std::to_string(quality));
}

void TOutputPreferences::SetSettings(const tOutputPrefStruct& record) {
    TSwitchPanel::SetSettings(record);
    if (auto* slider = findSubViewAs<TSlider>(*this, kQualitySlider))
        slider->SetValue(record.jpegQuality);
    ShowQuality(record.jpegQuality);
    showSaveSize(*this, record.outputSize);
}

void TOutputPreferences::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    // The identifier test comes first because the static_cast below relies on 'scqu' being a
    // TSlider.
    if (view && view->GetIdentifier() == kQualitySlider && eventNumber == mSliderMoved) {
        const long quality = static_cast<const TSlider*>(view)->GetValue();
        Record().jpegQuality = SInt16(quality);
        ShowQuality(quality);
    }
    TSwitchPanel::DoEvent(eventNumber, source);
}

bool TOutputPreferences::IsChanged() {
    if (TSwitchPanel::IsChanged())
        return true;
    // A move from 80 to 90 has already put 90 in Record(), so it is fOpening's 80 that still shows
    // the change.
    if (const auto* slider = findSubViewAs<TSlider>(*this, kQualitySlider);
        slider && slider->GetValue() != fOpening.jpegQuality)
        return true;
    // The size is read into a copy, so asking for changes does not alter the record.
    Point size = fOpening.outputSize;
    takeSaveSize(*this, size);
    return !(size == fOpening.outputSize);
}

void TOutputPreferences::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    EnablePanelControls({kQualitySlider, kSaveWidthField, kSaveHeightField}, enable);
}

void TOutputPreferences::StoreSettings() {
    TSwitchPanel::StoreSettings();
    if (const auto* slider = findSubViewAs<TSlider>(*this, kQualitySlider))
        Record().jpegQuality = SInt16(slider->GetValue());
    // The same reader as in IsChanged, this time working on the live record.
    takeSaveSize(*this, Record().outputSize);
}

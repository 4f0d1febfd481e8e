/*
 * Edits seven tone words with sliders, keeping three states apart: the words at creation in
 * fOpening, the words in the record, and the words the sliders show. Revert and factory settings
 * refill the sliders, Apply puts some of the shown words into the record at once, and
 * StoreSettings writes all of them, or the opening ones when the panel is locked. The word arrays
 * and kSliders share one order, so an index means the same in both.
 */
#include "windows/preferences/output/TonePanels.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/output/Slider.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"

#include <string>

namespace {

struct tToneSlider {
    OSType slider;
    OSType value;
};
// In the order of TTonePanel's words.
constexpr std::array<tToneSlider, 7> kSliders{{
    {fourCC("red "), fourCC("redv")},
    {fourCC("gree"), fourCC("grev")},
    {fourCC("blue"), fourCC("bluv")},
    {fourCC("dark"), fourCC("darv")},
    {fourCC("ligh"), fourCC("ligv")},
    {fourCC("gamm"), fourCC("gamv")},
    {fourCC("opac"), fourCC("opav")},
}};
constexpr size_t kOpacity = 6;
constexpr OSType kApplyButton = fourCC("appl");

} // namespace

TTonePanel::tWords TTonePanel::RecordWords() {
    const myImageColorAdjustInfo& c = Color();
    const SInt16* opacity = Opacity();
    // A panel without an opacity gets 0 here, and the methods that write the record skip that word
    // when Opacity gives null.
    return {c.red, c.green, c.blue, c.dark, c.light, c.gamma, SInt16(opacity ? *opacity : 0)};
}

void TTonePanel::ShowWords(const tWords& words) {
    for (size_t i = 0; i < kSliders.size(); ++i) {
        if (auto* slider = findSubViewAs<TSlider>(*this, kSliders[i].slider))
            slider->SetValue(words[i]);
        if (auto* value = findSubViewAs<TStaticText>(*this, kSliders[i].value))
            value->SetText(std::to_string(words[i]));
    }
}

TTonePanel::tWords TTonePanel::ShownWords() {
    // Starting from the record keeps the word of each slider the view lacks.
    tWords words = RecordWords();
    for (size_t i = 0; i < kSliders.size(); ++i)
        if (const auto* slider = findSubViewAs<TSlider>(*this, kSliders[i].slider))
            words[i] = SInt16(slider->GetValue());
    return words;
}

void TTonePanel::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    fOpening = RecordWords();
    ShowWords(fOpening);
}

void TTonePanel::SetFactorySettings() {
    SetFactoryValues();
    ShowWords(RecordWords());
}

// Only the sliders and their texts go back; words that Apply put into the record stay there until
// StoreSettings.
void TTonePanel::Revert() { ShowWords(fOpening); }

bool TTonePanel::IsChanged() { return ShownWords() != fOpening; }

// A locked panel stores nothing: what was tried on it (Apply included) goes back to the record's
// values from when the panel was made, and the pages redraw with them.
void TTonePanel::StoreSettings() {
    // This must be found out before the record is overwritten below, or the comparison would show
    // no difference.
    const bool tried = IsLocked() && RecordWords() != fOpening;
    const tWords words = IsLocked() ? fOpening : ShownWords();
    myImageColorAdjustInfo& c = Color();
    c = myImageColorAdjustInfo{words[0], words[1], words[2], words[3], words[4], words[5]};
    if (SInt16* opacity = Opacity())
        *opacity = words[kOpacity];
    if (tried)
        AnnounceTint();
}

void TTonePanel::AnnounceTint() {
    // Without an input handler or a file list there is nothing to tell.
    if (TVORNFileHandler* handler = getCurrentInputHandler(); handler && handler->GetFileList())
        handler->GetFileList()->Changed(cToneSettingsChanged, nullptr);
}

// Red, green, blue and the opacity take effect on the pages now; dark, light and gamma wait.
void TTonePanel::Apply() {
    const tWords words = ShownWords();
    myImageColorAdjustInfo& c = Color();
    c.red = words[0];
    c.green = words[1];
    c.blue = words[2];
    if (SInt16* opacity = Opacity())
        *opacity = words[kOpacity];
    AnnounceTint();
}

void TTonePanel::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    if (view && eventNumber == mSliderMoved) {
        // SetValue sends no event, which is why ShowWords writes the numbers itself; here the text
        // follows the operator's own moves.
        for (const tToneSlider& entry : kSliders)
            if (entry.slider == view->GetIdentifier())
                if (auto* value = findSubViewAs<TStaticText>(*this, entry.value))
                    value->SetText(std::to_string(static_cast<const TSlider*>(view)->GetValue()));
    } else if (view && view->GetIdentifier() == kApplyButton) {
        Apply();
    }
    TPreferencesView::DoEvent(eventNumber, source);
}

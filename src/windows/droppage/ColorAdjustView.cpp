/*
 * Moves a six-part colour record between sliders and a target picture. StartColorAdjustSession
 * fills the sliders from the target, and CalculateNewValues goes the other way, reading them into
 * fColorValues before the DrawWithNewSettings hook uses it. DoEvent decides when that happens: on
 * apply, on reset, or on a slider move in one-up mode. TDropPictureColorAdjustView supplies the
 * hooks for a TDropImagePicture and does nothing when none is bound.
 */
#include "windows/droppage/ColorAdjustView.h"
#include "droppage/DropImagePicture.h"

#include "windows/droppage/ShowValueScrollBar.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/InputHandlerShell.h"
#include "utilities/operator/ProgressIndicator.h"

namespace {

// The position in this list ties a slider to its field, so it must keep the order of
// colourFieldsOf and colourValuesOf: index 1 is 'gree' here and green there.
constexpr std::array<OSType, 6> kSliderIDs = {fourCC("red "), fourCC("gree"), fourCC("blue"),
                                              fourCC("dark"), fourCC("ligh"), fourCC("gamm")};
constexpr OSType kReset = fourCC("rscs");
constexpr OSType kApply = fourCC("appl");
constexpr short kOneUpMode = 4;

} // namespace

std::array<SInt16*, 6> colourFieldsOf(myImageColorAdjustInfo& c) {
    return {&c.red, &c.green, &c.blue, &c.dark, &c.light, &c.gamma};
}

std::array<SInt16, 6> colourValuesOf(const myImageColorAdjustInfo& c) {
    return {c.red, c.green, c.blue, c.dark, c.light, c.gamma};
}

// A slider the panel lacks leaves null in its place and the others keep their positions, so
// callers test each entry.
std::array<TShowValueScrollBar*, 6> TColorAdjustView::Sliders() const {
    std::array<TShowValueScrollBar*, 6> sliders{};
    auto& self = const_cast<TColorAdjustView&>(*this);
    for (size_t i = 0; i < kSliderIDs.size(); ++i)
        sliders[i] = findSubViewAs<TShowValueScrollBar>(self, kSliderIDs[i]);
    return sliders;
}

void TColorAdjustView::DoPostCreate() {
    TView::DoPostCreate();
    for (TShowValueScrollBar* slider : Sliders())
        if (slider)
            slider->SetRange(-kColourLimit, kColourLimit);
}

void TColorAdjustView::StartColorAdjustSession() {
    // Emptied first, so a panel without a target shows an empty record and not the colour of the
    // one before.
    fColorValues = {};
    GetOffscreenAndColorSettings(&fColorValues);
    SetAllScrollbarValues(fColorValues);
}

void TColorAdjustView::CalculateNewValues(bool showProgress) {
    // Filled only to learn whether there is a target; the colour applied comes from the sliders.
    myImageColorAdjustInfo target;
    if (!GetOffscreenAndColorSettings(&target))
        return;
    TMyProgressIndicator* progress = showProgress ? getTMyProgressIndicator() : nullptr;
    if (progress)
        progress->Start(-1, kColourProgressWindowID, Str255("Applying Color Settings"), 0);
    fColorValues = GetScrollbarValues();
    DrawWithNewSettings();
    if (progress)
        progress->Stop();
}

void TColorAdjustView::ResetAllScrollbars() {
    fColorValues = {};
    SetAllScrollbarValues(fColorValues);
}

void TColorAdjustView::SetAllScrollbarValues(const myImageColorAdjustInfo& values) {
    const std::array<SInt16, 6> numbers = colourValuesOf(values);
    const std::array<TShowValueScrollBar*, 6> sliders = Sliders();
    for (size_t i = 0; i < sliders.size(); ++i)
        if (sliders[i])
            sliders[i]->SetValue(numbers[i]);
}

myImageColorAdjustInfo TColorAdjustView::GetScrollbarValues() const {
    // A missing slider leaves its field at the record's default.
    myImageColorAdjustInfo values;
    const std::array<SInt16*, 6> fields = colourFieldsOf(values);
    const std::array<TShowValueScrollBar*, 6> sliders = Sliders();
    for (size_t i = 0; i < sliders.size(); ++i)
        if (sliders[i])
            *fields[i] = SInt16(sliders[i]->GetValue());
    return values;
}

void TColorAdjustView::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // Slider moves end here and are not passed to the base class; outside one-up mode they change
    // nothing in the picture until apply.
    if (auto* slider = dynamic_cast<TShowValueScrollBar*>(source); slider && eventNumber == mValueSliderMoved) {
        // The slider shows its own value; the one-up view follows every move.
        if (inputHandlerShell().GetAppMode() == kOneUpMode)
            CalculateNewValues(false);
        return;
    }
    const auto* view = dynamic_cast<const TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    if (identifier == kReset) {
        // Zeroing comes first because CalculateNewValues reads the sliders again and would
        // otherwise bring the old colour back.
        ResetAllScrollbars();
        ResetValuesForOffscreen();
        CalculateNewValues(true);
        return;
    }
    if (identifier == kApply)
        CalculateNewValues(true);
    // Apply continues to the base class after its work, unlike reset, which returns above.
    TView::DoEvent(eventNumber, source);
}

GWorldPtr TColorAdjustView::GetOffscreenAndColorSettings(myImageColorAdjustInfo*) { return nullptr; }

GWorldPtr TColorAdjustView::GetOriginalImage() { return nullptr; }

GWorldPtr TDropPictureColorAdjustView::GetOffscreenAndColorSettings(myImageColorAdjustInfo* out) {
    vorn::TDropImagePicture* picture = TargetPicture();
    if (!picture || !picture->HasPicture())
        return nullptr;
    // `out` may be null when the caller wants only the picture.
    if (out)
        picture->GetColorAdjustValues(out);
    return picture->Preview();
}

GWorldPtr TDropPictureColorAdjustView::GetOriginalImage() {
    vorn::TDropImagePicture* picture = TargetPicture();
    // Ownership passes to the caller with release().
    return picture ? picture->GetOriginalPreviewImage().release() : nullptr;
}

void TDropPictureColorAdjustView::DrawWithNewSettings() {
    if (vorn::TDropImagePicture* picture = TargetPicture())
        picture->RedrawImageWithNewColorSettings(fColorValues, true);
}

void TDropPictureColorAdjustView::ResetValuesForOffscreen() {
    // Draws with an empty record and leaves fColorValues as it is.
    if (vorn::TDropImagePicture* picture = TargetPicture())
        picture->RedrawImageWithNewColorSettings({}, true);
}

/*
 * Lets the operator tune saturation, brightness and contrast and shows the result on the current
 * input image. A slider event stores its value in the shared vorn::gImageAdjustments, then
 * ShowAdjustedImage has GetAdjustedImage run the adjustment chain into an offscreen the panel
 * owns. The window's 'pict' view only borrows that offscreen.
 */
#include "windows/droppage/CIFilterColorAdjustView.h"

#include "windows/droppage/ShowValueScrollBar.h"
#include "imaging/AdjustmentChain.h"
#include "imaging/ImageAdjustments.h"
#include "imaging/ImageFileReading.h"
#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/VORNFileHandler.h"

namespace {

constexpr OSType kSaturation = fourCC("satu");
constexpr OSType kBrightness = fourCC("brgh");
constexpr OSType kContrast = fourCC("cont");
constexpr OSType kPicture = fourCC("pict");

// The caller owns the result; it is null when there is no input handler or no current file.
vorn::tOwnedOffscreen currentInputImage() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    FSSpec file;
    if (!handler || handler->GetCurrentFile(&file) <= 0)
        return nullptr;
    return vorn::tOwnedOffscreen(getGWorldFromFileSpec(file));
}

void setSlider(TView& panel, OSType identifier, long minimum, long maximum, long value) {
    if (auto* slider = findSubViewAs<TShowValueScrollBar>(panel, identifier)) {
        slider->SetRange(minimum, maximum);
        slider->SetValue(value);
    }
}

} // namespace

// Not a question: the stand-in reads the current input image, the answer in the program; tests install their own.
constinit vorn::Installed<CurrentImageSource> gCIFilterImageSource{currentInputImage};

void TMyCIFilterColorAdjustView::DoPostCreate() {
    TView::DoPostCreate();
    fAdjustedWorld.reset();
    // Sliders work in hundredths: 100 is a factor of 1.0 for saturation and contrast, while
    // brightness is an offset around 0.
    setSlider(*this, kSaturation, 0, 300, 100);
    setSlider(*this, kBrightness, -100, 100, 0);
    setSlider(*this, kContrast, 25, 400, 100);
    // These repeat the slider positions just set, as DoEvent compares against them to detect a
    // change.
    fSaturation = 100;
    fContrast = 100;
    fBrightness = 0;
    ShowAdjustedImage();
}

void TMyCIFilterColorAdjustView::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* slider = dynamic_cast<const TShowValueScrollBar*>(source);
    const OSType identifier = slider ? slider->GetIdentifier() : 0;
    // Points at the remembered value of the slider that sent the event; null means the event is
    // not ours and goes to TView.
    short* last = identifier == kSaturation ? &fSaturation
                  : identifier == kBrightness ? &fBrightness
                  : identifier == kContrast   ? &fContrast
                                              : nullptr;
    if (!last) {
        TView::DoEvent(eventNumber, source);
        return;
    }
    const auto value = short(slider->GetValue());
    // A repeated event with the same value would only recompute the same picture.
    if (value == *last)
        return;
    *last = value;
    const vorn::tAdjustment which = identifier == kSaturation ? vorn::tAdjustment::saturation
                                    : identifier == kBrightness ? vorn::tAdjustment::brightness
                                                                : vorn::tAdjustment::contrast;
    // A contrast slider at 150 gives 1.5 and a brightness slider at -40 gives -0.4, each then
    // passed through limitedValue.
    vorn::gImageAdjustments[which] = vorn::limitedValue(which, value / 100.0);
    ShowAdjustedImage();
}

// The returned offscreen stays the panel's and is reused by the next call, so callers must not
// free it. Null means there was no image, no memory for the offscreen, or a failed lock or
// adjustment.
GWorldPtr TMyCIFilterColorAdjustView::GetAdjustedImage() {
    const vorn::tOwnedOffscreen image = gCIFilterImageSource.get()();
    if (!image)
        return nullptr;
    const Rect bounds = portBounds(image.get());
    // An offscreen of other bounds cannot take the new image and is replaced.
    if (fAdjustedWorld && !(portBounds(fAdjustedWorld.get()) == bounds))
        fAdjustedWorld.reset();
    if (!fAdjustedWorld)
        fAdjustedWorld.reset(myNewGWorld(&bounds));
    if (!fAdjustedWorld)
        return nullptr;
    const vorn::CLockedPixels from(image.get());
    const vorn::CLockedPixels to(fAdjustedWorld.get());
    if (!from.isLocked() || !to.isLocked() || !vorn::AdjustmentChain(vorn::gImageAdjustments).apply(from.view(), to.view()))
        return nullptr;
    return fAdjustedWorld.get();
}

// The picture is detached before the image is recomputed, because GetAdjustedImage may free the
// offscreen it was showing. If that call fails, the picture stays without one.
void TMyCIFilterColorAdjustView::ShowAdjustedImage() {
    TWindow* window = GetWindow();
    auto* picture = window ? findSubViewAs<TOffscreenPicture>(*window, kPicture) : nullptr;
    if (!picture)
        return;
    // The panel keeps its offscreen: the picture only shows it.
    picture->ShowOffscreen(nullptr);
    if (GWorldPtr adjusted = GetAdjustedImage()) {
        picture->ShowOffscreen(adjusted);
        // The pointer is often the same as before with new pixels in it, so the change is
        // announced separately.
        picture->OffscreenChanged();
    }
}

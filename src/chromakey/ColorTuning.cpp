/*
 * Keeps two managers in step on one colour: the editor, which holds the real key, and a private
 * preview that keys a single pixel for the swatch. Bind must come first, since it copies the
 * editor's block into fSaved and makes the preview. After that, slider moves go to the preview
 * alone, while steps and released sliders go to the editor and mark it as reshaped. Close uses
 * fSaved to take the changes back.
 */
#include "chromakey/ColorTuning.h"

#include "chromakey/KeyerManager.h"
#include "imaging/Offscreen.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>

namespace {

constexpr Rect kOnePixel{0, 0, 1, 1};

// Writes the one pixel at the base address, alpha first. With a world of one pixel no row offset
// is needed.
void writePixel(GWorldPtr world, const UInt8 argb[4]) {
    PixMapHandle pixels = GetGWorldPixMap(world);
    std::copy_n(argb, 4, reinterpret_cast<UInt8*>(GetPixBaseAddr(pixels)));
}

const UInt8* readPixel(GWorldPtr world) {
    return reinterpret_cast<const UInt8*>(GetPixBaseAddr(GetGWorldPixMap(world)));
}

// The display's defocus is off while the swatch is keyed: one pixel has no edge to soften.
class CNoDefocus {
public:
    // A scope guard on a global flag: the destructor turns it on again on every way out of
    // RenderPreview.
    CNoDefocus() { gUseDefocus = 0; }
    ~CNoDefocus() { gUseDefocus = 1; }
};

} // namespace

CColorTuning::CColorTuning(TKeyerMgr2& editor) : fEditor(editor) {}

CColorTuning::~CColorTuning() {
    // The output world is only lent to the preview, and fOutput owns it. The pointer is taken back
    // before the preview is destroyed, which happens before fOutput frees the world because
    // members go in reverse order of declaration.
    if (fPreview)
        fPreview->SetOutGWorldPtr(nullptr);
}

// Changes the editor and the remembered colour only; Bind repeats the same calls on the preview
// itself.
void CColorTuning::FineTune(const RGBColor& color) {
    fColor = color;
    fSample = pixeli{color.red, color.green, color.blue, 0};
    fEditor.SetSampleColor(fSample);
    fEditor.SetOperationMode(kKeyFineTune);
    (void)fEditor.Reshape(0, 0, false);
}

bool CColorTuning::Bind(const pixeli& sample, Point imagePosition) {
    // The sample's channels hold 8-bit values in 16-bit fields, so they are widened first: 51
    // becomes 13107.
    FineTune({widenSampleChannel(sample.r), widenSampleChannel(sample.g), widenSampleChannel(sample.b)});
    fImagePosition = imagePosition;
    // Done once: later colours reuse this manager and leave fSaved alone, so closing without
    // saving also undoes what was done for the colours bound in between.
    if (!fPreview) {
        fSaved = *fEditor.GetParameters();
        fPreview = std::make_unique<TKeyerMgr2>();
        fPreview->SetParameters(fSaved);
    }
    // The clicked pixel of both images; the sample itself on a backdrop of black where the
    // manager holds no picture there.
    UInt8 foreground[4] = {0, UInt8(sample.r), UInt8(sample.g), UInt8(sample.b)};
    UInt8 background[4] = {0, 0, 0, 0};
    (void)fEditor.GetLoadedPixels(imagePosition.h, imagePosition.v, foreground, background);
    vorn::tOwnedOffscreen foregroundWorld(myNewGWorld(&kOnePixel));
    vorn::tOwnedOffscreen backgroundWorld(myNewGWorld(&kOnePixel));
    if (!fOutput)
        fOutput = vorn::tOwnedOffscreen(myNewGWorld(&kOnePixel));
    // Starts as a failure, so that a world that could not be made and a failed InitializeNew take
    // the same way out below.
    int result = kKeyerNoMemory;
    if (foregroundWorld && backgroundWorld && fOutput) {
        writePixel(foregroundWorld.get(), foreground);
        writePixel(backgroundWorld.get(), background);
        // From release() on, the local owners no longer free these worlds, so each must be taken
        // in by the manager or disposed of by hand below.
        fPreview->SetFGGWorldPtr(foregroundWorld.release());
        fPreview->SetBGGWorldPtr(backgroundWorld.release());
        result = fPreview->InitializeNew();
        // What the manager did not take in stays ours to free.
        if (GWorldPtr left = fPreview->GetFGGWorldPtr())
            myDisposeGWorld(left);
        if (GWorldPtr left = fPreview->GetBGGWorldPtr())
            myDisposeGWorld(left);
        // Cleared so that the manager keeps no pointer to a world just disposed of.
        fPreview->SetFGGWorldPtr(nullptr);
        fPreview->SetBGGWorldPtr(nullptr);
    }
    if (result != 0) {
        DisplayNormalMessage("Not enough memory availabe\xE2\x80\xA6");
        return false;
    }
    fPreview->SetOutGWorldPtr(fOutput.get());
    fPreview->SetSampleColor(fSample);
    fPreview->SetOperationMode(kKeyFineTune);
    (void)fPreview->Reshape(0, 0, false);
    RenderPreview();
    return true;
}

void CColorTuning::RenderPreview() {
    // A preview can exist without an output world, when Bind could not allocate one.
    if (!fPreview || !fOutput)
        return;
    CNoDefocus noDefocus;
    fPreview->SetReshaped(1);
    (void)fPreview->DisplayImage();
}

RGBColor CColorTuning::SwatchColor() const {
    if (!fOutput)
        return fColor;
    // Byte 0 is alpha and is skipped.
    const UInt8* p = readPixel(fOutput.get());
    return {widenSampleChannel(p[1]), widenSampleChannel(p[2]), widenSampleChannel(p[3])};
}

// The count moves by one for three manager steps: two steps up and one down leave it at 1. A
// direction of 0 counts as down.
void CColorTuning::Step(tTuneShell shell, int direction) {
    fSteps[index(shell)] += direction > 0 ? 1 : -1;
    for (int i = 0; i < 3; ++i) {
        switch (shell) {
        case tTuneShell::spill:
            direction > 0 ? fEditor.SpillPlus() : fEditor.SpillMinus();
            break;
        case tTuneShell::matte:
            direction > 0 ? fEditor.MattePlus() : fEditor.MatteMinus();
            break;
        case tTuneShell::detail:
            direction > 0 ? fEditor.DetailPlus() : fEditor.DetailMinus();
            break;
        }
    }
    fEditor.SetReshaped(1);
}

namespace {

// Shared by the preview and the editor, so that the swatch and the released slider run the same
// reshaping.
void applyShellSlider(TKeyerMgr2& manager, tTuneShell shell, long value) {
    switch (shell) {
    case tTuneShell::spill:
        manager.Reshape_for_spill_slider(float(value));
        break;
    case tTuneShell::matte:
        manager.Reshape_for_trans_slider(float(value));
        break;
    case tTuneShell::detail:
        manager.Reshape_for_detail_slider(float(value));
        break;
    }
}

} // namespace

void CColorTuning::PreviewSlider(tTuneShell shell, long value) {
    if (!fPreview)
        return;
    applyShellSlider(*fPreview, shell, value);
    RenderPreview();
}

void CColorTuning::ApplySlider(tTuneShell shell, long value) {
    // The position is absolute, so matte and detail restart from fSaved: released at 5000 and then
    // at 8000, the slider is applied as 8000 to the kept block, not on top of 5000. The test of
    // fPreview matters because fSaved holds the editor's block only after Bind.
    if (shell != tTuneShell::spill && fPreview)
        fEditor.SetParameters(fSaved);
    applyShellSlider(fEditor, shell, value);
    fEditor.SetReshaped(1);
}

void CColorTuning::ApplyRelative(tTuneShell shell, long value) {
    long& last = fRelative[index(shell)];
    // One manager step per unit moved: from 10 to -5 the difference is -15, so fifteen minus steps
    // follow. An unchanged position makes none.
    const long difference = value - last;
    for (long i = 0; i < (difference < 0 ? -difference : difference); ++i) {
        switch (shell) {
        case tTuneShell::spill:
            difference > 0 ? fEditor.SpillPlus() : fEditor.SpillMinus();
            break;
        case tTuneShell::matte:
            difference > 0 ? fEditor.MattePlus() : fEditor.MatteMinus();
            break;
        case tTuneShell::detail:
            difference > 0 ? fEditor.DetailPlus() : fEditor.DetailMinus();
            break;
        }
    }
    last = value;
    fEditor.SetReshaped(1);
}

void CColorTuning::PickColor(const RGBColor& color) { FineTune(color); }

void CColorTuning::Close(bool save) {
    // Abandon sets the same flag, so a Close after it returns before touching a manager that is
    // gone.
    if (fClosed)
        return;
    fClosed = true;
    if (!save && fPreview) {
        fEditor.SetParameters(fSaved);
        fEditor.SetReshaped(1);
    }
    fEditor.SetOperationMode(kKeyFineTune);
}

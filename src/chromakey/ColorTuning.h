#pragma once
// Tuning the key on one colour: the colour under a fine-tune click is bound to the key view's
// manager, and the key's three shells (spill, matte or transparency, detail) are pushed along
// the colour's tuning axes by steps and sliders. A private manager keys 1×1 copies of the clicked
// pixel, so that a slider's move is previewed as a swatch without keying the picture. The block
// the manager had when the first colour was bound is kept: closing without saving gives it back.

#include "chromakey/ChromaKeySettings.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/toolbox/Geometry.h"

#include <array>
#include <memory>

class TKeyerMgr2;

// An 8-bit sample channel widened to 16 bits (255 gives 65535, 128 gives 32896).
inline UInt16 widenSampleChannel(UInt16 value) { return UInt16(double(value) * 65535.0 / 255.0); }

enum class tTuneShell { spill = 0, matte = 1, detail = 2 };

// What the window shows of the steps made: the step buttons' counts and where the relative
// sliders were let go.
struct tTuningCounts {
    std::array<int, 3> steps{};
    std::array<long, 3> relative{};
    bool operator==(const tTuningCounts&) const = default;
};

class CColorTuning {
public:
    // The manager is not owned and must outlive the tuning.
    explicit CColorTuning(TKeyerMgr2& editor);
    ~CColorTuning();
    CColorTuning(const CColorTuning&) = delete;
    CColorTuning& operator=(const CColorTuning&) = delete;

    // Binds the colour of the 8-bit sample clicked at the image position: the manager fine-tunes
    // on it and the swatch shows it keyed. The first binding keeps the manager's block. False
    // when the preview cannot be made (told); the swatch stays as it was.
    bool Bind(const pixeli& sample, Point imagePosition);
    bool IsBound() const { return fPreview != nullptr; }

    RGBColor Color() const { return fColor; }
    // The bound colour as the preview keys it, 16 bits a channel.
    RGBColor SwatchColor() const;

    // A step button: the shell's count moves by one and the manager steps three times.
    void Step(tTuneShell shell, int direction);
    int StepCount(tTuneShell shell) const { return fSteps[index(shell)]; }
    // An absolute slider (-32000 to 32000) moving: only the swatch follows.
    void PreviewSlider(tTuneShell shell, long value);
    // An absolute slider let go: the manager applies it; the matte and detail start from the kept
    // block each time, the spill from the key as it is.
    void ApplySlider(tTuneShell shell, long value);
    // A relative slider (-100 to 100) let go: the manager steps by the difference from its last
    // position.
    void ApplyRelative(tTuneShell shell, long value);
    long RelativePosition(tTuneShell shell) const { return fRelative[index(shell)]; }
    // The relative sliders put back in the middle: the next move steps from there.
    void ResetRelative() { fRelative = {}; }
    tTuningCounts Counts() const { return {fSteps, fRelative}; }
    // Undo and Redo of a step put the counts back with the block.
    void SetCounts(const tTuningCounts& counts) {
        fSteps = counts.steps;
        fRelative = counts.relative;
    }
    // Another colour picked: the manager fine-tunes on it.
    void PickColor(const RGBColor& color);

    // Closing: without `save` the manager takes the kept block back; either way it ends in the
    // fine-tune mode. Safe to call again.
    void Close(bool save);
    // Closing once the manager is gone: nothing of it is touched.
    void Abandon() { fClosed = true; }
    const fixcoef& SavedBlock() const { return fSaved; }

private:
    static std::size_t index(tTuneShell shell) { return std::size_t(shell); }
    void FineTune(const RGBColor& color);
    void RenderPreview();

    TKeyerMgr2& fEditor;
    RGBColor fColor{};
    pixeli fSample{};
    Point fImagePosition{};
    fixcoef fSaved;
    vorn::tOwnedOffscreen fOutput;
    std::unique_ptr<TKeyerMgr2> fPreview;
    std::array<int, 3> fSteps{};
    std::array<long, 3> fRelative{};
    bool fClosed = false;
};

#pragma once
// The keying manager: ties the keying algorithm to offscreen images. It keeps the foreground
// and background as compact 8-bit planes (the keying widens a channel to value * 256 as it
// reads it), the keyed foreground as 16-bit pixels, the external mask's green channel, the
// parameter block twice (the algorithm's working copy and the exported copy callers edit), the
// operation and display modes and the matte-defocus values, and renders into an output
// offscreen on request. The composite and the matte are made from the keyed pixels while they
// are drawn, so no map of them is kept: 18 bytes a pixel (the matte's plane for its defocus
// among them; 19 with an external mask). The blurred spill reference is made in the keyed map
// itself; while keying, the blurs take only their scratch lines.

#include "chromakey/KeyAlgorithm.h"
#include "platform/toolbox/LargeMemory.h"
#include "imaging/Offscreen.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

// Whether the display defocuses the matte (the colour tuning window turns it off for its
// swatch). Event thread only.
extern SInt16 gUseDefocus;

// Operation modes: what a sample does to the key.
enum : SInt16 {
    kKeySelectBackground = 0,
    kKeyCleanBackground = 1,
    kKeyCleanForeground = 2,
    kKeyFineTune = 3,
    kKeySpillSample = 4,
    kKeyMatteSample = 5,
    kKeyTuneAxis = 6,
};

// Results of the initialisations and the display.
// kKeyerStopped: a worker's keying was stopped before its output was drawn whole.
enum : int { kKeyerNoMemory = -1, kKeyerMissingImage = -2, kKeyerStopped = -3 };

namespace vorn {

// A zero-filled buffer of n items; empty when it cannot be allocated.
template <class T> class tKeyBuffer {
public:
    [[nodiscard]] bool allocate(std::size_t count) {
        fData = newLargeArray<T>(count);
        if (fData)
            std::uninitialized_value_construct_n(fData.get(), count);
        fCount = fData ? count : 0;
        return fData != nullptr;
    }
    void release() { fData.reset(), fCount = 0; }
    T* get() const { return fData.get(); }
    std::size_t size() const { return fCount; }
    explicit operator bool() const { return fData != nullptr; }

private:
    tLargeArray<T> fData;
    std::size_t fCount = 0;
};

} // namespace vorn

class TKeyerMgr {
public:
    TKeyerMgr();
    virtual ~TKeyerMgr();
    TKeyerMgr(const TKeyerMgr&) = delete;
    TKeyerMgr& operator=(const TKeyerMgr&) = delete;

    // The foreground, background and keyed planes for the current size; false when one of them
    // cannot be had or the size is empty.
    [[nodiscard]] virtual bool AllocateMemory();
    virtual void CleanMemory();
    [[nodiscard]] virtual bool AllocateMemory3();
    [[nodiscard]] bool AllocateMemory1();
    [[nodiscard]] bool AllocateMemory2();

    GWorldPtr SetFGGWorldPtr(GWorldPtr world) { return fForegroundWorld = world; }
    GWorldPtr SetBGGWorldPtr(GWorldPtr world) { return fBackgroundWorld = world; }
    GWorldPtr SetOutGWorldPtr(GWorldPtr world) { return fOutputWorld = world; }
    GWorldPtr GetFGGWorldPtr() const { return fForegroundWorld; }
    GWorldPtr GetBGGWorldPtr() const { return fBackgroundWorld; }
    GWorldPtr GetOutGWorldPtr() const { return fOutputWorld; }
    SInt16 SetImageSizeX(SInt16 width) { return fWidth = width < 0 ? 0 : width; }
    SInt16 SetImageSizeY(SInt16 height) { return fHeight = height < 0 ? 0 : height; }
    SInt16 GetImageSizeX() const { return fWidth; }
    SInt16 GetImageSizeY() const { return fHeight; }

    // A 32-bit offscreen to a map of 16-bit pixels (each byte times 256) and back (alpha 0), over
    // the offscreen's bounds; 0, or -1 after 4101/1 (no map) or 4101/2 (no offscreen).
    [[nodiscard]] static int ConvertGWorldToPIXELMap(GWorldPtr world, pixeli* map);
    [[nodiscard]] static int ConvertPIXELMapToGWorld(GWorldPtr world, const pixeli* map);
    // The stored offscreens into the manager's planes: 0 or -1.
    [[nodiscard]] int ConvertFGGWorldToPIXELMap();
    [[nodiscard]] int ConvertBGGWorldToPIXELMap();
    // One pixel's 8-bit red, green and blue, not widened; 0, or -1 outside the offscreen.
    [[nodiscard]] static int GetPixelValueFromGWorld(GWorldPtr world, SInt16 x, SInt16 y, pixeli* pixel);

    // The 8-bit foreground and background pixels (alpha, red, green, blue) at (x, y) as loaded;
    // false outside the image or before the planes are loaded.
    [[nodiscard]] bool GetLoadedPixels(SInt16 x, SInt16 y, UInt8 foreground[4], UInt8 background[4]) const;

    // Keeps both offscreens: 0, kKeyerMissingImage, kKeyerNoMemory or a conversion result.
    [[nodiscard]] int Initialize();
    // Converts both offscreens and disposes of each once converted: 0, kKeyerMissingImage
    // (nothing allocated), kKeyerNoMemory, or -1 when an offscreen cannot be read (it stays the
    // caller's).
    [[nodiscard]] int InitializeNew();

    // Copies the working block into the exported one and returns the exported one.
    virtual fixcoef* GetParameters();
    virtual void SetParameters(const fixcoef& block);

    void SetOperationMode(SInt16 mode) { fOperationMode = mode; }
    SInt16 GetOperationMode() const { return fOperationMode; }
    void SetDisplayMode(SInt16 mode) { fDisplayMode = mode; }
    SInt16 GetDisplayMode() const { return fDisplayMode; }
    void SetReshaped(SInt16 reshaped) { fReshaped = reshaped; }
    SInt16 GetReshaped() const { return fReshaped; }

    // The pixel count of the planes the manager holds (bytes a keyed pixel, for reports).
    long GetPixelCount() const { return fPixelCount; }
    virtual std::size_t BytesHeld() const;

protected:
    // The planes: 8-bit pixels as the offscreens store them (alpha, red, green, blue).
    [[nodiscard]] static int convertWorldToPlane(GWorldPtr world, vorn::tKeyBuffer<UInt8>& plane, long width,
                                                 long height);
    const UInt8* foregroundPlane() const { return fForeground.get(); }
    const UInt8* backgroundPlane() const { return fBackground.get(); }
    pixeli* keyedMap() const { return fKeyed.get(); }

    pixeli fSample{};
    fixcoef fExported;
    SInt16 fWidth = 0;
    SInt16 fHeight = 0;
    long fPixelCount = 0;
    GWorldPtr fForegroundWorld = nullptr;
    GWorldPtr fBackgroundWorld = nullptr;
    GWorldPtr fOutputWorld = nullptr;
    SInt16 fDisplayMode = 0;
    SInt16 fReshaped = 0;
    SInt16 fOperationMode = 0;

private:
    vorn::tKeyBuffer<UInt8> fForeground;
    vorn::tKeyBuffer<UInt8> fBackground;
    vorn::tKeyBuffer<pixeli> fKeyed;
};

class TKeyerMgr2 : public TKeyerMgr {
public:
    // The factory block, the program-wide defocus values (gDefocusValue, gInwardFlag,
    // gShrinkValue), no exclusion mask, scaling 1.0.
    TKeyerMgr2();
    ~TKeyerMgr2() override;

    [[nodiscard]] bool AllocateMemory() override;
    void CleanMemory() override;
    [[nodiscard]] bool AllocateMemory3() override;

    fixcoef* GetParameters() override;
    void SetParameters(const fixcoef& block) override;

    void SetDefocusValues(SInt16 defocus, SInt16 inward, float shrink);
    void GetDefocusValues(SInt16* defocus, SInt16* inward, float* shrink) const;
    // Copies the three values into gDefocusValue, gInwardFlag and gShrinkValue.
    void GetDefocusValues() const;
    void SetScalingFactor(float factor) { fScalingFactor = factor < 0.5f ? 0.5f : factor; }
    float GetScalingFactor() const { return fScalingFactor; }

    // The display restores the foreground as loaded where its alpha marks the selection.
    void SetDoExternalMask(SInt16 on) { fExclusionComposite = on; }
    bool RedoExternalMask(const Rect&, bool) { return true; }
    // Builds the external mask from the shape (black inside, white outside) drawn from
    // sourceRect of an offscreen of the source's bounds into destRect of one of the output's
    // bounds. False when its offscreens or its plane cannot be made (no mask then). Turned
    // shapes (angle non-zero) are drawn unturned.
    bool SetDoExclusionMask(const tJunkMaskStructure& mask, GWorldPtr source, const Rect& sourceRect, Rect destRect,
                            SInt16 angle, bool keepOffset);
    tJunkMaskStructure GetExclusionMask() const { return fExclusionMask; }
    // Takes the other manager's mask state: the external-mask switch, the exclusion mask and its
    // plane resampled to this manager's size (a reduced copy of the same picture). False when the
    // plane cannot be had (no mask then).
    bool TakeMaskScaled(const TKeyerMgr2& from);

    // Marked while a key view keys the whole image on a worker thread: meanwhile nothing on the
    // event thread may set the manager up again (a node draws its last key instead).
    void MarkRendering(bool on) { fRendering += on ? 1 : -1; }
    bool IsRendering() const { return fRendering > 0; }

    // Keying on a worker thread. The event thread calls BeginWorker before it starts the worker,
    // which keys through WorkerDisplayImage. The event thread goes on handling events meanwhile,
    // so whatever frees or replaces an offscreen the manager draws into first calls StopWorker:
    // it asks the worker to stop drawing and waits until the worker let go (the destructor does
    // the same). EndWorker undoes BeginWorker for a worker that never ran.
    void BeginWorker();
    [[nodiscard]] int WorkerDisplayImage();
    void EndWorker();
    void StopWorker();
    bool IsWorkerBusy() const;
    // Expires when the manager is destroyed: a caller holding it across a nested event loop asks
    // before it touches the manager again.
    std::weak_ptr<const void> Lifetime() const { return fLifetime; }

    // One sample at (x, y) for the operation mode; false (nothing changed) outside the image.
    bool Reshape(SInt16 x, SInt16 y, bool take);
    // Samples the rectangle clamped to the image, at most 32,768 points, with progress.
    void Reshape(const Rect& area);

    // The colour the next Reshape(x, y, false) and the plus and minus steps work on.
    void SetSampleColor(const pixeli& sample) { fLastSample = sample; }
    pixeli GetSampleColor() const { return fLastSample; }

    void SpillPlus() { fAlgorithm.pb_spill_plus(fLastSample); }
    void SpillMinus() { fAlgorithm.pb_spill_minus(fLastSample); }
    void MattePlus() { fAlgorithm.pb_matte_plus(fLastSample); }
    void MatteMinus() { fAlgorithm.pb_matte_minus(fLastSample); }
    void DetailPlus() { fAlgorithm.pb_detail_plus(fLastSample); }
    void DetailMinus() { fAlgorithm.pb_detail_minus(fLastSample); }

    void Reshape_for_spill_slider(float value);
    void Reshape_for_trans_slider(float value);
    void Reshape_for_detail_slider(float value);

    // Keys when the key changed, then draws the composite (display mode 0) or the matte into the
    // output offscreen: noErr, or kKeyerNoMemory when keying failed (the output unchanged) or
    // drawing failed (the output partly drawn); the next call tries again. Nothing without an
    // output offscreen or keyed pixels.
    [[nodiscard]] int DisplayImage();

    std::size_t BytesHeld() const override;
    const PBSetup& Algorithm() const { return fAlgorithm; }

private:
    void applySlider(float value, float* radii, const float core[3], int keep);
    [[nodiscard]] bool drawOutput();

    PBSetup fAlgorithm;
    pixeli fLastSample{};
    vorn::tKeyBuffer<UInt8> fMask; // the mask's green byte
    // The matte while it is defocused.
    vorn::tKeyBuffer<UInt16> fMattePlane;
    SInt16 fExclusionComposite = 0;
    SInt16 fExternalMaskInUse = 0;
    float fScalingFactor = 1.0f;
    SInt16 fDefocusValue = 0;
    SInt16 fInwardFlag = 0;
    float fShrinkValue = 0;
    tJunkMaskStructure fExclusionMask;
    int fRendering = 0;
    mutable std::mutex fWorkerLock;
    std::condition_variable fWorkerDone;
    bool fWorkerBusy = false;
    std::atomic<bool> fStopWorker{false};
    std::shared_ptr<const int> fLifetime = std::make_shared<const int>(0);
};

#pragma once
// One sharpening pass over a decoded 48-bit picture through the sharpening library (bound by
// name, KodakLoader.h). The DCR decoder makes one per decode and lets it go again.

#include "capture/kodak/KodakLoader.h"

inline constexpr KPDCError kSharpenNoContext = -1111;

class TSharpenManager {
public:
    TSharpenManager() = default;
    ~TSharpenManager();
    TSharpenManager(const TSharpenManager&) = delete;
    TSharpenManager& operator=(const TSharpenManager&) = delete;

    // Loads and starts the library: the first failure, -1111 when it started without a context, 0.
    KPDCError Initialize();
    // The filter for the picture's rectangle and its sharpening triple; -1 before Initialize.
    KPDCError CreateSharpeningObject(KPDCRect rect, short s1, short s2, short s3);
    // Whether only the first plane (the lightness of a Lab buffer) is sharpened, as by default;
    // an RGB buffer has all three sharpened. Set before CreateSharpeningObject.
    void SetLightnessOnly(bool lightnessOnly) { fLightnessOnly = lightnessOnly; }
    // Sharpens the rectangle from `source` into `destination` (they may be one buffer); -1
    // without a filter.
    KPDCError Sharpen(KPDCRect* rect, KPDCPixelLayout* source, KPDCPixelLayout* destination);

private:
    KPDCRef fContext = nullptr;
    KPDCSharpenProcs_struct fSharpenProcs{};
    KPDCRef fFilter = nullptr;
    bool fLightnessOnly = true;
};

#pragma once
// The fine adjustment values between their three homes: a per-image record, the stored
// defaults ("cocoaColorDefaults" in the user defaults) and the process-wide set the adjustment
// panel edits and camera files are corrected with.

#include "imaging/ImageAdjustments.h"
#include "sittings/PerImageRecords.h"

inline constexpr const char* kCocoaColorDefaultsKey = "cocoaColorDefaults";

vorn::tImageAdjustments adjustmentsOf(const myCocoaImageColorAdjustInfo& record);
// Sets the record's ten values, leaving its reserved bytes.
void setRecordValues(myCocoaImageColorAdjustInfo& record, const vorn::tImageAdjustments& adjustments);

// The process-wide values become the stored defaults (the neutral values when none are stored).
void loadAdjustmentDefaults();
// The process-wide values become the stored defaults, written out at once.
void storeAdjustmentDefaults();

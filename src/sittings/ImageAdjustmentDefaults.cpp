#include "sittings/ImageAdjustmentDefaults.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/streams/RecordLayout.h"

vorn::tImageAdjustments adjustmentsOf(const myCocoaImageColorAdjustInfo& record) {
    vorn::tImageAdjustments adjustments;
    for (int i = 0; i < kCocoaValueCount; ++i)
        adjustments.values[std::size_t(i)] = record.values[i];
    return adjustments;
}

void setRecordValues(myCocoaImageColorAdjustInfo& record, const vorn::tImageAdjustments& adjustments) {
    for (int i = 0; i < kCocoaValueCount; ++i)
        record.values[i] = float(adjustments.values[std::size_t(i)]);
}

// The record in memory follows the store, so a default stored by an earlier run (or imported
// with the settings) is the one images without a record of their own are read with. A stored
// block of the wrong size is left alone.
myCocoaImageColorAdjustInfo* getMyCocoaImageColorDefaults() {
    static myCocoaImageColorAdjustInfo defaults;
    const std::optional<tDefaultsData> stored = defaultsData(ReadFromMyUserDefaults(kCocoaColorDefaultsKey));
    if (stored && stored->size() == kCocoaColorAdjustSize) {
        readRecord(defaults, *stored, ByteOrder::big);
        validateMyCocoaImageColorAdjustInfo(&defaults);
    }
    return &defaults;
}

void loadAdjustmentDefaults() { vorn::gImageAdjustments = adjustmentsOf(*getMyCocoaImageColorDefaults()); }

void storeAdjustmentDefaults() {
    myCocoaImageColorAdjustInfo* defaults = getMyCocoaImageColorDefaults();
    setRecordValues(*defaults, vorn::gImageAdjustments);
    WriteToMyUserDefaults(recordBytes(*defaults, ByteOrder::big), kCocoaColorDefaultsKey, true);
}

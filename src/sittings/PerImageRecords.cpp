/*
 * Converts the chroma-key image record to and from a flat run of bytes and repairs record values
 * that are out of range. Both byte forms place image properties, keying block and masks at the
 * same offsets, but differ in byte order and in how the keying block is encoded. Decoding repairs
 * nothing here, so validation is a separate call after it. Another step turns the masks when an
 * image's rotation changes.
 */
#include "sittings/PerImageRecords.h"

#include "chromakey/MaskSelection.h"

#include <cmath>
#include <cstring>

namespace {

// In the order of the kCocoaSaturation to kCocoaHue constants and equal to the initialiser of the
// record's values; the two must change together.
constexpr float kCocoaNeutralValues[kCocoaValueCount] = {1, 0, 1, 1, 1, 1, 0, 1, 0, 0};

bool colourValueInRange(SInt16 value) { return value >= -32 && value <= 32; }

// The stored form: the keying block as the chroma-key settings store it, the rest big-endian.
// The memory form of the old program: everything little-endian in its natural layout.
enum class CKForm { stored, memory };

std::vector<unsigned char> ckBytes(const tCKImageProperties& record, CKForm form) {
    const ByteOrder order = form == CKForm::stored ? ByteOrder::big : ByteOrder::little;
    // The three parts fill the buffer without gaps: properties in bytes 0 to 143, keying from 144,
    // masks from 11168 - 328 = 10840 to the end.
    std::vector<unsigned char> bytes(kCKImagePropertiesSize);
    const std::span<unsigned char> all(bytes);
    writeRecord(record.imageProperties, all.subspan(0, kImagePropertiesSize), order);
    if (form == CKForm::stored) {
        const std::vector<unsigned char> block = fixcoefStoredBytes(record.keyParameters);
        std::memcpy(bytes.data() + kCKKeyParametersOffset, block.data(), block.size());
    } else {
        writeRecord(record.keyParameters, all.subspan(kCKKeyParametersOffset, kFixcoefStoredSize), order);
    }
    writeRecord(record.masks, all.subspan(kCKMasksOffset), order);
    return bytes;
}

void readCKBytes(std::span<const unsigned char> bytes, tCKImageProperties& record, CKForm form) {
    // Must come before the subspan calls, whose offsets are valid only in a buffer of full length.
    if (bytes.size() < kCKImagePropertiesSize)
        Failure(paramErr, 0);
    const ByteOrder order = form == CKForm::stored ? ByteOrder::big : ByteOrder::little;
    // Decoded into a copy first, so that a failure leaves the caller's record whole.
    tCKImageProperties decoded;
    readRecord(decoded.imageProperties, bytes.subspan(0, kImagePropertiesSize), order);
    if (form == CKForm::stored)
        readFixcoefStoredBytes(bytes.subspan(kCKKeyParametersOffset, kFixcoefStoredSize), decoded.keyParameters);
    else
        readRecord(decoded.keyParameters, bytes.subspan(kCKKeyParametersOffset, kFixcoefStoredSize), order);
    readRecord(decoded.masks, bytes.subspan(kCKMasksOffset), order);
    record = decoded;
}

} // namespace

std::vector<unsigned char> ckImagePropertiesBytes(const tCKImageProperties& record) {
    return ckBytes(record, CKForm::stored);
}

void readCKImagePropertiesBytes(std::span<const unsigned char> bytes, tCKImageProperties& record) {
    readCKBytes(bytes, record, CKForm::stored);
}

std::vector<unsigned char> ckImagePropertiesMemoryBytes(const tCKImageProperties& record) {
    return ckBytes(record, CKForm::memory);
}

void readCKImagePropertiesMemoryBytes(std::span<const unsigned char> bytes, tCKImageProperties& record) {
    readCKBytes(bytes, record, CKForm::memory);
}

void validateProperties(tImageProperties* record) {
    if (record == nullptr)
        return;
    if (record->cropMode < 1 || record->cropMode > 6)
        record->cropMode = 1;
    // Written as "not above 0" so that a ratio that is not a number is repaired too: the crop
    // geometry divides by these.
    const auto usableRatio = [](float ratio) { return std::isfinite(ratio) && ratio > 0; };
    // The ratios are reset as a pair because they describe one shape: 3 by 0 becomes 1 by 1, not 3
    // by 1.
    if (!usableRatio(record->cropRatio1) || !usableRatio(record->cropRatio2)) {
        record->cropRatio1 = 1.0f;
        record->cropRatio2 = 1.0f;
    }
    if (record->cropPosition < 1 || record->cropPosition > 3)
        record->cropPosition = 1;
    const myImageColorAdjustInfo& c = record->colorAdjust;
    if (!colourValueInRange(c.red) || !colourValueInRange(c.green) || !colourValueInRange(c.blue) ||
        !colourValueInRange(c.dark) || !colourValueInRange(c.light) || !colourValueInRange(c.gamma))
        record->colorAdjust = {};
    if (!std::isfinite(record->rotation))
        record->rotation = 0;
    // The preview size scales the stored shift and zoom; a negative one would flip them.
    if (record->previewSize.v < 0 || record->previewSize.h < 0)
        record->previewSize = {};
}

void validateCKProperties(tCKImageProperties* record) {
    if (record != nullptr)
        validateProperties(&record->imageProperties);
}

bool ckRecordFollowsTurn(tCKImageProperties& record, float rotation) {
    // Drops fractions and full turns; a value that is not finite counts as 0.
    const auto degrees = [](float value) { return std::isfinite(value) ? long(value) % 360 : 0L; };
    tImageProperties& image = record.imageProperties;
    // Adding 360 brings a negative difference into 0 to 359: going from 270 to 0 gives -270, then
    // 90.
    const long turn = ((degrees(rotation) - degrees(image.rotation)) % 360 + 360) % 360;
    // Compared before the rotation is overwritten. Going from 0 to 360 turns no mask but still
    // counts as a change.
    const bool relabelled = image.rotation != rotation;
    image.rotation = rotation;
    Point& size = image.previewSize;
    // The new rotation is already stored here, even though the masks stay as they are.
    if (turn == 0 || size.h <= 0 || size.v <= 0)
        return relabelled;
    tCKImageMasks& masks = record.masks;
    // The masks are turned within the old preview size, on which they were drawn, so this comes
    // before the swap below.
    for (tJunkMaskStructure* mask : {&masks.firstMask, &masks.secondMask, &masks.exclusionMask})
        *mask = quarterTurnedMask(*mask, short(turn), size);
    // A quarter turn swaps the sides: a preview 200 high and 300 wide becomes 300 high and 200
    // wide.
    if (turn == 90 || turn == 270)
        size = Point{size.h, size.v};
    return true;
}

void validateMyCocoaImageColorAdjustInfo(myCocoaImageColorAdjustInfo* record) {
    if (record == nullptr)
        return;
    float* v = record->values;
    // Runs before the range checks, because comparisons with a NaN are false and would let it
    // through.
    for (int i = 0; i < kCocoaValueCount; ++i) {
        if (!std::isfinite(v[i]))
            v[i] = kCocoaNeutralValues[i];
    }
    if (v[kCocoaGamma] < 0.1f)
        v[kCocoaGamma] = 1.0f;
    if (v[kCocoaHue] <= -1.0f || v[kCocoaHue] >= 1.0f)
        v[kCocoaHue] = 0.0f;
}

void SetDefaultForMyCocoaImageColorAdjust(myCocoaImageColorAdjustInfo* record) {
    if (record == nullptr)
        return;
    *record = {};
    std::memcpy(record->values, kCocoaNeutralValues, sizeof kCocoaNeutralValues);
}

void SetDefaultForMyCocoaImageColorAdjustFromPrefs(myCocoaImageColorAdjustInfo* record) {
    if (record == nullptr)
        return;
    *record = {};
    // Only the ten values are taken from the defaults; the reserved bytes stay zero from the
    // clearing.
    std::memcpy(record->values, getMyCocoaImageColorDefaults()->values, sizeof record->values);
}

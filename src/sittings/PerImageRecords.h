#pragma once
// The three records an image file carries in its resource fork so that its framing, keying and
// colour adjustment travel with it: the image properties ('Pref' 5000), the chroma-key image
// properties ('Pref' 5001) and the Core Image colour values ('Pref' 5002). Records live in host
// order in memory; their stored (big-endian) bytes are made and read only through the functions
// below, so a caller's record is never left byte-swapped.

#include "chromakey/ChromaKeySettings.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/PreviewWindowSettings.h" // the stored form of Point
#include "settings/ColorAdjustRecords.h"

#include <span>
#include <vector>

inline constexpr OSType kImageRecordResType = fourCC("Pref");
inline constexpr short kImagePropertiesResID = 5000;
inline constexpr short kCKImagePropertiesResID = 5001;
inline constexpr short kCocoaColorAdjustResID = 5002;
inline constexpr const char* kImagePropertiesResName = "Image Properties";
inline constexpr const char* kCKImagePropertiesResName = "CK Image Properties";
inline constexpr const char* kCocoaColorAdjustResName = "Cocoa Color Adjust";

// Zoom, shift, rotation, crop and colour of one image.
struct tImageProperties {
    Point shift;        // vertical, horizontal
    SInt16 zoom = 0;
    unsigned char reserved1[2] = {};
    float rotation = 0; // degrees: 0, 90, 180 or 270
    SInt16 cropMode = 1;     // 1 to 6
    unsigned char reserved2[2] = {};
    float cropRatio1 = 1;    // above 0
    float cropRatio2 = 1;    // above 0
    SInt16 cropPosition = 1; // 1 to 3
    myImageColorAdjustInfo colorAdjust;
    // The preview picture's size (height, width) when saved from an image view; (0, 0) otherwise.
    Point previewSize;
    unsigned char reserved3[102] = {};
};

// The shift and zoom the operator gave one image in the one-up view, in pixels of the preview
// they were made on; the image keeps them while the sitting is open, its record or not.
struct tImageFraming {
    Point shift;
    SInt16 zoom = 0;
    Point previewSize; // (height, width) of that preview
};

template <> struct RecordDefinition<tImageProperties> {
    using R = tImageProperties;
    using Layout = RecordLayout<R, 144, Field<0, &R::shift>, Field<4, &R::zoom>, Field<6, &R::reserved1>,
                                Field<8, &R::rotation>, Field<12, &R::cropMode>, Field<14, &R::reserved2>,
                                Field<16, &R::cropRatio1>, Field<20, &R::cropRatio2>, Field<24, &R::cropPosition>,
                                Field<26, &R::colorAdjust>, Field<38, &R::previewSize>, Field<42, &R::reserved3>>;
};

// What follows the keying block in the chroma-key image record.
struct tCKImageMasks {
    Str63 templateName;           // the chroma-key template, not converted
    tJunkMaskStructure firstMask{0, 0, 0, 0, kOvalMaskShape};
    SInt16 defocusValue = 0;
    SInt16 inwardFlag = 0;
    float shrinkValue = 0;
    tJunkMaskStructure secondMask{0, 0, 0, 0, kOvalMaskShape};
    SInt16 secondMaskValues[2] = {}; // owned by the drag-and-drop page; only carried here
    tJunkMaskStructure exclusionMask; // its shape word is the page's exclusion value
    unsigned char reserved[216] = {};
};

template <> struct RecordDefinition<tCKImageMasks> {
    using R = tCKImageMasks;
    using Layout = RecordLayout<R, 328, Field<0, &R::templateName>, Field<64, &R::firstMask>,
                                Field<76, &R::defocusValue>, Field<78, &R::inwardFlag>, Field<80, &R::shrinkValue>,
                                Field<84, &R::secondMask>, Field<96, &R::secondMaskValues>,
                                Field<100, &R::exclusionMask>, Field<112, &R::reserved>>;
};

// The image properties with the keying of one image.
struct tCKImageProperties {
    tImageProperties imageProperties;
    fixcoef keyParameters;
    tCKImageMasks masks;
};

// The Core Image values of one image: saturation, brightness, contrast, red, green, blue,
// sharpness, gamma, exposure, hue; then reserved bytes.
struct myCocoaImageColorAdjustInfo {
    float values[10] = {1, 0, 1, 1, 1, 1, 0, 1, 0, 0};
    unsigned char reserved[1008] = {};
};

enum : int {
    kCocoaSaturation = 0,
    kCocoaBrightness,
    kCocoaContrast,
    kCocoaRed,
    kCocoaGreen,
    kCocoaBlue,
    kCocoaSharpness,
    kCocoaGamma,
    kCocoaExposure,
    kCocoaHue,
    kCocoaValueCount
};

template <> struct RecordDefinition<myCocoaImageColorAdjustInfo> {
    using R = myCocoaImageColorAdjustInfo;
    using Layout = RecordLayout<R, 1048, Field<0, &R::values>, Field<40, &R::reserved>>;
};

inline constexpr size_t kImagePropertiesSize = kStoredSize<tImageProperties>;
inline constexpr size_t kCKImagePropertiesSize = 11168;
inline constexpr size_t kCocoaColorAdjustSize = kStoredSize<myCocoaImageColorAdjustInfo>;
inline constexpr size_t kCKKeyParametersOffset = kImagePropertiesSize;
inline constexpr size_t kCKMasksOffset = kCKKeyParametersOffset + kFixcoefStoredSize;
static_assert(kCKMasksOffset + kStoredSize<tCKImageMasks> == kCKImagePropertiesSize);

// The stored bytes of the chroma-key image record: the image properties and masks big-endian,
// the keying block in the chroma-key settings' stored form.
std::vector<unsigned char> ckImagePropertiesBytes(const tCKImageProperties& record);
// Fewer than kCKImagePropertiesSize bytes throw TFailure(paramErr), the record untouched.
void readCKImagePropertiesBytes(std::span<const unsigned char> bytes, tCKImageProperties& record);
// The record as it lay in the old program's little-endian memory (the chroma-key side file).
std::vector<unsigned char> ckImagePropertiesMemoryBytes(const tCKImageProperties& record);
void readCKImagePropertiesMemoryBytes(std::span<const unsigned char> bytes, tCKImageProperties& record);

// Repairs in place: a crop mode outside 1 to 6 becomes 1; a crop ratio that is not above 0 (or
// not a number) sets both to 1; a crop position outside 1 to 3 becomes 1; a colour value
// outside -32 to 32 zeroes all six; a rotation that is not a number becomes 0; a negative
// preview size becomes (0, 0). Null does nothing.
void validateProperties(tImageProperties* record);
// Validates the leading image properties.
void validateCKProperties(tCKImageProperties* record);
// The masks of a chroma-key record lie on the picture of its preview size, as shown at its
// rotation. Brought to the picture shown at `rotation`: the masks turn with it (and the preview
// size), so that each covers what it was drawn on, and the record takes that rotation. A record
// without a preview size keeps its masks as they are. True when the record changed.
bool ckRecordFollowsTurn(tCKImageProperties& record, float rotation);
// Gamma below 0.1 becomes 1; a hue at or beyond ±1 becomes 0; any value that is not a finite
// number takes its neutral value.
void validateMyCocoaImageColorAdjustInfo(myCocoaImageColorAdjustInfo* record);

// Clears the record and sets the neutral values.
void SetDefaultForMyCocoaImageColorAdjust(myCocoaImageColorAdjustInfo* record);
// Clears the record and copies the ten values of the global defaults into it.
void SetDefaultForMyCocoaImageColorAdjustFromPrefs(myCocoaImageColorAdjustInfo* record);
// The global default colour values, as the user defaults store them under "cocoaColorDefaults"
// (ImageAdjustmentDefaults.cpp); never null.
myCocoaImageColorAdjustInfo* getMyCocoaImageColorDefaults();

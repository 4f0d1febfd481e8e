#pragma once
// The header of a printer data file handed to the print-centre application: page size, printer
// type, quantity and every printer settings record of the job. Defined once here; the stored
// form is big-endian except the single-byte flags and the image data form, which the
// print-centre application reads in the writing host's (little-endian) order.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"
#include "printing/jobs/JobFileFormat.h"
#include "settings/ColorAdjustRecords.h"
#include "settings/MediaRecords.h"
#include "settings/PrinterSettingsRecords.h"

#include <array>
#include <string_view>

inline constexpr UInt16 kPrintInfoMark = 0xA315;
inline constexpr UInt32 kPrintInfoLength = 11892;
inline constexpr UInt8 kPrintInfoSeparator = 0xEE;
inline constexpr size_t kPrintInfoTextBytes = 128;

// How the page's pixels follow the header.
enum : UInt32 {
    kImageDataJPEG = 1,
    kImageDataInterleavedRGB = 2,
    kImageDataPlanesRGB = 4,
    kImageDataPlanesCMY = 8,
    kImageDataPlanesYMC = 16,
    kImageDataPlanesBGR = 32,
};

// Value-initialised: every block the writer does not fill is zero, never leftover memory.
struct tPrintInfoStruct {
    UInt16 mark = 0;
    SInt16 width = 0;
    SInt16 height = 0;
    SInt16 printerType = 0;
    SInt16 resolution = 0;
    UInt8 mirror = 0;
    UInt8 mirrorPad = 0;
    UInt8 color = 0;
    UInt8 colorPad = 0;
    SInt16 printingPreference = 0;
    UInt8 printSettingsVariant = 0;
    UInt8 variantPad = 0;
    SInt16 quantity = 0;
    SInt16 dualOption = 0;
    SInt16 spare22 = 0;
    UInt32 imageDataLength = 0;
    UInt32 imageDataForm = 0;
    myUpdColorAdjustInfo2 sonyColor{};
    myUpdColorAdjustInfo2 secondSonyColor{};
    KodakSettings kodak{};
    myFujiColorAdjustInfo fujiColor{};
    tMediaTypePref media{};
    tMitsubishiSettings mitsubishi{};
    tShinkoPrinterSettings shinko{};
    char canvasName[kPrintInfoTextBytes] = {};
    char lastImageName[kPrintInfoTextBytes] = {};
    char packageName[kPrintInfoTextBytes] = {};
};

template <> struct RecordDefinition<tPrintInfoStruct> {
    using R = tPrintInfoStruct;
    using Layout =
        RecordLayout<R, kPrintInfoLength, Field<0, &R::mark>, Field<2, &R::width>, Field<4, &R::height>,
                     Field<6, &R::printerType>, Field<8, &R::resolution>, Field<10, &R::mirror>,
                     Field<11, &R::mirrorPad>, Field<12, &R::color>, Field<13, &R::colorPad>,
                     Field<14, &R::printingPreference>, Field<16, &R::printSettingsVariant>, Field<17, &R::variantPad>,
                     Field<18, &R::quantity>, Field<20, &R::dualOption>, Field<22, &R::spare22>,
                     Field<24, &R::imageDataLength>, Field<28, &R::imageDataForm, Unswapped>, Field<32, &R::sonyColor>,
                     Field<208, &R::secondSonyColor>, Field<384, &R::kodak>, Field<416, &R::fujiColor>,
                     Field<698, &R::media>, Field<832, &R::mitsubishi>, Field<11128, &R::shinko>,
                     Field<11508, &R::canvasName>, Field<11636, &R::lastImageName>, Field<11764, &R::packageName>>;
};

// The stored bytes of the header, as the file holds them after the length word.
std::array<unsigned char, kPrintInfoLength> swapPrintInfo(const tPrintInfoStruct& info);

// The header of a job's printer data file, filled from the job's records: mark, printer type,
// resolution, canvas flags, printing-preference word, variant byte (for the Sony types with a
// media record the low byte of the Sony colour record's second word), quantity, the spool
// folder settings' 'dual' word, the colour, Kodak, Fuji, media, Mitsubishi and Shinko records
// with the per-type media word replacements, the image data form, and the canvas, last image
// (base name) and package names. A record the job does not carry stays zero.
tPrintInfoStruct printInfoForJob(const tJobFileHeader& header, std::string_view lastImageName, SInt16 dualOption);

// Copies UTF-8 `text` into a text field: at most 127 bytes, never half a character, and always
// the terminating zero.
void setPrintInfoText(char (&field)[kPrintInfoTextBytes], std::string_view text);

// The job's second media record replaces word 1 (media type) for printer types 24, 29 and 33
// and words 2 and 5 for type 33; the Mitsubishi media record's word 2 replaces word 2 for type
// 23. The second colour record is kept only for types 24, 29 and 33 and zeroed for all others.
void adjustPrintInfoForPrinterType(tPrintInfoStruct& info, const tMediaTypePref& secondMedia,
                                   const tMitsubishiMediaPref& mitsubishiMedia);

// The image data form of a printer type.
UInt32 imageDataFormForPrinterType(short printerType);

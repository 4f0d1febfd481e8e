/*
 * Gathers a job's header into one print information block and turns that block into big-endian
 * bytes. printInfoForJob copies the fields, then adjustPrintInfoForPrinterType replaces or clears
 * those that depend on the printer type, and last the three names are put in as UTF-8.
 * swapPrintInfo is a separate step on the finished block.
 */
#include "spooler/output/PrintInfoRecord.h"

#include <algorithm>
#include <cstring>

std::array<unsigned char, kPrintInfoLength> swapPrintInfo(const tPrintInfoStruct& info) {
    std::array<unsigned char, kPrintInfoLength> bytes{};
    writeRecord(info, std::span<unsigned char>(bytes), ByteOrder::big);
    return bytes;
}

void setPrintInfoText(char (&field)[kPrintInfoTextBytes], std::string_view text) {
    // Clears the whole field first, so the text is ended by a zero and no old bytes stay behind
    // it.
    std::memset(field, 0, sizeof field);
    // One byte is kept for the closing zero. If the cut falls between the bytes C3 A9 of "é",
    // text[n] is A9, a continuation byte, and n steps back so that C3 is dropped too.
    size_t n = std::min(text.size(), kPrintInfoTextBytes - 1);
    // A cut inside a multi-byte character goes back to the character's start.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    // An empty view may hold a null pointer, which memcpy must not be given even for 0 bytes.
    if (n > 0)
        std::memcpy(field, text.data(), n);
}

namespace {

// The same three types return early from adjustPrintInfoForPrinterType; the two lists must agree,
// or a block would mix whole and replaced media words.
bool isKodakWithOwnMedia(short printerType) { return printerType == 24 || printerType == 29 || printerType == 33; }

// The Sony types whose variant byte is the low byte of their colour record's second word.
bool takesVariantFromSonyRecord(short printerType) {
    switch (printerType) {
    case 9:
    case 21:
    case 37:
    case 39:
    case 41:
    case 42:
        return true;
    default:
        return false;
    }
}

} // namespace

tPrintInfoStruct printInfoForJob(const tJobFileHeader& header, std::string_view lastImageName, SInt16 dualOption) {
    tPrintInfoStruct info;
    info.mark = kPrintInfoMark;
    info.printerType = header.printerType;
    info.resolution = header.resolution;
    info.mirror = header.mirror;
    info.color = header.inColor;
    info.printingPreference = header.printingPreference;
    // Only the low byte is taken: a word of 0x0203 gives 3. The other types use the header's own
    // variant flag.
    info.printSettingsVariant = takesVariantFromSonyRecord(header.printerType)
                                    ? UInt8(UInt16(header.color.sony.useFlag) & 0xFF)
                                    : header.variantFlag;
    info.quantity = header.quantity;
    info.dualOption = dualOption;
    info.imageDataForm = imageDataFormForPrinterType(header.printerType);
    info.sonyColor = header.color.sony;
    // Filled for every type here; the adjustment below clears it again for all but types 24, 29
    // and 33.
    info.secondSonyColor = header.color.kodakColor;
    info.kodak = header.color.kodak;
    info.fujiColor = header.color.fuji;
    // The Kodak types carry their own media record; only its replaced words reach the block.
    if (!isKodakWithOwnMedia(header.printerType))
        info.media = header.media.media;
    info.mitsubishi = header.color.mitsubishi;
    info.shinko = header.color.shinko;
    // Must come after the media and second colour fields are set, since it overwrites parts of
    // both.
    adjustPrintInfoForPrinterType(info, header.media.media, header.media.mitsubishi);
    // Converted before it is cut, because the field's limit counts UTF-8 bytes and a Mac OS Roman
    // character can take more than one.
    setPrintInfoText(info.canvasName, pascalToUtf8(header.canvasName.bytes));
    setPrintInfoText(info.lastImageName, lastImageName);
    setPrintInfoText(info.packageName, pascalToUtf8(header.packageName.bytes));
    return info;
}

void adjustPrintInfoForPrinterType(tPrintInfoStruct& info, const tMediaTypePref& secondMedia,
                                   const tMitsubishiMediaPref& mitsubishiMedia) {
    switch (info.printerType) {
    case 33:
        // Type 33 takes these two words and then the media type with 24 and 29, which get the
        // media type alone.
        info.media.cutChoice = secondMedia.cutChoice;
        info.media.option5 = secondMedia.option5;
        [[fallthrough]];
    case 24:
    case 29:
        info.media.mediaType = secondMedia.mediaType;
        // Returns rather than breaks, so that these types keep their second colour record.
        return;
    case 23:
        // Only the cut word comes from the Mitsubishi record; the rest of the media stays as the
        // job's common record had it.
        info.media.cutChoice = mitsubishiMedia.cutFlag;
        break;
    default:
        break;
    }
    info.secondSonyColor = myUpdColorAdjustInfo2{};
}

// The form depends on the printer type alone; a type not listed gets interleaved RGB.
UInt32 imageDataFormForPrinterType(short printerType) {
    switch (printerType) {
    case 5:
    case 6:
    case 33:
        return kImageDataPlanesBGR;
    case 23:
    case 32:
    case 36:
    case 44:
        return kImageDataPlanesRGB;
    case 30:
        return kImageDataJPEG;
    default:
        return kImageDataInterleavedRGB;
    }
}

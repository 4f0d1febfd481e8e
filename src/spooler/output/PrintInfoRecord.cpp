#include "spooler/output/PrintInfoRecord.h"

#include <algorithm>
#include <cstring>

std::array<unsigned char, kPrintInfoLength> swapPrintInfo(const tPrintInfoStruct& info) {
    std::array<unsigned char, kPrintInfoLength> bytes{};
    writeRecord(info, std::span<unsigned char>(bytes), ByteOrder::big);
    return bytes;
}

void setPrintInfoText(char (&field)[kPrintInfoTextBytes], std::string_view text) {
    std::memset(field, 0, sizeof field);
    const size_t n = std::min(text.size(), kPrintInfoTextBytes - 1);
    std::memcpy(field, text.data(), n);
}

void adjustPrintInfoForPrinterType(tPrintInfoStruct& info, const tMediaTypePref& secondMedia,
                                   const tMitsubishiMediaPref& mitsubishiMedia) {
    switch (info.printerType) {
    case 33:
        info.media.cutChoice = secondMedia.cutChoice;
        info.media.option5 = secondMedia.option5;
        [[fallthrough]];
    case 24:
    case 29:
        info.media.mediaType = secondMedia.mediaType;
        return;
    case 23:
        info.media.cutChoice = mitsubishiMedia.cutFlag;
        break;
    default:
        break;
    }
    info.secondSonyColor = myUpdColorAdjustInfo2{};
}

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

#include "spooler/output/PrintInfoRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintInfoRecord, MediaWordsAndSecondColourByPrinterType) {
    struct tCase {
        short printerType;
        SInt16 mediaType, cut, option5;
        bool keepsSecondColour;
    };
    const tCase cases[] = {
        {24, 7, 1, 2, true}, {29, 7, 1, 2, true}, {33, 7, 8, 9, true}, {23, 1, 5, 2, false}, {12, 1, 1, 2, false},
    };
    tMediaTypePref second;
    second.mediaType = 7, second.cutChoice = 8, second.option5 = 9;
    tMitsubishiMediaPref mitsubishi;
    mitsubishi.cutFlag = 5;
    for (const tCase& c : cases) {
        tPrintInfoStruct info;
        info.printerType = c.printerType;
        info.media.mediaType = 1, info.media.cutChoice = 1, info.media.option5 = 2;
        info.secondSonyColor.useFlag = 1;
        adjustPrintInfoForPrinterType(info, second, mitsubishi);
        EXPECT_EQ(info.media.mediaType, c.mediaType) << c.printerType;
        EXPECT_EQ(info.media.cutChoice, c.cut) << c.printerType;
        EXPECT_EQ(info.media.option5, c.option5) << c.printerType;
        EXPECT_EQ(info.secondSonyColor.useFlag != 0, c.keepsSecondColour) << c.printerType;
    }
}

TEST(PrintInfoRecord, TextFieldsAreCutAndTerminated) {
    tPrintInfoStruct info;
    setPrintInfoText(info.canvasName, std::string(200, 'x'));
    const auto bytes = swapPrintInfo(info);
    EXPECT_EQ(bytes[11508 + 126], 'x');
    EXPECT_EQ(bytes[11508 + 127], 0);
    EXPECT_EQ(bytes[11508 + 128], 0) << "the next field stays empty";
}

} // namespace

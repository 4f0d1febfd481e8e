#pragma once
// Lookup tables from the red, green and blue planes to cyan, magenta and yellow, for printers
// that take subtractive planes.

#include "platform/toolbox/MacTypes.h"

#include <array>

class myColorUtils {
public:
    myColorUtils();
    UInt8 getCyanFromRed(UInt8 value) const { return fCyan[value]; }
    UInt8 getMagentaFromGreen(UInt8 value) const { return fMagenta[value]; }
    UInt8 getYellowFromBlue(UInt8 value) const { return fYellow[value]; }

private:
    void initializeRGBToCMYTable();
    std::array<UInt8, 256> fCyan{};
    std::array<UInt8, 256> fMagenta{};
    std::array<UInt8, 256> fYellow{};
};

#pragma once
// Grey values and grey offscreens: (0.3 red + 0.11 blue) + 0.59 green in single precision,
// truncated toward zero, within 0 ... 255.

#include "imaging/Offscreen.h"

// 0 with the grey value in *grey; -1 when `grey` is null.
short convertToGrayScaleByte(unsigned char red, unsigned char green, unsigned char blue, unsigned char* grey);
// Red, green and blue of every pixel become its grey value, alpha kept. 0, or -1 when the
// pixels cannot be reached (a null offscreen shows 4106/1).
short doGrayScaleTheImageInGWorld(GWorldPtr world);

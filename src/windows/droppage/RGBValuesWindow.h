#pragma once
// The colour values window ('rgbw', view resource 1208): the position and the colour of the
// pixel under the mouse over a picture, each component 0 to 255. It floats under the thumbnail
// strip.

#include "windows/framework/AlignWindow.h"
#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

inline constexpr short kRGBValuesViewID = 1208;
inline constexpr OSType kRGBValuesWindowID = 0x72676277; // 'rgbw'
inline constexpr OSType kRGBValuesViewIdentifier = 0x72676276; // 'rgbv'

class TRGBValuesView : public TView {
public:
    // 'red ', 'gree' and 'blue' show the components, 'horz' and 'vert' the point.
    void SetRGBValues(Point point, long red, long green, long blue);
};

class TRGBValuesWindow : public TAlignWindow {
public:
    tFrameOffset GetOffset() const override;
    // The window's view 'rgbv'; null when the resource has none.
    TRGBValuesView* GetValuesView();
};

// The components of a 16-bit colour as the window shows them: the upper byte of each.
inline long rgbComponentShown(unsigned short component16) { return component16 >> 8; }

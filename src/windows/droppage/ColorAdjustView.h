#pragma once
// A colour-adjust panel ('clad'): six sliders (TShowValueScrollBar 'red ', 'gree', 'blue',
// 'dark', 'ligh', 'gamm', each -32 to 32, each in a group with its number text 'valu') that edit
// one colour record and apply it to a target image view. The panel keeps the sliders, the record
// and the apply and reset logic; a subclass binds it to its target through the four hooks.
//
// Apply ('appl', or a slider let go) reads the six sliders into the record and has the target
// redraw with it; Reset ('rscs') zeroes the sliders, has the target reload its unadjusted
// picture and applies. In the one-up mode (application mode 4) every slider change applies at
// once, without the progress window.

#include "platform/framework/Views.h"
#include "platform/graphics/QuickDraw.h"
#include "settings/ColorAdjustRecords.h"

#include <array>

inline constexpr short kColourProgressWindowID = 9007;
inline constexpr short kColourLimit = 32;

class TShowValueScrollBar;
namespace vorn {
class TDropImagePicture;
}

class TColorAdjustView : public TView {
public:
    // The six sliders take the range -32 to 32.
    void DoPostCreate() override;

    // The record takes the target's colour and the sliders show it; a panel bound to a new
    // target calls it.
    void StartColorAdjustSession();
    void EndColorAdjustSession() {}
    // Applies the sliders to the target; nothing without a target.
    void CalculateNewValues(bool showProgress);
    // Zeroes the record and every slider.
    void ResetAllScrollbars();
    // The sliders show the record (the panel's own record is not changed).
    void SetAllScrollbarValues(const myImageColorAdjustInfo& values);
    // What the six sliders say now.
    myImageColorAdjustInfo GetScrollbarValues() const;
    const myImageColorAdjustInfo& GetColorValues() const { return fColorValues; }

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // The hooks a target's panel gives. The target's picture (not owned; null without a target)
    // with its colour copied into `out`.
    virtual GWorldPtr GetOffscreenAndColorSettings(myImageColorAdjustInfo* out);
    // A new copy of the target's picture as read, for the caller to free; null without one.
    virtual GWorldPtr GetOriginalImage();
    // The target redraws with fColorValues.
    virtual void DrawWithNewSettings() {}
    // The target goes back to its unadjusted picture.
    virtual void ResetValuesForOffscreen() {}

protected:
    std::array<TShowValueScrollBar*, 6> Sliders() const;

    myImageColorAdjustInfo fColorValues;
};

// A panel bound to one drop page picture: the tool windows differ only in which node's picture
// that is.
class TDropPictureColorAdjustView : public TColorAdjustView {
public:
    GWorldPtr GetOffscreenAndColorSettings(myImageColorAdjustInfo* out) override;
    GWorldPtr GetOriginalImage() override;
    void DrawWithNewSettings() override;
    void ResetValuesForOffscreen() override;

protected:
    // The picture to adjust, or none when no node is bound.
    virtual vorn::TDropImagePicture* TargetPicture() = 0;
};

// The record's six values in the sliders' order: red, green, blue, dark, light, gamma.
std::array<SInt16*, 6> colourFieldsOf(myImageColorAdjustInfo& colour);
std::array<SInt16, 6> colourValuesOf(const myImageColorAdjustInfo& colour);

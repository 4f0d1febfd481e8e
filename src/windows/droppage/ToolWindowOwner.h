#pragma once
// What the chroma-key tool window ('ckto') asks of the image view it edits, its owner: a node of
// the drop page or one of the review window's preview views. The window acts on its owner only
// through these calls, so one window serves both; what only a node has (keying, angle,
// refinements) the window asks of a node alone.

#include "platform/graphics/QuickDraw.h"
#include "settings/ColorAdjustRecords.h"

#include <QPoint>

class TView;

// An owner asked to edit without a picture.
inline constexpr const char* kSelectImageToEditMessage = "Please select an image to edit first";

class MToolWindowOwner {
public:
    virtual ~MToolWindowOwner() = default;

    // The view itself: the window holds it by reference and finds the owner's window through it.
    virtual TView& EditedView() = 0;

    // The picture moved by (horizontal, vertical) points of the screen, or zoomed one step.
    virtual void NudgePicture(QPoint delta) = 0;
    virtual void ZoomPicture(bool in) = 0;
    // No shift and no zoom.
    virtual void ResetPicture() = 0;
    // Quick drawing from a press to its release; the release draws at full quality.
    virtual void SetDragging(bool dragging) = 0;

    // The owner's shift, zoom and colour into its image's record; false when nothing was written.
    virtual bool SaveAllSettingsToImage() = 0;
    // After the operator's yes the owner's settings become the defaults.
    virtual void MakeSettingsDefault() = 0;
    // The image's shift and zoom to every image, or its colour to every (or every marked) image.
    virtual void ApplyShiftAndZoomToAll() = 0;
    virtual void ApplyColourToMany(bool markedOnly) = 0;

    // The owner's shift, zoom and colour into the open tool windows' readouts and sliders.
    virtual void UpdateToolWindowSettings() = 0;
    // The tool window let the owner go.
    virtual void StopEdit() = 0;

    // The colour tab: the picture adjusted (not owned; null without one) with its colour copied
    // into `colour`; a new copy of the picture before adjusting, for the caller to free; the owner
    // shown with `colour`.
    virtual GWorldPtr ColourPicture(myImageColorAdjustInfo* colour) = 0;
    virtual GWorldPtr NewUnadjustedPicture() = 0;
    virtual void TakeColour(const myImageColorAdjustInfo& colour) = 0;
};

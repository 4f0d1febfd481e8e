#pragma once
// The image slot ('imag'): a rectangle of the page that one picture of the sitting fills when the
// page is printed, with its fit mode, rotation, shift, zoom, colour, border, overlay graphic and
// chroma-key flag.

#include "chromakey/ChromaKeySettings.h"
#include "layout/objects/ChromaKeyBlock.h"
#include "layout/objects/LayoutObject.h"
#include "layout/records/ImageRecord.h"
#include "platform/graphics/QuickDraw.h"

#include <memory>

class TImageObject : public TLayoutObject {
public:
    static std::unique_ptr<TImageObject> New(const CImageDesc* record);
    static std::unique_ptr<TImageObject> New(const CLongRect_AC& bounds);
    void IImageObject(const CLongRect_AC& bounds);

    void Set(const CImageDesc* record);
    void Get(CImageDesc* record) const;

    std::unique_ptr<TLayoutObject> Clone() const override { return std::make_unique<TImageObject>(*this); }
    // The record alone, as templates hold it.
    void WriteToNew(CStream_AC* stream) override;
    bool WritesRecord() const override { return true; }

    // The record for a print job: a keyed slot is followed by its chroma-key block. A keyed slot
    // without a block of its own gets `fallback` when one is given; with neither, the record
    // is written with the flag cleared, so that flag and block never get out of step.
    void WriteToJob(CStream_AC* stream, const tChromaKeyBlock* fallback = nullptr);

    // Stores the rotation; a change between upright and quarter-turned turns the bounds a
    // quarter about their top left corner.
    void SetImageRotation(float degrees);
    float GetImageRotation() const { return fRotation; }
    // Whether the slot may take that rotation on a page of `pageSize` (v height, h width,
    // fixed-point points): always when the orientation stays, else when the turned bounds fit.
    bool CanRotate(float degrees, const CLongPoint_AC& pageSize) const;

    // Printing in the photo station (layout/drawing/ImageSlotDrawing.cpp).
    bool Draw4Printing(GWorld* page, short resolution, TPrintView* view) override;
    // Previews show no picture: a light grey placeholder of the slot with its border, so that a
    // slot shows on a thumbnail and inside a node's preview.
    void Draw4Preview(GWorld* port) override { Draw4PreviewAt(port, 72); }
    void Draw4PreviewAt(GWorld* port, short resolution) override;
    void ReadAhead4Printing(vorn::CPrefetchedReads& reads, short resolution) override;
    // Frames rect of port with the border, its width in points scaled to dpi.
    void DrawBorder(GWorldPtr port, const Rect& rect, short dpi) const;
    // Draws srcRect of src into destRect of dest at the free angle; false without memory.
    bool DrawImageWithAngle(GWorldPtr src, GWorldPtr dest, const Rect& srcRect, const Rect& destRect) const;
    // The slot's overlay graphic over rect of dest.
    void DrawGraphics(GWorldPtr dest, const Rect& rect) const;
    // Keys srcRect of src over what dest holds under destRect; false when nothing was keyed.
    bool DoChromaKeying(GWorldPtr src, GWorldPtr dest, const Rect& srcRect, const Rect& destRect, short resizeMethod);
    // The free-angle turn in degrees: 360 - angle (direction 1), angle (2), else 0.
    short FreeAngleTurn() const;

    // A sample picture shown in the slot while the template is designed, so that the page looks
    // as a print will: the slot takes the offscreen (null removes it). It is never written with
    // the slot, and copies of the slot share it.
    void SetImage(GWorldPtr picture);
    GWorldPtr GetSampleImage() const { return fSampleImage.get(); }
    // Draws the sample over the slot's place on a page drawn at `resolution`, cropped to fill
    // the slot (resize mode 1) or whole inside it, with the border; nothing without a sample.
    void DrawSampleImage(GWorld* port, short resolution) const;
    // Where a fill crops: the slot's own place when it has one, else the print's `printsOwn`.
    SInt16 CropAnchorOr(SInt16 printsOwn) const {
        return fCropPosition >= 1 && fCropPosition <= 3 ? fCropPosition : printsOwn;
    }

    SInt16 fResizeMode = 0;
    FSSpec fImageFSSpec{-100, 0, {}};
    myImageColorAdjustInfo fColorAdjust;
    bool fComposite = false;
    UInt8 fOrientationFlag = 0;
    SInt16 fOrientation = 2;
    SInt16 fFreeAngle = 0;
    SInt16 fAngle = 0;
    SInt16 fAngleDirection = 1;
    SInt16 fBorder = 0;
    SInt16 fBorderWidth = 1;
    RGBColor fBorderColor;
    float fRotation = 0;
    Point fOffset;
    SInt16 fInsetSteps = 0;
    SInt16 fImageSize = 0;
    Str31 fCategory;
    Str31 fGraphicName;
    // The slot's own crop place (1 to 3, as the crop positions); 0: the print's.
    SInt16 fCropPosition = 0;
    // The slot's own keying settings, as the block of a job file carries them.
    bool fHasCKSettings = false;
    tChromaKeyBlock fKeyBlock;
    // Selection shapes of the keying tools (entries 1 and 2 used) and the exclusion mask, in
    // pixels of the picture drawn.
    tJunkMaskStructure fMasks[kSelectionMaskCount];
    tJunkMaskStructure fExclusionMask;
    // Preview-to-full factor of shifts, zooms and masks set on a preview picture.
    float fScalingFactor = 1;
    // The last source (picture pixels) and destination (page pixels) drawn.
    Rect fSourceRect;
    Rect fDestRect;
    Str31 fNodeFileName;

private:
    CLongRect_AC quarterTurnedBounds() const;

    std::shared_ptr<GWorld> fSampleImage;
};

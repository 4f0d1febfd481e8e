#pragma once
// The image view of the one-up mode ('cpic' of view resource 1302): the crop area of one image
// enlarged to fill the view, shifted and zoomed by the operator. Shift and zoom are preview
// pixels of the image; every change goes at once to the image (kept with it while the sitting
// is open, so a print, a mark click or another view takes them there) and into its record (the
// image properties of its side file, while the input settings keep them), never into the image
// file, so they survive a restart. An image without a record starts from the preview settings'
// defaults, scaled from the resolution they were made at to this preview's.
//
// Edit binds the view to the chroma-key tool window (the base view's StartEdit): its nudges,
// zooms, resets and apply buttons act here, its readouts follow, and the view keeps its image
// until the window lets it go. While it is edited a drag in the view moves the picture with the
// mouse. While a drag or a held button goes on, the shown part is a plain scaled copy; the
// resampled composite comes when it ends. The composite (background, picture, crop frame) is
// kept between draws.

#include "imaging/OwnedOffscreen.h"
#include "windows/layout/OverlayLists.h"
#include "windows/review/CameraPreviewView.h"
#include "sittings/PerImageRecords.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class TShiftZoomPalette;

// The graphic last chosen for a one-up picture: a new one-up view starts with it.
extern Str31 gMyCategory;
extern Str255 gMyName;

inline constexpr short kOneUpGraphicsListViewID = 1128;

class TOneUpPreviewView : public TCameraPreviewView, public MOneUpGraphicTarget {
public:
    TOneUpPreviewView();
    ~TOneUpPreviewView() override;

    bool PreviewImage(TImageFileObject* image) override;

    // The shift-and-zoom palette bound to this view, shown; made on first use and freed with the
    // view. Null when its resource does not build. Edit opens the chroma-key tool window instead;
    // nothing in the station opens the palette now.
    TShiftZoomPalette* OpenShiftAndZoomPalette();

    const tShiftAndZoom& GetShiftAndZoom() const { return fEdits; }
    // The (height, width) of the preview picture the shift and zoom are pixels of, as the
    // image's record keeps it.
    Point GetPreviewSize() const;
    // The preview's resolution, by which the palette's steps are measured.
    short GetResolution() const;

    // Shifts by `points` screen points, in the preview's resolution (a palette arrow, a key).
    void OffsetRect(Point points);
    // Shifts by preview pixels (a drag).
    void ShiftBy(Point pixels);
    // One zoom step in or out.
    void Zoom(bool in);
    // Back to no shift and no zoom.
    void Reset();
    // The view's shift and zoom for every image of the sitting (their records).
    void ApplyShiftAndZoomToAll() override;
    // The view's colour for every image, or every marked image (their records).
    void ApplyColourToMany(bool markedOnly) override;
    // The preview settings' defaults take the view's shift, zoom, resolution and colour (saved).
    void SetSettingsAsDefault();
    // While set, the shown part is a plain copy; clearing it brings the resampled composite.
    void SetDragging(bool dragging) override;
    bool IsDragging() const { return fDragging; }

    // Writes the view's values into the shown image's record; false when nothing was written.
    bool SaveAllSettingsToImage() override;

    // MToolWindowOwner: the tool window's nudges are points (horizontal, vertical); its readouts
    // show shift and zoom in the resolution the preview settings' defaults were made at.
    void NudgePicture(QPoint delta) override { OffsetRect(Point{SInt16(delta.y()), SInt16(delta.x())}); }
    void ZoomPicture(bool in) override { Zoom(in); }
    void ResetPicture() override { Reset(); }
    void MakeSettingsDefault() override { SetSettingsAsDefault(); }
    void UpdateToolWindowSettings() override;

    // Whether the last composite found nothing of the picture left in the crop area.
    bool IsShiftedTooFar() const { return fShiftedTooFar; }
    // Preview pixels under one point of the view, as the last composite showed them.
    double PreviewPixelsPerPoint() const;
    // How many composites were resampled (a drag makes none).
    int CountResampledComposites() const { return fResampledComposites; }

    // The graphic over the crop area, from the graphics folder through its cache: the view
    // loads it (empty names: no graphic) and the next view starts with it.
    void SetGraphicsOffscreen(const Str31& category, const Str255& fileName) override;
    const Str31& GetGraphicCategory() const { return fGraphicCategory; }
    const Str255& GetGraphicName() const { return fGraphicName; }
    GWorldPtr GetGraphic() const { return fGraphic.get(); }
    // The graphics list ('ouol', view resource 1128) bound to this view, on the graphics
    // setting's category, shown in front; made on first use and freed with the view.
    TWindow* ChangeGraphic();

    void DoPostCreate() override;
    void Draw(QPainter& painter, const QRect& area) override;
    void DoMouseCommand(const tMouseDown& mouse) override;
    // While edited, a press drags the picture and a double click zooms in (out with Option): only
    // a right or Control click opens the image popup. Otherwise the preview view's mouse.
    UInt32 HoldTicks() const override {
        return IsEditing() ? std::numeric_limits<UInt32>::max() : TCameraPreviewView::HoldTicks();
    }

protected:
    void TakeFraming(const tImageProperties* record) override;
    // The colour goes into the composite and the image's record.
    void ColourChanged() override;
    // So do the crop marks the operator chose.
    void FramingChanged() override;

private:
    friend class TOneUpDragger;
    void EditsChanged();
    // The shown picture keeps the view's shift and zoom, as every print of it takes them.
    void KeepFramingWithImage();
    // Each image's record (made from the preview settings for one without) takes the view's
    // values through `take`; the shown image's record is kept as written.
    void ApplyToMany(bool markedOnly, const std::function<void(tImageProperties&)>& take);
    void Compose(QSize device, qreal ratio);
    // The drag's view distance in preview pixels.
    Point PreviewPixelsOf(QPoint viewDistance) const;

    tShiftAndZoom fEdits;
    std::unique_ptr<TWindow> fPalette;
    Str31 fGraphicCategory;
    Str255 fGraphicName;
    vorn::tOwnedOffscreen fGraphic;
    std::unique_ptr<TWindow> fGraphicsList;
    // The record of the image being shown, taken before its picture was decoded.
    std::optional<tImageProperties> fRecord;
    bool fDragging = false;
    QImage fComposite;
    QImage fPreviewPicture; // the preview as a picture, for the plain copies of a drag
    GWorldPtr fPreviewPictureOf = nullptr;
    bool fResampledComposite = false;
    bool fShiftedTooFar = false;
    int fResampledComposites = 0;
    // The composite's crop area and shown part, in device pixels and preview pixels.
    Rect fShownCropArea{};
    Rect fShownSource{};
    Rect fShownDestination{};
    qreal fShownRatio = 1;
};

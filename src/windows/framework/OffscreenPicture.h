#pragma once
// A view that shows a 32-bit offscreen fitted into it, proportions kept and centred: previews,
// keyed composites, overlay graphics, template thumbnails.
//
// Ownership is said by how the offscreen is given: SetOffscreen(owned) hands it to the view,
// SetOffscreen(shared) shares it with the caller, ShowOffscreen(borrowed) only shows one the
// caller keeps (and must replace or take away before freeing it). A clone shares what the
// original holds, so neither frees it under the other.
//
// The picture is made once for the destination's size in device pixels and kept until the
// offscreen, its pixels (OffscreenChanged), that size or the printing flag change; each draw
// is then a plain copy. A smaller picture is made with one scaled copy; an enlarged one is
// resampled (the smooth type 2), except when drawing for printing.

#include "imaging/OwnedOffscreen.h"
#include "windows/framework/DrawnView.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <memory>

using tSharedOffscreen = std::shared_ptr<GWorld>;

// What the cell of a multi-image chroma-key window ('ckvw') gets when its picture is double
// clicked: it edits the cell's template.
enum : EventNumber { mEditCellTemplate = 30 };
inline constexpr OSType kChromaKeyCellView = 0x636B7677; // 'ckvw'

// The largest rectangle with the proportions of `source` inside a view of `viewSize`, centred,
// enlarging allowed, in device pixels of a screen of `devicePixelRatio`. Empty when either has
// no area.
QRect fitOffscreenRect(QSize source, QSize viewSize, qreal devicePixelRatio = 1.0);

class TOffscreenPicture : public TDrawnView {
public:
    TOffscreenPicture() = default;
    ~TOffscreenPicture() override;

    // The view keeps the offscreen (shared with its clones) and frees it when the last lets go.
    void SetOffscreen(vorn::tOwnedOffscreen offscreen);
    // Shared with the caller: freed when the last holder lets go.
    void SetOffscreen(tSharedOffscreen offscreen);
    // Shown, never freed by the view.
    void ShowOffscreen(GWorldPtr borrowed);
    GWorldPtr GetOffscreen() const { return fOffscreen.get(); }
    // Lets go of the offscreen (freed when the view owned it alone) and of the picture made from
    // it; safe to repeat.
    void DisposeOffscreen();
    // The offscreen's pixels were changed in place: the picture is made again.
    void OffscreenChanged();

    // Drawing into a printer's page: enlargements are plain scaled copies.
    void SetDrawForPrinting(bool forPrinting);
    bool IsDrawingForPrinting() const { return fDrawForPrinting; }

    // A new view (without a widget) showing the same offscreen, sharing its ownership.
    virtual std::unique_ptr<TOffscreenPicture> Clone() const;

    void Draw(QPainter& painter, const QRect& area) override;
    // A double click inside a chroma-key cell asks the cell to edit its template; every other
    // click is ignored.
    void DoMouseCommand(const tMouseDown& mouse) override;

    // The picture kept from the last draw (null before one), how many were made and how many
    // of them were enlarged by resampling.
    const QImage& GetShownPicture() const { return fShown; }
    // Where the picture is drawn fitted into the view, in the view's coordinates; empty without
    // an offscreen.
    QRect FittedPictureArea() const;
    int CountPicturesMade() const { return fPicturesMade; }
    int CountEnlargementsMade() const { return fEnlargementsMade; }

protected:
    // The destination in the view's coordinates (device-independent) and in device pixels.
    struct tPlacement {
        QRectF inView;
        QSize devicePixels;
    };
    tPlacement PlacePicture(const QPainter& painter) const;
    tPlacement PlacePicture(qreal devicePixelRatio) const;
    // Draws the picture at the placement, made first unless it is kept for that size;
    // `mayResample` lets an enlargement be resampled.
    void DrawPicture(QPainter& painter, const tPlacement& placement, bool mayResample);
    void CopyInto(TOffscreenPicture& clone) const;
    // Told whenever the picture made from the offscreen is let go (another offscreen, its pixels
    // changed, the printing flag), for views that make their own.
    virtual void PictureDropped() {}

private:
    void DropPicture();
    QImage MakePicture(QSize devicePixels, bool resample) const;

    tSharedOffscreen fOffscreen;
    QImage fShown;
    QSize fShownSize;
    bool fShownResampled = false;
    int fPicturesMade = 0;
    int fEnlargementsMade = 0;
    bool fDrawForPrinting = false;
};

// The plainer picture: always one scaled copy, never an enlarged resample.
class TFramedOffscreenPicture : public TOffscreenPicture {
public:
    void Draw(QPainter& painter, const QRect& area) override;
    std::unique_ptr<TOffscreenPicture> Clone() const override;
};

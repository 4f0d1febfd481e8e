/*
 * Shows an offscreen fitted into a view, through a scaled picture kept between draws. Every way of
 * giving an offscreen ends in one shared pointer, whose deleter decides whether the pixels are
 * freed. A draw first works out the placement in device pixels, then makes the picture again only
 * if that size or the choice of resampling differs from the kept one. Changes to the offscreen,
 * its pixels or the printing flag drop the kept picture, which forces the next draw to make it.
 */
#include "windows/framework/OffscreenPicture.h"

#include "imaging/CropGeometry.h"
#include "imaging/Resampling.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/Widgets.h"

#include <QPaintDevice>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace {

constexpr short kSmoothResample = 2;

// Does nothing on release, so a borrowed offscreen can sit in the same shared pointer as an owned
// one and outlive the view.
struct tBorrowed {
    void operator()(GWorldPtr) const {}
};

struct tDisposeWithCompaction {
    void operator()(GWorldPtr world) const { myDisposeGWorld(world, true); }
};

// Rect takes top, left, bottom, right, hence height before width. Sides must fit 16 bits, at most
// 32767.
Rect rectOfSize(int width, int height) { return Rect{0, 0, SInt16(height), SInt16(width)}; }

} // namespace

QRect fitOffscreenRect(QSize source, QSize viewSize, qreal devicePixelRatio) {
    // Written as a negation so that a NaN ratio is refused along with zero and negative ones.
    if (source.isEmpty() || viewSize.isEmpty() || !(devicePixelRatio > 0))
        return {};
    const int width = int(std::lround(viewSize.width() * devicePixelRatio));
    const int height = int(std::lround(viewSize.height() * devicePixelRatio));
    // A 400 by 300 source in a 200 by 200 view at ratio 2 is fitted into 400 by 400 device pixels:
    // 400 by 300, starting 50 down.
    const Rect fitted =
        CalculateMaximumRect(rectOfSize(width, height), rectOfSize(source.width(), source.height()), true);
    return QRect(fitted.left, fitted.top, fitted.width(), fitted.height());
}

TOffscreenPicture::~TOffscreenPicture() = default;

void TOffscreenPicture::SetOffscreen(vorn::tOwnedOffscreen offscreen) {
    SetOffscreen(tSharedOffscreen(offscreen.release(), tDisposeWithCompaction()));
}

void TOffscreenPicture::SetOffscreen(tSharedOffscreen offscreen) {
    // The parameter is a holder of its own, so passing the offscreen already shown does not free
    // it here.
    DisposeOffscreen();
    fOffscreen = std::move(offscreen);
    Invalidate();
}

void TOffscreenPicture::ShowOffscreen(GWorldPtr borrowed) { SetOffscreen(tSharedOffscreen(borrowed, tBorrowed())); }

void TOffscreenPicture::DisposeOffscreen() {
    // Noted before the reset, so a repeated call on an empty view asks for no redraw.
    const bool held = fOffscreen != nullptr;
    fOffscreen.reset();
    DropPicture();
    // The screen still shows the picture until the view is drawn again.
    if (held)
        Invalidate();
}

void TOffscreenPicture::OffscreenChanged() {
    DropPicture();
    Invalidate();
}

void TOffscreenPicture::SetDrawForPrinting(bool forPrinting) {
    if (forPrinting != fDrawForPrinting)
        DropPicture();
    fDrawForPrinting = forPrinting;
}

void TOffscreenPicture::DropPicture() {
    fShown = QImage();
    // A default QSize is invalid and equals no size that DrawPicture lets through, so the next
    // draw has to make a picture.
    fShownSize = QSize();
    fShownResampled = false;
    // Called last, when the kept picture is already gone.
    PictureDropped();
}

std::unique_ptr<TOffscreenPicture> TOffscreenPicture::Clone() const {
    auto clone = std::make_unique<TOffscreenPicture>();
    CopyInto(*clone);
    return clone;
}

// The fields are set directly, without invalidating. The kept picture and the counts stay behind,
// so the clone makes its own picture at its first draw.
void TOffscreenPicture::CopyInto(TOffscreenPicture& clone) const {
    clone.SetIdentifier(GetIdentifier());
    clone.fOffscreen = fOffscreen;
    clone.fDrawForPrinting = fDrawForPrinting;
}

TOffscreenPicture::tPlacement TOffscreenPicture::PlacePicture(const QPainter& painter) const {
    return PlacePicture(painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
}

QRect TOffscreenPicture::FittedPictureArea() const {
    if (!GetOffscreen())
        return QRect();
    const QWidget* widget = widgetOf(*this);
    return PlacePicture(widget ? widget->devicePixelRatioF() : 1.0).inView.toAlignedRect();
}

TOffscreenPicture::tPlacement TOffscreenPicture::PlacePicture(qreal ratio) const {
    const QRect device = fitOffscreenRect(offscreenSize(GetOffscreen()), GetSize(), ratio);
    // Back to view coordinates: at ratio 2, a device rectangle 400 by 300 starting 50 down becomes
    // 200 by 150 starting 25 down. The device size is kept beside it because the picture is made
    // in those pixels.
    return {QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio), device.size()};
}

QImage TOffscreenPicture::MakePicture(QSize devicePixels, bool resample) const {
    // The proportions were already settled by the fitting, so the scaling may fill the size
    // exactly.
    if (!resample)
        return offscreenToImage(GetOffscreen()).scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const Rect bounds = rectOfSize(devicePixels.width(), devicePixels.height());
    vorn::tOwnedOffscreen enlarged(myNewGWorld(&bounds));
    // Both report their own failures; the picture is then not drawn in this update.
    if (!enlarged || !protectTheGworld(enlarged.get()))
        return {};
    const QSize source = offscreenSize(GetOffscreen());
    if (!betterResizeGworldToGworld(GetOffscreen(), rectOfSize(source.width(), source.height()), enlarged.get(), bounds,
                                    kSmoothResample, false))
        return {};
    return offscreenToImage(enlarged.get());
}

void TOffscreenPicture::DrawPicture(QPainter& painter, const tPlacement& placement, bool mayResample) {
    if (!GetOffscreen() || placement.devicePixels.isEmpty())
        return;
    const QSize source = offscreenSize(GetOffscreen());
    // A 400 by 300 source shown at 800 by 600 is resampled; at 200 by 150, or at its own size, it
    // takes the plain scaled copy.
    const bool resample = mayResample && (placement.devicePixels.width() > source.width() ||
                                          placement.devicePixels.height() > source.height());
    if (fShownSize != placement.devicePixels || fShownResampled != resample) {
        // A picture that cannot be made is not tried again (nor reported again) at this size.
        fShown = MakePicture(placement.devicePixels, resample);
        fShownSize = placement.devicePixels;
        fShownResampled = resample;
        if (!fShown.isNull()) {
            ++fPicturesMade;
            // Adds one when the picture was resampled and nothing otherwise.
            fEnlargementsMade += resample;
        }
    }
    if (!fShown.isNull())
        painter.drawImage(placement.inView, fShown);
}

void TOffscreenPicture::Draw(QPainter& painter, const QRect&) {
    DrawPicture(painter, PlacePicture(painter), !fDrawForPrinting);
}

void TOffscreenPicture::DoMouseCommand(const tMouseDown& mouse) {
    if (mouse.clickCount != 2)
        return;
    // Looks at the immediate superview only; the picture passes itself so the cell can tell which
    // one was clicked.
    if (TView* cell = GetSuperView(); cell && cell->GetIdentifier() == kChromaKeyCellView)
        cell->DoEvent(mEditCellTemplate, this);
}

void TFramedOffscreenPicture::Draw(QPainter& painter, const QRect&) {
    DrawPicture(painter, PlacePicture(painter), false);
}

// Needed beside the Draw override: the inherited Clone would make a plain TOffscreenPicture, which
// resamples enlargements.
std::unique_ptr<TOffscreenPicture> TFramedOffscreenPicture::Clone() const {
    auto clone = std::make_unique<TFramedOffscreenPicture>();
    CopyInto(*clone);
    return clone;
}

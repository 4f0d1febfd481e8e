/*
 * Scales an icon resource once into an image of device pixels and reuses that image for every
 * draw. Draw works out the pixel size and calls Render, which returns at once while size and ratio
 * still match; SetPictureID drops the image to force a new rendering.
 */
#include "windows/app/LogoPicture.h"

#include "windows/framework/Icons.h"
#include "windows/framework/Widgets.h"

#include <QPainter>
#include <QVariant>

void TOrlendaxPicture::DoPostCreate() {
    TDrawnView::DoPostCreate();
    if (const QWidget* widget = widgetOf(*this))
        if (const QVariant id = widget->property("pictureID"); id.isValid())
            fPictureID = static_cast<short>(id.toInt());
}

void TOrlendaxPicture::SetPictureID(short pictureID) {
    if (pictureID == fPictureID)
        return;
    fPictureID = pictureID;
    // Render compares only size and ratio, not the picture's number, so without this the old
    // picture would stay.
    fRendered = QImage();
    Invalidate();
}

void TOrlendaxPicture::Render(QSize devicePixels, qreal devicePixelRatio) {
    if (!fRendered.isNull() && fRendered.size() == devicePixels && fRendered.devicePixelRatio() == devicePixelRatio)
        return;
    fRendered = QImage();
    if (devicePixels.isEmpty() || !hasIconResource(fPictureID))
        return;
    QImage rendered(devicePixels, QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    {
        QPainter painter(&rendered);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        drawIconResource(painter, rendered.rect(), fPictureID);
    }
    // Set only after painting, so that the painter's coordinates are device pixels. A 100 by 50
    // view at ratio 2 gives a 200 by 100 image, filled by rect() exactly.
    rendered.setDevicePixelRatio(devicePixelRatio);
    fRendered = rendered;
}

void TOrlendaxPicture::Draw(QPainter& painter, const QRect&) {
    const QSize size = GetSize();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    Render((QSizeF(size) * ratio).toSize(), ratio);
    if (!fRendered.isNull())
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), fRendered);
}

std::unique_ptr<TOrlendaxPicture> TOrlendaxPicture::Clone() const {
    auto clone = std::make_unique<TOrlendaxPicture>();
    clone->SetIdentifier(GetIdentifier());
    clone->fPictureID = fPictureID;
    clone->fRendered = fRendered;
    return clone;
}

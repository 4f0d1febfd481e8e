#pragma once
// The product's logo: a picture resource (property `pictureID`, an icon resource, Icons.h)
// rendered once for the view's size into a picture the view keeps, then copied on every draw,
// its transparent parts showing the window behind. Drawn again only when the view's size or the
// screen's pixel density changes.

#include "windows/framework/DrawnView.h"

#include <QImage>

#include <memory>

class TOrlendaxPicture : public TDrawnView {
public:
    void DoPostCreate() override;
    void Draw(QPainter& painter, const QRect& area) override;

    short GetPictureID() const { return fPictureID; }
    void SetPictureID(short pictureID);
    // The picture as rendered for the view; null before the first rendering or without a
    // picture resource.
    const QImage& GetRendered() const { return fRendered; }

    // A new view (without a widget) with the same picture. The rendered picture is a value that
    // both share until one renders anew, so neither frees it under the other.
    std::unique_ptr<TOrlendaxPicture> Clone() const;

private:
    // Renders the picture for `devicePixels` unless it is rendered for that size already.
    void Render(QSize devicePixels, qreal devicePixelRatio);

    short fPictureID = 0;
    QImage fRendered;
};

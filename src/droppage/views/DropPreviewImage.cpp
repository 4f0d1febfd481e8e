#include "droppage/views/DropPreviewImage.h"

#include "droppage/views/DropPageDrawing.h"
#include "imaging/CropGeometry.h"
#include "imaging/Offscreen.h"
#include "layout/objects/ImageObject.h"
#include "platform/framework/windows/DataDrag.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr SInt16 kCropToFill = 1;
constexpr short kCentred = 1;
const RGBColor kEmptyGrey{0xE8E8, 0xE8E8, 0xE8E8};

Rect frameAtZero(const Rect& frame) { return Rect{0, 0, SInt16(frame.height()), SInt16(frame.width())}; }

// An empty node: a light grey field with a picture sign in its middle, so the operator sees
// where a thumbnail can go.
void paintEmptyNode(QPainter& painter, const QRect& frame) {
    painter.fillRect(frame, QColor(0xE8, 0xE8, 0xE8));
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::max(8, std::min(frame.width(), frame.height()) / 3);
    const QRect sign(frame.center().x() - side / 2, frame.center().y() - side * 3 / 8, side, side * 3 / 4);
    painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), std::max(1, side / 16)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(sign, side / 10, side / 10);
    QPainterPath hills;
    hills.moveTo(sign.left() + side / 10, sign.bottom() - side / 10);
    hills.lineTo(sign.left() + side * 4 / 10, sign.top() + side * 3 / 10);
    hills.lineTo(sign.left() + side * 6 / 10, sign.bottom() - side * 2 / 10);
    hills.lineTo(sign.left() + side * 7 / 10, sign.top() + side * 4 / 10);
    hills.lineTo(sign.right() - side / 10, sign.bottom() - side / 10);
    hills.closeSubpath();
    painter.fillPath(hills, QColor(0xB8, 0xB8, 0xB8));
    painter.setBrush(QColor(0xB8, 0xB8, 0xB8));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(sign.right() - side / 4, sign.top() + side / 5), side / 12, side / 12);
    painter.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

} // namespace

TDropPreviewImage::TDropPreviewImage(vorn::TDropNode& node) : fNode(node) { SetIdentifier(vorn::kDropNodeId); }

TDropPreviewImage::~TDropPreviewImage() = default;

void TDropPreviewImage::DoPostCreate() {
    TDropSubview::DoPostCreate();
    fDragHandler = NewSimpleDragHandler(
        this,
        [this](TView&, QPoint, TDataPackage& package) {
            if (auto* image = dynamic_cast<TImagePackage*>(&package))
                PreviewImage(image->GetImageNumber());
        },
        kImagePackageType);
}

void TDropPreviewImage::PreviewImage(short position) {
    TDropView* page = GetDropView();
    if (!page)
        return;
    fNode.PreviewImage(position, page->GetPictureSource());
    NodeChanged();
    page->MyInvalidate(GetFrame());
    if (fNode.HasImage())
        page->CheckFirstDrag(&fNode);
}

void TDropPreviewImage::DoMouseCommand(const tMouseDown&) {
    if (TDropView* page = GetDropView())
        page->SelectNode(&fNode);
}

void TDropPreviewImage::FitPicture() {
    const Rect frame = frameAtZero(GetFrame());
    GWorldPtr picture = fNode.Picture().get();
    if (!picture || frame.width() < 1 || frame.height() < 1)
        return;
    const Rect whole = portBounds(picture);
    const auto* slot = fNode.Slot();
    const bool fill = slot && slot->fResizeMode == kCropToFill;
    const Rect source = fill ? CropAndResize(whole, frame, kCentred) : whole;
    const Rect destination = fill ? frame : ResizeToFit(frame, whole);
    fFitted.reset(myNewColoredGWorld(&frame, RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
    if (fFitted && !myNewCopyGWorldToGWorld(picture, fFitted.get(), source, destination))
        fFitted.reset();
}

void TDropPreviewImage::DrawIntoPage(GWorldPtr page) {
    const Rect& frame = GetFrame();
    if (frame.width() < 1 || frame.height() < 1 || !page)
        return;
    if (fNode.HasImage() && !fFitted)
        FitPicture();
    if (fNode.HasImage() && fFitted) {
        const Rect from = frameAtZero(frame);
        copyGWorldToGWorld(fFitted.get(), page, &from, &frame);
    } else {
        paintIntoOffscreen(page, frame, [&frame](QPainter& painter) {
            paintEmptyNode(painter, QRect(frame.left, frame.top, frame.width(), frame.height()));
        });
    }
    if (fNode.IsSelected())
        paintIntoOffscreen(page, frame, [&frame](QPainter& painter) {
            painter.setPen(QPen(QColor(0x20, 0x70, 0xE0), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(frame.left + 1, frame.top + 1, frame.width() - 2, frame.height() - 2));
        });
}

/*
 * Lays out a grid of equal cells and paints up to two pages into it. Cells() takes the view size,
 * less the footer in preview, and has slideShowCells divide it; Draw then pairs pictures and cells
 * by index. SetCurrentOffscreen converts the pages to images once, and Draw keeps a scaled copy of
 * each until the pages or the fitted size change.
 */
#include "printing/views/SlideShowMainView.h"

#include "platform/framework/windows/OffscreenImage.h"
#include "platform/framework/windows/OffscreenPicture.h"
#include "platform/framework/windows/Widgets.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kCellGap = 5;
constexpr int kPreviewFooter = 30;
const QColor kPreviewGround{0x40, 0x40, 0x40};

} // namespace

std::vector<QRect> slideShowCells(QSize extent, short rows, short columns) {
    rows = std::max<short>(rows, 1);
    columns = std::max<short>(columns, 1);
    // One gap more than there are cells: 800 pixels in 2 columns give (800 - 15) / 2 = 392, with
    // cells at 5 and 402. The odd pixel left over stays at the right edge.
    const int width = (extent.width() - kCellGap * (columns + 1)) / columns;
    const int height = (extent.height() - kCellGap * (rows + 1)) / rows;
    std::vector<QRect> cells;
    // A view too small for its gaps has no cells, and Draw then paints just the ground.
    if (width <= 0 || height <= 0)
        return cells;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            cells.emplace_back(kCellGap + column * (width + kCellGap), kCellGap + row * (height + kCellGap), width,
                               height);
    return cells;
}

void TSlideShowMainView::SetPreview(bool preview) {
    fPreview = preview;
    Invalidate();
}

void TSlideShowMainView::Setup(short rows, short columns) {
    fRows = std::max<short>(rows, 1);
    fColumns = std::max<short>(columns, 1);
    Invalidate();
}

void TSlideShowMainView::SetCurrentOffscreen(vorn::tOwnedOffscreen first, vorn::tOwnedOffscreen second,
                                             TImageFileObject*, TImageFileObject*) {
    fPages = {std::move(first), std::move(second)};
    for (std::size_t index = 0; index < fPages.size(); ++index)
        fPictures[index] = offscreenToImage(fPages[index].get());
    // Draw compares sizes alone, so a new page of the same size would otherwise appear as the old
    // scaled copy.
    fScaled = {};
    Invalidate();
}

std::vector<QRect> TSlideShowMainView::Cells() const {
    QSize extent = GetSize();
    if (fPreview)
        extent.rheight() -= kPreviewFooter;
    return slideShowCells(extent, fRows, fColumns);
}

void TSlideShowMainView::Draw(QPainter& painter, const QRect& area) {
    (void)area;
    painter.fillRect(GetExtent(), fPreview ? kPreviewGround : QColor(Qt::black));
    const std::vector<QRect> cells = Cells();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    for (std::size_t index = 0; index < fPictures.size() && index < cells.size(); ++index) {
        const QImage& picture = fPictures[index];
        if (picture.isNull())
            continue;
        // Scaled once per size, in device pixels: a print page is far larger than its cell.
        const QRect device = fitOffscreenRect(picture.size(), cells[index].size(), ratio);
        QImage& scaled = fScaled[index];
        if (scaled.size() != device.size()) {
            scaled = picture.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Without the ratio Qt would draw the device-pixel image too large, twice the size at
            // ratio 2.
            scaled.setDevicePixelRatio(ratio);
        }
        // The fitted offset is in device pixels and the cell in view units: 20 pixels at ratio 2
        // move the picture by 10.
        painter.drawImage(QPointF(cells[index].topLeft()) + QPointF(device.topLeft()) / ratio, scaled);
    }
}

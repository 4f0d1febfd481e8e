/*
 * Lays out a grid of cells and paints it in one of two ways: slide cells, when there are some,
 * through drawSlideCells, otherwise up to two pages. Cells is the single source of the layout,
 * used by both Draw and DoMouseCommand, so a click lands on the cell that was painted. Setters
 * store their data and invalidate the view; nothing is painted until Draw. The free functions work
 * on sizes and frames alone, so they serve other surfaces as well.
 */
#include "windows/printing/SlideShowMainView.h"

#include "windows/framework/OffscreenImage.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/Widgets.h"
#include "preferences/general/SlideShowSettings.h"
#include "windows/printing/StampDrawing.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kCellGap = 5;
constexpr int kPreviewFooter = 30;
const QColor kPreviewGround{0x40, 0x40, 0x40};

} // namespace

namespace {

// The part of `image` with the proportions of `cell`, centred.
QRect cropToProportions(QSize image, QSize cell) {
    // Compares the two proportions by cross-multiplying, in 64 bits so that large pictures do not
    // overflow. A 400 by 200 picture for a square cell is the wider one: its width is cut to 200,
    // starting at x = 100.
    if (qint64(image.width()) * cell.height() > qint64(image.height()) * cell.width()) {
        const int width = int(qint64(image.height()) * cell.width() / cell.height());
        return QRect((image.width() - width) / 2, 0, width, image.height());
    }
    const int height = int(qint64(image.width()) * cell.height() / cell.width());
    return QRect(0, (image.height() - height) / 2, image.width(), height);
}

// The largest rectangle of `image`'s proportions inside `cell`, centred.
QRect fitInside(QSize image, QSize cell) {
    const QSize fitted = image.scaled(cell, Qt::KeepAspectRatio);
    return QRect(QPoint((cell.width() - fitted.width()) / 2, (cell.height() - fitted.height()) / 2), fitted);
}

Rect toolboxRect(const QRect& r) {
    // Right and bottom are computed from the size because QRect's own right() and bottom() lie one
    // pixel short of the exclusive edges a toolbox Rect uses.
    return Rect{SInt16(r.top()), SInt16(r.left()), SInt16(r.top() + r.height()), SInt16(r.left() + r.width())};
}

} // namespace

tCellPlacement slideCellPlacement(QSize image, QSize cell, short largeFit, short smallFit) {
    tCellPlacement placement;
    if (image.isEmpty() || cell.isEmpty())
        return placement;
    const QRect whole(QPoint(0, 0), image);
    // One side is enough: a 300 by 50 picture in a 200 by 100 cell is large, and fit 2 then
    // reduces it to 200 by 33.
    const bool large = image.width() >= cell.width() || image.height() >= cell.height();
    switch (large ? largeFit : smallFit) {
    case 1:
        placement = {cropToProportions(image, cell), QRect(QPoint(0, 0), cell)};
        break;
    case 2:
        placement = {whole, fitInside(image, cell)};
        break;
    case 3:
        // Own size is a choice for small pictures only; a large one with fit 3 keeps the empty
        // placement.
        if (!large)
            placement = {
                whole, QRect(QPoint((cell.width() - image.width()) / 2, (cell.height() - image.height()) / 2), image)};
        break;
    default:
        break;
    }
    return placement;
}

std::vector<QRect> slideShowCells(QSize extent, short rows, short columns) {
    rows = std::max<short>(rows, 1);
    columns = std::max<short>(columns, 1);
    // Gaps also run along the outer edges, hence one more than the columns. An extent of 1024 by
    // 768 with 2 rows and 3 columns gives cells of 334 by 376, the second column starting at x =
    // 344; the rounding remainder stays at the right and bottom.
    const int width = (extent.width() - kCellGap * (columns + 1)) / columns;
    const int height = (extent.height() - kCellGap * (rows + 1)) / rows;
    std::vector<QRect> cells;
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
    // Draw checks a scaled copy by its size alone, so without this reset new pages of the same
    // size would still show the old pictures.
    fScaled = {};
    Invalidate();
}

std::vector<QRect> TSlideShowMainView::Cells() const {
    QSize extent = GetSize();
    if (fPreview)
        extent.rheight() -= kPreviewFooter;
    return slideShowCells(extent, fRows, fColumns);
}

void TSlideShowMainView::SetSlideCell(std::size_t index, tSlideCell cell) {
    // Setting cell 3 of an empty list makes four cells; the skipped ones have no picture and show
    // just their ground.
    if (fSlideCells.size() <= index)
        fSlideCells.resize(index + 1);
    fSlideCells[index] = std::move(cell);
    Invalidate();
}

void TSlideShowMainView::ClearSlideCells() {
    fSlideCells.clear();
    Invalidate();
}

void TSlideShowMainView::DoMouseCommand(const tMouseDown& mouse) {
    const std::vector<QRect> cells = Cells();
    // Clicks in the gaps, or while no handler is set, do nothing.
    for (std::size_t index = 0; index < cells.size(); ++index)
        if (cells[index].contains(mouse.where) && fCellClicked) {
            fCellClicked(index);
            return;
        }
}

void drawSlideCells(QPainter& painter, const std::vector<QRect>& frames, const std::vector<tSlideCell>& cells,
                    bool preview) {
    const tSlideShowPrefStruct& settings = *getMySlideShowPrefs();
    for (std::size_t index = 0; index < cells.size() && index < frames.size(); ++index) {
        const tSlideCell& cell = cells[index];
        const QRect frame = frames[index];
        painter.fillRect(frame.adjusted(-2, -2, 2, 2), preview ? kPreviewGround : QColor(Qt::black));
        if (cell.picture.isNull())
            continue;
        const tCellPlacement placement =
            slideCellPlacement(cell.picture.size(), frame.size(), settings.largeImageFit, settings.smallImageFit);
        if (placement.destination.isEmpty())
            continue;
        const QRect destination = placement.destination.translated(frame.topLeft());
        painter.drawImage(destination, cell.picture, placement.source);
        // Stamp 0 is passed over. The kind picks the caption, so it must be 1 to 5: entry 0 of the
        // six captions is not used.
        for (int stamp = 1; stamp < kSlideShowStampCount; ++stamp) {
            const tMonitorStamp& caption = settings.slideStamps[stamp];
            if (caption.useFlag != 0 && caption.kind >= 1 && caption.kind < int(cell.captions.size()))
                drawStamp(painter, caption, toolboxRect(frame), toolboxRect(destination),
                          cell.captions[std::size_t(caption.kind)]);
        }
    }
}

void TSlideShowMainView::Draw(QPainter& painter, const QRect& area) {
    (void)area;
    painter.fillRect(GetExtent(), fPreview ? kPreviewGround : QColor(Qt::black));
    const std::vector<QRect> cells = Cells();
    // Slide cells hide the pages, which stay stored and show again after ClearSlideCells.
    if (!fSlideCells.empty()) {
        drawSlideCells(painter, cells, fSlideCells, fPreview);
        return;
    }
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
            scaled.setDevicePixelRatio(ratio);
        }
        // The offset inside the cell is in device pixels and the painter works in view units: at a
        // ratio of 2, an offset of 40 becomes 20.
        painter.drawImage(QPointF(cells[index].topLeft()) + QPointF(device.topLeft()) / ratio, scaled);
    }
}

#pragma once
// The slide show's page view ('ssvw', view resource 1030): a grid of cells 5 pixels apart over a
// black ground (grey in preview, which also leaves 30 pixels free at the bottom). The two-page
// print preview shows one page in each of the first two cells, fitted and centred; the slide
// show gives each cell a picture of an image, placed by the settings' fits, with its caption
// stamps, and learns which cell the operator clicked.

#include "imaging/OwnedOffscreen.h"
#include "windows/framework/DrawnView.h"

#include <QImage>

#include <array>
#include <functional>
#include <string>
#include <vector>

class TImageFileObject;

inline constexpr short kSlideShowMainViewID = 1030;

// The cells of a page view of `extent`: rows and columns below 1 count as 1, integer sizes.
std::vector<QRect> slideShowCells(QSize extent, short rows, short columns);

// Where a picture of `image` size goes in a cell of `cell` size: the part of the picture taken
// and the rectangle of the cell it fills. A picture at least as wide or as tall as the cell is
// large and follows `largeFit` (1 cropped to fill the cell, 2 fitted inside it), a smaller one
// `smallFit` (1 cropped to fill, 2 fitted and enlarged, 3 centred at its own size); any other
// value places nothing (an empty destination).
struct tCellPlacement {
    QRect source;
    QRect destination;
};
tCellPlacement slideCellPlacement(QSize image, QSize cell, short largeFit, short smallFit);

// A cell of the slide show: the image's picture and its captions by stamp kind (1 date, 2 time,
// 3 file name, 4 folder name, 5 package name).
struct tSlideCell {
    short image = 0; // its number in the list; 0 for an empty cell
    QImage picture;
    std::array<std::string, 6> captions;
};

// Paints the slide show's cells into their frames: each frame's ground, its picture placed by the
// settings' fits and its caption stamps. Pages for the extra displays are painted the same way.
void drawSlideCells(QPainter& painter, const std::vector<QRect>& frames, const std::vector<tSlideCell>& cells,
                    bool preview);

class TSlideShowMainView : public TDrawnView {
public:
    void SetPreview(bool preview);
    bool IsPreview() const { return fPreview; }
    void Setup(short rows, short columns);
    // The pages shown in the first two cells; the view owns them (either may be empty).
    void SetCurrentOffscreen(vorn::tOwnedOffscreen first, vorn::tOwnedOffscreen second, TImageFileObject* firstImage,
                             TImageFileObject* secondImage);
    GWorldPtr GetPage(int index) const { return fPages[index].get(); }
    // The cells in the view's coordinates.
    std::vector<QRect> Cells() const;

    // The slide show's cells, in row order; a page of fewer leaves the rest black.
    void SetSlideCell(std::size_t index, tSlideCell cell);
    void ClearSlideCells();
    const std::vector<tSlideCell>& SlideCells() const { return fSlideCells; }
    // Called with the cell the operator clicked (its index in row order).
    void SetCellClickHandler(std::function<void(std::size_t)> clicked) { fCellClicked = std::move(clicked); }

    void Draw(QPainter& painter, const QRect& area) override;
    void DoMouseCommand(const tMouseDown& mouse) override;

private:
    bool fPreview = false;
    short fRows = 1;
    short fColumns = 1;
    std::array<vorn::tOwnedOffscreen, 2> fPages;
    std::array<QImage, 2> fPictures;
    std::array<QImage, 2> fScaled;
    std::vector<tSlideCell> fSlideCells;
    std::function<void(std::size_t)> fCellClicked;
};

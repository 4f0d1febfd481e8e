#pragma once
// One row of the barcode finder's thumbnails: a cell per image, side by side from the left, each
// with its number and a mark. The cells are the list's own from the moment it is given its
// images until they are removed, all of them, however many there were.

#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Geometry.h"

#include <cstddef>
#include <filesystem>
#include <vector>

// Cell n is 'tn00' + n.
inline OSType thumbnailCellIdentifier(std::size_t n) { return fourCC("tn00") + OSType(n); }

struct tThumbnailCell {
    std::size_t number = 0; // 1-based position of its image
    Rect frame;             // in the list's coordinates
    bool marked = false;
};

class CBarcodeThumbnailList {
public:
    void SetImageList(std::vector<std::filesystem::path> images) { fImages = std::move(images); }
    const std::vector<std::filesystem::path>& Images() const { return fImages; }

    // Cells 1 to count (at most the number of images), each of the given size: the first at
    // (0, 1), each next 1 pixel right of the one before.
    void CreateThumbNailViews(std::size_t count, Point cellSize);
    const std::vector<tThumbnailCell>& Cells() const { return fCells; }
    // Where the last cell ends, which the list's right edge follows.
    short RightEdge() const { return fRightEdge; }
    // Removes every cell and drops the images.
    void RemoveViews();

    void SetMark(std::size_t number, bool on);
    void MarkAll(bool on);
    bool IsAnyFileMarked() const;
    // The marked images in cell order.
    std::vector<std::filesystem::path> MarkedFiles() const;

private:
    std::vector<std::filesystem::path> fImages;
    std::vector<tThumbnailCell> fCells;
    short fRightEdge = 0;
};

// The degrees a thumbnail turns: the image's own rotation when it has a property record, else
// the input settings' default rotation code (2 a quarter clockwise, 1 counter-clockwise).
float thumbnailTurnDegrees(const float* recordRotation, short defaultRotationCode);
// The image's thumbnail turned as the image is shown (the caller owns it): the thumbnail stored
// in the file, else its preview, made and kept in the file when it has none, so that the finder
// decodes an image once, on the first scan that shows it. Null when neither can be had.
GWorldPtr getThumbnailOffscreen(const std::filesystem::path& image);
// The same from what the file holds already: nothing decoded, nothing written (safe off the
// event thread beside the sitting's own work).
GWorldPtr getStoredThumbnailOffscreen(const std::filesystem::path& image);

class TVORNFileHandler;
// The sitting's list becomes the images given, in their order.
void replaceSittingImages(TVORNFileHandler& handler, const std::vector<std::filesystem::path>& images);

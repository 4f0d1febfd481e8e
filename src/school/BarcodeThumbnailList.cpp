/*
 * Keeps a row of numbered cells over a list of image paths, and separately makes the turned
 * offscreen thumbnail of an image. SetImageList has to come before CreateThumbNailViews, because
 * the number of cells is capped by the images held at that moment. Marks live in the cells, and
 * MarkedFiles maps them back to paths through the 1-based cell number. The offscreen functions and
 * replaceSittingImages use none of the row's state.
 */
#include "school/BarcodeThumbnailList.h"

#include "capture/FilePreviews.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Rotation.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/InputSettings.h"
#include "sittings/PerImageRecordFiles.h"
#include "sittings/PerImageRecords.h"
#include "sittings/VORNFileHandler.h"

#include <algorithm>
#include <cmath>

void CBarcodeThumbnailList::CreateThumbNailViews(std::size_t count, Point cellSize) {
    // Building the row again drops the old cells and their marks.
    fCells.clear();
    count = std::min(count, fImages.size());
    int left = 0;
    for (std::size_t n = 1; n <= count; ++n) {
        tThumbnailCell cell;
        cell.number = n;
        // Positions are summed as int and capped at 32767, since Rect holds 16-bit values. Cells
        // 100 wide span 0 to 100, then 101 to 201; cells past the cap collapse to zero width.
        cell.frame = {1, SInt16(std::min(left, 32767)), SInt16(1 + cellSize.v),
                      SInt16(std::min(left + cellSize.h, 32767))};
        fCells.push_back(cell);
        left += cellSize.h + 1;
    }
    // The sum includes the pixel after the last cell, so three cells 100 wide give 303.
    fRightEdge = SInt16(std::min(left, 32767));
}

void CBarcodeThumbnailList::RemoveViews() {
    fCells.clear();
    fImages.clear();
    fRightEdge = 0;
}

void CBarcodeThumbnailList::SetMark(std::size_t number, bool on) {
    for (tThumbnailCell& cell : fCells)
        if (cell.number == number)
            cell.marked = on;
}

void CBarcodeThumbnailList::MarkAll(bool on) {
    for (tThumbnailCell& cell : fCells)
        cell.marked = on;
}

bool CBarcodeThumbnailList::IsAnyFileMarked() const {
    return std::any_of(fCells.begin(), fCells.end(), [](const tThumbnailCell& cell) { return cell.marked; });
}

std::vector<std::filesystem::path> CBarcodeThumbnailList::MarkedFiles() const {
    std::vector<std::filesystem::path> marked;
    // The range check matters when SetImageList has supplied a shorter list since the cells were
    // built.
    for (const tThumbnailCell& cell : fCells)
        if (cell.marked && cell.number >= 1 && cell.number <= fImages.size())
            marked.push_back(fImages[cell.number - 1]);
    return marked;
}

float thumbnailTurnDegrees(const float* recordRotation, short defaultRotationCode) {
    if (recordRotation) {
        // fmod keeps the sign, so -90 stays -90 and becomes 270 on the next line, while 450
        // becomes 90.
        float degrees = std::fmod(*recordRotation, 360.0f);
        return degrees < 0 ? degrees + 360.0f : degrees;
    }
    switch (defaultRotationCode) {
    case 2:
        return 90;
    case 1:
        return 270;
    default:
        return 0;
    }
}

namespace {

GWorldPtr thumbnailOffscreen(const std::filesystem::path& image, bool makePreview) {
    FSSpec spec;
    if (myMakeFSSpecFromPath(image, &spec) != noErr)
        return nullptr;
    PicHandle picture = GetThumbnailFromFile(spec);
    if (!picture)
        picture = GetThumbnailResourceFromFile(spec, makePreview);
    if (!picture)
        return nullptr;
    vorn::tOwnedOffscreen thumbnail(PicHandleToOffscreen(picture));
    // The picture is released before the null test, so a failed conversion doesn't leak it.
    KillPicture(picture);
    if (!thumbnail)
        return nullptr;
    tImageProperties record;
    const bool hasRecord = loadPropertiesFromFile(spec, &record);
    const float degrees = thumbnailTurnDegrees(hasRecord ? &record.rotation : nullptr, getMyInputPrefs()->defaultRotation);
    // Only exact quarter turns are applied; a record holding 45 leaves the thumbnail as stored. If
    // the quarter turn yields null, the unturned thumbnail is kept and returned.
    if (degrees == 180) {
        (void)rotateImage180Degrees(thumbnail.get());
    } else if (degrees == 90 || degrees == 270) {
        // Code 2 turns clockwise, 1 counter-clockwise, as the sitting's images turn.
        if (GWorldPtr turned = rotateGWorld90DegreesDoNotDispose(degrees == 90 ? 2 : 1, thumbnail.get()))
            thumbnail.reset(turned);
    }
    return thumbnail.release();
}

} // namespace

GWorldPtr getThumbnailOffscreen(const std::filesystem::path& image) { return thumbnailOffscreen(image, true); }

GWorldPtr getStoredThumbnailOffscreen(const std::filesystem::path& image) { return thumbnailOffscreen(image, false); }

void replaceSittingImages(TVORNFileHandler& handler, const std::vector<std::filesystem::path>& images) {
    // Counting down means a removal doesn't shift the numbers still to be removed.
    for (long n = handler.GetNumberOfFiles(); n >= 1; --n)
        (void)handler.RemoveImageFromList(short(n));
    for (const std::filesystem::path& image : images) {
        FSSpec spec;
        // An image whose path gives no file spec is left out, and the rest keep their order.
        if (myMakeFSSpecFromPath(image, &spec) == noErr)
            (void)handler.AddFileToList(spec);
    }
}

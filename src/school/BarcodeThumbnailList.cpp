#include "school/BarcodeThumbnailList.h"

#include <algorithm>

void CBarcodeThumbnailList::CreateThumbNailViews(std::size_t count, Point cellSize) {
    fCells.clear();
    count = std::min(count, fImages.size());
    int left = 0;
    for (std::size_t n = 1; n <= count; ++n) {
        tThumbnailCell cell;
        cell.number = n;
        cell.frame = {1, SInt16(std::min(left, 32767)), SInt16(1 + cellSize.v),
                      SInt16(std::min(left + cellSize.h, 32767))};
        fCells.push_back(cell);
        left += cellSize.h + 1;
    }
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
    for (const tThumbnailCell& cell : fCells)
        if (cell.marked && cell.number >= 1 && cell.number <= fImages.size())
            marked.push_back(fImages[cell.number - 1]);
    return marked;
}

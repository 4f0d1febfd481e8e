#pragma once
// The order summary (view resource 2130, 'osum'): the student's ordered images in the grid
// 'grid' (a row with the image's thumbnail, file name and subtotal, then one row per ordered
// package: name, quantity, unit price, amount), the subtotal 'ttlp', the tax label 'taxs' and
// amount 'stax', shipping and handling 'shah' and the total 'tota'. 'edit' changes the order of
// the image whose rows are selected in the package quantity window and writes it at once; the
// totals follow. 'prnt' prints the selected image's order, 'pral' the order of every image
// listed, 'summ' the summary itself through the system printer; 'uplo' (uploading the orders) is
// not offered and stays dimmed. The thumbnails come from the sitting's kept pictures, the rest
// read from the files off the event thread with "Getting Orders…" and its Stop.

#include "platform/framework/Views.h"
#include "windows/framework/Grids.h"
#include "school/OrderPrinting.h"
#include "school/OrderSummary.h"

#include <QImage>

#include <map>

inline constexpr short kOrderSummaryViewID = 2130;

// The summary's grid: the first row of each image shows its thumbnail before the file name.
class TOrderSummaryGrid : public TTextGridView {
public:
    // The row's thumbnail; a null picture keeps its place empty (not read, or none).
    void SetRowPicture(short row, QImage picture);
    void ClearRowPictures() { fPictures.clear(); }
    const QImage* RowPicture(short row) const;
    bool DrawCell(QPainter& painter, tGridCell cell, const QRect& area, bool selected) const override;

private:
    std::map<short, QImage> fPictures;
};

class TOrderSummaryWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    void SetRequest(tSummaryRequest request);
    const tOrderSummary& Summary() const { return fSummary; }
    // The image of a grid row (its header or one of its lines); empty for none.
    std::filesystem::path ImageOfRow(short row) const;
    // Asks the image's order again and writes it; false when cancelled or not written.
    bool ChangeOrder(const std::filesystem::path& image);
    // The selected image's order, or every listed image's ('pral').
    tOrdersPrinted PrintOrders(bool all);
    // The thumbnail of a listed image; null before it was read or when it has none.
    const QImage* Thumbnail(const std::filesystem::path& image) const;

private:
    void Fill();
    // The kept pictures at once, the others read off the event thread; Stop leaves the rest empty.
    void LoadThumbnails();
    void ShowThumbnails();
    // The image of the selected row; empty (the operator told) without a selection.
    std::filesystem::path SelectedImage();

    tSummaryRequest fRequest;
    tOrderSummary fSummary;
    std::vector<std::filesystem::path> fRowImages;
    std::map<std::filesystem::path, QImage> fThumbnails;
};

// Poses the summary for the request until it is closed.
void showOrderSummary(const tSummaryRequest& request);

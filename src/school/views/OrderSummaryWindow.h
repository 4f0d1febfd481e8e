#pragma once
// The order summary (view resource 2130, 'osum'): the student's ordered images in the grid
// 'grid' (a row with the file name and its subtotal, then one row per ordered package: name,
// quantity, unit price, amount), the subtotal 'ttlp', the tax label 'taxs' and amount 'stax',
// shipping and handling 'shah' and the total 'tota'. 'edit' changes the order of the image
// whose rows are selected in the package quantity window and writes it at once; the totals
// follow. 'prnt' prints the selected image's order, 'pral' the order of every image listed, 'summ' the
// summary itself through the system printer.

#include "platform/framework/Views.h"
#include "school/OrderPrinting.h"
#include "school/OrderSummary.h"

inline constexpr short kOrderSummaryViewID = 2130;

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

private:
    void Fill();
    // The image of the selected row; empty (the operator told) without a selection.
    std::filesystem::path SelectedImage();

    tSummaryRequest fRequest;
    tOrderSummary fSummary;
    std::vector<std::filesystem::path> fRowImages;
};

// Poses the summary for the request until it is closed.
void showOrderSummary(const tSummaryRequest& request);

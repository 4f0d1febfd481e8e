/*
 * Keeps the choice of import columns as rows and applies it to records. The rows yield an order
 * vector, in which 0 marks a column left out, and withImportOrder uses that vector to overwrite
 * the fields not taken. The list holds at least the shown fields from construction on, and
 * positions count from 1 outside and from 0 inside.
 */
#include "school/ImportLabels.h"

#include <algorithm>

void TImportLabelList::Initialize(const tFieldLabels& labels) {
    fRows.clear();
    for (short k = 1; k <= kShownFieldCount; ++k)
        fRows.push_back({labels[size_t(k - 1)], k, true});
}

void TImportLabelList::SetLabels(const tFieldLabels& labels) {
    for (short k = 1; k <= kShownFieldCount && k <= Count(); ++k)
        fRows[size_t(k - 1)].label = labels[size_t(k - 1)];
}

void TImportLabelList::SetNumberOfImportFields(short n) {
    n = std::min<short>(n, kDatabaseFieldCount);
    if (n <= kShownFieldCount) {
        fRows.resize(size_t(kShownFieldCount));
        return;
    }
    // Only rows past the present count are added: going from 22 to 25 columns appends rows 23 to
    // 25.
    for (short k = short(Count() + 1); k <= n; ++k)
        fRows.push_back({std::string(), k, true});
    // This cuts the list when the new file has fewer columns than the last, as from 30 to 25.
    fRows.resize(size_t(n));
}

bool TImportLabelList::ToggleImport(short row) {
    // Row 1 is the key column, so the lowest row that can be toggled is 2.
    if (row < 2 || row > Count())
        return false;
    tImportLabel& label = fRows[size_t(row - 1)];
    label.imported = !label.imported;
    return true;
}

const tImportLabel* TImportLabelList::Row(short row) const {
    return row >= 1 && row <= Count() ? &fRows[size_t(row - 1)] : nullptr;
}

std::vector<short> TImportLabelList::GetImportOrder() const {
    std::vector<short> order;
    for (const tImportLabel& row : fRows)
        order.push_back(row.imported ? row.field : short(0));
    return order;
}

short importColumnCount(const std::vector<TRecordObject>& records) {
    short columns = 0;
    // Each record is searched from the top down to the highest column found so far; with 5 already
    // found, a record filled only to field 3 changes nothing.
    for (const TRecordObject& record : records)
        for (short n = kDatabaseFieldCount; n > columns; --n)
            if (!record.Get(n).empty()) {
                columns = n;
                break;
            }
    return columns;
}

TRecordObject withImportOrder(const TRecordObject& imported, const std::vector<short>& order,
                              const TRecordObject* held) {
    static const TRecordObject kEmpty;
    TRecordObject taken = imported;
    // Starting at index 1 passes over the key. Index 4 stands for field 5, and columns beyond the
    // end of the order stay as imported.
    for (size_t column = 1; column < order.size() && column < size_t(kDatabaseFieldCount); ++column)
        if (order[column] == 0)
            taken.CopyField(short(column + 1), held ? *held : kEmpty);
    return taken;
}

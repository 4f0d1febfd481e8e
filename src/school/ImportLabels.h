#pragma once
// The label list of an import: one row a column of the office's file, the field it fills with
// that field's label, and whether the column is taken. A column left out keeps the database's
// own text for a student it already holds, and stays empty for a new one; the key column is
// always taken, or no imported record could be told apart.

#include "school/StudentRecords.h"

#include <string>
#include <vector>

struct tImportLabel {
    std::string label; // MacRoman; empty past field 20
    short field = 0;
    bool imported = true;
};

class TImportLabelList {
public:
    TImportLabelList() { Initialize({}); }
    // Twenty rows, row k the label of field k, every column taken.
    void Initialize(const tFieldLabels& labels);
    // New labels for fields 1 to 20; what is taken stays as it is.
    void SetLabels(const tFieldLabels& labels);
    // Rows for a file of n columns: rows 21 to n are added unlabelled and taken (a school's
    // extra columns are kept as the file gives them); n of 20 or fewer leaves twenty rows. Rows
    // already there keep their choice.
    void SetNumberOfImportFields(short n);
    // Takes or leaves the column of the row; false, with nothing changed, for the key column or
    // a row that is not there.
    bool ToggleImport(short row);

    short Count() const { return short(fRows.size()); }
    // Null outside 1 to Count().
    const tImportLabel* Row(short row) const;
    // For each column from 1, the field it fills, or 0 when it is not taken.
    std::vector<short> GetImportOrder() const;

private:
    std::vector<tImportLabel> fRows;
};

// The highest field that holds text in any of the records (at least 1 when one holds any).
short importColumnCount(const std::vector<TRecordObject>& records);

// The imported record as the import order takes it: a column not taken is emptied, or, when
// the database already holds the student, keeps the held record's text. An empty order takes
// every column.
TRecordObject withImportOrder(const TRecordObject& imported, const std::vector<short>& order,
                              const TRecordObject* held = nullptr);

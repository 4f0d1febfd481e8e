// The label list of an import: which columns of the office's file are taken, and what a merge
// makes of a column left out.

#include "school/ImportLabels.h"
#include "school/StudentDatabase.h"

#include <gtest/gtest.h>

namespace {

tFieldLabels labels() {
    tFieldLabels texts;
    // Fields are numbered from 1 and the array from 0, so field 1 goes to index 0.
    for (short k = 1; k <= kShownFieldCount; ++k)
        texts[size_t(k - 1)] = "Label " + std::to_string(k);
    return texts;
}

std::vector<short> allColumns(short n) {
    std::vector<short> order;
    for (short k = 1; k <= n; ++k)
        order.push_back(k);
    return order;
}

} // namespace

TEST(ImportLabels, RowsFollowTheFilesColumnsAndKeepTheOperatorsChoices) {
    TImportLabelList list;
    list.Initialize(labels());
    EXPECT_EQ(list.GetImportOrder(), allColumns(20));
    EXPECT_EQ(list.Row(3)->label, "Label 3");

    // Toggling answers false when nothing could be changed: for the key column, and for 0 and 21,
    // which lie outside the twenty rows present here.
    EXPECT_FALSE(list.ToggleImport(1)) << "the key column is always taken";
    EXPECT_FALSE(list.ToggleImport(0));
    EXPECT_FALSE(list.ToggleImport(21));
    ASSERT_TRUE(list.ToggleImport(4));

    list.SetNumberOfImportFields(23);
    ASSERT_EQ(list.Count(), 23);
    EXPECT_EQ(list.Row(22)->label, "");
    EXPECT_EQ(list.Row(22)->field, 22);
    EXPECT_TRUE(list.Row(22)->imported) << "a school's extra columns are kept";
    ASSERT_TRUE(list.ToggleImport(22));
    std::vector<short> expected = allColumns(23);
    // A column not taken becomes 0 in its own place instead of being removed, so the order keeps
    // 23 entries and later columns keep their positions. Column 4 is index 3 and column 22 is
    // index 21.
    expected[3] = 0;
    expected[21] = 0;
    EXPECT_EQ(list.GetImportOrder(), expected);

    // Two labels are given, so the remaining entries of the array are empty strings and row 3
    // loses its text.
    list.SetLabels(tFieldLabels{"ID", "Last"});
    EXPECT_EQ(list.Row(2)->label, "Last");
    EXPECT_EQ(list.Row(3)->label, "");
    EXPECT_EQ(list.GetImportOrder(), expected) << "new labels leave what is taken";

    // The count is held between twenty and kDatabaseFieldCount: 45 is cut to the upper limit, and
    // 7 is raised to 20.
    list.SetNumberOfImportFields(45);
    EXPECT_EQ(list.Count(), kDatabaseFieldCount);
    list.SetNumberOfImportFields(7);
    EXPECT_EQ(list.Count(), 20);
    EXPECT_FALSE(list.Row(4)->imported) << "the first twenty keep their choice";

    // Initializing again also drops the operator's choices: column 4, switched off above, is taken
    // once more.
    list.Initialize(labels());
    EXPECT_EQ(list.GetImportOrder(), allColumns(20));
}

TEST(ImportLabels, TheFilesColumnsAreCountedToTheLastFilledOne) {
    // Two leading fields, then a gap up to field 27. The gap counts, so the widest record gives
    // 27, while trailing empty fields do not count.
    TRecordObject wide = TRecordObject::fromFields({"1", "A"});
    wide.Set(27, "extra");
    EXPECT_EQ(importColumnCount({}), 0);
    EXPECT_EQ(importColumnCount({TRecordObject::fromFields({"1", "A", "", ""})}), 2);
    EXPECT_EQ(importColumnCount({TRecordObject::fromFields({"1"}), wide}), 27);
}

TEST(ImportLabels, AColumnLeftOutKeepsTheHeldTextAndStaysEmptyForNewStudents) {
    TStudentDatabase database;
    TRecordObject held = TRecordObject::fromFields({"B", "Held last", "Held first", "\"quoted\""});
    held.Set(4, "\"\"kept\"\""); // stored once cleaned, with its inner quotes
    held.Set(25, "held extra");
    database.Load({held});
    std::vector<short> order = allColumns(25);
    order[2] = 0;  // column 3 not taken
    order[3] = 0;  // nor column 4
    order[24] = 0; // nor column 25
    // The key differs from the held "B" in case alone and must still find that record, so this row
    // is a replacement while "C" is an insertion.
    TRecordObject incomingB = TRecordObject::fromFields({"b", "New last", "New first", "New 4"});
    incomingB.Set(25, "new extra");
    TRecordObject incomingC = TRecordObject::fromFields({"C", "Cee", "First C", "Four C"});
    incomingC.Set(25, "C extra");
    const tMergeCounts counts = database.Merge(
        {incomingB, incomingC}, [](const TRecordObject&, const TRecordObject&) { return DuplicateAnswer::replace; },
        order);
    EXPECT_EQ(counts.inserted, 1);
    EXPECT_EQ(counts.replaced, 1);

    const TRecordObject* b = database.FindKeyRecord("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Get(2), "New last");
    EXPECT_EQ(b->Get(3), "Held first");
    EXPECT_EQ(b->Get(4), held.Get(4)) << "the held text is copied, not cleaned a second time";
    EXPECT_EQ(b->Get(25), "held extra");
    const TRecordObject* c = database.FindKeyRecord("C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Get(2), "Cee");
    EXPECT_EQ(c->Get(3), "");
    EXPECT_EQ(c->Get(4), "");
    EXPECT_EQ(c->Get(25), "");

    // The database starts empty, so the skip answer has no duplicate to act on and the record goes
    // in whole.
    TStudentDatabase every;
    every.Load({});
    every.Merge({incomingC}, [](const TRecordObject&, const TRecordObject&) { return DuplicateAnswer::skip; });
    EXPECT_EQ(*every.FindKeyRecord("C"), incomingC) << "without an order every column is taken";
}

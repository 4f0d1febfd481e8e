#pragma once
// The student database in memory: its records in the order the operator sorted them, with a key
// index apart from that order, so that a look-up by student ID finds the student whatever the
// display order and never a neighbour whose ID merely sorts after it.
//
// Positions are 1-based in the display order.

#include "school/StudentRecords.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What the operator answers for an imported record whose key the database already holds.
enum class DuplicateAnswer { replace, stop, skipAll, skip };
using DuplicateQuestion = std::function<DuplicateAnswer(const TRecordObject& held, const TRecordObject& incoming)>;

struct tMergeCounts {
    long inserted = 0;
    long replaced = 0;
    long skipped = 0;
    bool stopped = false;
};

enum class RecordChange { done, cancelled, duplicateKey, refusedField, noRecord };

class TStudentDatabase {
public:
    long GetSize() const { return long(fRecords.size()); }
    bool IsEmpty() const { return fRecords.empty(); }
    // Null outside 1 to GetSize().
    const TRecordObject* At(long position) const;

    short GetSortField() const { return fSortField; }
    // Sorts by field n (1 to 40) in the localised text order, ties by field 1; records that
    // compare equal keep their order.
    void SetSortField(short n);
    void Sort();

    // The first position, in display order, whose field n (cut to the text's length, ASCII
    // upper-cased) is at or after the text; GetSize() + 1 when none. The find panel's search.
    long GetEqualItemNo(std::string_view text, short n) const;
    // The same for a field equal to the text.
    long GetEqualItemNoUnique(std::string_view text, short n) const;
    // The position of the student with this key: the record whose field 1 is the key exactly,
    // else one equal to it with ASCII letters upper-cased; 0 when none.
    long FindKey(std::string_view key) const;
    // The same record itself; null when none.
    const TRecordObject* FindKeyRecord(std::string_view key) const;

    // Adds the record at its sorted place; refused when a record's field 1 is exactly the same
    // (an ID differing only in letter case is another student).
    RecordChange Add(const TRecordObject& record, long* position = nullptr);
    // Replaces the record at the position; refused when another record's key is the same with
    // ASCII letters upper-cased. The list is sorted by field 1 again.
    RecordChange Replace(long position, const TRecordObject& record, long* newPosition = nullptr);
    // Deletes the record at the position; a deletion is a change to be saved like any other.
    bool Remove(long position);

    // Adds the imported records in their order: a new key is inserted, a held one is asked
    // about. Sorts by the sort field afterwards. The import order (ImportLabels.h) says which
    // columns are taken; empty, every one.
    tMergeCounts Merge(const std::vector<TRecordObject>& incoming, const DuplicateQuestion& question,
                       const std::vector<short>& importOrder = {});
    // Replaces every record (a database file loaded).
    void Load(std::vector<TRecordObject> records);

    // Changes not yet written to the database file.
    bool IsChanged() const { return fChanged; }
    void ClearChanged() { fChanged = false; }
    void SetChanged(bool changed) { fChanged = changed; }
    // False until a database file was read or a new database started: an unloaded database is
    // never written over a file.
    bool IsLoaded() const { return fLoaded; }
    void SetLoaded(bool loaded) { fLoaded = loaded; }

    // The records in display order.
    std::vector<const TRecordObject*> Records() const;
    // The first record holding a field the text cannot carry with this delimiter; 0 when none.
    long FirstUnwritableRecord(char delimiter) const;

private:
    int Compare(const TRecordObject& a, const TRecordObject& b) const;
    long InsertSorted(std::unique_ptr<TRecordObject> record);
    void RebuildIndex() const;

    std::vector<std::unique_ptr<TRecordObject>> fRecords;
    short fSortField = 1;
    bool fChanged = false;
    bool fLoaded = false;
    // Key → record; rebuilt on the first look-up after a change.
    mutable std::unordered_map<std::string, const TRecordObject*> fExactKeys;
    mutable std::unordered_map<std::string, const TRecordObject*> fUpperKeys;
    mutable bool fIndexValid = false;
};

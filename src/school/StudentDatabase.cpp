/*
 * Keeps the student records in one vector of owned pointers, in display order, and answers
 * searches, edits and imports on it. Compare defines the order; Sort establishes it and
 * InsertSorted relies on it, so a new sort field needs a Sort before the next insertion. Key
 * look-ups go through two hash maps that RebuildIndex fills on demand, and code that adds, removes
 * or overwrites records must clear fIndexValid, because the maps point at the records themselves.
 * Sorting moves only the owning pointers, so it leaves the maps valid.
 */
#include "school/StudentDatabase.h"

#include "platform/framework/LocalizedTextOrder.h"
#include "school/ImportLabels.h"

#include <algorithm>

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

} // namespace

const TRecordObject* TStudentDatabase::At(long position) const {
    return position < 1 || position > GetSize() ? nullptr : fRecords[size_t(position - 1)].get();
}

// A number out of range leaves the former field in force. The records are not moved until Sort is
// called.
void TStudentDatabase::SetSortField(short n) {
    if (n >= 1 && n <= kDatabaseFieldCount)
        fSortField = n;
}

int TStudentDatabase::Compare(const TRecordObject& a, const TRecordObject& b) const {
    const int order = sign(compareLocalizedText(a.Get(fSortField), b.Get(fSortField)));
    // Equal values in another field fall back to the key, so students sharing a last name, say,
    // stand in ID order. With field 1 the key has already been compared.
    if (order != 0 || fSortField == 1)
        return order;
    return sign(compareLocalizedText(a.Key(), b.Key()));
}

void TStudentDatabase::Sort() {
    std::stable_sort(fRecords.begin(), fRecords.end(),
                     [this](const auto& a, const auto& b) { return Compare(*a, *b) < 0; });
}

// Scans from the top and compares upper-cased bytes, not localised text. With "mi" and the fields
// "Adams", "Miller", "AD" is before "MI" and "MI" equals it, so the answer is 2. An empty text
// matches the first record.
long TStudentDatabase::GetEqualItemNo(std::string_view text, short n) const {
    const std::string wanted = asciiUpper(text);
    for (size_t i = 0; i < fRecords.size(); ++i) {
        const std::string field = asciiUpper(std::string_view(fRecords[i]->Get(n)).substr(0, text.size()));
        if (field >= wanted)
            return long(i + 1);
    }
    return GetSize() + 1;
}

long TStudentDatabase::GetEqualItemNoUnique(std::string_view text, short n) const {
    const std::string wanted = asciiUpper(text);
    for (size_t i = 0; i < fRecords.size(); ++i) {
        if (asciiUpper(fRecords[i]->Get(n)) == wanted)
            return long(i + 1);
    }
    return GetSize() + 1;
}

void TStudentDatabase::RebuildIndex() const {
    if (fIndexValid)
        return;
    fExactKeys.clear();
    fUpperKeys.clear();
    // emplace keeps the first entry for a key, so among IDs differing only in case the upper-case
    // map holds the one that stood first when the index was built.
    for (const auto& record : fRecords) {
        fExactKeys.emplace(record->Key(), record.get());
        fUpperKeys.emplace(asciiUpper(record->Key()), record.get());
    }
    fIndexValid = true;
}

const TRecordObject* TStudentDatabase::FindKeyRecord(std::string_view key) const {
    RebuildIndex();
    // The exact map goes first so that "a12" finds its own record even when "A12" is also held.
    if (const auto exact = fExactKeys.find(std::string(key)); exact != fExactKeys.end())
        return exact->second;
    const auto upper = fUpperKeys.find(asciiUpper(key));
    return upper == fUpperKeys.end() ? nullptr : upper->second;
}

long TStudentDatabase::FindKey(std::string_view key) const {
    const TRecordObject* record = FindKeyRecord(key);
    // The index knows records, not positions, so the position is found by comparing addresses.
    for (size_t i = 0; record && i < fRecords.size(); ++i) {
        if (fRecords[i].get() == record)
            return long(i + 1);
    }
    return 0;
}

long TStudentDatabase::InsertSorted(std::unique_ptr<TRecordObject> record) {
    // upper_bound places the record after those that compare equal. It is a binary search, so the
    // list must already be sorted by the current field.
    const auto at = std::upper_bound(fRecords.begin(), fRecords.end(), record,
                                     [this](const auto& a, const auto& b) { return Compare(*a, *b) < 0; });
    const long position = long(at - fRecords.begin()) + 1;
    fRecords.insert(at, std::move(record));
    fIndexValid = false;
    return position;
}

RecordChange TStudentDatabase::Add(const TRecordObject& record, long* position) {
    RebuildIndex();
    if (fExactKeys.count(record.Key()))
        return RecordChange::duplicateKey;
    const long at = InsertSorted(std::make_unique<TRecordObject>(record));
    fChanged = true;
    if (position)
        *position = at;
    return RecordChange::done;
}

RecordChange TStudentDatabase::Replace(long position, const TRecordObject& record, long* newPosition) {
    const TRecordObject* old = At(position);
    if (!old)
        return RecordChange::noRecord;
    const std::string upperKey = asciiUpper(record.Key());
    // Stricter than Add: with "A12" held elsewhere, changing a record's key to "a12" is refused.
    // The record's own position is skipped so that it may keep its key. A refusal leaves the list
    // and sort field untouched.
    for (long p = 1; p <= GetSize(); ++p) {
        if (p != position && asciiUpper(At(p)->Key()) == upperKey)
            return RecordChange::duplicateKey;
    }
    // Both the comparison and the copy below need the old record, which the erase destroys.
    const bool changed = record.ShownFieldsDiffer(*old);
    // Fields 21 to 40 are not on the form: they stay as they were.
    auto replacement = std::make_unique<TRecordObject>(*old);
    for (short n = 1; n <= kShownFieldCount; ++n)
        replacement->Set(n, record.Get(n));
    fRecords.erase(fRecords.begin() + (position - 1));
    fSortField = 1;
    // The remaining records must be in field 1 order before InsertSorted searches them; it also
    // invalidates the index, which still points at the erased record.
    Sort();
    const long at = InsertSorted(std::move(replacement));
    fChanged = fChanged || changed;
    if (newPosition)
        *newPosition = at;
    return RecordChange::done;
}

bool TStudentDatabase::Remove(long position) {
    if (!At(position))
        return false;
    fRecords.erase(fRecords.begin() + (position - 1));
    fIndexValid = false;
    fChanged = true;
    return true;
}

tMergeCounts TStudentDatabase::Merge(const std::vector<TRecordObject>& incoming, const DuplicateQuestion& question,
                                     const std::vector<short>& importOrder) {
    // Works on positions while the list only grows at its end, so the numbers in the map stay true
    // until the final Sort.
    tMergeCounts counts;
    // Keys compared with ASCII letters upper-cased, records read earlier in the same import included.
    std::unordered_map<std::string, size_t> held;
    for (size_t i = 0; i < fRecords.size(); ++i)
        held.emplace(asciiUpper(fRecords[i]->Key()), i);
    bool skipAll = false;
    for (const TRecordObject& record : incoming) {
        const auto found = held.find(asciiUpper(record.Key()));
        if (found == held.end()) {
            held.emplace(asciiUpper(record.Key()), fRecords.size());
            fRecords.push_back(std::make_unique<TRecordObject>(withImportOrder(record, importOrder)));
            ++counts.inserted;
            continue;
        }
        // After skipAll the question is no longer asked; new keys are still inserted.
        const DuplicateAnswer answer = skipAll ? DuplicateAnswer::skip : question(*fRecords[found->second], record);
        if (answer == DuplicateAnswer::stop) {
            counts.stopped = true;
            // Stopping ends the reading only: records inserted or replaced so far stay and are
            // counted.
            break;
        }
        if (answer == DuplicateAnswer::replace) {
            TRecordObject& heldRecord = *fRecords[found->second];
            // The held record is overwritten in place, so its position in the map still applies to
            // later duplicates in the import.
            heldRecord = withImportOrder(record, importOrder, &heldRecord);
            ++counts.replaced;
            continue;
        }
        skipAll = skipAll || answer == DuplicateAnswer::skipAll;
        ++counts.skipped;
    }
    fIndexValid = false;
    fChanged = fChanged || counts.inserted > 0 || counts.replaced > 0;
    Sort();
    return counts;
}

void TStudentDatabase::Load(std::vector<TRecordObject> records) {
    fRecords.clear();
    for (TRecordObject& record : records)
        fRecords.push_back(std::make_unique<TRecordObject>(std::move(record)));
    // Clearing destroyed the records the maps point at. A fresh load counts as unchanged, and the
    // sort field chosen earlier still applies.
    fIndexValid = false;
    fChanged = false;
    fLoaded = true;
    Sort();
}

// The pointers are borrowed: the database still owns the records, and removing or replacing one
// ends its pointer's validity.
std::vector<const TRecordObject*> TStudentDatabase::Records() const {
    std::vector<const TRecordObject*> records;
    records.reserve(fRecords.size());
    for (const auto& record : fRecords)
        records.push_back(record.get());
    return records;
}

long TStudentDatabase::FirstUnwritableRecord(char delimiter) const {
    for (size_t i = 0; i < fRecords.size(); ++i) {
        // Checks the fields that are not on the form too.
        for (short n = 1; n <= kDatabaseFieldCount; ++n) {
            if (refusalOfDatabaseField(fRecords[i]->Get(n), delimiter))
                return long(i + 1);
        }
    }
    return 0;
}

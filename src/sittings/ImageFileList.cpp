/*
 * Keeps borrowed image pointers in one vector and orders them by a single comparison, which
 * insertion, sorting and the search for an equal image share. The comparison works either on mark,
 * folder and name or on two fields of the student database, as the sort fields say. Changing those
 * fields or an image's mark moves nothing by itself, so Sort has to follow before the next Insert.
 * Of the methods here only Insert announces its change; after the others that is up to the caller.
 */
#include "sittings/ImageFileList.h"

#include "platform/framework/LocalizedTextOrder.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileObject.h"
#include "utilities/files/FileObject.h"

#include <algorithm>
#include <memory>

namespace {

int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Without an installed look-up every image counts as having no record.
bool findStudentRecord(tRecordStruct* record, const TImageFileObject* image) {
    const StudentRecordLookup lookup = gStudentRecordLookup.get();
    return lookup && lookup(record, image->GetFileName().text()) == 1;
}

} // namespace

constinit vorn::Installed<StudentRecordLookup> gStudentRecordLookup;

// The pair (99, 99) passes and (99, 5) is refused. SortsByFile reads only the first number and
// CompareDB uses both as indexes into 41 fields, so a mixed pair must never be stored.
bool TImageFileList::SetSortFields(short first, short second) {
    const auto isField = [](short n) { return n >= 0 && n <= kLastDatabaseField; };
    const bool byFile = first == kSortByFile && second == kSortByFile;
    if (!byFile && !(isField(first) && isField(second)))
        return false;
    fFirstSortField = first;
    fSecondSortField = second;
    return true;
}

void TImageFileList::Insert(TImageFileObject* image) {
    if (!image)
        return;
    // The binary search relies on the list being in Compare order already; after InsertFirst or
    // InsertLast it may not be.
    const auto at =
        std::upper_bound(fImages.begin(), fImages.end(), image,
                         [this](const TImageFileObject* a, const TImageFileObject* b) { return Compare(a, b) < 0; });
    fImages.insert(at, image);
    Changed(cImageAdded, image);
}

void TImageFileList::InsertFirst(TImageFileObject* image) {
    if (image)
        fImages.insert(fImages.begin(), image);
}

void TImageFileList::InsertLast(TImageFileObject* image) {
    if (image)
        fImages.push_back(image);
}

TImageFileObject* TImageFileList::At(long position) const {
    return position >= 1 && position <= GetSize() ? fImages[size_t(position - 1)] : nullptr;
}

long TImageFileList::GetEqualItemNo(const TImageFileObject* image) const {
    if (!image)
        return 0;
    // Looks at each image in turn, so it also works while the list is unsorted.
    for (size_t i = 0; i < fImages.size(); ++i)
        if (Compare(fImages[i], image) == 0)
            return long(i + 1);
    return 0;
}

long TImageFileList::GetIdentityItemNo(const TImageFileObject* image) const {
    const auto it = std::find(fImages.begin(), fImages.end(), image);
    return image && it != fImages.end() ? long(it - fImages.begin()) + 1 : 0;
}

// Only the pointer goes; the image is not destroyed.
void TImageFileList::AtDelete(long position) {
    if (position >= 1 && position <= GetSize())
        fImages.erase(fImages.begin() + (position - 1));
}

void TImageFileList::Sort() {
    std::stable_sort(fImages.begin(), fImages.end(),
                     [this](const TImageFileObject* a, const TImageFileObject* b) { return Compare(a, b) < 0; });
}

bool TImageFileList::CheckIfFileExistsInList(const CFileObject* file) const {
    return file && CheckIfFileExistsInList(file->GetFileSpec());
}

bool TImageFileList::CheckIfFileExistsInList(const FSSpec& file) const {
    // The long name is compared, since the name in a spec may be a shortened form.
    const Str255 name = longFileName(file);
    return std::any_of(fImages.begin(), fImages.end(), [&](const TImageFileObject* image) {
        const FSSpec spec = image->GetFileSpec();
        return spec.vRefNum == file.vRefNum && spec.parID == file.parID &&
               compareLocalizedText(image->GetFileName().text(), name.text()) == 0;
    });
}

// By file, marked images come first, then the higher folder number, then the name: folder 120
// sorts before folder 45. Marks and folders play no part in the database order.
int TImageFileList::Compare(const TImageFileObject* a, const TImageFileObject* b) const {
    if (!SortsByFile())
        return CompareDB(a, b);
    if (a->IsImageMarked() != b->IsImageMarked())
        return a->IsImageMarked() ? -1 : 1;
    const SInt32 folderA = a->GetFileSpec().parID;
    const SInt32 folderB = b->GetFileSpec().parID;
    if (folderA != folderB)
        return folderA > folderB ? -1 : 1;
    return sign(compareLocalizedText(a->GetFileName().text(), b->GetFileName().text()));
}

int TImageFileList::CompareDB(const TImageFileObject* a, const TImageFileObject* b) const {
    // Two records of 41 fields of 256 bytes each: kept off the stack of a sort.
    auto recordA = std::make_unique<tRecordStruct>();
    auto recordB = std::make_unique<tRecordStruct>();
    const bool hasA = findStudentRecord(recordA.get(), a);
    const bool hasB = findStudentRecord(recordB.get(), b);
    // Images without a record sort before those with one and are equal among themselves, so they
    // keep their relative order in Sort.
    if (!hasA || !hasB)
        return hasA == hasB ? 0 : (hasA ? 1 : -1);
    // The second field decides only when the first is equal. When both are, the result is 0 even
    // for different files.
    for (const short field : {fFirstSortField, fSecondSortField}) {
        const int order =
            compareLocalizedText(recordA->fields[size_t(field)].text(), recordB->fields[size_t(field)].text());
        if (order != 0)
            return sign(order);
    }
    return 0;
}

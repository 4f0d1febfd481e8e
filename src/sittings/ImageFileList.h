#pragma once
// The sorted list of the images of the current sitting or folder, and the sitting's
// notification channel: every change to an image, to the list or to the input is announced on
// it with a change code (ChangeCodes.h) and reaches each dependent before Changed returns.
//
// The list borrows its images: the image file handler owns them and deletes an image when it
// takes it out. Positions are 1-based; 0 means not found.

#include "platform/files/FileTypes.h"
#include "platform/framework/Dependencies.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/PascalString.h"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

class CFileObject;
class TImageFileObject;

// One student database record used for sorting: fields 0 to 40, all empty at first.
struct tRecordStruct {
    std::array<Str255, 41> fields;
};

// The student database look-up (`findStringAndReturnRecordNew`): fills the record of the customer
// of the file name and answers 1, or answers 0 (also while the database window is closed). Until
// the school-photography code installs one, every look-up answers 0, as in the spooler.
using StudentRecordLookup = std::function<short(tRecordStruct* record, std::string_view macRomanFileName)>;
extern vorn::Installed<StudentRecordLookup> gStudentRecordLookup;

class TImageFileList : public MDependable_AC {
public:
    static constexpr short kSortByFile = 99;
    static constexpr short kLastDatabaseField = 40;

    TImageFileList() = default;

    // Both numbers 99 (by file), or both database field numbers 0 to 40; any other pair is
    // refused (false) and the old one kept. Does not re-sort.
    bool SetSortFields(short first, short second);
    short GetFirstSortField() const { return fFirstSortField; }
    short GetSecondSortField() const { return fSecondSortField; }
    bool SortsByFile() const { return fFirstSortField == kSortByFile; }

    // At its sorted position (after the images it compares equal to), then announces 1320.
    void Insert(TImageFileObject* image);
    // At the head or the end, without announcing.
    void InsertFirst(TImageFileObject* image);
    void InsertLast(TImageFileObject* image);

    // Null out of range.
    TImageFileObject* At(long position) const;
    long GetSize() const { return long(fImages.size()); }
    // The position of the first image Compare finds equal to `image`; 0 when none.
    long GetEqualItemNo(const TImageFileObject* image) const;
    // The position of this very image; 0 when it is not in the list.
    long GetIdentityItemNo(const TImageFileObject* image) const;
    // Takes the image at the position out (the caller owns it); nothing out of range.
    void AtDelete(long position);
    // Re-sorts by Compare; images that compare equal keep their order.
    void Sort();

    // True when an image of the list is the same file: same volume, same folder, a name equal in
    // the localised order. The volume counts: same names and folder numbers on two volumes (a
    // card and the work disk) are two files.
    bool CheckIfFileExistsInList(const CFileObject* file) const;
    bool CheckIfFileExistsInList(const FSSpec& file) const;

    // 1 when a sorts after b, -1 before, 0 equal.
    int Compare(const TImageFileObject* a, const TImageFileObject* b) const;
    int CompareDB(const TImageFileObject* a, const TImageFileObject* b) const;

private:
    std::vector<TImageFileObject*> fImages;
    short fFirstSortField = kSortByFile;
    short fSecondSortField = kSortByFile;
};

#pragma once
// Packages: named, priced sets of up to 10 prints (printer type, canvas slot, quantity), numbered
// from 1 and kept one per key in the user defaults ("Package " and the number), with a header
// under "packageIDInfo" that holds the highest number.

#include "platform/streams/MStreamable_AC.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <string>
#include <vector>

class CStream_AC;

inline constexpr short kMaxPackageItems = 10;
inline constexpr SInt16 kPackageIdSignature = 0x22C6;
inline constexpr short kPackageMenuID = 2019;

struct tPrintPackageItem {
    SInt16 printerType = 0;
    // Slot 1 to 40 of the printer type's canvas table (not a canvas number).
    SInt16 canvasSlot = 0;
    SInt16 quantity = 0;
    unsigned char spare[10] = {};
};

// Every field starts defined (zero, empty), so no reader ever sees undefined contents.
struct tPrintPackage {
    Str31 name;
    SInt16 itemCount = 0;
    tPrintPackageItem items[kMaxPackageItems];
    float price = 0;
    SInt16 spareWord = 0;
    SInt16 cdFlag = 0;
    SInt16 cdMinimum = 0;
    SInt16 cdMaximum = 0;
    PascalString<15> upc;
    unsigned char padding[2] = {};
};

struct tPackageIdStruct {
    SInt16 signature = kPackageIdSignature;
    OSType code = 0;
    SInt16 highest = 0;
};

template <> struct RecordDefinition<tPrintPackageItem> {
    using R = tPrintPackageItem;
    using Layout = RecordLayout<R, 16, Field<0, &R::printerType>, Field<2, &R::canvasSlot>, Field<4, &R::quantity>,
                                Field<6, &R::spare>>;
};

// The raw 224-byte form of the older settings file (big-endian numbers).
template <> struct RecordDefinition<tPrintPackage> {
    using R = tPrintPackage;
    using Layout = RecordLayout<R, 224, Field<0, &R::name>, Field<32, &R::itemCount>, Field<34, &R::items>,
                                Field<194, &R::price>, Field<198, &R::spareWord>, Field<200, &R::cdFlag>,
                                Field<202, &R::cdMinimum>, Field<204, &R::cdMaximum>, Field<206, &R::upc>,
                                Field<222, &R::padding>>;
};

template <> struct RecordDefinition<tPackageIdStruct> {
    using R = tPackageIdStruct;
    using Layout = RecordLayout<R, 8, Field<0, &R::signature>, Field<2, &R::code>, Field<6, &R::highest>>;
};

// Converts the numbers of a raw record in place (names, UPC and spare bytes stay).
void swap_PackageStructure(tPrintPackage* package);

// "Package " and the number in decimal.
std::string packageKey(short number);
inline constexpr const char* kPackageIdKey = "packageIDInfo";

// The stream object of both records (numbers in the stream's order; the store uses little-endian).
class TPackage : public MStreamable_AC {
public:
    // The record-less forms stay callable (they do nothing: a package needs its record).
    using MStreamable_AC::ReadFrom;
    using MStreamable_AC::WriteTo;
    // Writes the package; bytes behind the name's and the UPC's length are written as zeros.
    void WriteTo(CStream_AC* stream, const tPrintPackage* package) const;
    // Reads a whole package into a scratch record and copies it over `package` only when the
    // stream held exactly one sound package: a name of at most 31 characters, an item count of 0
    // to 10, no bytes left over. A UPC length above 15 reads as an empty UPC. False otherwise,
    // with `package` untouched.
    bool ReadFrom(CStream_AC* stream, tPrintPackage* package) const;
    void WriteID(CStream_AC* stream, const tPackageIdStruct* header) const;
    // True, with the header filled, only for exactly 8 bytes of signature 0x22C6, code 'pack' and
    // a highest number of 0 or more.
    bool ReadID(CStream_AC* stream, tPackageIdStruct* header) const;
};

// The stored value of a package or a header, and back (false for an unsound value).
std::vector<unsigned char> packageValue(const tPrintPackage& package);
bool packageFromValue(const std::vector<unsigned char>& value, tPrintPackage* package);
std::vector<unsigned char> packageIdValue(const tPackageIdStruct& header);
bool packageIdFromValue(const std::vector<unsigned char>& value, tPackageIdStruct* header);

// Writes an empty header when there is no header key; true when a sound header is then present.
bool SpecifyPackageFile();
// False, with the record untouched, when the key is missing or its value is unsound (reported).
bool readPackageIDDefaults(tPackageIdStruct* header);
// Writes and synchronises; false when the synchronise fails.
bool writePackageIDDefaults(tPackageIdStruct* header);
bool readPackageItem(tPrintPackage* package, short number);
bool writePackageItem(tPrintPackage* package, short number);
// Writes package n (1 or more); with `raiseCount` the header's highest number becomes n first.
// Without it, n must lie within the header's count. True only when everything was written.
bool writePackage(tPrintPackage* package, short number, bool raiseCount);

short GetNumberOfPackages();
// True only when package n (1 to the highest number) was read; the record is unchanged otherwise.
bool GetPackage(short number, tPrintPackage* package);
void GetPackageName(short number, Str255& name);
Str255 GetMyPackageName(short number);
Str255 GetMyPackageUPC(short number);
// 0 for a package that cannot be read.
float GetPackagePrice(short number);
// The sum of the quantities of the items in use; 0 for a package that cannot be read.
short getNumberOfItemsInPackage(short number);
// The first package, counting from 1, whose UPC equals the text exactly; packages that cannot be
// read are skipped. -1 when none does, for an empty text, or without header.
short getPackageNumberFromUPC(const Str255& upc);
// Moves the packages above n down by one and lowers the count; false for a number outside the
// count or a failed write. A package that cannot be read moves down as an empty package.
bool DeletePackage(short number);

// What validation needs of the canvas of an item and of the current sitting; the application
// installs it (the canvas model and the templates folder, the sitting's marked images).
struct tPackageItemCanvas {
    bool exists = false;
    bool templateFileExists = false;
    SInt16 imageSource = 0;
    SInt16 minimumMarkedImages = 0;
};
class MPackageValidationHooks {
public:
    virtual ~MPackageValidationHooks() = default;
    virtual tPackageItemCanvas canvasOfItem(SInt16 printerType, SInt16 slot) = 0;
    virtual short numberOfMarkedImages() = 0;
};
// The hooks (borrowed); without them every item fails as an invalid template.
extern vorn::Installed<MPackageValidationHooks*> gPackageValidationHooks;

inline constexpr short kPackageIsEmpty = 1001;
// 1 when the package can be printed for the image; 1001, without a message, for a package
// without items; -1 with one message otherwise (also for a number below 1 or a missing package).
short validatePackage(short number, short imageNumber);
// Whether the package exists; when not, the operator is told as validatePackage tells it.
bool packageExistsOrSay(short number);

// Fills menu 2019 with the package names, taken literally; nothing without the menu.
void PreparePackagePopupMenu();
void DisposePackagePopupMenu();

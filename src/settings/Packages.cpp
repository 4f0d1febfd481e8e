/*
 * Stores numbered print packages in the user defaults, looks them up and checks whether one can be
 * printed. A package passes through TPackage and a little-endian filter into a byte buffer, whose
 * contents become the value of its key; reading takes the same path back and refuses unsound
 * values. The header's highest number decides which packages exist: GetPackage consults it before
 * it touches a package key, and the name, price, UPC and validation functions build on GetPackage.
 * Functions that change packages first call SpecifyPackageFile, so that a header is there to
 * update.
 */
#include "settings/Packages.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/framework/Menus.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "settings/ByteOrder.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "utilities/operator/CountedWords.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr OSType kPackageIdCode = fourCC("pack");

// Each is the refusal of a print the operator asked for.
void showMessage(const std::string& utf8) { DisplayFailureMessage(utf8); }

// Writes the length byte, the text and zeros up to N + 1 bytes, so stale bytes behind the text
// never reach the store. A UPC of "123" gives the byte 3, three characters and 12 zeros.
template <size_t N> void writeWholeField(CStream_AC* stream, const PascalString<N>& s) {
    unsigned char bytes[N + 1] = {};
    std::memcpy(bytes, s.bytes, s.length() + 1);
    stream->WriteBytes(bytes, sizeof bytes);
}

std::optional<tDefaultsData> storedData(const std::string& key) { return defaultsData(ReadFromMyUserDefaults(key)); }

bool writeValue(const tDefaultsData& value, const std::string& key) {
    WriteToMyUserDefaults(value, key, false);
    return synchronize() == noErr;
}

} // namespace

void swap_PackageStructure(tPrintPackage* package) {
    if (package)
        reverseRecordNumbers(*package);
}

std::string packageKey(short number) { return "Package " + std::to_string(number); }

void TPackage::WriteTo(CStream_AC* stream, const tPrintPackage* package) const {
    stream->WriteString(package->name);
    stream->WriteInteger(package->itemCount);
    // All ten items are written whatever itemCount says, and ReadFrom reads ten back in the same
    // field order. The items' spare bytes and the record's padding are not stored. A change to the
    // order or number of fields here must be made in ReadFrom too, or its end-of-stream check
    // refuses the value.
    for (const tPrintPackageItem& item : package->items) {
        stream->WriteInteger(item.printerType);
        stream->WriteInteger(item.canvasSlot);
        stream->WriteInteger(item.quantity);
    }
    stream->WriteFloat(package->price);
    stream->WriteInteger(package->spareWord);
    stream->WriteInteger(package->cdFlag);
    stream->WriteInteger(package->cdMinimum);
    stream->WriteInteger(package->cdMaximum);
    writeWholeField(stream, package->upc);
}

bool TPackage::ReadFrom(CStream_AC* stream, tPrintPackage* package) const {
    tPrintPackage read;
    try {
        stream->ReadString(read.name, sizeof read.name.bytes);
        read.itemCount = stream->ReadInteger();
        for (tPrintPackageItem& item : read.items) {
            item.printerType = stream->ReadInteger();
            item.canvasSlot = stream->ReadInteger();
            item.quantity = stream->ReadInteger();
        }
        read.price = stream->ReadFloat();
        read.spareWord = stream->ReadInteger();
        read.cdFlag = stream->ReadInteger();
        read.cdMinimum = stream->ReadInteger();
        read.cdMaximum = stream->ReadInteger();
        stream->ReadBytes(read.upc.bytes, sizeof read.upc.bytes);
    } catch (const TFailure&) {
        return false;
    }
    // Left-over bytes mean the value has another layout. The itemCount limits matter beyond this
    // function: validatePackage and getNumberOfItemsInPackage index the ten-element items array up
    // to itemCount without checking again.
    if (stream->GetPosition() != stream->GetSize() || read.itemCount < 0 || read.itemCount > kMaxPackageItems)
        return false;
    // This has to come before the memset below, where a length above 15 would make 15 minus the
    // length negative and, as a size, huge. With a length of 12 the memset clears the 3 bytes from
    // index 13 to 15.
    if (read.upc.length() > 15)
        read.upc = {};
    // Bytes behind the UPC's length are not part of the package.
    std::memset(read.upc.bytes + 1 + read.upc.length(), 0, 15 - read.upc.length());
    *package = read;
    return true;
}

void TPackage::WriteID(CStream_AC* stream, const tPackageIdStruct* header) const {
    stream->WriteInteger(header->signature);
    stream->WriteLong(SInt32(header->code));
    stream->WriteInteger(header->highest);
}

bool TPackage::ReadID(CStream_AC* stream, tPackageIdStruct* header) const {
    tPackageIdStruct read;
    try {
        read.signature = stream->ReadInteger();
        read.code = OSType(stream->ReadLong());
        read.highest = stream->ReadInteger();
    } catch (const TFailure&) {
        return false;
    }
    if (stream->GetPosition() != stream->GetSize() || read.signature != kPackageIdSignature ||
        read.code != kPackageIdCode || read.highest < 0)
        return false;
    *header = read;
    return true;
}

std::vector<unsigned char> packageValue(const tPrintPackage& package) {
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC stream(buffer);
    TPackage().WriteTo(&stream, &package);
    // The bytes are taken from the buffer beneath the filter, where the numbers already lie in
    // little-endian order.
    const auto bytes = buffer.Bytes();
    return {bytes.begin(), bytes.end()};
}

bool packageFromValue(const std::vector<unsigned char>& value, tPrintPackage* package) {
    CBufferStream_AC buffer(std::span<const unsigned char>(value.data(), value.size()));
    CLittleEndianFilter_AC stream(buffer);
    return TPackage().ReadFrom(&stream, package);
}

std::vector<unsigned char> packageIdValue(const tPackageIdStruct& header) {
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC stream(buffer);
    TPackage().WriteID(&stream, &header);
    const auto bytes = buffer.Bytes();
    return {bytes.begin(), bytes.end()};
}

bool packageIdFromValue(const std::vector<unsigned char>& value, tPackageIdStruct* header) {
    CBufferStream_AC buffer(std::span<const unsigned char>(value.data(), value.size()));
    CLittleEndianFilter_AC stream(buffer);
    return TPackage().ReadID(&stream, header);
}

// A missing key fails silently, while a value that does not decode is also reported. Both return
// false, so SpecifyPackageFile looks at the key again to tell them apart.
bool readPackageIDDefaults(tPackageIdStruct* header) {
    const std::optional<tDefaultsData> value = storedData(kPackageIdKey);
    if (!value || !header)
        return false;
    if (!packageIdFromValue(*value, header)) {
        reportDiagnosticf(eDiagnosticCategory::settings, "packages: the stored header (%zu bytes) is damaged",
                          value->size());
        return false;
    }
    return true;
}

bool writePackageIDDefaults(tPackageIdStruct* header) {
    return header && writeValue(packageIdValue(*header), kPackageIdKey);
}

bool SpecifyPackageFile() {
    tPackageIdStruct header;
    if (readPackageIDDefaults(&header))
        return true;
    if (storedData(kPackageIdKey))
        return false; // a damaged header is kept for repair rather than reset to no packages
    header = {kPackageIdSignature, kPackageIdCode, 0};
    return writePackageIDDefaults(&header);
}

bool readPackageItem(tPrintPackage* package, short number) {
    const std::optional<tDefaultsData> value = storedData(packageKey(number));
    if (!value || !package || number < 1)
        return false;
    if (!packageFromValue(*value, package)) {
        reportDiagnosticf(eDiagnosticCategory::settings, "packages: stored package %d (%zu bytes) is damaged",
                          int(number), value->size());
        return false;
    }
    return true;
}

bool writePackageItem(tPrintPackage* package, short number) {
    return package && number >= 1 && writeValue(packageValue(*package), packageKey(number));
}

bool writePackage(tPrintPackage* package, short number, bool raiseCount) {
    tPackageIdStruct header;
    if (!package || number < 1 || !SpecifyPackageFile() || !readPackageIDDefaults(&header))
        return false;
    if (raiseCount) {
        header.highest = number;
        if (!writePackageIDDefaults(&header))
            return false;
    } else if (number > header.highest) {
        // Without raiseCount a number beyond the header's count is refused, because GetPackage
        // would not return a package stored there.
        return false;
    }
    return writePackageItem(package, number);
}

// Asking for the count can write to the defaults: SpecifyPackageFile stores an empty header when
// there is none. GetPackage has no such side effect.
short GetNumberOfPackages() {
    tPackageIdStruct header;
    if (!SpecifyPackageFile() || !readPackageIDDefaults(&header))
        return 0;
    return header.highest;
}

bool GetPackage(short number, tPrintPackage* package) {
    tPackageIdStruct header;
    if (!package || number < 1 || !readPackageIDDefaults(&header) || number > header.highest)
        return false;
    return readPackageItem(package, number);
}

void GetPackageName(short number, Str255& name) { name = GetMyPackageName(number); }

// An empty result can mean an unreadable package as well as one stored without a name; GetPackage
// tells the two apart.
Str255 GetMyPackageName(short number) {
    tPrintPackage package;
    return GetPackage(number, &package) ? Str255::fromPascal(package.name) : Str255();
}

Str255 GetMyPackageUPC(short number) {
    tPrintPackage package;
    return GetPackage(number, &package) ? Str255::fromPascal(package.upc) : Str255();
}

float GetPackagePrice(short number) {
    tPrintPackage package;
    return GetPackage(number, &package) ? package.price : 0.0f;
}

short getNumberOfItemsInPackage(short number) {
    tPrintPackage package;
    if (!GetPackage(number, &package))
        return 0;
    // Summed as int because ten quantities of 32767 make 327670, which a short cannot hold. The
    // clamp then limits the result to 32767 and turns a negative sum into 0.
    int sum = 0;
    for (short i = 0; i < package.itemCount; ++i)
        sum += package.items[i].quantity;
    return short(std::clamp(sum, 0, 32767));
}

short getPackageNumberFromUPC(const Str255& upc) {
    tPackageIdStruct header;
    if (upc.empty() || !readPackageIDDefaults(&header))
        return -1;
    // Goes straight to readPackageItem, since the loop already stays within the header's count and
    // GetPackage would read the header again for each number.
    for (short n = 1; n <= header.highest; ++n) {
        tPrintPackage package;
        if (readPackageItem(&package, n) && package.upc.text() == upc.text())
            return n;
    }
    return -1;
}

bool DeletePackage(short number) {
    tPackageIdStruct header;
    if (!SpecifyPackageFile() || !readPackageIDDefaults(&header) || number < 1 || number > header.highest)
        return false;
    // Copies upwards from the deleted number, so each package is read before its own key is
    // overwritten. Deleting 2 of 4 stores package 3 under 2 and 4 under 3, then lowers the count
    // to 3. The key "Package 4" keeps its old value, but GetPackage refuses it as beyond the
    // count.
    for (short k = number; k < header.highest; ++k) {
        tPrintPackage next;
        if (!readPackageItem(&next, short(k + 1)))
            next = {};
        WriteToMyUserDefaults(packageValue(next), packageKey(k), false);
    }
    header.highest = short(header.highest - 1);
    // This also synchronises the package values moved above, which were written without a
    // synchronise of their own.
    return writePackageIDDefaults(&header);
}

constinit vorn::Installed<MPackageValidationHooks*> gPackageValidationHooks;

namespace {
void sayPackageMissing(short number) { showMessage("Package Number " + std::to_string(number) + " does not exist\u2026"); }
} // namespace

// A package whose stored value is damaged is also announced as not existing, because GetPackage
// returns false for both.
bool packageExistsOrSay(short number) {
    tPrintPackage package;
    if (GetPackage(number, &package))
        return true;
    sayPackageMissing(number);
    return false;
}

// Checks the items in order and stops at the first that fails, so the operator sees one message at
// most.
short validatePackage(short number, short imageNumber) {
    tPrintPackage package;
    if (!GetPackage(number, &package)) {
        sayPackageMissing(number);
        return -1;
    }
    if (package.itemCount == 0)
        return kPackageIsEmpty;
    MPackageValidationHooks* const hooks = gPackageValidationHooks.get();
    for (short i = 0; i < package.itemCount; ++i) {
        const tPrintPackageItem& item = package.items[i];
        tPackageItemCanvas canvas;
        // The canvas starts out as not existing, so missing hooks, a printer type without a canvas
        // table or a slot out of range all end in the template message below. That early return is
        // also why hooks can be used without a null check further down.
        if (hooks && hasCanvasTable(item.printerType) && item.canvasSlot >= 1 && item.canvasSlot <= kCanvasSlotCount)
            canvas = hooks->canvasOfItem(item.printerType, item.canvasSlot);
        if (!canvas.exists || !canvas.templateFileExists) {
            showMessage("This package contains an item that points to an invalid template file\u2026");
            return -1;
        }
        // An imageSource of 2 depends on the sitting's marked images: a minimum of 4 with 3 marked
        // fails, with 4 it passes. An imageSource of 1 depends on imageNumber instead, which must
        // be 1 or more.
        if (canvas.imageSource == 2 && hooks->numberOfMarkedImages() < canvas.minimumMarkedImages) {
            showMessage("This package contains an item that requires at least " +
                        countedImages(canvas.minimumMarkedImages) + " to be marked\u2026");
            return -1;
        }
        if (canvas.imageSource == 1 && imageNumber < 1) {
            showMessage("An image needs to be selected\u2026");
            return -1;
        }
    }
    return 1;
}

void PreparePackagePopupMenu() {
    MenuRef menu = GetMenuHandle(kPackageMenuID);
    if (!menu)
        return;
    menu->deleteAllItems();
    const short count = GetNumberOfPackages();
    for (short n = 1; n <= count; ++n) {
        // The item is added under a placeholder and named afterwards, because the Menu Manager
        // gives some characters in appended text a special meaning. A package that cannot be read
        // still gets an item, with empty text, so item n stays package n.
        const SInt16 item = menu->appendItem("Tempname");
        menu->setItemText(item, GetMyPackageName(n).text());
    }
}

void DisposePackagePopupMenu() {
    if (MenuRef menu = GetMenuHandle(kPackageMenuID))
        DisposeMenu(menu);
}

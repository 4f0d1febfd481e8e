/*
 * Edits package records and keeps the package numbers stable. Most functions change a record the
 * caller holds and store nothing; deletePackageKeepingNumbers works on the package store itself.
 * The item functions treat the first itemCount entries of the fixed item array as the items in
 * use, and keep them without gaps.
 */
#include "school/PackageEditing.h"

#include "platform/toolbox/Joined.h"

#include <algorithm>

tPrintPackage newPackageRecord(short number) {
    tPrintPackage package;
    package.name.assign("Package " + std::to_string(number));
    return package;
}

void setPackageUPC(tPrintPackage& package, std::string_view upc) { package.upc.assign(upc.substr(0, kLongestUPC)); }

void applyCDDefaults(tPrintPackage& package) {
    if (package.cdFlag == 0)
        return;
    if (package.cdMinimum == 0)
        package.cdMinimum = 1;
    if (package.cdMaximum == 0)
        package.cdMaximum = 5;
}

// The clamp works on cents, before the division. The store holds a float, so 1999 cents is kept as
// the nearest float to 19.99, and a reader has to round back to cents.
void setPackagePrice(tPrintPackage& package, tCents price) {
    package.price = float(double(std::clamp<tCents>(price, 0, kHighestPackagePrice)) / 100.0);
}

ItemAddition addPackageItem(tPrintPackage& package, SInt16 printerType, SInt16 slot) {
    // The stored count is clamped because it becomes an index into the fixed array below.
    const short count = std::clamp<short>(package.itemCount, 0, kMaxPackageItems);
    if (count >= kMaxPackageItems)
        return ItemAddition::full;
    MPackageValidationHooks* hooks = gPackageValidationHooks.get();
    const tPackageItemCanvas canvas = hooks ? hooks->canvasOfItem(printerType, slot) : tPackageItemCanvas{};
    if (!canvas.exists || !canvas.templateFileExists)
        return ItemAddition::noTemplate;
    package.items[count] = {printerType, slot, 1, {}};
    package.itemCount = short(count + 1);
    return ItemAddition::added;
}

// Closes the gaps in place, which works because the write position stays at or before the one
// being read. With rows {2} of three items, item 3 moves to index 1 and index 2 is cleared.
void removePackageItems(tPrintPackage& package, const std::set<short>& rows) {
    const short count = std::clamp<short>(package.itemCount, 0, kMaxPackageItems);
    short kept = 0;
    for (short row = 1; row <= count; ++row)
        if (!rows.count(row))
            package.items[kept++] = package.items[row - 1];
    for (short i = kept; i < count; ++i)
        package.items[i] = {};
    package.itemCount = kept;
}

PackageDeletion deletePackageKeepingNumbers(short number) {
    const short count = GetNumberOfPackages();
    if (number < 1 || number > count)
        return PackageDeletion::failed;
    // No package follows the last one, so removing it shifts no number that an order may hold.
    if (number == count)
        return DeletePackage(number) ? PackageDeletion::removed : PackageDeletion::failed;
    tPrintPackage old;
    tPrintPackage emptied;
    // Two characters of the Str31 are left for the brackets, so a name of full length loses its
    // end and not the closing bracket.
    if (GetPackage(number, &old))
        emptied.name.assign(joined("[", old.name.text().substr(0, Str31::kCapacity - 2), "]"));
    return writePackage(&emptied, number, false) ? PackageDeletion::emptied : PackageDeletion::failed;
}

short preselectedPackageWithin(short preselected, short count) {
    return preselected < 1 || preselected > count ? short(1) : preselected;
}

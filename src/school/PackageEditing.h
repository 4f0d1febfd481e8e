#pragma once
// What the package windows do to the package store, kept apart from the windows.
//
// Orders name packages by number (entry n-1 of every order file is package n), and order files
// lie in every sitting folder, so package numbers stay stable: deleting a package that others
// follow empties it in place (no items, no price, its name kept in brackets), and only the last
// package is removed. An order for an emptied package prints nothing rather than another
// package.

#include "school/OrderMoney.h"
#include "settings/Packages.h"

#include <set>
#include <string>

// The stored UPC holds its length byte and at most 14 characters.
inline constexpr size_t kLongestUPC = 14;

// A new package n: every field at its default, named "Package n".
tPrintPackage newPackageRecord(short number);

// The UPC cut to what the store keeps.
void setPackageUPC(tPrintPackage& package, std::string_view upc);

// Removes exactly the items at the given rows (1 to the item count); the rest keep their order.
void removePackageItems(tPrintPackage& package, const std::set<short>& rows);

// A package sold on disc ('cdpc') that names no count of discs gets at least one and at most
// five when the editor opens it; a package not on disc is left as it is.
void applyCDDefaults(tPrintPackage& package);

// The price as the editor takes it: whole cents from 0.00 to 999.99.
inline constexpr tCents kHighestPackagePrice = 99999;
void setPackagePrice(tPrintPackage& package, tCents price);

// An item of the printer type's canvas slot, quantity 1, at the end. The canvas must have a
// template file (gPackageValidationHooks); a package holds at most 10 items.
enum class ItemAddition { added, full, noTemplate };
ItemAddition addPackageItem(tPrintPackage& package, SInt16 printerType, SInt16 slot);

enum class PackageDeletion { removed, emptied, failed };
// Deletes package n as above.
PackageDeletion deletePackageKeepingNumbers(short number);

// The package preselected for printing once the packages number `count`: 1 when it is beyond
// them (or none was), else as it was.
short preselectedPackageWithin(short preselected, short count);

#pragma once
// Student order files: one image's package order beside the image, "<image name>.info" or
// "<image name>.i", 200 bytes of 50 big-endian entries {package number, quantity}. Entry n-1 is
// package n; every reader and writer goes by the entry's position.
//
// A file that exists but is shorter than an order, or holds a negative quantity, is damaged:
// it is reported and kept as it is, so an image whose order could not be read is never saved
// over with an empty order. Files are written whole through a temporary name and renamed.

#include "platform/toolbox/MacTypes.h"

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

inline constexpr short kOrderEntryCount = 50;
inline constexpr size_t kStudentOrderFileSize = 200;

struct tStudentOrderEntry {
    SInt16 package = 0;
    SInt16 quantity = 0;
    bool operator==(const tStudentOrderEntry&) const = default;
};

// One image's order, every entry preset to {n, 0}.
struct tStudentOrder {
    std::array<tStudentOrderEntry, kOrderEntryCount> entries;
    tStudentOrder();
    // Quantity of package n (1 to 50); 0 outside.
    SInt16 quantity(short package) const;
    void setQuantity(short package, SInt16 quantity);
    // True when one of the first `packageCount` packages (at most 50) is ordered.
    bool ordersAnything(short packageCount = kOrderEntryCount) const;
    bool operator==(const tStudentOrder&) const = default;
};

// The file's bytes and back; false for fewer bytes than an order or a negative quantity (bytes
// beyond the order are ignored).
std::vector<unsigned char> studentOrderBytes(const tStudentOrder& order);
bool studentOrderFromBytes(const std::vector<unsigned char>& bytes, tStudentOrder* order);

// True when the name ends in ".i" or ".info".
bool isStudentOrderFileName(std::string_view name);
// The image's order file names: the newer and the older one.
std::filesystem::path studentOrderFileNew(const std::filesystem::path& image);
std::filesystem::path studentOrderFileOld(const std::filesystem::path& image);
// The image's existing order file, ".info" before ".i"; the ".i" name when neither exists.
std::filesystem::path studentOrderFileOf(const std::filesystem::path& image);

enum class OrderRead { read, noFile, damaged };
// Reads the image's order; `order` is preset first and filled only by a sound file. A damaged
// or unreadable file is reported ("Unable to read student order file…").
OrderRead readStudentOrderFile(const std::filesystem::path& image, tStudentOrder* order);

// Writes the image's order, into its existing order file or a new ".i" file (type 'TEXT',
// creator 'KUVz'); the caller's order is not changed. A damaged existing file is not replaced
// by an empty order (ioErr, reported). Only after the order is on disk the order date of the
// image's customer (its "<CUSTOMER>.info" beside the image, when there is one) is brought up
// to date. noErr or the failure, reported.
OSErr writeStudentOrderFile(const std::filesystem::path& image, const tStudentOrder& order);

// True when the image's order file orders one of the first `packageCount` packages.
bool doesStudentHaveOrders(const std::filesystem::path& image, short packageCount);

// A database field cleaned: surrounding double quotes dropped, then every control character.
std::string filterString(std::string_view text);

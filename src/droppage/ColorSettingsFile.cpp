/*
 * Converts six colour adjustments between their record and a 12-byte file. Writing encodes the
 * record, replaces the file atomically and then stamps its type and creator; reading decodes and
 * limits the values, which withColorSettingsValues can lay over an existing record. Both
 * directions take the field order from fieldsOf.
 */
#include "droppage/ColorSettingsFile.h"

#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/PosixFiles.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vorn {

namespace {

constexpr SInt16 kLimit = 32;

// The order here is the order in the file. The pointers lead into the given record and are good
// only while it lives.
std::array<SInt16*, 6> fieldsOf(myImageColorAdjustInfo& c) {
    return {&c.red, &c.green, &c.blue, &c.dark, &c.light, &c.gamma};
}

} // namespace

std::array<std::uint8_t, kColorSettingsFileSize> colorSettingsBytes(const myImageColorAdjustInfo& values) {
    myImageColorAdjustInfo copy = values;
    std::array<std::uint8_t, kColorSettingsFileSize> bytes{};
    const std::array<SInt16*, 6> fields = fieldsOf(copy);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The unsigned form keeps the two's complement bits, so -2 becomes 0xFFFE and is stored as
        // FE FF.
        const auto value = std::uint16_t(*fields[i]);
        bytes[2 * i] = std::uint8_t(value & 0xFF);
        bytes[2 * i + 1] = std::uint8_t(value >> 8);
    }
    return bytes;
}

std::vector<SInt16> colorSettingsValues(std::span<const std::uint8_t> bytes) {
    std::vector<SInt16> values;
    // A last odd byte is dropped: five bytes give two values.
    for (std::size_t at = 0; at + 1 < bytes.size() && values.size() < 6; at += 2) {
        const auto value = SInt16(std::uint16_t(bytes[at] | (bytes[at + 1] << 8)));
        values.push_back(std::clamp<SInt16>(value, -kLimit, kLimit));
    }
    return values;
}

myImageColorAdjustInfo withColorSettingsValues(myImageColorAdjustInfo values, const std::vector<SInt16>& read) {
    const std::array<SInt16*, 6> fields = fieldsOf(values);
    for (std::size_t i = 0; i < read.size() && i < fields.size(); ++i)
        *fields[i] = read[i];
    return values;
}

// The file must exist before its type can be set, so a failure after the first step leaves the new
// contents in place.
OSErr writeColorSettingsFile(const std::filesystem::path& file, const myImageColorAdjustInfo& values) {
    const std::array<std::uint8_t, kColorSettingsFileSize> bytes = colorSettingsBytes(values);
    if (const OSErr written = writeFileAtomically(file, bytes); written != noErr)
        return written;
    FSSpec spec;
    if (const OSErr made = myMakeFSSpecFromPath(file, &spec); made != noErr)
        return made;
    // Read first so that the file's other Finder information is kept.
    FInfo info;
    (void)FSpGetFInfo(&spec, &info);
    info.fdType = kColorSettingsFileType;
    info.fdCreator = kColorSettingsFileCreator;
    return FSpSetFInfo(&spec, &info);
}

std::optional<std::vector<SInt16>> readColorSettingsFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Bytes past the twelfth are not read, and an empty file gives an empty list, not nullopt.
    std::vector<std::uint8_t> bytes(kColorSettingsFileSize);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(in.gcount()));
    return colorSettingsValues(bytes);
}

} // namespace vorn

/*
 * Checks e-mail addresses and keeps up to six per image in a text file of fixed-width records.
 * Writer and reader both locate the file through keptFile, so they meet only while the upload
 * folder setting and the image's name stay the same. The writer pads each field with blanks and
 * the reader strips them again.
 */
#include "sittings/EmailAddresses.h"

#include "platform/files/FileSpecs.h"
#include "platform/files/PosixFiles.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/InternetUploadSettings.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

namespace {

// This has to equal the sum of the fields, 64 + 18 + 18: the writer simply joins the fields, while
// the reader steps by this length.
constexpr size_t kRecordLength = 100;
constexpr size_t kAddressLength = 64;
constexpr size_t kNameLength = 18;

std::filesystem::path keptFile(const FSSpec& image) {
    std::filesystem::path imagePath;
    if (pathFromFSSpec(&image, &imagePath) != noErr)
        return {};
    const tFolderFSSpec& upload = getMyInternetUploadPrefs()->uploadFolder;
    std::filesystem::path folder;
    // A volume of 0 or a folder that cannot be resolved falls back to the image's own folder.
    if (upload.volume == 0 ||
        pathForItem(upload.volume, upload.parent, pascalToUtf8(upload.name.bytes), &folder) != noErr)
        folder = imagePath.parent_path();
    return folder / (imagePath.filename().string() + " e-mail.txt");
}

std::string field(std::string_view text, size_t length) {
    std::string padded(text.substr(0, length));
    padded.resize(length, ' ');
    return padded;
}

std::string trimmed(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

} // namespace

bool isValidEmailAddress(std::string_view address) {
    if (address.find_first_of("/\\\"'+=,;:") != std::string_view::npos)
        return false;
    if (address.empty() || !std::isalpha(static_cast<unsigned char>(address.back())))
        return false;
    if (address.find(".@") != std::string_view::npos || address.find("@.") != std::string_view::npos)
        return false;
    const size_t at = address.find('@');
    if (at != std::string_view::npos && address.find("www", at) != std::string_view::npos)
        return false;
    return at != std::string_view::npos && address.find('.') != std::string_view::npos && address.size() > 5;
}

bool keepEmailAddresses(const FSSpec& image, const std::vector<tEmailRecord>& records) {
    const std::filesystem::path target = keptFile(image);
    if (target.empty())
        return false;
    std::string text;
    for (size_t i = 0; i < kEmailRecordCount; ++i) {
        // Missing records are written as blanks, so the file is always 600 bytes long.
        const tEmailRecord record = i < records.size() ? records[i] : tEmailRecord{};
        text += field(record.address, kAddressLength) + field(record.firstName, kNameLength) +
                field(record.lastName, kNameLength);
    }
    return vorn::writeFileAtomically(
               target, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size())) == noErr;
}

std::vector<tEmailRecord> keptEmailAddresses(const FSSpec& image) {
    const std::filesystem::path source = keptFile(image);
    std::ifstream in(source, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<tEmailRecord> records;
    // An incomplete last record is ignored: 250 bytes give two records. A file that cannot be
    // opened reads as empty text and gives none.
    for (size_t at = 0; at + kRecordLength <= text.size() && records.size() < kEmailRecordCount; at += kRecordLength) {
        const std::string_view record = std::string_view(text).substr(at, kRecordLength);
        tEmailRecord kept{trimmed(record.substr(kAddressLength, kNameLength)),
                          trimmed(record.substr(kAddressLength + kNameLength, kNameLength)),
                          trimmed(record.substr(0, kAddressLength))};
        // Dropping blank addresses moves later records up, so positions may differ from those
        // written.
        if (!kept.address.empty())
            records.push_back(std::move(kept));
    }
    return records;
}

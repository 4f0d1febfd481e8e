/*
 * Turns print settings into the text of a print record and back. encodePrintRecord writes a first
 * line naming the format, then one "key=value" line for each stored field; decodePrintRecord
 * splits that text again and builds the settings anew, giving none at the first field that fails
 * its check. The two name checks stand apart from the record, so that code handling settings from
 * elsewhere can apply the same rules.
 */
#include "platform/print/PrintRecord.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

constexpr std::string_view kMagic = "vorn-print-record 1";
constexpr short kMinResolution = 36;
constexpr short kMaxResolution = 2400;

// Takes the text only when all of it is a number: from_chars stops at the first other character,
// so "12x" fails the end test, and a number too large for a short comes back as an error.
std::optional<short> numberIn(std::string_view text, short low, short high) {
    short value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

bool isPrinterName(const std::string& name) {
    return !name.empty() && name.size() <= 127 && std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f && c != '/' && c != '\\' && c != '"' && c != '\'' && c != '#';
    });
}

bool isPaperName(const std::string& name) {
    return !name.empty() && name.size() <= 63 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

// The order of the lines is free for the reader, but each needs its line break, since
// decodePrintRecord cuts the text there.
std::vector<unsigned char> encodePrintRecord(const tSystemPrintSettings& settings) {
    std::string text(kMagic);
    text += "\nprinter=" + settings.printer;
    text += "\npaper=" + settings.paper;
    text += std::string("\norientation=") + (settings.landscape ? "landscape" : "portrait");
    text += "\ncopies=" + std::to_string(settings.copies);
    text += "\nresolution=" + std::to_string(settings.resolution) + "\n";
    return {text.begin(), text.end()};
}

std::optional<tSystemPrintSettings> decodePrintRecord(std::span<const unsigned char> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.substr(0, kMagic.size()) != kMagic || text.size() > 4096)
        return std::nullopt;
    tSystemPrintSettings settings;
    // Starts just behind the format name, so the first line found is the empty rest of that line,
    // which is skipped.
    std::size_t at = kMagic.size();
    while (at < text.size()) {
        // A last line without a line break ends at the end of the text; `at` then passes the size
        // and the loop stops.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty())
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = line.substr(0, equals);
        // Only the first '=' divides the line; a later one belongs to the value.
        const std::string value(line.substr(equals + 1));
        if (key == "printer") {
            // Empty is a choice of its own, the default printer, and has to be let through here
            // because isPrinterName refuses it.
            if (!value.empty() && !isPrinterName(value))
                return std::nullopt;
            settings.printer = value;
        } else if (key == "paper") {
            if (!value.empty() && !isPaperName(value))
                return std::nullopt;
            settings.paper = value;
        } else if (key == "orientation") {
            if (value != "portrait" && value != "landscape")
                return std::nullopt;
            settings.landscape = value == "landscape";
        } else if (key == "copies") {
            const std::optional<short> copies = numberIn(value, 1, kMaxSystemPrintCopies);
            if (!copies)
                return std::nullopt;
            settings.copies = *copies;
        } else if (key == "resolution") {
            const std::optional<short> resolution = numberIn(value, kMinResolution, kMaxResolution);
            if (!resolution)
                return std::nullopt;
            settings.resolution = *resolution;
        }
        // Keys of a later form are passed over.
    }
    return settings;
}

#pragma once
// The settings a page is printed with through the system's printing (CUPS), and their stored
// form, the print record: kept in the system print settings file and carried by each job of the
// system printer, so that the spooler prints with what the station chose. A record read from a
// file is checked field by field; a printer or paper name is never more than a name.

#include <optional>
#include <span>
#include <string>
#include <vector>

struct tSystemPrintSettings {
    std::string printer; // the CUPS queue; empty: the system's default printer
    std::string paper;   // the paper as CUPS names it ("A4", "Letter", "4x6"); empty: the printer's default
    bool landscape = false;
    short copies = 1;
    short resolution = 300; // dots per inch the page is laid out in
    std::string jobName;    // what the printing system shows for the job; not stored

    bool operator==(const tSystemPrintSettings&) const = default;
};

inline constexpr short kMaxSystemPrintCopies = 999;

// True for a name CUPS takes as a queue name: 1 to 127 printable characters without space,
// slash, backslash, quote or '#'.
bool isPrinterName(const std::string& name);
// True for a paper name: 1 to 63 letters, digits, '.', '_' or '-'.
bool isPaperName(const std::string& name);

std::vector<unsigned char> encodePrintRecord(const tSystemPrintSettings& settings);
// None for bytes that are not a print record or hold a value out of range.
std::optional<tSystemPrintSettings> decodePrintRecord(std::span<const unsigned char> bytes);

/*
 * Keeps the package order of one image in a small binary file beside it. The path functions choose
 * between the two possible names, studentOrderBytes and studentOrderFromBytes convert between
 * entries and bytes, and the read and write functions add the disk access and the messages.
 * Writing looks at an existing file first when the new order is empty, and brings the customer's
 * order date up to date last. filterString stands apart: it cleans text for the student database.
 */
#include "school/StudentOrderFiles.h"

#include "platform/files/FileSpecs.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "school/CustomerBeside.h"
#include "school/WholeFiles.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace fs = std::filesystem;

namespace {

void report(const char* text, const fs::path& file) {
    DisplayNormalMessage((std::string(text) + " (" + file.filename().string() + ")").c_str());
}

// The suffix is added to the full name and does not replace the extension: "a.jpg" becomes
// "a.jpg.info".
fs::path withSuffix(const fs::path& image, const char* suffix) {
    fs::path file = image;
    file += suffix;
    return file;
}

bool itemExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool readBytes(const fs::path& path, std::vector<unsigned char>* bytes) {
    std::string content;
    if (readWholeFile(path, &content) != WholeFileRead::read)
        return false;
    bytes->assign(content.begin(), content.end());
    return true;
}

} // namespace

// Array index n holds package n + 1, so index 0 is package 1 and index 49 is package 50.
tStudentOrder::tStudentOrder() {
    for (short n = 0; n < kOrderEntryCount; ++n)
        entries[n] = {SInt16(n + 1), 0};
}

SInt16 tStudentOrder::quantity(short package) const {
    return package >= 1 && package <= kOrderEntryCount ? entries[package - 1].quantity : SInt16(0);
}

// A package number outside 1 to 50 is ignored. Package and quantity are set together, which keeps
// the stored number in step with the position.
void tStudentOrder::setQuantity(short package, SInt16 quantity) {
    if (package >= 1 && package <= kOrderEntryCount)
        entries[package - 1] = {package, quantity};
}

bool tStudentOrder::ordersAnything(short packageCount) const {
    // The clamp keeps the end of the search inside the array; a zero or negative count searches
    // nothing and gives false.
    const short count = std::clamp<short>(packageCount, 0, kOrderEntryCount);
    return std::any_of(entries.begin(), entries.begin() + count, [](const auto& e) { return e.quantity > 0; });
}

std::vector<unsigned char> studentOrderBytes(const tStudentOrder& order) {
    std::vector<unsigned char> bytes;
    bytes.reserve(kStudentOrderFileSize);
    // Each entry takes four bytes, high byte first: package 3 with quantity 258 becomes 00 03 01
    // 02. Fifty entries make the 200 bytes reserved above.
    for (const tStudentOrderEntry& entry : order.entries)
        for (const SInt16 value : {entry.package, entry.quantity}) {
            bytes.push_back(static_cast<unsigned char>(UInt16(value) >> 8));
            bytes.push_back(static_cast<unsigned char>(UInt16(value) & 0xFF));
        }
    return bytes;
}

bool studentOrderFromBytes(const std::vector<unsigned char>& bytes, tStudentOrder* order) {
    if (bytes.size() < kStudentOrderFileSize)
        return false;
    // Filled apart from the caller's order, which is assigned only after all entries have passed;
    // a negative quantity in the last entry still leaves it untouched.
    tStudentOrder read;
    for (size_t n = 0; n < read.entries.size(); ++n) {
        // Joins two bytes into a signed value: 01 02 gives 258, and FF FF gives -1, which the
        // check below refuses as a quantity.
        const auto at = [&](size_t offset) { return SInt16(UInt16(bytes[offset] << 8 | bytes[offset + 1])); };
        read.entries[n] = {at(n * 4), at(n * 4 + 2)};
        if (read.entries[n].quantity < 0)
            return false;
    }
    *order = read;
    return true;
}

bool isStudentOrderFileName(std::string_view name) { return name.ends_with(".i") || name.ends_with(".info"); }

fs::path studentOrderFileNew(const fs::path& image) { return withSuffix(image, ".info"); }
fs::path studentOrderFileOld(const fs::path& image) { return withSuffix(image, ".i"); }

fs::path studentOrderFileOf(const fs::path& image) {
    const fs::path newer = studentOrderFileNew(image);
    return itemExists(newer) ? newer : studentOrderFileOld(image);
}

OrderRead readStudentOrderFile(const fs::path& image, tStudentOrder* order) {
    *order = tStudentOrder{};
    const fs::path file = studentOrderFileOf(image);
    std::string content;
    const WholeFileRead result = readWholeFile(file, &content);
    // A missing file is the normal case of an image without an order, so it returns without a
    // message.
    if (result == WholeFileRead::missing)
        return OrderRead::noFile;
    if (result == WholeFileRead::failed ||
        !studentOrderFromBytes(std::vector<unsigned char>(content.begin(), content.end()), order)) {
        report("Unable to read student order file…", file);
        return OrderRead::damaged;
    }
    return OrderRead::read;
}

OSErr writeStudentOrderFile(const fs::path& image, const tStudentOrder& order) {
    const fs::path file = studentOrderFileOf(image);
    const bool existed = itemExists(file);
    // Only an empty order has to pass this check. An order with at least one package replaces even
    // a damaged file, because it carries something worth saving.
    if (existed && !order.ordersAnything()) {
        std::vector<unsigned char> bytes;
        tStudentOrder old;
        if (!readBytes(file, &bytes) || !studentOrderFromBytes(bytes, &old)) {
            report("The damaged student order file was kept…", file);
            return ioErr;
        }
    }
    const OSErr error = vorn::writeFileAtomically(file, studentOrderBytes(order));
    if (error != noErr) {
        report("Unable to write student order file…", file);
        return error;
    }
    if (!existed) {
        tFinderInfo info;
        info.type = fourCC("TEXT");
        info.creator = fourCC("KUVz");
        (void)writeFinderInfo(file, info); // the order is found by its name; the type serves the Finder
    }
    (void)updateOrderDateBeside(image); // a student without a customer file has no date to keep
    return noErr;
}

// Goes around readStudentOrderFile so that a missing or damaged file simply counts as no orders,
// without a message.
bool doesStudentHaveOrders(const fs::path& image, short packageCount) {
    std::vector<unsigned char> bytes;
    tStudentOrder order;
    return readBytes(studentOrderFileOf(image), &bytes) && studentOrderFromBytes(bytes, &order) &&
           order.ordersAnything(packageCount);
}

// One pair of outer quotes goes first, then the bytes 0 to 31, so "\"\"a\"\"" keeps its inner
// pair. A lone quote becomes empty text.
std::string filterString(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    else if (text == "\"")
        text = {};
    std::string cleaned;
    // The unsigned cast matters where char is signed: accented Mac Roman letters lie above 127,
    // would compare as negative and be dropped.
    std::copy_if(text.begin(), text.end(), std::back_inserter(cleaned), [](char c) { return (unsigned char)c > 31; });
    return cleaned;
}

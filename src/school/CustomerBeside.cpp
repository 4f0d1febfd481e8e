/*
 * Turns a folder and a customer name into a file spec, then reads or rewrites the order record
 * behind it. The functions that take an image use its parent folder and check that the file exists
 * before reading. The two that take a folder go straight to readCustomerInfo without that check.
 * Changes are made by reading the whole record, altering some fields and writing it back.
 */
#include "school/CustomerBeside.h"

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

namespace {

// The customer's file in a folder.
OSErr specIn(const fs::path& folder, const std::string& customer, FSSpec* info) {
    FSSpec inside;
    const OSErr error = directoryIdForPath(folder, &inside.vRefNum, &inside.parID);
    if (error != noErr)
        return error;
    return customerInfoFileFSSpec(std::string(Str255::fromUtf8(customer).text()), inside, info);
}

OSErr specBeside(const fs::path& image, const std::string& customer, FSSpec* info) {
    return specIn(image.parent_path(), customer, info);
}

bool exists(const FSSpec& spec) {
    fs::path path;
    return pathFromFSSpec(&spec, &path) == noErr;
}

UInt32 now() {
    UInt32 seconds = 0;
    GetDateTime(&seconds);
    return seconds;
}

} // namespace

std::string customerOfImage(const fs::path& image) {
    return getCustomerNameFromFileName(Str255::fromUtf8(image.filename().string())).toUtf8();
}

OSErr readCustomerBeside(const fs::path& image, const std::string& customer, tCustOrder* record) {
    FSSpec info;
    const OSErr error = specBeside(image, customer, &info);
    if (error != noErr)
        return error;
    // Testing first gives a missing file its own code, which wasCustomerProcessedBeside relies on
    // to tell it from a file that can't be read.
    if (!exists(info))
        return fnfErr;
    return readCustomerInfo2(info, record);
}

bool wasCustomerProcessedBeside(const fs::path& image) {
    tCustOrder record;
    const OSErr error = readCustomerBeside(image, customerOfImage(image), &record);
    // A missing file answers true, but any other error falls through to false, so an unreadable
    // customer counts as not processed.
    if (error == fnfErr)
        return true;
    return error == noErr && record.processed != 0;
}

namespace {

template <typename Change> bool rewriteCustomer(const fs::path& image, const std::string& customer, Change change) {
    FSSpec info;
    tCustOrder record;
    // The order matters: info is filled by the first call and used by the next two. The change
    // runs only on a record that was read in full, so fields it doesn't touch are written back
    // unchanged.
    if (specBeside(image, customer, &info) != noErr || !exists(info) || readCustomerInfo2(info, &record) != noErr)
        return false;
    change(record);
    return writeCustomerInfo(info, &record) == noErr;
}

} // namespace

bool markCustomerProcessedBeside(const fs::path& image) {
    return rewriteCustomer(image, customerOfImage(image), [](tCustOrder& record) {
        record.dateProcessed = now();
        record.processed = 1;
    });
}

bool updateOrderDateBeside(const fs::path& image) {
    std::string upper = customerOfImage(image);
    // toupper needs a value in the unsigned char range; a negative char from a multi-byte UTF-8
    // letter would be undefined behavior.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return rewriteCustomer(image, upper, [](tCustOrder& record) { record.dateOrdered = now(); });
}

bool ensureCustomerFile(const fs::path& folder, const std::string& customer) {
    FSSpec info;
    if (specIn(folder, customer, &info) != noErr)
        return false;
    tCustOrder record;
    return readCustomerInfo(info, &record) == noErr;
}

bool takeRecordIntoCustomerFile(const fs::path& folder, const std::string& customer,
                                const std::array<std::string, kCustOrderTextFieldCount>& texts) {
    FSSpec info;
    tCustOrder record;
    if (specIn(folder, customer, &info) != noErr || readCustomerInfo(info, &record) != noErr)
        return false;
    // Every text field is replaced, so an empty text clears what was there, while the dates and
    // the processed flag keep the values just read.
    for (size_t n = 0; n < texts.size(); ++n)
        record.textFields[n] = Str255(texts[n]);
    record.textFieldsFilled = 1;
    return writeCustomerInfo(info, &record) == noErr;
}

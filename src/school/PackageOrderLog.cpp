/*
 * Compiles the orders of a folder tree into a tab-separated log. compilePackageOrders scans and
 * thins the images, makes the dated log folder, gives each image a unique logged name, gathers the
 * records in memory and writes them in one go. The order of the steps matters: customers are
 * marked processed last, from the list of compiled images, and that list is emptied when the log
 * cannot be written.
 */
#include "school/PackageOrderLog.h"

#include "platform/files/PosixFiles.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "school/CustomerBeside.h"
#include "school/WholeFiles.h"
#include "settings/CanvasModel.h"
#include "settings/Packages.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr size_t kLogFolderNameLength = 31;

void report(const std::string& text) { DisplayNormalMessage(text.c_str()); }

// Cuts at the last period, so "a.b.CR2" gives "a.b"; a name without a period stays whole.
std::string baseOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// A canvas that cannot be looked up gives an empty name, and its log line then has an empty field
// there.
std::string canvasName(SInt16 printerType, SInt16 slot) {
    tNewCanvasSizesVersion14 canvas;
    return getMyCanvas(printerType, slot, &canvas) ? canvas.name.toUtf8() : std::string();
}

} // namespace

std::string logFolderName(const std::string& compiledFolderName, const std::string& date) {
    const std::string tail = " " + date;
    // "Log " takes 4 characters and the tail one more than the date. A date of 10 characters
    // leaves 31 - 15 = 16 for the folder's name. The inner min keeps the unsigned subtraction from
    // wrapping when the date alone fills the room.
    const size_t room = kLogFolderNameLength - std::min(kLogFolderNameLength, 4 + tail.size());
    std::string name = "Log " + compiledFolderName.substr(0, room) + tail;
    return safeFileNameComponent(name, kLogFolderNameLength);
}

std::vector<std::string> loggedNamesOf(const std::vector<fs::path>& images) {
    std::vector<std::string> names;
    std::set<std::string> taken; // in capitals: a copy must not replace another on any disk
    for (const fs::path& image : images) {
        const std::string base = baseOf(image.filename().string());
        std::string name = base + ".JPG";
        // The insert both tests and reserves the name, so generated names are held against later
        // images too. IMG.CR2, IMG.JPG and img.tif become IMG.JPG, IMG-2.JPG and img-3.JPG.
        for (int n = 2; !taken.insert(upper(name)).second; ++n)
            name = base + "-" + std::to_string(n) + ".JPG";
        names.push_back(name);
    }
    return names;
}

std::vector<tLogRecord> logRecordsOf(const fs::path& image, const std::string& loggedName, const tStudentOrder& order) {
    std::vector<tLogRecord> records;
    const std::string customer = customerOfImage(image);
    for (short n = 1; n <= kOrderEntryCount; ++n) {
        const SInt16 quantity = order.quantity(n);
        tPrintPackage package;
        // An ordered package that cannot be fetched is passed over, so it leaves no line in the
        // log.
        if (quantity <= 0 || !GetPackage(n, &package))
            continue;
        const short items = std::clamp<short>(package.itemCount, 0, kMaxPackageItems);
        for (short i = 0; i < items; ++i) {
            const tPrintPackageItem& item = package.items[i];
            // The item's own quantity decides only whether it is logged. An order for 2 of a
            // package with three printing items gives three records, each with quantity 2.
            if (item.quantity > 0)
                records.push_back({customer, loggedName, package.name.toUtf8(),
                                   canvasName(item.printerType, item.canvasSlot), quantity, image.string()});
        }
    }
    return records;
}

std::string logLine(const tLogRecord& r) {
    return r.customer + '\t' + r.loggedName + '\t' + r.packageName + '\t' + r.canvasName + '\t' +
           std::to_string(r.quantity) + '\t' + r.path + '\r';
}

OSErr writePackageOrderLog(const fs::path& logFolder, std::vector<tLogRecord> records, bool emptyLog) {
    const fs::path file = logFolder / kPackageOrdersFileName;
    std::string content;
    // With emptyLog the old file is not even read, so its lines are dropped and an unreadable one
    // does not stop the compile.
    const WholeFileRead read = emptyLog ? WholeFileRead::missing : readWholeFile(file, &content);
    if (read == WholeFileRead::failed) {
        report("Unable to read the package order log… (" + file.string() + ")");
        return ioErr;
    }
    std::error_code statusError;
    // This has to be asked before the write, after which the file exists in either case.
    // symlink_status looks at the entry itself, so a link counts as existing even when its target
    // is gone.
    const bool existed = fs::exists(fs::symlink_status(file, statusError));
    // The stable sort keeps the packages and items of one image in the order they were gathered.
    // Only the new records are sorted; lines already in the file stay ahead of them.
    std::stable_sort(records.begin(), records.end(),
                     [](const tLogRecord& a, const tLogRecord& b) { return a.loggedName < b.loggedName; });
    for (const tLogRecord& record : records)
        content += logLine(record);
    const OSErr error = vorn::writeFileAtomically(
        file, std::span(reinterpret_cast<const unsigned char*>(content.data()), content.size()));
    if (error != noErr) {
        report("Unable to write the package order log… (" + file.string() + ")");
        return error;
    }
    // Type and creator are set on a newly made log only, so those of an existing file are not set
    // again here.
    if (!existed) {
        tFinderInfo info;
        info.type = fourCC("TEXT");
        info.creator = fourCC("KUVz");
        (void)writeFinderInfo(file, info); // the log is found by its name
    }
    return noErr;
}

tCompileResult compilePackageOrders(const fs::path& folder, const std::string& compiledName, const std::string& date,
                                    const tCompileChoices& choices, MOrderCompileHost& host) {
    tCompileResult result;
    std::vector<fs::path> images;
    tFolderScan scan;
    // The scan asks the host through this callback. A stop during the scan returns before any
    // folder is made or customer marked.
    scan.stopRequested = [&host] { return host.stopRequested(); };
    if (scanImagesInFolder(folder, &images, scan) == ScanEnd::stopped) {
        result.outcome = CompileOutcome::stopped;
        return result;
    }
    const short packageCount = std::min<short>(GetNumberOfPackages(), kOrderEntryCount);
    // Each choice thins the list by itself: ordersOnly drops images without orders, and allFiles
    // turned off drops those of processed customers.
    std::erase_if(images, [&](const fs::path& image) {
        return (choices.ordersOnly && !doesStudentHaveOrders(image, packageCount)) ||
               (!choices.allFiles && wasCustomerProcessedBeside(image));
    });
    if (images.empty()) {
        report("There are no 'Non-Processed'-files at this time…");
        return result;
    }

    const fs::path logFolder = folder / logFolderName(compiledName, date);
    std::error_code error;
    // A directory that is already there is no error, so a second compile with the same name and
    // date uses the same folder and can append to its log.
    fs::create_directory(logFolder, error);
    if (error) {
        report("Unable to make the log folder… (" + logFolder.string() + ": " + error.message() + ")");
        result.outcome = CompileOutcome::logFailed;
        return result;
    }

    // Named after the thinning, so that names[i] belongs to images[i] and dropped images take up
    // no name.
    const std::vector<std::string> names = loggedNamesOf(images);
    std::vector<tLogRecord> records;
    bool stopped = false;
    for (size_t i = 0; i < images.size() && !stopped; ++i) {
        // A copy that fails is reported but does not end the run; the image is still logged under
        // the same name.
        if (choices.saveCopies && !host.saveJpegCopy(images[i], logFolder / names[i]))
            report("Unable to save the JPEG copy… (" + names[i] + ")");
        tStudentOrder order;
        if (readStudentOrderFile(images[i], &order) == OrderRead::read) {
            std::vector<tLogRecord> lines = logRecordsOf(images[i], names[i], order);
            records.insert(records.end(), lines.begin(), lines.end());
        }
        // With ordersOnly off, images without an order get here too and count as compiled,
        // although they add no records.
        result.compiled.push_back(images[i]);
        // Asked after the image is complete, so a stop does not leave an image half logged, and
        // what was gathered is still written below.
        stopped = host.stopRequested();
    }

    result.logFile = logFolder / kPackageOrdersFileName;
    if (writePackageOrderLog(logFolder, std::move(records), choices.allFiles) != noErr) {
        result.outcome = CompileOutcome::logFailed;
        result.compiled.clear();
        result.logFile.clear();
        return result;
    }
    for (const fs::path& image : result.compiled)
        (void)markCustomerProcessedBeside(image); // a customer without a file has no mark to keep
    result.outcome = stopped ? CompileOutcome::stopped : CompileOutcome::written;
    return result;
}

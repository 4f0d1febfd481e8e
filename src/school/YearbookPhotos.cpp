/*
 * Finds the yearbook photos named in a folder's customer files, and writes such names into them.
 * Both public functions start from one listing of the folder, which yields the set of real file
 * names and the sorted customers. yearbookPhotosOf reads each customer's record and accepts its
 * photo name only if it matches a listed image; markLastImagesAsYearbookPhotos goes the other way
 * and stores the name of each customer's last image in that record.
 */
#include "school/YearbookPhotos.h"

#include "platform/files/FileSpecs.h"
#include "school/CustomerBeside.h"
#include "school/FolderScans.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kInfo = ".info";
constexpr short kMarkingProgressWindow = 9003;

// A customer's file, not an image's order file of the newer name ("A_1.jpg.info").
bool isCustomerFileName(const std::string& name) {
    if (!name.ends_with(kInfo) || name.size() == kInfo.size() || name.front() == '.')
        return false;
    return !isSittingImageName(name.substr(0, name.size() - kInfo.size()));
}

// The names of the folder's real files (no links, no folders) in name order, and its customers
// (by their customer files) in name order.
struct tFolderFiles {
    std::set<std::string> files;
    std::vector<std::string> customers;
};

tFolderFiles filesAndCustomersIn(const fs::path& folder) {
    tFolderFiles listed;
    std::error_code error;
    // An error ends the listing without an exception and keeps what was found so far, so an
    // unreadable folder gives empty lists. Asking for the status of the entry itself, not its
    // target, is what leaves links out.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        if (!fs::is_regular_file(it->symlink_status(statusError)) || statusError)
            continue;
        const std::string name = it->path().filename().string();
        listed.files.insert(name);
        if (isCustomerFileName(name))
            listed.customers.push_back(name.substr(0, name.size() - kInfo.size()));
    }
    std::sort(listed.customers.begin(), listed.customers.end());
    return listed;
}

} // namespace

std::vector<fs::path> yearbookPhotosOf(const fs::path& folder) {
    const tFolderFiles listed = filesAndCustomersIn(folder);

    std::vector<fs::path> photos;
    for (const std::string& customer : listed.customers) {
        tCustOrder record;
        if (readCustomerBeside(folder / (customer + std::string(kInfo)), customer, &record) != noErr)
            continue;
        const std::string photo = record.yearbookPhotoFileName.toUtf8();
        if (photo.empty())
            continue;
        if (!isSafeFileNameComponent(record.yearbookPhotoFileName.text())) {
            DisplayNormalMessage(("The yearbook photo name of " + customer + " was refused… (" + photo + ")").c_str());
            continue;
        }
        // The name must equal a listed one exactly. The set holds no links, hence a photo name
        // that belongs to a link is passed over.
        if (listed.files.count(photo) && isSittingImageName(photo))
            photos.push_back(folder / photo);
    }
    return photos;
}

int markLastImagesAsYearbookPhotos(const fs::path& folder) {
    const tFolderFiles listed = filesAndCustomersIn(folder);
    // Names compare byte by byte, so SMITH_9.jpg comes after SMITH_10.jpg and would be taken as
    // the later image.
    std::vector<fs::path> images; // in name order, as the set holds them
    for (const std::string& name : listed.files)
        if (name.front() != '.' && isSittingImageName(name))
            images.push_back(folder / name);
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    progress.Start(-1, kMarkingProgressWindow, Str255::fromUtf8("Marking Yearbook Photos…"), 0);
    int marked = 0;
    for (const std::string& customer : listed.customers) {
        // Each customer's file is written whole, so a stop leaves every customer marked or not.
        if (progress.Continue(1))
            break;
        // The customer's own images: SMITHSON_1 is not SMITH's.
        const auto last = std::find_if(images.rbegin(), images.rend(),
                                       [&](const fs::path& image) { return customerOfImage(image) == customer; });
        if (last == images.rend())
            continue;
        const std::string photo = last->filename().string();
        const Str255 stored = Str255::fromUtf8(photo);
        tCustOrder record;
        FSSpec info;
        // The length is checked after conversion from UTF-8, in the form the record stores. A
        // shortened name would match no file when yearbookPhotosOf looks it up.
        if (stored.length() > Str31::kCapacity) {
            DisplayNormalMessage(("The yearbook photo name of " + customer + " is too long… (" + photo + ")").c_str());
            continue;
        }
        // The existing record is read first so that only the photo name changes when it is written
        // back; a customer whose record cannot be read is left alone.
        if (readCustomerBeside(*last, customer, &record) != noErr || myMakeFSSpecFromPath(folder / (customer + std::string(kInfo)), &info) != noErr)
            continue;
        record.yearbookPhotoFileName = Str31::fromPascal(stored.bytes);
        if (writeCustomerInfo(info, &record) == noErr)
            ++marked;
    }
    // Reached after a stop by the operator too, so the progress window is closed and the customers
    // marked until then are counted.
    progress.Stop();
    return marked;
}

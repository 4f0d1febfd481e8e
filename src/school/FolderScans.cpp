/*
 * Gathers image files from a folder tree by recursion. Each level is first read into sorted lists
 * of files and folders; files that pass the filters are appended to the caller's vector, and then
 * the folders are descended into. A stop request is polled between items and passed up through the
 * recursion as a result, with the images found so far left in the vector. The listing of sitting
 * folders uses the same one-level read without descending.
 */
#include "school/FolderScans.h"

#include "school/StudentOrderFiles.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace fs = std::filesystem;

namespace {

// An empty name counts as hidden, which also keeps front() from being called on an empty string.
bool isHidden(const std::string& name) { return name.empty() || name.front() == '.'; }

bool isLogFolderName(const std::string& name) { return name.starts_with("Log"); }

struct tEntries {
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
};

// The visible entries of a folder by kind, in name order; links of either kind are left out.
tEntries entriesOf(const fs::path& folder) {
    tEntries entries;
    std::error_code error;
    // The error_code forms do not throw for a folder that cannot be read: the loop ends and the
    // entries met until then are returned, none if the folder could not be opened.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        if (statusError || isHidden(name) || fs::is_symlink(status))
            continue;
        if (fs::is_directory(status))
            entries.folders.push_back(it->path());
        else if (fs::is_regular_file(status))
            entries.files.push_back(it->path());
    }
    // Directory iteration has no defined order, so the name order comes from these sorts.
    std::sort(entries.files.begin(), entries.files.end());
    std::sort(entries.folders.begin(), entries.folders.end());
    return entries;
}

ScanEnd scan(const fs::path& folder, std::vector<fs::path>* images, const tFolderScan& options) {
    const auto stopped = [&] { return options.stopRequested && options.stopRequested(); };
    const tEntries entries = entriesOf(folder);
    for (const fs::path& file : entries.files) {
        const std::string name = file.filename().string();
        // The base name is matched with its letter case, unlike the extension: "smith" does not
        // find "Smith_01.jpg".
        if (!isStudentOrderFileName(name) && isSittingImageName(name) &&
            (options.baseName.empty() || name.find(options.baseName) != std::string::npos))
            images->push_back(file);
        if (stopped())
            return ScanEnd::stopped;
    }
    for (const fs::path& sub : entries.folders) {
        // The log test is made on subfolders only, so a starting folder whose own name begins with
        // "Log" is still scanned.
        if (!isLogFolderName(sub.filename().string()) && scan(sub, images, options) == ScanEnd::stopped)
            return ScanEnd::stopped;
        if (stopped())
            return ScanEnd::stopped;
    }
    return ScanEnd::complete;
}

} // namespace

bool isSittingImageName(std::string_view name) {
    // The camera raw files among them are those the station's raw reader takes, the Kodak
    // camera's DCR files included.
    static constexpr std::array<std::string_view, 19> kExtensions = {
        "jpg", "jpeg", "tif", "tiff", "png", "cr2", "cr3", "crw", "nef", "nrw",
        "dng", "arw",  "orf", "raf",  "dcr", "kdc", "rw2", "pef", "srw"};
    const size_t dot = name.rfind('.');
    // A leading dot starts a name, not an extension: ".jpg" is no image, while "A.B.JPG" is tested
    // as "jpg".
    if (dot == std::string_view::npos || dot == 0)
        return false;
    std::string extension(name.substr(dot + 1));
    // Lower case is needed to match the table; the unsigned char parameter matters because tolower
    // is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

ScanEnd scanImagesInFolder(const fs::path& folder, std::vector<fs::path>* images, const tFolderScan& options) {
    return scan(folder, images, options);
}

std::vector<fs::path> sittingFoldersIn(const fs::path& root) {
    std::vector<fs::path> folders;
    for (const fs::path& folder : entriesOf(root).folders)
        if (!isLogFolderName(folder.filename().string()))
            folders.push_back(folder);
    return folders;
}
